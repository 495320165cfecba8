// A weapon stand's bubble drawn over the demo level offscreen while the boy stands at the stand:
// the bubble is on the picture, clear of the pause button; its title, subtitle, description and
// price draw their tags as colour, slant and icons (never as text), and every line keeps inside
// the bubble. With KESTREL_PICTURE_OUT set the picture is also written there as a PNG, to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/state/game_state.h"
#include "game/world/interaction_point.h"
#include "game/world/interaction_point_bubble.h"
#include "game/world/inventory_controller.h"
#include "tests/scenarios/demo_level_picture.h"

namespace scenario_test {
namespace {

TEST_F(DemoLevelPicture, TheBoltStandsOfferReadsInsideItsBubbleWithColoursAndTheGemIcon) {
    content.find("Weapon Shop")->setActive(true);  // as beating the arena's last wave does
    content.world().step();
    auto* stand = content.find("Cerulean Bolt Stand")->getComponent<game::InteractionPoint>();
    ASSERT_NE(stand, nullptr);
    engine::GameObject* boy = content.find("Boy");
    const engine::Vector3 orb = stand->orb->transform().position();
    boy->transform().setPosition({orb.x, boy->transform().position().y, orb.z - 1.6f});
    content.world().runFor(1.0);  // the bubble fades in
    game::InteractionPointBubble* bubble = stand->iPointBubble();
    ASSERT_NE(bubble, nullptr);

    const engine::RgbaImage picture = takeLevelPicture();
    ASSERT_EQ(picture.width, kWidth);

    const std::array<engine::Vector2, 4> card = bubble->getComponent<engine::RectTransform>()->screenCorners();
    EXPECT_GE(card[0].x, 0);
    EXPECT_GE(card[0].y, 0);
    EXPECT_LE(card[2].x, kWidth);
    EXPECT_LE(card[2].y, kHeight);

    // Its header stays on the picture, under the heads-up display's pause button.
    ASSERT_NE(bubble->headerContainer.get(), nullptr);
    const std::array<engine::Vector2, 4> header =
        bubble->headerContainer->getComponent<engine::RectTransform>()->screenCorners();
    const std::array<engine::Vector2, 4> pause = content.find("Pause Button")->getComponent<engine::RectTransform>()->screenCorners();
    EXPECT_LE(header[2].y, pause[0].y) << "the header runs under the pause button";

    struct Line {
        const char* name;
        engine::Text* label;
        int icons;  // sprite tags in it
    };
    for (const Line& line : {Line{"title", bubble->titleLabel.get(), 0}, Line{"subtitle", bubble->subtitleLabel.get(), 0},
                             Line{"description", bubble->descriptionLabel.get(), 0}, Line{"price", bubble->priceLabel.get(), 1}}) {
        SCOPED_TRACE(line.name);
        ASSERT_NE(line.label, nullptr);
        const engine::TextGlyphMesh& mesh = line.label->glyphMesh();
        for (const engine::TextGlyphMesh::Glyph& glyph : mesh.glyphs) {
            EXPECT_NE(glyph.codepoint, static_cast<uint32_t>('<')) << "a tag shows as text: " << line.label->text();
        }
        EXPECT_EQ(mesh.spriteCount(), line.icons);
        // Every quad inside the bubble's card, on the picture.
        auto inside = [&](const std::vector<engine::UIVertex>& vertices) {
            for (const engine::UIVertex& v : vertices) {
                const engine::Vector3 p = line.label->transform().transformPoint(v.position);
                EXPECT_TRUE(p.x >= card[0].x - 0.5f && p.x <= card[2].x + 0.5f && p.y >= card[0].y - 0.5f &&
                            p.y <= card[2].y + 0.5f)
                    << "drawn outside the bubble at " << p.x << ", " << p.y << ": " << line.label->text();
            }
        };
        inside(mesh.vertices);
        inside(mesh.spriteVertices);
    }
}

}  // namespace
}  // namespace scenario_test
