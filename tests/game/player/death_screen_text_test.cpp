// The death screen's loss reads as the game's wiring lays it out: the amount in the resource
// kind's colour and the kind's icon after it, not the tags as text.
#include <gtest/gtest.h>

#include "engine/assets/asset_database.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_sheet.h"
#include "engine/ui/text.h"
#include "game/player/death_screen_ui.h"
#include "game/state/resource_type.h"
#include "tests/support/test_world.h"

namespace {

TEST(DeathScreenText, TheLossShowsInTheKindsColourWithItsIcon) {
    testing_support::TestWorld world(testing_support::TestWorld::withContent());
    engine::AssetDatabase content(testing_support::sourceContentFolder(), world.services().types());
    const auto* sheet = content.load<engine::SpriteSheet>(engine::SpriteSheet::kDefaultPath);
    const auto* gems = content.load<game::ResourceType>("resource_types/gem");
    ASSERT_TRUE(sheet && gems);
    engine::ScopedService<const engine::SpriteSheet> icons(engine::SpriteSheet::defaultSlot(), *sheet);

    engine::GameObject* canvas = world.create("Canvas");
    canvas->addComponent<engine::Canvas>();
    engine::GameObject* screenObject = world.create("DeathScreen", canvas);
    engine::GameObject* frame = world.create("Frame", screenObject);
    engine::Text* label = world.create("Label", frame)->addComponent<engine::Text>();
    engine::RectTransform::of(label->gameObject()).setSizeDelta({200, 40});
    auto* screen = screenObject->addComponent<game::DeathScreenUI>();
    screen->resourceText = label;

    screen->setResourceLost(gems, 11);
    const engine::TextGlyphMesh& mesh = label->glyphMesh();
    ASSERT_EQ(mesh.characterCount(), 2);  // "1", "1": the tags are not shown
    const engine::Color32 colour = engine::Color32::fromColor(gems->textColour);
    for (const engine::UIVertex& v : mesh.vertices) EXPECT_EQ(v.color, colour);
    ASSERT_EQ(mesh.spriteCount(), 1);
    EXPECT_EQ(mesh.sprites[0], sheet->find("gem"));
    EXPECT_GT(mesh.spriteVertices[0].position.x, mesh.vertices[1 * 4].position.x);  // after the amount
}

}  // namespace
