#pragma once
// Reading the small JSON files the platform keeps (settings, the offline leaderboard and cloud
// slots, the remote configuration) with one policy for damage: a file that cannot be read or
// parsed is reported and set aside as "<name>.bad", so the next write never destroys it.
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace md::jsonfile {

enum class Status { Missing, Loaded, Damaged };

struct Result {
    Status status = Status::Missing;
    nlohmann::json value;  // the parsed document when Loaded
    std::string error;     // why it is Damaged
};

// Reads and parses path (at most maxBytes); every file kept this way holds one JSON object, so
// anything else counts as damage. Leaves the file where it is.
Result read(const std::string& path, std::size_t maxBytes);

// Moves a damaged file to "<path>.bad" (replacing an older one). False, with the reason in *error,
// when it stays where it is.
bool keepAside(const std::string& path, std::string* error = nullptr);

// Reports a file whose content cannot be used (naming `what`, the file and the reason) and keeps it
// aside. True when it was moved; when it could not be, the message says it will not be
// overwritten and the caller must keep that promise.
bool reject(const std::string& path, const std::string& what, const std::string& reason);

// read(); a damaged file is logged once (naming `what` and the file) and kept aside. Returns the
// result with the damage already handled: the caller starts from its defaults when the status is
// not Loaded. *keptAside (when given) says whether a damaged file was moved out of the way.
Result load(const std::string& path, std::size_t maxBytes, const std::string& what,
            bool* keptAside = nullptr);

}  // namespace md::jsonfile
