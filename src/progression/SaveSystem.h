#pragma once
// Writes the profile to <data folder>/player.data as one PlayerData record and reads it back.
//
// The file is never rewritten in place: a save goes through a temporary file that is synced and
// renamed over the old one, and the previous file is first kept as player.data.bak, so a crash
// or a full disk mid-save leaves the last good profile. A file that cannot be read falls back to
// the backup; when that fails too, the unreadable file is moved aside as
// player.data.unreadable-<UTC time> before any save can replace it.
#include <optional>
#include <string>

#include "progression/PlayerData.h"

namespace md {

class CharTracker;

class SaveSystem {
  public:
    // <data folder>/player.data, and the backup and moved-aside names derived from it.
    static std::string path();
    static std::string backupPath();

    // Builds a PlayerData record from the profile and writes the file. False (with the reason
    // in the log) when the record could not be written; the previous file is then untouched.
    static bool SaveProgress(const CharTracker& progress);

    // Reads the file: the record, or nothing when there is no file or neither it nor its backup
    // holds a PlayerData record.
    static std::optional<PlayerData> LoadPlayer();

    // Reads one file as a PlayerData record (the save tool and tests use it too).
    static std::optional<PlayerData> readFile(const std::string& file, std::string* error);
};

}  // namespace md
