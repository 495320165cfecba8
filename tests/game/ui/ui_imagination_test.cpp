/*
 * Checks the imagination meter from the amount it is given down to the mesh of its liquid. An
 * amount and a total become a level from -1 (empty) to 1 (full), which the flask reaches by a
 * splash, or at once when it is hidden; its row of wave heights then shapes the mesh. The tests
 * read each of these stages directly, and the mesh is made on request by populateMesh().
 */
#include "game/ui/ui_imagination.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/ui/ui_imagination_container.h"
#include "tests/game/ui/hud_world.h"

namespace {

using hud_test::HudWorld;

// Catches the NaN or infinity that a division by zero would leave in a position or uv. An empty
// mesh passes, so the vertex count needs its own check.
bool finiteMesh(const engine::UIMesh& mesh) {
    for (const engine::UIVertex& v : mesh.vertices) {
        if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y) || !std::isfinite(v.uv.x) || !std::isfinite(v.uv.y)) {
            return false;
        }
    }
    return true;
}

TEST(UIImaginationTest, StartsEmptyAndShowsTheAmountAgainstTheTotal) {
    HudWorld hud;
    EXPECT_EQ(hud.flask->middleWaveHeight, -1);
    EXPECT_EQ(hud.imaginationLabel->text(), "0");

    hud.imagination->setAmount(25, 100);
    // 25 of 100 is a quarter, and 2 × 0.25 - 1 = -0.5.
    EXPECT_FLOAT_EQ(hud.flask->middleWaveHeight, -0.5f);
    EXPECT_EQ(hud.imaginationLabel->text(), "25");
    EXPECT_TRUE(hud.flask->currentSplashRoutine.has_value());
}

TEST(UIImaginationTest, TheLevelIsTheFractionOnMinusOneToOneAndAZeroTotalIsEmpty) {
    struct Case {
        int amount, total;
        float level;
    };
    // Amounts outside the range are clamped: 150 of 100 gives 1 and -5 of 100 gives -1. A total of
    // zero or less reads as empty, even for 10 of 0.
    const Case cases[] = {{0, 100, -1}, {25, 100, -0.5f}, {50, 100, 0}, {100, 100, 1}, {150, 100, 1},
                          {0, 0, -1},   {10, 0, -1},      {5, -4, -1},  {-5, 100, -1}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(game::UIImagination::levelFor(c.amount, c.total), c.level) << c.amount << " of " << c.total;
    }
    HudWorld hud;
    // The label still shows the 7 while the level stays at empty.
    hud.imagination->setAmount(7, 0);
    hud.world.runFor(3.0);
    engine::UIMesh mesh;
    hud.flask->populateMesh(mesh);
    EXPECT_TRUE(finiteMesh(mesh));
    EXPECT_EQ(hud.imaginationLabel->text(), "7");
}

// After a splash the surface settles at the new level, flat but for the slow bob.
TEST(UIImaginationTest, TheSurfaceSettlesAtTheSplashLevel) {
    HudWorld hud;
    hud.imagination->setAmount(75, 100);
    hud.world.runFor(0.3);
    bool moved = false;
    // The surface starts at -1, so a sample more than 0.05 away from it has been moved by the
    // splash.
    for (float h : hud.flask->waveHeights) moved = moved || std::fabs(h + 1) > 0.05f;
    EXPECT_TRUE(moved) << "the splash moves the surface";
    hud.world.runFor(6.0);
    ASSERT_EQ(hud.flask->waveHeights.size(), 31u);
    // 75 of 100 is level 0.5; the 0.08 leaves room for the bob.
    for (float h : hud.flask->waveHeights) EXPECT_NEAR(h, 0.5f, 0.08f);
}

TEST(UIImaginationTest, AHiddenFlaskTakesTheLevelAtOnce) {
    HudWorld hud;
    // A hidden flask starts no splash routine, and every sample, not just the middle one, must
    // stand at the new level.
    hud.flask->gameObject().setActive(false);
    hud.imagination->setAmount(50, 100);
    EXPECT_FALSE(hud.flask->currentSplashRoutine.has_value());
    EXPECT_FLOAT_EQ(hud.flask->middleWaveHeight, 0);
    for (float h : hud.flask->waveHeights) EXPECT_FLOAT_EQ(h, 0);
}

// One quad per strip between samples: (x0, y0), (x1, y1), (x1, -c1), (x0, -c0), placed in the
// circle inside the rectangle.
TEST(UIImaginationContainerTest, TheMeshIsOneQuadPerStripCutToTheCircle) {
    HudWorld hud;
    game::UIImaginationContainer& flask = *hud.flask;
    // Three samples lie at x = -1, 0 and 1 and bound two strips: 2 × 4 vertices and 2 × 6 indices.
    flask.vertexCount = 3;
    flask.setHeight(0.8f);
    engine::UIMesh mesh;
    flask.populateMesh(mesh);
    ASSERT_EQ(mesh.vertices.size(), 8u);
    ASSERT_EQ(mesh.indices.size(), 12u);
    // The 64 × 64 rectangle around its centre: half-size 32.
    const float c = 0.0f;  // circle half-height at the edges (x = -1 and +1)
    // The surface is 0.8 everywhere, but at x = ±1 the circle has no height, so the outer edges
    // shrink to a point. In the middle 0.8 fits under the circle's 1 and becomes 32 × 0.8 = 25.6.
    const engine::Vector3 expected[] = {{-32, 32 * c, 0}, {0, 32 * 0.8f, 0}, {0, -32, 0}, {-32, -32 * c, 0},
                                        {0, 32 * 0.8f, 0}, {32, 32 * c, 0}, {32, -32 * c, 0}, {0, -32, 0}};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(mesh.vertices[i].position.x, expected[i].x, 1e-4f) << "vertex " << i;
        EXPECT_NEAR(mesh.vertices[i].position.y, expected[i].y, 1e-4f) << "vertex " << i;
        EXPECT_EQ(mesh.vertices[i].color, (engine::Color32{255, 255, 255, 255}));
    }
    EXPECT_NEAR(mesh.vertices[1].uv.x, 0.5f, 1e-6f);
    EXPECT_NEAR(mesh.vertices[1].uv.y, 0.9f, 1e-6f);  // 0.8 / 2 + 0.5
    EXPECT_NEAR(mesh.vertices[2].uv.y, 0.0f, 1e-6f);  // 0.5 - 1 / 2 at the bottom of the circle
}

// Fewer than two samples would divide by zero and write past an empty array.
TEST(UIImaginationContainerTest, ASurfaceOfFewerThanTwoSamplesUsesTwo) {
    // Each count gets a fresh world and goes through a level change, a splash and a mesh. Two
    // samples make one strip, hence 4 vertices.
    for (const int count : {1, 0, -5}) {
        HudWorld hud;
        hud.flask->vertexCount = count;
        hud.flask->setHeight(0.2f);
        hud.flask->splash(0.6f);
        hud.world.runFor(0.5);
        EXPECT_EQ(hud.flask->waveHeights.size(), 2u) << count;
        engine::UIMesh mesh;
        hud.flask->populateMesh(mesh);
        EXPECT_EQ(mesh.vertices.size(), 4u) << count;
        EXPECT_TRUE(finiteMesh(mesh)) << count;
    }
}

}  // namespace
