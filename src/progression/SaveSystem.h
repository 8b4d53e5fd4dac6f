#pragma once
// Writes the profile to <data folder>/player.data as one PlayerData record and reads it back.
//
// A profile that was ever good is never deleted or overwritten by the game. A save never rewrites
// the file in place: it goes through a temporary file that is synced and renamed over the old one,
// and the previous file is first kept as player.data.bak, so a crash or a full disk mid-save
// leaves the last good profile. Whatever stands at player.data and cannot be read (a damaged or
// unreadable file, a symbolic link to nothing, a pipe) is moved aside as
// player.data.unreadable-<UTC time> before the backup is read or any save can replace it; a
// folder of that name is left alone, and saving reports that it cannot work.
//
// When a save fails the player is told on screen (and the log says why): the first failure of a
// session, again when saving works after that, and again when it fails anew after a success.
//
// While the background writer runs (the game's runner starts it), a save requested in a frame
// costs only a copy of the record: a writer thread does the file work, and when requests come
// faster than it writes, the newest record replaces the one still waiting. The game waits for it
// only where the profile must be on disk: at a pause, at quit, and before the file is read
// again. Outcomes are reported on the main thread, at the next poll or flush.
#include <functional>
#include <optional>
#include <string>

#include "progression/PlayerData.h"

namespace md {

class CharTracker;

class SaveSystem {
  public:
    // <data folder>/player.data, and the backup name derived from it.
    static std::string path();
    static std::string backupPath();

    // Something stands at path() (a dangling symbolic link counts: it must be dealt with), once
    // the writer has written what it holds.
    static bool fileExists();

    // Builds a PlayerData record from the profile and writes the file. False (with the reason
    // in the log and on screen) when the record could not be written; the previous file is then
    // untouched.
    static bool SaveProgress(const CharTracker& progress);

    // What the game calls when the profile changed: with the writer running, hands a copy of the
    // record to it and returns at once; otherwise saves now.
    static void RequestSave(const CharTracker& progress);

    // Starts the writer thread; saves requested from now on are written by it.
    static void startWriter();
    // Writes what is waiting, ends the thread and reports every outcome; later saves are written
    // at once again.
    static void stopWriter();
    static bool writerRunning();
    // Waits until every save requested so far is on disk (or has failed), then reports outcomes.
    static void flush();
    // Reports the outcomes of the saves the writer finished since the last call (once a frame).
    static void pollOutcomes();
    // Runs on the writer thread before each write (tests slow the writer with it).
    static void setBeforeWriteForTests(std::function<void()> hook);

    // Reads the file (after the writer has written what it holds): the record, or nothing when
    // there is no file or neither it nor its backup holds a PlayerData record.
    static std::optional<PlayerData> LoadPlayer();

    // Reads one file as a PlayerData record (the save tool and tests use it too).
    static std::optional<PlayerData> readFile(const std::string& file, std::string* error);

    // Every save's outcome passes through here: the log line, and the notice when the state
    // changes (the first failure, a success after failures, a failure after a success).
    static void reportOutcome(bool saved, const std::string& why);
    // Saves that failed since the session began (the runner's exit code reads it).
    static int failedSaves();
    // A new session: no failures counted, nothing shown yet.
    static void resetSession();

    // The notices' texts.
    static constexpr const char* kCannotSave = "Progress cannot be saved: ";
    static constexpr const char* kSavedAgain = "Progress is being saved again.";
};

}  // namespace md
