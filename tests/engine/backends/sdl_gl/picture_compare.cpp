/*
 * Measures how far two pictures lie apart and turns the numbers into a test result.
 * checkAgainstReference either stores the picture as the new reference or reads the stored one,
 * hands both to comparePictures and holds the outcome against fixed limits. Only a miss saves the
 * picture and puts the text from describe() into the failure.
 */
#include "tests/engine/backends/sdl_gl/picture_compare.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/assets/png_file.h"
#include "tests/engine/backends/sdl_gl/gl_test_window.h"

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
    // On a size mismatch the means stay zero, so a caller has to look at sameSize before trusting
    // them. Two empty pictures count as equal, and leaving here keeps the divisions below from
    // dividing by zero.
    if (!d.sameSize || actual.pixels.empty()) return d;
    double sums[4] = {0, 0, 0, 0};
    size_t outliers = 0;
    const size_t pixels = actual.pixels.size() / 4;
    for (size_t i = 0; i < pixels; ++i) {
        bool outlier = false;
        for (size_t c = 0; c < 4; ++c) {
            const int diff = std::abs(int(actual.pixels[i * 4 + c]) - int(expected.pixels[i * 4 + c]));
            sums[c] += diff;
            // One channel over the threshold is enough, and the pixel still counts once. With a
            // threshold of 48, a difference of 48 passes and 49 does not.
            outlier |= diff > outlierThreshold;
        }
        if (outlier) ++outliers;
    }
    for (size_t c = 0; c < 4; ++c) d.meanAbsolute[c] = sums[c] / static_cast<double>(pixels);
    d.outlierFraction = static_cast<double>(outliers) / static_cast<double>(pixels);
    return d;
}

namespace {

// Next to the test program, so a failed run leaves the picture for inspection.
std::filesystem::path besideTheTestProgram(const std::string& file) {
    std::error_code error;
    // Passing an error code makes a failed read fall back to the current directory instead of
    // throwing.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::current_path() : self.parent_path()) / file;
}

}  // namespace

ReferenceCheck checkAgainstReference(const engine::RgbaImage& actual, const std::string& name) {
    ReferenceCheck check;
    const std::string referencePath = sourceDir() + "/tests/data/pictures/" + name + ".png";
    std::string error;
    // Only the variable's presence is tested, so any value, even 0, overwrites the reference.
    if (std::getenv("KESTREL_UPDATE_PICTURES")) {
        check.updated = engine::writePng(referencePath, actual, error);
        if (!check.updated) check.result = ::testing::AssertionFailure() << error;
        return check;
    }
    const std::optional<engine::RgbaImage> expected = engine::readPng(referencePath, error);
    if (!expected) {
        check.result = ::testing::AssertionFailure() << error;
        return check;
    }
    const PictureDifference difference = comparePictures(actual, *expected, 48);
    // sameSize has to be part of the test, since mismatched pictures carry zero differences that
    // would pass the other limits. For a 480 by 270 picture, 129600 pixels, the outlier limit is
    // 648 pixels.
    const bool close = difference.sameSize && difference.meanAbsolute[0] <= 1.5 && difference.meanAbsolute[1] <= 1.5 &&
                       difference.meanAbsolute[2] <= 1.5 && difference.meanAbsolute[3] <= 1.5 &&
                       difference.outlierFraction <= 0.005;
    if (!close) {
        const std::filesystem::path actualPath = besideTheTestProgram(name + ".actual.png");
        std::string writeError;
        engine::writePng(actualPath.string(), actual, writeError);
        check.result = ::testing::AssertionFailure() << "The picture differs from " << referencePath << ": " << difference.describe()
                                                     << " (allowed: mean 1.5 per channel, 0.5% outliers). This run's picture: "
                                                     << actualPath;
    }
    return check;
}

}  // namespace sdl_gl_test
