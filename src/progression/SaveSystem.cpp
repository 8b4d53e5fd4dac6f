#include "progression/SaveSystem.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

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

// Lines a save wants in the log. The writer thread keeps them for the main thread, which logs
// them with the outcome (log listeners are not made for two threads).
struct Said {
    LogLevel level;
    std::string line;
};
using SaidLines = std::vector<Said>;

void say(SaidLines* lines, LogLevel level, std::string line) {
    if (lines)
        lines->push_back({level, std::move(line)});
    else
        Log::write(level, line);
}

struct Session {
    // Main thread only.
    int failed = 0;
    bool lastFailed = false;
    // An unreadable profile that could not be moved aside: no save may replace it. Guarded by
    // filesMutex().
    std::string stuck;
};

Session& session() {
    static Session s;
    return s;
}

// Held by whoever works on the profile's files, so that a read never meets a write half done
// and the writer and the main thread never both move things aside.
std::mutex& filesMutex() {
    static std::mutex m;
    return m;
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
bool moveAside(const std::string& file, const char* what, SaidLines* lines = nullptr) {
    const std::string base = file + kUnreadableSuffix + fileStamp(DateTime::utcNow());
    std::string target = base;
    for (int n = 2; files::kindOf(target) != files::Kind::Missing; ++n)
        target = base + "-" + std::to_string(n);
    std::string error;
    if (files::move(file, target, &error)) {
        say(lines, LogLevel::Error,
            std::string("The unreadable ") + what + " was moved aside to " + target);
        return true;
    }
    say(lines, LogLevel::Error,
        std::string("The unreadable ") + what + " could not be moved aside (" + error +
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
bool clearStuckProfile(const std::string& file, std::string* why, SaidLines* lines) {
    Session& s = session();
    if (s.stuck.empty()) return true;
    if (s.stuck != file || files::kindOf(s.stuck) == files::Kind::Missing ||
        moveAside(s.stuck, "profile", lines)) {
        s.stuck.clear();
        return true;
    }
    *why = "the unreadable profile " + s.stuck + " cannot be moved aside, so it is not replaced";
    return false;
}

// Writes one record as the profile `file`: the file work of a save, on whichever thread.
bool writeRecord(const std::string& file, const nrbf::Record& record, std::string* why,
                 SaidLines* lines) {
    std::lock_guard lock(filesMutex());
    auto bytes = nrbf::write(playerDataSchema(), record, why);
    if (!bytes || !clearStuckProfile(file, why, lines)) return false;
    // Keep the previous profile as the backup, but only a good one: a damaged file must not
    // push the last good backup out.
    if (files::kindOf(file) == files::Kind::Regular && SaveSystem::readFile(file, nullptr)) {
        std::string error;
        if (!files::copyAtomic(file, file + kBackupSuffix, &error))
            say(lines, LogLevel::Warning, "The profile backup was not updated: " + error);
    }
    return files::writeAtomic(file, *bytes, why);
}

struct Outcome {
    bool saved = false;
    std::string why;
    SaidLines lines;
};

void report(Outcome& o) {
    for (const Said& l : o.lines) Log::write(l.level, l.line);
    SaveSystem::reportOutcome(o.saved, o.why);
}

std::mutex& hookMutex() {
    static std::mutex m;
    return m;
}
std::function<void()>& beforeWriteHook() {
    static std::function<void()> hook;
    return hook;
}

// One thread and one waiting record. A request replaces the record still waiting (the newest
// profile holds everything the older one did), so a burst of pickups costs one or two writes.
class Writer {
  public:
    Writer() : thread_([this] { run(); }) {}
    ~Writer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    void request(std::string file, nrbf::Record record) {
        {
            std::lock_guard lock(mutex_);
            pending_ = Job{std::move(file), std::move(record)};
            ++requested_;
        }
        wake_.notify_one();
    }

    void waitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return written_ == requested_; });
    }

    std::vector<Outcome> takeOutcomes() {
        std::lock_guard lock(mutex_);
        return std::exchange(outcomes_, {});
    }

  private:
    struct Job {
        std::string file;
        nrbf::Record record;
    };

    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return pending_ || stop_; });
            if (!pending_) return;
            Job job = std::move(*pending_);
            pending_.reset();
            // Every request made up to now is answered by this write.
            const std::uint64_t answers = requested_;
            lock.unlock();
            std::function<void()> hook;
            {
                std::lock_guard hookLock(hookMutex());
                hook = beforeWriteHook();
            }
            if (hook) hook();
            Outcome outcome;
            outcome.saved = writeRecord(job.file, job.record, &outcome.why, &outcome.lines);
            lock.lock();
            outcomes_.push_back(std::move(outcome));
            written_ = answers;
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::optional<Job> pending_;
    std::uint64_t requested_ = 0, written_ = 0;
    std::vector<Outcome> outcomes_;
    bool stop_ = false;
    std::thread thread_;  // last: starts once everything above is built
};

// Main thread only.
std::unique_ptr<Writer>& writer() {
    static std::unique_ptr<Writer> w;
    return w;
}

}  // namespace

std::string SaveSystem::path() {
    return DataFolder::persistentDataPath() + kFileName;
}

std::string SaveSystem::backupPath() {
    return path() + kBackupSuffix;
}

bool SaveSystem::fileExists() {
    // A first save still on its way counts: the file is about to stand there.
    flush();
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
    // Whatever the writer holds is older than this record: it must not land after it.
    flush();
    Outcome outcome;
    outcome.saved = writeRecord(path(), PlayerData(progress).toRecord(), &outcome.why, nullptr);
    report(outcome);
    return outcome.saved;
}

void SaveSystem::RequestSave(const CharTracker& progress) {
    if (!writer()) {
        SaveProgress(progress);
        return;
    }
    // The record holds copies of the lists: the game goes on changing the profile's own.
    writer()->request(path(), PlayerData(progress).toRecord());
}

void SaveSystem::startWriter() {
    if (!writer()) writer() = std::make_unique<Writer>();
}

void SaveSystem::stopWriter() {
    if (!writer()) return;
    flush();
    writer().reset();
}

bool SaveSystem::writerRunning() {
    return writer() != nullptr;
}

void SaveSystem::flush() {
    if (!writer()) return;
    writer()->waitIdle();
    pollOutcomes();
}

void SaveSystem::pollOutcomes() {
    if (!writer()) return;
    for (Outcome& o : writer()->takeOutcomes()) report(o);
}

void SaveSystem::setBeforeWriteForTests(std::function<void()> hook) {
    std::lock_guard lock(hookMutex());
    beforeWriteHook() = std::move(hook);
}

std::optional<PlayerData> SaveSystem::LoadPlayer() {
    // A save still on its way would make this read an older profile than the game has.
    flush();
    std::lock_guard lock(filesMutex());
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
    flush();
    std::lock_guard lock(filesMutex());
    session() = Session{};
}

}  // namespace md
