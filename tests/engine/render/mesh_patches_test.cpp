/*
 * Checks how a mesh's triangles are sorted into patches by the square cell their centre falls in.
 * cutIntoPatches appends the regrouped indices to a list the caller passes in and returns, for
 * each patch, its range in that list and its bounds. When a mesh can't be cut or isn't worth
 * cutting, it returns no patches and leaves the list untouched. The tests build their input from a
 * flat strip whose patches can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/mesh_patches.h"

using namespace engine;

namespace {

// A flat strip of `cells` one-metre squares along x (two triangles each), at height y 0.
struct Strip {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    explicit Strip(int cells) {
        for (int i = 0; i <= cells; ++i) {
            vertices.push_back({static_cast<float>(i), 0.0f, 0.0f});
            vertices.push_back({static_cast<float>(i), 0.0f, 1.0f});
        }
        for (int i = 0; i < cells; ++i) {
            // a and b are the corners at x = i, c and d those at x = i + 1. The two triangles have
            // their centres at i + 1/3 and i + 2/3, so none lies on a cell border.
            const int a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
            triangles.insert(triangles.end(), {a, b, c, c, b, d});
        }
    }
};

TEST(MeshPatches, EveryTriangleLandsOnceInThePatchOfItsCentreWithBoundsAroundIt) {
    Strip strip(10);
    // Shuffle the squares so the cut has to group them.
    std::vector<int> shuffled;
    for (int square : {7, 2, 9, 0, 4, 1, 8, 3, 6, 5}) {
        shuffled.insert(shuffled.end(), strip.triangles.begin() + 6 * square, strip.triangles.begin() + 6 * square + 6);
    }
    std::vector<uint32_t> indices{99, 98};  // what other submeshes appended before stays
    const std::vector<MeshPatch> patches = cutIntoPatches(strip.vertices, shuffled, 4.0f, indices);
    ASSERT_EQ(patches.size(), 3u);  // x 0-4, 4-8, 8-10
    EXPECT_EQ(indices[0], 99u);
    EXPECT_EQ(indices.size(), 2u + shuffled.size());
    // Four squares of two triangles fill each full cell; the last cell holds only squares 8 and 9.
    // In indices that is 24 + 24 + 12 = 60.
    const size_t expectedTriangles[] = {8, 8, 4};
    // Starts after the two indices already in the list: first counts from the start of the whole
    // list, and the patches follow one another without gaps.
    size_t next = 2;
    for (size_t p = 0; p < patches.size(); ++p) {
        const MeshPatch& patch = patches[p];
        EXPECT_EQ(patch.first, next);
        EXPECT_EQ(patch.count, 3 * expectedTriangles[p]);
        next += patch.count;
        for (size_t i = patch.first; i < patch.first + patch.count; i += 3) {
            float centre = 0.0f;
            for (size_t k = 0; k < 3; ++k) {
                const Vector3& v = strip.vertices[indices[i + k]];
                EXPECT_TRUE(patch.bounds.contains(v));
                centre += v.x / 3.0f;
            }
            // Square 3 has centres at 3.33 and 3.67, which divided by 4 give cell 0; square 4
            // starts at 4.33 and gives cell 1.
            EXPECT_EQ(static_cast<size_t>(centre / 4.0f), p);
        }
    }
    // The bounds fit the triangles, not the cell, which would reach to 12.
    EXPECT_FLOAT_EQ(patches[2].bounds.max().x, 10.0f);
    // Each triangle once: the patches hold the same multiset of triangles as the input.
    std::vector<uint32_t> before(shuffled.begin(), shuffled.end()), after(indices.begin() + 2, indices.end());
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);
}

TEST(MeshPatches, SmallBrokenOrDegenerateMeshesAreLeftWhole) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<Vector3> vertices;
        std::vector<int> triangles;
        float cellSize;
    };
    // Three metres fit in one 4 m cell. The strip of 20 has 42 vertices, so 41 is the highest
    // valid index.
    const Strip small(3), large(20);
    std::vector<Vector3> stray = large.vertices;
    // The last triangle uses this vertex. At a cell size of 4, a grid reaching it would need 250
    // million cells along x.
    stray.back().x = 1e9f;
    std::vector<Vector3> notANumber = large.vertices;
    notANumber.back().z = nan;
    const Case cases[] = {
        {"fits one patch", small.vertices, small.triangles, 4.0f},
        {"an index out of range", large.vertices, {0, 1, 2, 3, 4, 999}, 4.0f},
        {"a negative index", large.vertices, {0, 1, 2, 3, 4, -1}, 4.0f},
        {"one triangle", large.vertices, {0, 1, 40}, 4.0f},
        {"no cell size", large.vertices, large.triangles, 0.0f},
        {"a vertex far away", stray, large.triangles, 4.0f},
        {"a vertex that is not a number", notANumber, large.triangles, 4.0f},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> indices;
        EXPECT_TRUE(cutIntoPatches(c.vertices, c.triangles, c.cellSize, indices).empty()) << c.what;
        EXPECT_TRUE(indices.empty()) << c.what;
    }
}

TEST(MeshPatches, AnIncompleteLastTriangleIsLeftOut) {
    Strip strip(10);
    // Makes 61 indices; the 60 that form whole triangles come out.
    strip.triangles.push_back(0);
    std::vector<uint32_t> indices;
    const std::vector<MeshPatch> patches = cutIntoPatches(strip.vertices, strip.triangles, 4.0f, indices);
    ASSERT_FALSE(patches.empty());
    EXPECT_EQ(indices.size(), strip.triangles.size() - 1);
}

}  // namespace
