#pragma once
// Plain geometry values in design units: points, sizes, rectangles and 2-D affine maps.
// Angles handed to the engine are degrees, positive clockwise (the screen's y axis
// points up, so a clockwise turn is a negative mathematical angle).

#include <algorithm>
#include <cmath>

namespace ge {

struct Pt2 {
    float x = 0, y = 0;
    constexpr Pt2() = default;
    constexpr Pt2(float px, float py) : x(px), y(py) {}
    constexpr Pt2 operator+(Pt2 o) const { return {x + o.x, y + o.y}; }
    constexpr Pt2 operator-(Pt2 o) const { return {x - o.x, y - o.y}; }
    constexpr Pt2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Pt2 operator/(float s) const { return {x / s, y / s}; }
    Pt2& operator+=(Pt2 o) { x += o.x; y += o.y; return *this; }
    Pt2& operator-=(Pt2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Pt2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Pt2 o) const { return (*this - o).length(); }
    Pt2 normalized() const {
        float l = length();
        return l > 0 ? Pt2{x / l, y / l} : Pt2{};
    }
};

struct Extent {
    float w = 0, h = 0;
    constexpr Extent() = default;
    constexpr Extent(float pw, float ph) : w(pw), h(ph) {}
    constexpr bool operator==(const Extent&) const = default;
};

/// Axis-aligned rectangle: origin is the bottom-left corner.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr Rect() = default;
    constexpr Rect(float px, float py, float pw, float ph) : x(px), y(py), w(pw), h(ph) {}
    constexpr float minX() const { return x; }
    constexpr float minY() const { return y; }
    constexpr float maxX() const { return x + w; }
    constexpr float maxY() const { return y + h; }
    constexpr Pt2 centre() const { return {x + w / 2, y + h / 2}; }
    constexpr bool contains(Pt2 p) const {
        return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
    }
    constexpr bool intersects(const Rect& o) const {
        return !(o.x > maxX() || o.maxX() < x || o.y > maxY() || o.maxY() < y);
    }
    constexpr bool operator==(const Rect&) const = default;
};

/// 2-D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Affine2 identity() { return {}; }
    constexpr Pt2 apply(Pt2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// this ∘ o: apply o first, then this.
    constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b,        b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d,        a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine2 inverse() const {
        float det = a * d - b * c;
        if (det == 0) return {};
        float id = 1.0f / det;
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }
    /// Bounding box of a rectangle mapped through this transform.
    Rect mapRect(const Rect& r) const {
        Pt2 p[4] = {apply({r.x, r.y}), apply({r.maxX(), r.y}), apply({r.x, r.maxY()}),
                    apply({r.maxX(), r.maxY()})};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const Pt2& q : p) {
            x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

constexpr float kPi = 3.14159265358979323846f;
constexpr float degToRad(float deg) { return deg * kPi / 180.0f; }
constexpr float radToDeg(float rad) { return rad * 180.0f / kPi; }

}  // namespace ge
