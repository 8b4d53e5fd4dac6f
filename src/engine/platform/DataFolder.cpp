#include "engine/platform/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace md::DataFolder {
namespace {

constexpr const char* kAppFolder = "marrowdeep";

// The files kept at the top of the folder that are written through a temporary file; a save that
// is killed between creating that file and renaming it leaves it behind.
const std::vector<std::string> kAtomicFiles = {"player.data", "player.data.bak", "settings.json",
                                               "bindings.json"};

struct State {
    std::mutex mutex;
    std::string overridePath;
    std::string created;   // the path made (or found) on first use; empty until then
    std::string reported;  // the path whose creation failure was logged
};

State& state() {
    static State s;
    return s;
}

bool isSet(const char* value) {
    return value != nullptr && value[0] != '\0';
}

// HOME can be missing in service environments; the password database still knows the user.
std::string homeFromPasswd() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        isSet(found->pw_dir)) {
        return found->pw_dir;
    }
    return {};
}

}  // namespace

std::string resolve(const std::string& overridePath, const char* xdgDataHome, const char* home) {
    if (!overridePath.empty()) return overridePath;
    if (isSet(xdgDataHome) && xdgDataHome[0] == '/') return files::join(xdgDataHome, kAppFolder);
    std::string homeDir = isSet(home) ? std::string(home) : homeFromPasswd();
    // Nowhere sensible to go: fall back to the working directory rather than the root.
    if (homeDir.empty()) return files::join("./.local/share", kAppFolder);
    return files::join(files::join(homeDir, ".local/share"), kAppFolder);
}

void setOverride(const std::string& path) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.overridePath = path;
    s.created.clear();
}

std::string persistentDataPath() {
    State& s = state();
    std::string path;
    bool report = false;
    std::vector<std::string> removed;
    {
        std::lock_guard lock(s.mutex);
        if (!s.created.empty()) return s.created;
        path = resolve(s.overridePath, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
        if (files::createDirectories(path)) {
            s.created = path;
            removed = files::removeStaleTemps(path, kAtomicFiles);
        } else if (s.reported != path) {
            s.reported = path;
            report = true;
        }
    }
    if (report)
        Log::error("data folder " + path + " cannot be created; nothing can be saved there");
    for (const std::string& name : removed)
        Log::info("removed " + files::join(path, name) +
                  ", left behind by a save that was stopped before it finished");
    return path;
}

void reset() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.overridePath.clear();
    s.created.clear();
    s.reported.clear();
}

}  // namespace md::DataFolder
