#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace md::Log {
namespace {

struct State {
    std::mutex mutex;
    std::FILE* file = nullptr;
    LogLevel consoleLevel = LogLevel::Info;
    Listener listener;
    int errors = 0;
};

State& state() {
    static State s;
    return s;
}

const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}

}  // namespace

void write(LogLevel level, std::string_view line) {
    State& s = state();
    Listener listener;
    {
        std::lock_guard lock(s.mutex);
        if (level == LogLevel::Error) ++s.errors;
        if (level >= s.consoleLevel) {
            std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(line.size()), line.data());
        }
        if (s.file) {
            std::fprintf(s.file, "%s%.*s\n", prefix(level), static_cast<int>(line.size()), line.data());
            std::fflush(s.file);
        }
        listener = s.listener;
    }
    if (listener) listener(level, line);
}

void info(std::string_view line) { write(LogLevel::Info, line); }
void warning(std::string_view line) { write(LogLevel::Warning, line); }
void error(std::string_view line) { write(LogLevel::Error, line); }

bool setFile(const std::string& path) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void setConsoleLevel(LogLevel level) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.consoleLevel = level;
}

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
