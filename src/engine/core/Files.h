#pragma once
// File helpers for everything the game keeps on disk. Writes that matter go through
// writeFileAtomic, so a crash or a full disk never leaves a half-written file behind.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace md::files {

bool exists(const std::string& path);
bool isDirectory(const std::string& path);
// Creates the folder and its parents; true when it exists afterwards.
bool createDirectories(const std::string& path);

// Reads a whole file. Fails (nullopt, with a reason in *error) when it is missing, unreadable or
// larger than maxBytes; the size is checked before anything is allocated.
std::optional<std::string> read(const std::string& path, std::size_t maxBytes,
                                std::string* error = nullptr);

// Writes through a temporary file in the same folder: write, flush, fsync, rename over the
// target, fsync the folder. On any failure the old file is left as it was and the temporary file
// is removed. The reason goes to *error.
bool writeAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// Copies src over dst atomically (used for backups).
bool copyAtomic(const std::string& src, const std::string& dst, std::string* error = nullptr);

// rename(2); false with a reason when it fails.
bool move(const std::string& from, const std::string& to, std::string* error = nullptr);

bool remove(const std::string& path);

// "<dir>/<name>" with exactly one slash between them.
std::string join(std::string_view dir, std::string_view name);

}  // namespace md::files
