#include "tests/engine/backends/sdl_gl/picture_compare.h"

#include <cstdio>
#include <cstdlib>

namespace sdl_gl_test {

std::string PictureDifference::describe() const {
    if (!sameSize) return "the pictures differ in size";
    char text[200];
    std::snprintf(text, sizeof text, "mean absolute difference R %.3f G %.3f B %.3f A %.3f; outliers %.4f%%", meanAbsolute[0],
                  meanAbsolute[1], meanAbsolute[2], meanAbsolute[3], outlierFraction * 100.0);
    return text;
}

PictureDifference comparePictures(const engine::RgbaImage& actual, const engine::RgbaImage& expected, int outlierThreshold) {
    PictureDifference d;
    d.sameSize = actual.width == expected.width && actual.height == expected.height &&
                 actual.pixels.size() == expected.pixels.size();
    if (!d.sameSize || actual.pixels.empty()) return d;
    double sums[4] = {0, 0, 0, 0};
    size_t outliers = 0;
    const size_t pixels = actual.pixels.size() / 4;
    for (size_t i = 0; i < pixels; ++i) {
        bool outlier = false;
        for (size_t c = 0; c < 4; ++c) {
            const int diff = std::abs(int(actual.pixels[i * 4 + c]) - int(expected.pixels[i * 4 + c]));
            sums[c] += diff;
            outlier |= diff > outlierThreshold;
        }
        if (outlier) ++outliers;
    }
    for (size_t c = 0; c < 4; ++c) d.meanAbsolute[c] = sums[c] / static_cast<double>(pixels);
    d.outlierFraction = static_cast<double>(outliers) / static_cast<double>(pixels);
    return d;
}

}  // namespace sdl_gl_test
