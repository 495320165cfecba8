#pragma once
// Compares a rendered picture with a reference within a tolerance, so a Mesa or LLVM update that
// moves an edge by a pixel does not fail the test, while a wrong colour, a missing object or a
// shifted layout does.
#include <string>

#include "engine/assets/rgba_image.h"

namespace sdl_gl_test {

struct PictureDifference {
    bool sameSize = false;
    double meanAbsolute[4] = {0, 0, 0, 0};  // per channel, 0..255
    double outlierFraction = 0;             // pixels with a channel off by more than the outlier threshold
    std::string describe() const;
};

PictureDifference comparePictures(const engine::RgbaImage& actual, const engine::RgbaImage& expected, int outlierThreshold);

}  // namespace sdl_gl_test
