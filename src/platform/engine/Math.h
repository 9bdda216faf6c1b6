#pragma once
// Small vector, quaternion, matrix and colour types of the engine. Rotations follow the editor
// convention of the content: Euler angles in degrees, applied z first, then x, then y.
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace mk {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

// sin and cos of degrees / 2, to float precision (within 1e-7) without a library call or a branch
// on the quadrant; s^2 + c^2 stays within 2e-7 of 1.
// The inline part is that accurate below kInlineSinCosDegrees (within 5e-7 up to 3,000,000 degrees,
// where eases that overshoot may take a turn); sinCosHalfDegrees leaves larger angles to the library.
constexpr float kInlineSinCosDegrees = 900000.0f;
[[gnu::always_inline]] inline void sinCosHalfDegreesInline(float degrees, float& s, float& c) {
    const float x = degrees * (kDeg2Rad * 0.5f);
    // Quarter turns, rounded to the nearest by the float adder (|x| < 8000, far below 2^22).
    constexpr float kRound = 12582912.0f; // 1.5 * 2^23
    const float q = (x * 0.63661977236758134f + kRound) - kRound;
    const int quarter = int(q);
    // x - q * pi/2, with pi/2 in three parts whose products with q are exact
    const float r = ((x - q * 1.5703125f) - q * 4.837512969970703125e-4f) - q * 7.54978995489188216e-8f;
    // The polynomials in powers of r^2 grouped in pairs (shorter chains than nested products).
    const float r2 = r * r, r4 = r2 * r2;
    const float sp = r + (r * r2) * ((-1.6666654611e-1f + r2 * 8.3321608736e-3f) + r4 * -1.9515295891e-4f);
    const float cp = (1.0f - 0.5f * r2) + r4 * ((4.166664568298827e-2f + r2 * -1.388731625493765e-3f) +
                                                r4 * 2.443315711809948e-5f);
    // Quadrant 0: (sp, cp), 1: (cp, -sp), 2: (-sp, -cp), 3: (-cp, sp).
    const bool odd = (quarter & 1) != 0;
    const uint32_t sSign = uint32_t(quarter & 2) << 30, cSign = uint32_t((quarter + 1) & 2) << 30;
    s = std::bit_cast<float>(std::bit_cast<uint32_t>(odd ? cp : sp) ^ sSign);
    c = std::bit_cast<float>(std::bit_cast<uint32_t>(odd ? sp : cp) ^ cSign);
}
[[gnu::always_inline]] inline void sinCosHalfDegrees(float degrees, float& s, float& c) {
    if (!(std::fabs(degrees) < kInlineSinCosDegrees)) [[unlikely]] {
        const float x = degrees * (kDeg2Rad * 0.5f);
        s = std::sin(x);
        c = std::cos(x);
        return;
    }
    sinCosHalfDegreesInline(degrees, s, c);
}

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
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
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec3 scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrLength() const { return x * x + y * y + z * z; }
    static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
    static Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    constexpr Vec2 xy() const { return {x, y}; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static Color lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr bool operator==(const Quat&) const = default;
    Quat operator*(const Quat& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vec3 rotate(Vec3 v) const;
    Quat inverse() const { return {-x, -y, -z, w}; }
    // Unit length; a quaternion already unit to float precision comes back as it is.
    Quat normalized() const {
        float n2 = x * x + y * y + z * z + w * w;
        if (n2 > 1 - 4e-7f && n2 < 1 + 4e-7f) return *this;
        return normalizedSlow(n2);
    }
    Quat normalizedSlow(float n2) const;
    static Quat axisAngle(Vec3 axis, float degrees);
    // Euler degrees, rotation z, then x, then y. Inline for the common turn about z alone.
    static Quat euler(Vec3 degrees) {
        if (degrees.x != 0 || degrees.y != 0) return eulerXyz(degrees);
        float s, c;
        sinCosHalfDegrees(degrees.z, s, c); // 0 gives exactly (0, 1)
        return {0, 0, s, c};
    }
    static Quat eulerXyz(Vec3 degrees);
    // Euler degrees in [0, 360), the inverse of euler().
    Vec3 toEuler() const;
    static Quat slerp(Quat a, Quat b, float t);
};

// Column-major affine 4x4 matrix.
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 trs(Vec3 t, Quat r, Vec3 s);
    Mat4 operator*(const Mat4& o) const;
    Vec3 transformPoint(Vec3 p) const;
    Vec3 transformVector(Vec3 v) const;
    Mat4 inverse() const;
    Vec3 translation() const { return {m[12], m[13], m[14]}; }
    // Length of each basis column (scale magnitude, signs lost).
    Vec3 lossyScale() const;
};

inline float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline float lerpf(float a, float b, float t) {
    return a + (b - a) * t;
}

} // namespace mk
