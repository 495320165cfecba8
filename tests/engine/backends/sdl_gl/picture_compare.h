#pragma once
// Compares a rendered picture with a reference within a tolerance, so a Mesa or LLVM update that
// moves an edge by a pixel does not fail the test, while a wrong colour, a missing object or a
// shifted layout does.
#include <gtest/gtest.h>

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

// A picture against the committed tests/data/pictures/<name>.png: a mean difference of at most 1.5
// per channel and at most 0.5% of pixels off by more than 48. A failed comparison leaves this
// run's picture as <name>.actual.png beside the test program. With KESTREL_UPDATE_PICTURES=1 the
// picture becomes the reference instead (`updated`; look at it before committing).
struct ReferenceCheck {
    bool updated = false;
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
};
ReferenceCheck checkAgainstReference(const engine::RgbaImage& actual, const std::string& name);

}  // namespace sdl_gl_test
