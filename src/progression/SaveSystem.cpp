#include "progression/SaveSystem.h"

#include "engine/core/DateTime.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/ui/Notice.h"
#include "progression/CharTracker.h"
#include "progression/PlayerDataFormat.h"

namespace md {
namespace {

constexpr const char* kFileName = "/player.data";
constexpr const char* kBackupSuffix = ".bak";
constexpr const char* kUnreadableSuffix = ".unreadable-";

struct Session {
    int failed = 0;
    bool lastFailed = false;
    // An unreadable profile that could not be moved aside: no save may replace it.
    std::string stuck;
};

Session& session() {
    static Session s;
    return s;
}

// "20261223T164005Z": the UTC time in a form every file system accepts in a name.
std::string fileStamp(const DateTime& t) {
    std::string out;
    for (char c : t.toText()) {
        if (c == ' ')
            out += 'T';
        else if (c != '-' && c != ':')
            out += c;
    }
    return out + "Z";
}

// Moves something unreadable out of the way so that the next save cannot overwrite it, and keeps
// it for whoever wants to look at it. A name already taken gets a counter. False when it stays.
bool moveAside(const std::string& file, const char* what) {
    const std::string base = file + kUnreadableSuffix + fileStamp(DateTime::utcNow());
    std::string target = base;
    for (int n = 2; files::kindOf(target) != files::Kind::Missing; ++n)
        target = base + "-" + std::to_string(n);
    std::string error;
    if (files::move(file, target, &error)) {
        Log::error(std::string("The unreadable ") + what + " was moved aside to " + target);
        return true;
    }
    Log::error(std::string("The unreadable ") + what + " could not be moved aside (" + error +
               "); it is left in place and no save will replace it");
    return false;
}

// Says what is wrong with what stands at the profile's place, when it is not a file to read.
void reportNotAFile(const std::string& file, files::Kind kind) {
    const std::string is = files::describeKind(file);
    if (kind == files::Kind::Directory)
        Log::error("The profile " + file + " is " + is +
                   ", not a file; it is left where it is, and nothing can be saved until it is "
                   "moved or removed");
    else
        Log::error("The profile " + file + " is " + is + "; it is treated as unreadable");
}

// A save must not replace an unreadable profile that is still in place: it gets another chance
// to move, and while it cannot, saving fails.
bool clearStuckProfile(std::string* why) {
    Session& s = session();
    if (s.stuck.empty()) return true;
    if (s.stuck != SaveSystem::path() || files::kindOf(s.stuck) == files::Kind::Missing ||
        moveAside(s.stuck, "profile")) {
        s.stuck.clear();
        return true;
    }
    *why = "the unreadable profile " + s.stuck + " cannot be moved aside, so it is not replaced";
    return false;
}

}  // namespace

std::string SaveSystem::path() {
    return DataFolder::persistentDataPath() + kFileName;
}

std::string SaveSystem::backupPath() {
    return path() + kBackupSuffix;
}

bool SaveSystem::fileExists() {
    return files::kindOf(path()) != files::Kind::Missing;
}

std::optional<PlayerData> SaveSystem::readFile(const std::string& file, std::string* error) {
    auto bytes = files::read(file, nrbf::kMaxFileBytes, error);
    if (!bytes) return std::nullopt;
    std::string why;
    auto record = nrbf::read(playerDataSchema(), *bytes, &why);
    if (!record) {
        if (error) *error = file + ": " + why;
        return std::nullopt;
    }
    auto data = PlayerData::fromRecord(*record, &why);
    if (!data && error) *error = file + ": " + why;
    return data;
}

bool SaveSystem::SaveProgress(const CharTracker& progress) {
    const std::string file = path();
    std::string error;
    auto bytes = nrbf::write(playerDataSchema(), PlayerData(progress).toRecord(), &error);
    if (!bytes || !clearStuckProfile(&error)) {
        reportOutcome(false, error);
        return false;
    }
    // Keep the previous profile as the backup, but only a good one: a damaged file must not
    // push the last good backup out.
    if (files::kindOf(file) == files::Kind::Regular && readFile(file, nullptr)) {
        if (!files::copyAtomic(file, file + kBackupSuffix, &error))
            Log::warning("The profile backup was not updated: " + error);
    }
    const bool saved = files::writeAtomic(file, *bytes, &error);
    reportOutcome(saved, error);
    return saved;
}

std::optional<PlayerData> SaveSystem::LoadPlayer() {
    const std::string file = path();
    const files::Kind kind = files::kindOf(file);
    if (kind == files::Kind::Missing) {
        Log::error("No File Found");
        return std::nullopt;
    }
    if (kind == files::Kind::Regular) {
        std::string error;
        if (auto data = readFile(file, &error)) return data;
        Log::error("The profile cannot be read: " + error);
    } else {
        reportNotAFile(file, kind);
    }
    // Out of the way before anything else: the next save must find the place empty.
    if (kind != files::Kind::Directory && !moveAside(file, "profile")) session().stuck = file;

    const std::string backup = file + kBackupSuffix;
    const files::Kind backupKind = files::kindOf(backup);
    if (backupKind != files::Kind::Missing) {
        std::string backupError;
        if (auto data = readFile(backup, &backupError)) {
            Log::warning("The profile was restored from its backup " + backup);
            return data;
        }
        Log::error("The profile backup cannot be read either: " + backupError);
        // A later save would copy a good profile over it: it may have been good once.
        if (backupKind != files::Kind::Directory) moveAside(backup, "profile backup");
    }
    Log::error("The game starts with a new profile");
    return std::nullopt;
}

void SaveSystem::reportOutcome(bool saved, const std::string& why) {
    Session& s = session();
    if (saved) {
        if (s.lastFailed) {
            Log::info(kSavedAgain);
            Notice::show(kSavedAgain);
        }
        s.lastFailed = false;
        return;
    }
    ++s.failed;
    Log::error("Not saved: " + why);
    // The first failure of a session, or the first after a save that worked.
    if (!s.lastFailed)
        Notice::show(kCannotSave + why + "\nSave folder: " + DataFolder::persistentDataPath());
    s.lastFailed = true;
}

int SaveSystem::failedSaves() {
    return session().failed;
}

void SaveSystem::resetSession() {
    session() = Session{};
}

}  // namespace md
