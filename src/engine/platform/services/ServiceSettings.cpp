/*
 * The choice and seconds readers return the default quietly for an absent key, and log an unusable
 * stored value before falling back to it.
 */
#include "engine/platform/services/ServiceSettings.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

namespace md::services {

std::string leaderboardId(const Settings& settings) {
    return settings.getString(keys::kLeaderboardId, kDefaultLeaderboardId);
}

std::string adUnitId(const Settings& settings) {
    return settings.getString(keys::kAdUnitId, kDefaultAdUnitId);
}

// Matching is exact: with the choices "succeed" and "refuse", a stored "refuse" gives 1, while
// "Refuse" is logged and gives defaultIndex. That index must be a valid position in choices,
// because the message reads the element there.
int readChoice(const Settings& settings, const char* key,
               std::initializer_list<const char*> choices, int defaultIndex) {
    if (!settings.hasKey(key)) return defaultIndex;
    std::string value = settings.getString(key, "");
    std::string accepted;
    int index = 0;
    for (const char* choice : choices) {
        if (value == choice) return index;
        accepted += (index == 0 ? "" : ", ");
        accepted += choice;
        ++index;
    }
    Log::error(std::string("setting \"") + key + "\" = \"" + value + "\" is not one of " +
               accepted + "; using " + *(choices.begin() + defaultIndex));
    return defaultIndex;
}

double readSeconds(const Settings& settings, const char* key, double defaultValue) {
    if (!settings.hasKey(key)) return defaultValue;
    float value = settings.getFloat(key, static_cast<float>(defaultValue));
    // NaN compares false with 0, so the range test alone would let it through.
    if (!std::isfinite(value) || value < 0) {
        Log::error(std::string("setting \"") + key + "\" must be a number of seconds, 0 or more;" +
                   " using " + std::to_string(defaultValue));
        return defaultValue;
    }
    return value;
}

}  // namespace md::services
