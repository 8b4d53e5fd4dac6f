/*
 * Keeps one shared generator state and derives integers, floats and points from nextU32(). Without
 * a call to seed() the state starts as if seeded with 0. The helpers use differing numbers of
 * draws, so adding or removing one call shifts the results of those after it.
 */
#include "engine/core/Random.h"

namespace md::Random {
namespace {

struct State {
    std::uint32_t s[4];
};

// The four state words come from splitmix64, the usual way to spread a small seed.
void fill(State& st, std::uint64_t z) {
    for (auto& w : st.s) {
        z += 0x9E3779B97F4A7C15ull;
        std::uint64_t r = z;
        r = (r ^ (r >> 30)) * 0xBF58476D1CE4E5B9ull;
        r = (r ^ (r >> 27)) * 0x94D049BB133111EBull;
        w = static_cast<std::uint32_t>(r ^ (r >> 31));
    }
    // An all-zero state would stay zero forever, since the update only shifts, rotates and xors.
    if ((st.s[0] | st.s[1] | st.s[2] | st.s[3]) == 0) st.s[0] = 1;
}

State& state() {
    static State st = [] {
        State x{};
        fill(x, 0);
        return x;
    }();
    return st;
}

inline std::uint32_t rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

}  // namespace

void seed(std::uint64_t seed) {
    fill(state(), seed);
}

std::uint32_t nextU32() {
    State& st = state();
    auto& s = st.s;
    const std::uint32_t result = rotl(s[1] * 5, 7) * 9;
    // Saved before s[1] changes. The steps below read words that earlier steps have updated, so
    // their order is part of the generator.
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 11);
    return result;
}

int Range(int min, int max) {
    // Uses no draw, and keeps span from being 0 in the remainders below.
    if (min == max) return min;
    if (min > max) {
        int t = min;
        min = max;
        max = t;
    }
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t r;
    // With a span of 3 the limit is 4294967295, so only that one value is drawn again.
    do {
        r = nextU32();
    } while (r >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

float value() {
    // 24 random bits over 2^24 - 1, so that both 0 and 1 can come out.
    return static_cast<float>(nextU32() >> 8) / 16777215.0f;
}

float Range(float min, float max) {
    if (min > max) {
        float t = min;
        min = max;
        max = t;
    }
    float v = min + (max - min) * value();
    // Rounding can carry the sum slightly past a bound.
    return v > max ? max : (v < min ? min : v);
}

Vec3 insideUnitSphere() {
    for (;;) {
        // Picks from the enclosing cube and retries outside the ball; about 52% of tries succeed,
        // so the number of draws varies.
        Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vec2 insideUnitCircle() {
    for (;;) {
        Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

}  // namespace md::Random
