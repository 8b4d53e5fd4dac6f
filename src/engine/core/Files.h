#pragma once
// File helpers for everything the game keeps on disk. Writes that matter go through
// writeFileAtomic, so a crash or a full disk never leaves a half-written file behind.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace md::files {

bool exists(const std::string& path);
bool isDirectory(const std::string& path);

// What stands at a path, following symbolic links. A link that leads nowhere (its target is
// missing, or links loop) is told apart from nothing at all, since a save would replace it.
enum class Kind { Missing, Regular, Directory, BrokenLink, Special };
Kind kindOf(const std::string& path);
// "a folder", "a FIFO", "a device", "a socket" or "a symbolic link to nothing": what a
// message says a path is when it is not a regular file.
std::string describeKind(const std::string& path);
// Creates the folder and its parents; true when it exists afterwards.
bool createDirectories(const std::string& path);

// Opens a file for reading without ever waiting: a FIFO, a device or a socket under the name is
// refused before a byte is read (opening a FIFO for reading would wait for a writer without end),
// and so is anything else that is not a regular file. With followLinks false a symbolic link is
// refused too. Returns a descriptor in blocking mode (the caller closes it), with the file's size
// in *size when given; -1 with the reason in *error.
int openRegular(const std::string& path, std::string* error = nullptr, bool followLinks = true,
                std::size_t* size = nullptr);

// True when path names a regular file (after links), checked without opening it.
bool isRegularFile(const std::string& path);

// Reads a whole regular file (opened as openRegular does). Fails (nullopt, with a reason in
// *error) when it is missing, unreadable, not a regular file or larger than maxBytes; the size is
// checked before anything is allocated.
std::optional<std::string> read(const std::string& path, std::size_t maxBytes,
                                std::string* error = nullptr);

// Writes through a temporary file in the same folder: write, flush, fsync, rename over the
// target, fsync the folder. On any failure the old file is left as it was and the temporary file
// is removed. The reason goes to *error, naming the file asked for ("cannot write PATH: ..."),
// never the temporary one.
bool writeAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// Removes the temporary files writeAtomic left in dir for the given file names ("player.data"
// -> "player.data.tmp.<pid>.<n>") when it was stopped before its rename: those of processes that
// no longer run, and this process's own from before it started (a reused process id). Only
// regular files named exactly that way are touched. Returns the names removed.
std::vector<std::string> removeStaleTemps(const std::string& dir,
                                          const std::vector<std::string>& names);

// Copies src over dst atomically (used for backups).
bool copyAtomic(const std::string& src, const std::string& dst, std::string* error = nullptr);

// rename(2); false with a reason when it fails.
bool move(const std::string& from, const std::string& to, std::string* error = nullptr);

bool remove(const std::string& path);

// "<dir>/<name>" with exactly one slash between them.
std::string join(std::string_view dir, std::string_view name);

}  // namespace md::files
