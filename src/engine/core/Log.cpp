/*
 * Passes log lines to stderr, to the open log file and to a listener, all through one State
 * guarded by its mutex, so several threads may log at once. info(), warning() and error() end in
 * write(). setFile() first cuts the existing file down through trimRuns() and tailOf(), then opens
 * it for append and writes the marker line that the next trim looks for. Until setFile() has
 * opened a file, lines reach only stderr and the listener.
 */
#include "engine/core/Log.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <vector>

#include "engine/core/Files.h"

namespace md::Log {
namespace {

struct State {
    std::mutex mutex;
    std::FILE* file = nullptr;
    LogLevel consoleLevel = LogLevel::Info;
    Listener listener;
    int errors = 0;
};

// Built on first use, so a line logged from another file's static initialiser still finds a ready
// mutex.
State& state() {
    static State s;
    return s;
}

const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    // Reached only by a value outside the three enumerators, such as one made by a cast.
    return "";
}

// "2026-12-25 17:32:00.123": UTC to the millisecond.
std::string stamp() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::tm utc{};
    ::gmtime_r(&now.tv_sec, &utc);
    char text[40];
    // strftime returns the 19 characters it wrote, so the milliseconds are appended right there:
    // 123456789 ns gives ".123".
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    std::snprintf(text + n, sizeof text - n, ".%03ld", now.tv_nsec / 1000000);
    return text;
}

// The most a log keeps of its earlier runs; a run that logged more keeps its end.
constexpr std::size_t kMaxKeptBytes = std::size_t{4} << 20;

// The tail of the file, from a line start, at most kMaxKeptBytes; *cut says whether that left
// anything out.
std::string tailOf(const std::string& path, bool* cut) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    // The stream was opened at its end (ios::ate), so the first position read is the file's size.
    const std::streamoff size = in.tellg();
    const std::streamoff from =
        size > static_cast<std::streamoff>(kMaxKeptBytes) ? size - kMaxKeptBytes : 0;
    *cut = from > 0;
    in.seekg(from);
    std::string text(static_cast<std::size_t>(size - from), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    // The cut may land inside a line, so everything through the first newline goes; with no
    // newline in the tail nothing is kept.
    if (from > 0) {
        const auto nl = text.find('\n');
        text.erase(0, nl == std::string::npos ? text.size() : nl + 1);
    }
    return text;
}

// Drops the runs before the last keep ones (lines from before the first marker count as one
// run) and rewrites the file when that changes it.
void trimRuns(const std::string& path, int keep) {
    if (files::kindOf(path) != files::Kind::Regular) return;
    bool cut = false;
    std::string text = tailOf(path, &cut);
    std::vector<std::size_t> starts;
    if (!text.empty() && text.compare(0, kRunMarker.size(), kRunMarker) != 0) starts.push_back(0);
    for (std::size_t at = 0; at < text.size();) {
        if (text.compare(at, kRunMarker.size(), kRunMarker) == 0) starts.push_back(at);
        const auto nl = text.find('\n', at);
        if (nl == std::string::npos) break;
        at = nl + 1;
    }
    if (static_cast<int>(starts.size()) > keep) {
        // With six starts and keep 4, the text before starts[2] goes and four runs stay.
        text.erase(0, keep > 0 ? starts[starts.size() - keep] : text.size());
        cut = true;
    }
    if (cut) files::writeAtomic(path, text);
}

}  // namespace

void write(LogLevel level, std::string_view line) {
    State& s = state();
    Listener listener;
    {
        std::lock_guard lock(s.mutex);
        if (level == LogLevel::Error) ++s.errors;
        if (level >= s.consoleLevel) {
            std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(line.size()),
                         line.data());
        }
        if (s.file) {
            std::fprintf(s.file, "%s %s%.*s\n", stamp().c_str(), prefix(level),
                         static_cast<int>(line.size()), line.data());
            std::fflush(s.file);
        }
        // The listener is copied here and called after the unlock, so it may itself log or call
        // setListener() without deadlocking on the mutex.
        listener = s.listener;
    }
    if (listener) listener(level, line);
}

void info(std::string_view line) {
    write(LogLevel::Info, line);
}
void warning(std::string_view line) {
    write(LogLevel::Warning, line);
}
void error(std::string_view line) {
    write(LogLevel::Error, line);
}

bool setFile(const std::string& path) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // The old file is closed before the new path is checked, so a false return leaves file logging
    // off.
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (path.empty()) return true;
    // Anything but a file there (a pipe would block the open) is left alone.
    const files::Kind kind = files::kindOf(path);
    if (kind != files::Kind::Missing && kind != files::Kind::Regular) return false;
    // Keeps four old runs, which makes five with the one begun below. Trimming comes before the
    // open so that the handle appends to the trimmed file.
    trimRuns(path, kKeptRuns - 1);
    s.file = std::fopen(path.c_str(), "a");
    if (!s.file) return false;
    std::fprintf(s.file, "%.*s%s UTC, marrowdeep %s, process %ld ===\n",
                 static_cast<int>(kRunMarker.size()), kRunMarker.data(), stamp().c_str(),
                 MD_VERSION, static_cast<long>(::getpid()));
    std::fflush(s.file);
    return true;
}

void setConsoleLevel(LogLevel level) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.consoleLevel = level;
}

// A write() on another thread that has already copied the old listener may still call it after
// this returns.
Listener setListener(Listener listener) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    std::swap(s.listener, listener);
    return listener;
}

int errorCount() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.errors;
}

void resetErrorCount() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.errors = 0;
}

}  // namespace md::Log
