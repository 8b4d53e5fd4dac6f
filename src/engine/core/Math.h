#pragma once
// Vectors, colours and the small math helpers every behaviour uses. Positions are three floats in
// world units; gameplay mostly ignores z. Angles are degrees about z.
#include <cmath>
#include <cstdint>
#include <limits>

namespace md {

inline constexpr float kRad2Deg = 57.29578f;
inline constexpr float kDeg2Rad = 0.0174532924f;
// Below this length a vector counts as zero when normalised.
inline constexpr float kNormalizeEpsilon = 1e-5f;
// Two vectors are equal when the squared length of their difference is below this.
inline constexpr float kVectorEqualitySq = 9.99999944e-11f;

// Counters that live long (coins, experience, levels) stop at the ends of the int range instead
// of wrapping round to the other sign.
inline int addSaturating(int a, int b) {
    const std::int64_t sum = std::int64_t(a) + std::int64_t(b);
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return int(sum);
}

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vec2 normalized() const {
        float m = magnitude();
        return m > kNormalizeEpsilon ? Vec2{x / m, y / m} : Vec2{};
    }
    bool operator==(Vec2 o) const { return (*this - o).sqrMagnitude() < kVectorEqualitySq; }
    bool operator!=(Vec2 o) const { return !(*this == o); }
};
inline constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: 2D positions widen freely
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vec3 normalized() const {
        float m = magnitude();
        return m > kNormalizeEpsilon ? Vec3{x / m, y / m, z / m} : Vec3{};
    }
    bool operator==(Vec3 o) const { return (*this - o).sqrMagnitude() < kVectorEqualitySq; }
    bool operator!=(Vec3 o) const { return !(*this == o); }
};
inline constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

// RGBA with components from 0 to 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color& o) const { return !(*this == o); }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// A rotation record (x, y, z, w), kept where a pose must be stored and replayed exactly.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    static Quat fromZDegrees(float deg) {
        float h = deg * kDeg2Rad * 0.5f;
        return {0, 0, std::sin(h), std::cos(h)};
    }
    float zDegrees() const { return 2.0f * std::atan2(z, w) * kRad2Deg; }
};

namespace math {

inline float distance(Vec3 a, Vec3 b) {
    return (a - b).magnitude();
}
inline float distance(Vec2 a, Vec2 b) {
    return (a - b).magnitude();
}
inline float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Angle of a direction in degrees, as atan2(y, x) times the engine's radian-to-degree factor.
inline float angleDeg(float y, float x) {
    return std::atan2(y, x) * kRad2Deg;
}
inline float angleDeg(Vec2 dir) {
    return angleDeg(dir.y, dir.x);
}

inline Vec2 directionFromDeg(float deg) {
    return {std::cos(deg * kDeg2Rad), std::sin(deg * kDeg2Rad)};
}
inline Vec2 rotate(Vec2 v, float deg) {
    float c = std::cos(deg * kDeg2Rad), s = std::sin(deg * kDeg2Rad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

inline float lerp(float a, float b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
}
inline Color lerp(Color a, Color b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

inline float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float m = d.magnitude();
    if (m <= maxDelta || m == 0.0f) return target;
    return current + d / m * maxDelta;
}

// Reflects a direction off a surface with the given unit normal.
inline Vec2 reflect(Vec2 dir, Vec2 normal) {
    return dir - normal * (2.0f * dot(dir, normal));
}

inline float clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline int clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float clamp01(float v) {
    return clamp(v, 0.0f, 1.0f);
}

// Nearest integer, halves to the even neighbour. Callers pass the single-precision product
// (for example roundHalfEven(exp * 1.1f)) so the rounding sees the float the game computed.
int roundHalfEven(float value);

}  // namespace math
}  // namespace md
