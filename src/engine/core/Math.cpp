#include "engine/core/Math.h"

#include <cfenv>
#include <climits>

namespace md::math {

int roundHalfEven(float value) {
    if (!std::isfinite(value)) return 0;
    // nearbyint honours the current rounding mode; the engine never changes it from
    // round-to-nearest-even, but say so explicitly rather than rely on it.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    float r = std::nearbyint(value);
    std::fesetround(saved);
    if (r >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (r <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);
}

}  // namespace md::math
