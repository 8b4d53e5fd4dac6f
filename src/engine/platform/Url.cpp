/*
 * Turns the configured store link into a web page address and hands it to a desktop program.
 * openURL() gets the page from desktopPageFor(), which compares the link with storeLink() and
 * checks the web prefix; an empty string at any stage means refusal and has already been logged.
 * The launcher sits behind a mutex, and when none is set spawnDetached() starts the process.
 */
#include "engine/platform/Url.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

extern char** environ;

namespace md::url {
namespace {

bool isIdChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isPlainUrlChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // strchr() also matches the terminating zero of its search string, so a zero byte has to be
    // excluded separately.
    return std::strchr("-._~:/?#[]@!&+,;=%", c) != nullptr && c != '\0';
}

// Spawns argv without a shell and reaps the child in the background so it never lingers as a
// zombie (the opener may run for as long as the browser it starts).
bool spawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow from argv's strings, which outlive the spawn call. The cast is there
    // because the POSIX signature takes char* entries.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        // posix_spawnp() returns its error number instead of setting errno.
        errno = rc;
        return false;
    }
    // pid is captured by value since this function returns before the child ends. A wait broken
    // off by a signal is repeated.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

struct State {
    std::mutex mutex;
    Launcher launcher;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

bool isValidPackageId(std::string_view id) {
    if (id.empty() || id.size() > 255) return false;
    // True at the start and after each dot, which refuses ".a", "a..b" and, through the final
    // test, "a.".
    bool segmentEmpty = true;
    for (char c : id) {
        if (c == '.') {
            if (segmentEmpty) return false;
            segmentEmpty = true;
        } else if (isIdChar(c)) {
            segmentEmpty = false;
        } else {
            return false;
        }
    }
    return !segmentEmpty;
}

bool isValidWebPrefix(std::string_view prefix) {
    constexpr std::string_view scheme = "https://";
    // The <= also refuses the bare scheme with nothing after it.
    if (prefix.size() <= scheme.size() || prefix.substr(0, scheme.size()) != scheme) return false;
    for (char c : prefix) {
        if (!isPlainUrlChar(c)) return false;
    }
    return true;
}

std::string storeLink(const Settings& settings) {
    std::string id = settings.getString(kPackageIdKey, kDefaultPackageId);
    if (!isValidPackageId(id)) {
        std::string message = "setting \"";
        message += kPackageIdKey;
        message += "\" is not a valid package id (\"" + id + "\"); the store page cannot be opened";
        Log::error(message);
        return {};
    }
    return kMarketPrefix + id;
}

std::string desktopPageFor(std::string_view link, const Settings& settings) {
    std::string expected = storeLink(settings);
    if (expected.empty()) return {};
    if (link != expected) {
        Log::error("refusing to open \"" + std::string(link) + "\": only the store page (" +
                   expected + ") is opened");
        return {};
    }
    std::string prefix = settings.getString(kWebPrefixKey, kDefaultWebPrefix);
    if (!isValidWebPrefix(prefix)) {
        std::string message = "setting \"";
        message += kWebPrefixKey;
        message +=
            "\" is not a plain https address (\"" + prefix + "\"); the store page cannot be opened";
        Log::error(message);
        return {};
    }
    // link equals expected here, so it begins with kMarketPrefix and the substr() starts within
    // it; what remains is the package id.
    return prefix + std::string(link.substr(std::strlen(kMarketPrefix)));
}

void setLauncher(Launcher launcher) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.launcher = std::move(launcher);
}

bool openURL(std::string_view link, const Settings& settings) {
    std::string page = desktopPageFor(link, settings);
    if (page.empty()) return false;
    Launcher launcher;
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        // Copied so that the launcher runs without the mutex held; one that called setLauncher()
        // would otherwise deadlock.
        launcher = s.launcher;
    }
    std::vector<std::string> argv{kOpener, page};
    bool started = launcher ? launcher(argv) : spawnDetached(argv);
    if (!started) {
        std::string message = "no desktop opener (";
        message += kOpener;
        message += "); the store page is " + page;
        Log::info(message);
        return false;
    }
    Log::info("opened the store page " + page);
    return true;
}

}  // namespace md::url
