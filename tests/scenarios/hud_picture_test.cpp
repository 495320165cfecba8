// The heads-up display drawn over the demo level offscreen: full and broken hearts, the gem counter
// with its icon, the pause button and the energy bar show where their elements are. (Skipped on a
// machine where no offscreen GL context can be had; scripts/setup installs Mesa for one.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/assets/instantiate.h"
#include "engine/core/transform.h"
#include "engine/render/screen.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/physics/damageable.h"
#include "game/state/resource_type.h"
#include "game/ui/energy_bar_ui.h"
#include "game/ui/game_canvas.h"
#include "game/ui/ui_health_bar.h"
#include "game/ui/ui_health_bar_heart.h"
#include "game/ui/ui_item_count.h"
#include "game/ui/ui_items_panel.h"
#include "game/world/inventory_controller.h"
#include "tests/scenarios/demo_level_picture.h"

namespace scenario_test {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

// The picture's pixel at the centre of an element (screen points count from the bottom-left,
// picture rows from the top).
engine::Color32 centreOf(const engine::RgbaImage& picture, const engine::RectTransform& element) {
    // Corners 0 and 2 lie diagonally across the rectangle, so half their sum is its centre. Two
    // neighbouring corners would give the middle of an edge instead.
    const std::array<engine::Vector2, 4> corners = element.screenCorners();
    const engine::Vector2 centre = (corners[0] + corners[2]) * 0.5f;
    const int x = static_cast<int>(centre.x);
    // Flips the height: a point at y 0 is the picture's last row, 359, and one at y 340 is row 19.
    const int y = kHeight - 1 - static_cast<int>(centre.y);
    // A fatal assertion cannot be used in a function that returns a value, so the check only
    // records the failure and the clamp keeps the pixel read inside the picture.
    EXPECT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight) << element.name() << " is off the picture";
    return picture.at(std::clamp(x, 0, kWidth - 1), std::clamp(y, 0, kHeight - 1));
}

bool red(engine::Color32 c) { return c.r > 170 && c.g < 90 && c.b < 90; }
// Neighbouring channels must lie close together and red must stay low, which keeps light greys
// out: (100, 120, 130) passes with differences of 20 and 10, (200, 200, 200) fails.
bool grey(engine::Color32 c) { return std::abs(c.r - c.g) < 40 && std::abs(c.g - c.b) < 40 && c.r < 150; }

using HudPicture = LevelPictureTest<kWidth, kHeight, 30>;

TEST_F(HudPicture, HeartsCounterAndBarsShowOverTheLevel) {
    engine::GlRenderer* renderer = offscreen.renderer.get();
    engine::GameObject* boy = content.find("Boy");
    ASSERT_NE(boy, nullptr);
    // He starts with 300 health, so one hit of 100 leaves 200: two full hearts and an empty third.
    ASSERT_TRUE(boy->getComponent<game::Damageable>()->takeDamage(100));
    // A gem set down beside him, which he collects.
    engine::GameObject* gem = engine::instantiate(*content.find("Reward Gem 1"));
    ASSERT_NE(gem, nullptr);
    // His centre hovers about 1.3 above the ledge, so 0.9 below it puts the gem about 0.4 above
    // the ground.
    gem->transform().setPosition(boy->transform().position() + engine::Vector3(0, -0.9f, 1.5f));
    gem->setActive(true);
    // The hit and the gem must both have reached the display before the single picture that every
    // check below reads.
    content.world().runFor(2.0);

    game::GameCanvas* hud = game::GameCanvas::in(content.world().scene());
    ASSERT_NE(hud, nullptr);
    // No step runs after this, so the element positions read below still match what was drawn.
    const engine::RgbaImage picture = renderer->renderToImage(kWidth, kHeight);
    ASSERT_EQ(picture.width, kWidth);

    const game::UIHealthBar& hearts = *hud->healthBar;
    // Fatal, because the checks below index hearts 0 to 2.
    ASSERT_EQ(hearts.hearts.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        const engine::Color32 c = centreOf(picture, *hearts.hearts[static_cast<size_t>(i)]->getComponent<engine::RectTransform>());
        EXPECT_TRUE(red(c)) << "heart " << i << " is not full: " << int(c.r) << " " << int(c.g) << " " << int(c.b);
    }
    const engine::Color32 broken = centreOf(picture, *hearts.hearts[2]->getComponent<engine::RectTransform>());
    EXPECT_TRUE(grey(broken)) << "the third heart is not empty: " << int(broken.r) << " " << int(broken.g) << " " << int(broken.b);

    const game::InventoryController* inventory = content.world().scene().findObjectOfType<game::InventoryController>();
    const game::ResourceType* gemType = nullptr;
    // The panel finds a counter by its resource type, so the type is taken from the inventory by
    // its id. Finding it there also shows that he collected the gem.
    for (const auto& element : inventory->collectedResources.elements) {
        if (element.type && element.type->id == "gem") gemType = element.type;
    }
    ASSERT_NE(gemType, nullptr);
    game::UIItemCount* counter = hud->itemsPanel->getItemCountPanel(gemType);
    ASSERT_NE(counter, nullptr);
    const engine::Color32 icon = centreOf(picture, *counter->iconImage->getComponent<engine::RectTransform>());
    // Gold passes, such as (230, 180, 50); a heart's red fails on green and white fails on blue.
    EXPECT_TRUE(icon.r > 170 && icon.g > 110 && icon.b < 110) << "no gem icon: " << int(icon.r) << " " << int(icon.g) << " " << int(icon.b);

    const engine::GameObject* pause = content.find("Pause Button");
    ASSERT_NE(pause, nullptr);
    const engine::Color32 bar = centreOf(picture, *pause->transform().child(0).gameObject().getComponent<engine::RectTransform>());
    EXPECT_TRUE(bar.r > 200 && bar.g > 200 && bar.b > 190) << "no pause bars";
    const engine::Color32 energy = centreOf(picture, *hud->energyBar->getComponent<engine::RectTransform>());
    // The channels sum to at most 765, so below 250 means a dark pixel: (60, 70, 80) gives 210.
    EXPECT_LT(energy.r + energy.g + energy.b, 250) << "no energy bar frame";
    engine::Screen::setSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

}  // namespace
}  // namespace scenario_test
