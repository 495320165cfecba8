/*
 * Converts between RGB and hue, saturation and value by splitting the hue circle into six sectors,
 * each with its own order of largest, middle and smallest channel.
 */
#include "engine/math/color.h"

#include <cmath>

namespace engine {

Color Color::hsvToRgb(float h, float s, float v, bool hdr) {
    Color c{v, v, v, 1.0f};
    if (s != 0.0f) {
        float h6 = mathf::repeat(h, 1.0f) * 6.0f;
        // repeat can return exactly 1, for instance when a tiny negative hue rounds up, and that
        // must count as sector 0.
        if (h6 >= 6.0f) h6 = 0.0f;
        const int sector = static_cast<int>(std::floor(h6));
        // Hue 0.25 with s = v = 1 gives h6 = 1.5, sector 1, f = 0.5 and the colour (0.5, 1, 0).
        const float f = h6 - static_cast<float>(sector);
        const float p = v * (1.0f - s);
        const float q = v * (1.0f - s * f);
        const float t = v * (1.0f - s * (1.0f - f));
        switch (sector) {
            case 0: c = {v, t, p}; break;
            case 1: c = {q, v, p}; break;
            case 2: c = {p, v, t}; break;
            case 3: c = {p, q, v}; break;
            case 4: c = {t, p, v}; break;
            default: c = {v, p, q}; break;
        }
    }
    if (!hdr) {
        c.r = mathf::clamp01(c.r);
        c.g = mathf::clamp01(c.g);
        c.b = mathf::clamp01(c.b);
    }
    return c;
}

void Color::rgbToHsv(const Color& rgb, float& h, float& s, float& v) {
    const float maxC = rgb.maxColorComponent();
    const float minC = std::fmin(rgb.r, std::fmin(rgb.g, rgb.b));
    const float delta = maxC - minC;
    v = maxC;
    // Greys and black leave here before the divisions by delta and maxC; the negated tests also
    // hold for NaN.
    if (!(delta > 0.0f) || !(maxC > 0.0f)) {
        h = 0.0f;
        s = 0.0f;
        return;
    }
    s = delta / maxC;
    float hue;
    if (rgb.r == maxC) {
        hue = (rgb.g - rgb.b) / delta;
        // Blue above green lies just below a full turn: (1, 0, 0.5) gives -0.5, then 5.5.
        if (hue < 0.0f) hue += 6.0f;
    } else if (rgb.g == maxC) {
        hue = (rgb.b - rgb.r) / delta + 2.0f;
    } else {
        hue = (rgb.r - rgb.g) / delta + 4.0f;
    }
    h = hue / 6.0f;
    // A tiny negative hue plus 6 can round to 6, so 1 is folded back to 0.
    if (h >= 1.0f) h -= 1.0f;
}

}  // namespace engine
