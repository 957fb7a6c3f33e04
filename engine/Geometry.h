/*
 * Provides small value types that own no resources and compare member by member, exactly even for
 * floats. Rect combines a Vec2 origin with a Size and works out its far edges on demand.
 * AffineTransform maps a point with apply, chains two mappings with after and undoes one with
 * inverse, so a chain is built from the innermost transform outwards.
 */
#pragma once
// Points, sizes, rectangles, colours and 2D affine transforms in design points.
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    float distance(const Vec2& o) const { return std::hypot(x - o.x, y - o.y); }
};
using Point = Vec2;

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
    // All four edges count as inside, so a zero-size rectangle still contains its own origin. With
    // a negative width or height no point is inside.
    bool containsPoint(const Vec2& p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static AffineTransform identity() { return {}; }
    static AffineTransform make(float a, float b, float c, float d, float tx, float ty) {
        AffineTransform t;
        t.a = a, t.b = b, t.c = c, t.d = d, t.tx = tx, t.ty = ty;
        return t;
    }
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this applied after `first`: result(p) = this(first(p)).
    AffineTransform after(const AffineTransform& first) const {
        // The linear part of this transform also acts on the translation of first. Doubling with
        // tx 10 after a shift of 5 gives tx = 2 * 5 + 10 = 20; the opposite order would give 15.
        return make(a * first.a + c * first.b, b * first.a + d * first.b, a * first.c + c * first.d,
                    b * first.c + d * first.d, a * first.tx + c * first.ty + tx,
                    b * first.tx + d * first.ty + ty);
    }
    AffineTransform inverse() const {
        float det = a * d - b * c;
        // A zero determinant, as from a zero scale on one axis, has no inverse; identity is
        // returned instead of dividing by zero.
        if (det == 0) return identity();
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The translation is carried back through the inverted linear part. With a = d = 2, b = c
        // = 0 and tx = 10, ia is 0.5 and the new tx is -5, so x = 16 maps back to 3.
        return make(ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty));
    }
};

}  // namespace engine
