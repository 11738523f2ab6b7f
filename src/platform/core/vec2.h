#pragma once
#include <cmath>
#include <cstdint>

namespace zalvoria {

// Canvas units: the portrait reference canvas is 1080 x 1920, origin at its top-left corner,
// x to the right, y downwards. Rotations are in degrees, clockwise on screen.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    constexpr bool operator==(const Vec2&) const = default;
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    float Length() const { return std::sqrt(x * x + y * y); }
};

inline Vec2 Rotated(Vec2 v, float degrees) {
    if (degrees == 0.0f) {
        return v;
    }
    const float r = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

inline Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    // 0xRRGGBB, fully opaque.
    static constexpr Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
        return {float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f,
                float(rgb & 0xff) / 255.0f, alpha};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr bool operator==(const Color&) const = default;
};

namespace colors {
inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color black{0, 0, 0, 1};
inline constexpr Color clear{0, 0, 0, 0};
}  // namespace colors

}  // namespace zalvoria
