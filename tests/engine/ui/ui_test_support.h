/*
 * Fixes the screen size before the canvas is created, so that tests can work with exact positions
 * and sizes. A test derives from CanvasTest, hangs elements under canvasObject with element() and
 * compares vectors with expectNear(). A fixture that overrides SetUp has to call this one before
 * it uses the canvas.
 */
#pragma once
// Small helpers for the interface tests: a canvas on a fixed screen and elements placed in it.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/test_world.h"

namespace ui_test {

inline engine::RectTransform& element(testing_support::TestWorld& world, const std::string& name,
                                      engine::GameObject* parent, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                      engine::Vector2 position, engine::Vector2 size) {
    // The world creates the object and the caller gets a reference to its transform, through which
    // further components can be added.
    engine::RectTransform& rt = engine::RectTransform::of(*world.create(name, parent));
    rt.setLayout(anchorMin, anchorMax, position, size);
    return rt;
}

// A screen-overlay canvas on a 1920 × 1080 screen.
class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::setSize(1920, 1080);
        canvasObject = world.create("Canvas");
        canvas = canvasObject->addComponent<engine::Canvas>();
    }
    // The screen size is shared by the whole process, so it is put back for the tests that follow.
    void TearDown() override { engine::Screen::setSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight); }

    testing_support::TestWorld world;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

inline void expectNear(const engine::Vector2& actual, const engine::Vector2& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace ui_test
