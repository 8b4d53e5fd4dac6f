/*
 * Holds the settings as one JSON object in memory. Getters check type and range and fall back on
 * the caller's default; setters change memory and mark the store dirty, and save() writes the
 * whole object. The getters and reportOutOfDomain() share reported_, so a key is complained about
 * once until changed() forgets it. Whether save() may write at all is decided in the constructor.
 */
#include "engine/platform/Settings.h"

#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/JsonFile.h"

namespace md {
namespace {

// The integer test comes first because is_number() is true for integers as well; swapped, 5 would
// be described as having a fraction.
const char* typeName(const nlohmann::json& value) {
    if (value.is_number_integer()) return "a whole number";
    if (value.is_number()) return "a number with a fraction";
    return value.type_name();
}

}  // namespace

Settings::Settings(std::string path) : path_(std::move(path)) {
    bool keptAside = false;
    jsonfile::Result file = jsonfile::load(path_, kMaxFileBytes, "settings file", &keptAside);
    if (file.status == jsonfile::Status::Loaded) {
        values_ = std::move(file.value);
    } else if (file.status == jsonfile::Status::Damaged && !keptAside) {
        // A missing file also leaves keptAside false, so the status is tested too; otherwise a
        // first run could not save.
        mayOverwrite_ = false;
    }
}

Settings& Settings::shared() {
    // The path is computed once, on the first call. A data folder override has to be set before
    // that, as a later one does not move this store.
    static std::unique_ptr<Settings> store =
        std::make_unique<Settings>(files::join(DataFolder::persistentDataPath(), "settings.json"));
    return *store;
}

bool Settings::hasKey(const std::string& key) const {
    return values_.contains(key);
}

void Settings::reportWrongType(const std::string& key, const char* wanted, const char* why) const {
    // insert() yields false for a key already present, so a getter polled every frame logs one
    // line.
    if (!reported_.insert(key).second) return;
    Log::error("settings " + path_ + ": \"" + key + "\" holds " + why + ", not " + wanted +
               "; using the default");
}

int Settings::getInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // The parser stores non-negative whole numbers as unsigned. Reading them that way stops
    // 18446744073709551615 from turning into -1; 3000000000 is above 2147483647 and gives the
    // default.
    if (it->is_number_unsigned()) {
        auto v = it->get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            return static_cast<int>(v);
        }
        reportWrongType(key, "an int", "a number too large for an int");
        return defaultValue;
    }
    // Reached by negative numbers from the file and by values stored through setInt().
    if (it->is_number_integer()) {
        auto v = it->get<std::int64_t>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
            return static_cast<int>(v);
        }
        reportWrongType(key, "an int", "a number too large for an int");
        return defaultValue;
    }
    reportWrongType(key, "an int", typeName(*it));
    return defaultValue;
}

float Settings::getFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (it->is_number()) {
        double v = it->get<double>();
        // The range is tested as a double because converting an out-of-range double to float is
        // undefined; 1e39 gives the default.
        if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max()) {
            return static_cast<float>(v);
        }
        reportWrongType(key, "a float", "a number out of a float's range");
        return defaultValue;
    }
    reportWrongType(key, "a float", typeName(*it));
    return defaultValue;
}

std::string Settings::getString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (it->is_string()) return it->get<std::string>();
    reportWrongType(key, "a string", typeName(*it));
    return defaultValue;
}

void Settings::reportOutOfDomain(int localeCount) const {
    auto outside = [&](const char* key, const std::string& domain) {
        auto it = values_.find(key);
        // A key a getter has already reported stays silent here, and the other way round.
        if (it == values_.end() || !reported_.insert(key).second) return;
        Log::warning(std::string("setting ") + key + " must be " + domain + ", not " + it->dump());
    };
    auto number = [&](const char* key) -> const nlohmann::json* {
        auto it = values_.find(key);
        return it != values_.end() && it->is_number() ? &*it : nullptr;
    };
    // A value of the wrong type is reported by the getter that reads it.
    if (auto* v = number("volume"); v && !(v->get<double>() >= 0 && v->get<double>() <= 1))
        outside("volume", "from 0 to 1");
    // With 5 locales, 0 to 5 pass, while 6 and 2.0 are reported: 2.0 is stored as a floating-point
    // number, not an integer.
    if (auto* v = number("langCode"); v && localeCount > 0) {
        const bool whole = v->is_number_integer();
        const double d = v->get<double>();
        // 0 is "none chosen yet"; 1 to localeCount name the locales in order.
        if (!whole || d < 0 || d > localeCount)
            outside("langCode", "a whole number from 0 to " + std::to_string(localeCount));
    }
    if (auto* v = number("frameCap");
        v && !(v->is_number_integer() && (v->get<double>() == 30 || v->get<double>() == 60)))
        outside("frameCap", "30 or 60");
}

void Settings::changed(const std::string& key) {
    // Forgetting the earlier report lets a new unusable value under this key be logged again.
    reported_.erase(key);
    dirty_ = true;
}

void Settings::setInt(const std::string& key, int value) {
    values_[key] = value;
    changed(key);
}

void Settings::setFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        Log::error("settings: \"" + key + "\" cannot be set to a value that is not finite");
        return;
    }
    // Widening to double is exact, so getFloat() returns the same float; 0.1f appears in the file
    // as 0.10000000149011612.
    values_[key] = static_cast<double>(value);
    changed(key);
}

void Settings::setString(const std::string& key, const std::string& value) {
    values_[key] = value;
    changed(key);
}

void Settings::deleteKey(const std::string& key) {
    // Deleting a key that is not there leaves the store clean, so no write follows.
    if (values_.erase(key) > 0) changed(key);
}

bool Settings::save() {
    if (!mayOverwrite_) {
        Log::error("settings " + path_ +
                   " not saved: the damaged file there could not be set aside");
        return false;
    }
    std::string text;
    try {
        text = values_.dump(2);
    } catch (const nlohmann::json::type_error& e) {
        // A string that is not valid UTF-8 cannot be written; keep the last good file.
        Log::error("settings " + path_ + " not saved: " + e.what());
        return false;
    }
    std::string error;
    if (!files::writeAtomic(path_, text + "\n", &error)) {
        Log::error("settings not saved: " + error);
        return false;
    }
    // Each failure above returns before this, so the store stays dirty and a later save can try
    // again.
    dirty_ = false;
    return true;
}

}  // namespace md
