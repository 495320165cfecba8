// The death screen drawn over the demo level offscreen once its revive button has woken: the
// darkened picture, the count the headstone kept in the gem's own colour with the gem's icon after
// it, and the revive button with its caption. With KESTREL_PICTURE_OUT set the picture is also
// written there as a PNG, to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/math/color32.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/physics/damageable.h"
#include "game/player/death_screen_ui.h"
#include "game/ui/game_canvas.h"
#include "tests/scenarios/demo_level_gems.h"
#include "tests/scenarios/demo_level_picture.h"

namespace scenario_test {
namespace {

constexpr int kWidth = DemoLevelPicture::kWidth;
constexpr int kHeight = DemoLevelPicture::kHeight;

// The picture's pixels inside a quad of the label's glyph mesh (corners in the label's space):
// how many come within `tolerance` of `colour` on every channel.
int pixelsNear(const engine::RgbaImage& picture, const engine::Text& label, const engine::UIVertex* quad,
               engine::Color32 colour, int tolerance) {
    engine::Vector3 low = label.transform().transformPoint(quad[0].position);
    engine::Vector3 high = label.transform().transformPoint(quad[2].position);
    int count = 0;
    for (int y = static_cast<int>(std::min(low.y, high.y)); y <= static_cast<int>(std::max(low.y, high.y)); ++y) {
        for (int x = static_cast<int>(std::min(low.x, high.x)); x <= static_cast<int>(std::max(low.x, high.x)); ++x) {
            if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) continue;
            const engine::Color32 c = picture.at(x, kHeight - 1 - y);  // rows from the top
            if (std::abs(c.r - colour.r) <= tolerance && std::abs(c.g - colour.g) <= tolerance &&
                std::abs(c.b - colour.b) <= tolerance) {
                ++count;
            }
        }
    }
    return count;
}

TEST_F(DemoLevelPicture, TheDeathScreenShowsTheKeptCountInItsColourTheGemIconAndTheReviveButton) {
    const game::ResourceType* gems = giveDemoLevelGems(content, 40);
    ASSERT_NE(gems, nullptr);
    content.find("Boy")->getComponent<game::Damageable>()->killSelf();
    content.world().runFor(1.0 + game::DeathScreenUI::kReviveDelay);

    game::GameCanvas* hud = game::GameCanvas::in(content.world().scene());
    ASSERT_NE(hud, nullptr);
    game::DeathScreenUI* screen = hud->deathScreen.get();
    ASSERT_TRUE(screen && screen->gameObject().activeInHierarchy());
    const engine::RgbaImage picture = takeLevelPicture();
    ASSERT_EQ(picture.width, kWidth);

    // The count: its digits drawn in the gem's text colour (not the label's white), no tags as text.
    engine::Text& label = *screen->resourceText;
    const engine::TextGlyphMesh& mesh = label.glyphMesh();
    ASSERT_GE(mesh.characterCount(), 1);
    EXPECT_LE(mesh.characterCount(), 2) << "the tags show as text: " << label.text();
    const engine::Color32 countColour = engine::Color32::fromColor(gems->textColour);
    for (int i = 0; i < mesh.characterCount(); ++i) {
        EXPECT_GT(pixelsNear(picture, label, &mesh.vertices[static_cast<size_t>(i) * 4], countColour, 40), 10)
            << "digit " << i << " is not drawn in the gem's colour";
    }
    // The icon after it: the gem's yellow.
    ASSERT_EQ(mesh.spriteCount(), 1);
    EXPECT_GT(pixelsNear(picture, label, mesh.spriteVertices.data(), engine::Color32{235, 190, 60, 255}, 70), 20)
        << "no gem icon";

    // The woken revive button with its caption in white over its green.
    const auto& button = *screen->reviveButton->getComponent<engine::RectTransform>();
    const std::array<engine::Vector2, 4> corners = button.screenCorners();
    int green = 0;
    int white = 0;
    for (int y = static_cast<int>(corners[0].y); y < static_cast<int>(corners[2].y); ++y) {
        for (int x = static_cast<int>(corners[0].x); x < static_cast<int>(corners[2].x); ++x) {
            const engine::Color32 c = picture.at(std::clamp(x, 0, kWidth - 1), std::clamp(kHeight - 1 - y, 0, kHeight - 1));
            if (c.g > 150 && c.r < 140 && c.b < 140) ++green;
            if (c.r > 230 && c.g > 230 && c.b > 230) ++white;
        }
    }
    EXPECT_GT(green, 200) << "no revive button";
    EXPECT_GT(white, 20) << "no revive caption";
}

}  // namespace
}  // namespace scenario_test
