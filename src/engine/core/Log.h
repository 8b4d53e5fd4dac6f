#pragma once
// Engine log: plain lines to stderr and, once a data folder is known, to <data folder>/log.txt.
#include <functional>
#include <string>
#include <string_view>

namespace md {

enum class LogLevel { Info, Warning, Error };

namespace Log {

void info(std::string_view line);
void warning(std::string_view line);
void error(std::string_view line);
void write(LogLevel level, std::string_view line);

// Mirrors every line into this file (appending); an empty path closes it.
bool setFile(const std::string& path);

// Lines below this level are not printed to stderr (they still reach the file and the listener).
void setConsoleLevel(LogLevel level);

// One listener that sees every line (tests use it to collect errors). Returns the previous one.
using Listener = std::function<void(LogLevel, std::string_view)>;
Listener setListener(Listener listener);

// Number of error lines written since the start (or the last reset).
int errorCount();
void resetErrorCount();

}  // namespace Log
}  // namespace md
