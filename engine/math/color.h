#pragma once
// Linear or gamma-space RGBA colour of floats. Values above 1 (HDR) are allowed and never clamped.
#include <cassert>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color yellow() { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }  // a warm yellow
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color grey() { return gray(); }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 4 && "Color index must be 0..3 (r, g, b, a)");
        return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a));
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 4 && "Color index must be 0..3 (r, g, b, a)");
        return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a));
    }

    constexpr Color& operator+=(const Color& o) { r += o.r; g += o.g; b += o.b; a += o.a; return *this; }
    constexpr Color& operator-=(const Color& o) { r -= o.r; g -= o.g; b -= o.b; a -= o.a; return *this; }
    constexpr Color& operator*=(const Color& o) { r *= o.r; g *= o.g; b *= o.b; a *= o.a; return *this; }
    constexpr Color& operator*=(float s) { r *= s; g *= s; b *= s; a *= s; return *this; }
    constexpr Color& operator/=(float s) { r /= s; g /= s; b /= s; a /= s; return *this; }

    // Exact component comparison.
    constexpr bool operator==(const Color&) const = default;

    // Perceived brightness of the rgb part.
    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    constexpr float maxColorComponent() const {
        const float m = r > g ? r : g;
        return m > b ? m : b;
    }
    // Gamma (sRGB) to linear and back, per rgb channel; alpha is left as it is.
    Color linear() const {
        return {mathf::gammaToLinearSpace(r), mathf::gammaToLinearSpace(g), mathf::gammaToLinearSpace(b), a};
    }
    Color gamma() const {
        return {mathf::linearToGammaSpace(r), mathf::linearToGammaSpace(g), mathf::linearToGammaSpace(b), a};
    }
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }

    static constexpr Color lerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color lerp(const Color& x, const Color& y, float t) {
        return lerpUnclamped(x, y, mathf::clamp01(t));
    }

    // Hue, saturation and value in 0..1 (hue wraps) to an opaque colour. With hdr false the
    // result is clamped to 0..1; with hdr true a value above 1 brightens past white.
    static Color hsvToRgb(float h, float s, float v, bool hdr = true);
    // Inverse of hsvToRgb (alpha ignored). Hue and saturation are 0 for greys; v is the
    // largest channel, which may exceed 1 for HDR colours.
    static void rgbToHsv(const Color& rgb, float& h, float& s, float& v);
};

constexpr Color operator+(Color x, const Color& y) { return x += y; }
constexpr Color operator-(Color x, const Color& y) { return x -= y; }
constexpr Color operator*(Color x, const Color& y) { return x *= y; }
constexpr Color operator*(Color x, float s) { return x *= s; }
constexpr Color operator*(float s, Color x) { return x *= s; }
constexpr Color operator/(Color x, float s) { return x /= s; }

}  // namespace engine
