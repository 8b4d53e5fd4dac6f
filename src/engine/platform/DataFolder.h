#pragma once
// The application's persistent data folder: the profile, settings, the offline cloud slots and the
// log live here.
#include <string>

namespace md::DataFolder {

// The runner's --data-dir. An empty path removes the override.
void setOverride(const std::string& path);

// The folder the game uses, created on first use. Resolution: the override, else
// $XDG_DATA_HOME/marrowdeep, else $HOME/.local/share/marrowdeep. A folder that cannot be created
// is reported once; the path is still returned so that the caller's own write fails with a
// message naming it.
std::string persistentDataPath();

// The resolution rule on its own, for given environment values (null or empty means unset).
// XDG_DATA_HOME must be absolute to count: a relative value is ignored, as the base directory
// rules require, so the data never depends on the working directory.
std::string resolve(const std::string& overridePath, const char* xdgDataHome, const char* home);

// Forgets the override and the created folder (tests).
void reset();

}  // namespace md::DataFolder
