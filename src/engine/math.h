/*
 * Plain values for points, colours and rectangles, passed by copy and holding no resources. The
 * binary operators return new values, while the compound ones change the left side. Nothing here
 * clamps or checks ranges, so callers keep values within them.
 */
#pragma once
// Small value types shared by the whole engine.
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    // Multiplies x by x and y by y; this is a scale per axis, not a dot product.
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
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
    // Exact comparison without tolerance, fit for testing against a zero vector but not for
    // comparing computed positions.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    // A zero vector stays zero instead of dividing by zero, so a caller can compare the result
    // with Vec2{} to detect a missing direction.
    Vec2 Normalized() const {
        float l = Length();
        return l > 0 ? Vec2{x / l, y / l} : Vec2{};
    }
    // t is not clamped: from 0 to 10, a t of 1.5 gives 15.
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

/// Rotates v by degrees counter-clockwise.
inline Vec2 Rotate(Vec2 v, float degrees) {
    // cos and sin take radians. Turning {1, 0} by 90 degrees gives {0, 1}, up to rounding.
    float r = degrees * 3.14159265358979f / 180.f;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

/// RGBA colour, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    static constexpr Color Rgb255(int r, int g, int b, int a = 255) {
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // x, y is the bottom-left corner
    // All four edges count as inside, so a point on the border shared by two rectangles is in
    // both.
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

}  // namespace engine
