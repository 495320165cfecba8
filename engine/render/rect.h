#pragma once
// Axis-aligned 2D rectangle from its lower-left corner (x, y) and its size: viewport and pixel
// rectangles of cameras, interface rectangles, texture coordinate windows.
#include "engine/math/vector2.h"

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float xValue, float yValue, float widthValue, float heightValue)
        : x(xValue), y(yValue), width(widthValue), height(heightValue) {}
    constexpr Rect(const Vector2& position, const Vector2& size) : Rect(position.x, position.y, size.x, size.y) {}
    static constexpr Rect fromMinMax(const Vector2& min, const Vector2& max) { return {min, max - min}; }

    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }

    // Edges included, so a point on the border of two rectangles is in both.
    constexpr bool contains(const Vector2& p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
    // The point at normalised coordinates (0, 0) = min, (1, 1) = max.
    constexpr Vector2 pointAt(const Vector2& normalized) const {
        return {x + width * normalized.x, y + height * normalized.y};
    }

    constexpr bool operator==(const Rect&) const = default;

    // Content writes a rectangle as {"x", "y", "width", "height"}.
    template <typename F>
    static void declareFields(F& f) {
        f.field("x", &Rect::x).field("y", &Rect::y).field("width", &Rect::width).field("height", &Rect::height);
    }
};

}  // namespace engine
