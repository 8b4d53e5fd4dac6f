#pragma once
// Key-value settings that are not part of the profile ("langCode", "volume", "adCount", ...) and
// the platform's own configuration ("services.*", "store.*"), kept as one JSON object in
// <data folder>/settings.json. Main thread only.
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace md {

class Settings {
  public:
    // Loads path now. A missing file is an empty store; a damaged one is reported once and kept
    // as "<path>.bad", and the store starts empty.
    explicit Settings(std::string path);

    // The game's store, <data folder>/settings.json, loaded on first use.
    static Settings& shared();

    bool hasKey(const std::string& key) const;

    // The stored value, or defaultValue when the key is missing or holds another type (a wrong
    // type is reported once per key). A whole number is accepted as a float; an int must be a
    // whole number that fits in 32 bits.
    int getInt(const std::string& key, int defaultValue = 0) const;
    float getFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;

    void setInt(const std::string& key, int value);
    // NaN and infinities cannot be written as JSON; they are refused with a message.
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    void deleteKey(const std::string& key);

    // Logs once, for each of the game's own settings, a stored value it will not use as it
    // stands: "volume" outside 0 to 1, "langCode" other than 0 (none chosen) or the place,
    // from 1, of one of the localeCount locales (unchecked when there are none), "frameCap" other
    // than 30 or 60. The values stay as they are; each reader clamps or falls back on its own.
    void reportOutOfDomain(int localeCount) const;

    // Writes the store atomically. Refused while a damaged file could not be set aside, so that
    // it is never overwritten. The frame loop saves when isDirty(); the game may save at once.
    bool save();
    bool isDirty() const { return dirty_; }

    const std::string& path() const { return path_; }

    static constexpr std::size_t kMaxFileBytes = 1 << 20;

  private:
    // Reports, once per key, that the stored value cannot be read as `wanted`.
    void reportWrongType(const std::string& key, const char* wanted, const char* why) const;
    void changed(const std::string& key);

    std::string path_;
    nlohmann::json values_ = nlohmann::json::object();
    bool dirty_ = false;
    bool mayOverwrite_ = true;
    mutable std::set<std::string> reported_;
};

}  // namespace md
