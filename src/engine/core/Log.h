#pragma once
// Engine log: plain lines to stderr and, once a data folder is known, to <data folder>/log.txt.
// In the file every line carries its UTC time, each run starts with a marker line, and only the
// last few runs are kept, so that the file says when something happened and never grows without
// end.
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

// Starts a run in this file: older runs past the last kKeptRuns - 1 are dropped, a marker line
// naming the run is appended, and every line after it is mirrored there with its time. An empty
// path closes the file. False (and no file) when it cannot be opened or is not a regular file.
inline constexpr int kKeptRuns = 5;
inline constexpr std::string_view kRunMarker = "=== run started ";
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
