#include "progression/SaveSystem.h"

#include "engine/core/DateTime.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "progression/CharTracker.h"
#include "progression/PlayerDataFormat.h"

namespace md {
namespace {

constexpr const char* kFileName = "/player.data";
constexpr const char* kBackupSuffix = ".bak";
constexpr const char* kUnreadableSuffix = ".unreadable-";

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

// Moves an unreadable profile out of the way so that the next save cannot overwrite it, and
// keeps it for whoever wants to look at it. A name already taken gets a counter.
void moveAside(const std::string& file) {
    const std::string base = file + kUnreadableSuffix + fileStamp(DateTime::utcNow());
    std::string target = base;
    for (int n = 2; files::exists(target); ++n) target = base + "-" + std::to_string(n);
    std::string error;
    if (files::move(file, target, &error))
        Log::error("The unreadable profile was moved aside to " + target +
                   "; the game starts with a new profile");
    else
        Log::error("The unreadable profile could not be moved aside: " + error);
}

}  // namespace

std::string SaveSystem::path() {
    return DataFolder::persistentDataPath() + kFileName;
}

std::string SaveSystem::backupPath() {
    return path() + kBackupSuffix;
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
    if (!bytes) {
        Log::error("Not saved: " + error);
        return false;
    }
    // Keep the previous profile as the backup, but only a good one: a damaged file must not
    // push the last good backup out.
    if (files::exists(file) && readFile(file, nullptr)) {
        if (!files::copyAtomic(file, file + kBackupSuffix, &error))
            Log::warning("The profile backup was not updated: " + error);
    }
    if (!files::writeAtomic(file, *bytes, &error)) {
        Log::error("Not saved: " + error);
        return false;
    }
    return true;
}

std::optional<PlayerData> SaveSystem::LoadPlayer() {
    const std::string file = path();
    if (!files::exists(file)) {
        Log::error("No File Found");
        return std::nullopt;
    }
    std::string error;
    if (auto data = readFile(file, &error)) return data;
    Log::error("The profile cannot be read: " + error);

    const std::string backup = file + kBackupSuffix;
    std::string backupError;
    if (files::exists(backup)) {
        if (auto data = readFile(backup, &backupError)) {
            Log::warning("The profile was restored from its backup " + backup);
            return data;
        }
        Log::error("The profile backup cannot be read either: " + backupError);
    }
    moveAside(file);
    return std::nullopt;
}

}  // namespace md
