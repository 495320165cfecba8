// Sprite sheets name the icons of sprite tags: by index and by name, from content, with the
// default sheet the game ships.
#include <gtest/gtest.h>

#include "engine/assets/asset_database.h"
#include "engine/ui/sprite_asset.h"
#include "engine/ui/sprite_sheet.h"
#include "tests/engine/platform/temp_folder.h"
#include "tests/support/test_world.h"

using namespace engine;

namespace {

TEST(SpriteSheetTest, TheGamesDefaultSheetFindsItsIconsByIndexAndName) {
    testing_support::TestWorld world;
    AssetDatabase content(testing_support::sourceContentFolder(), world.services().types());
    // Both loads in this test go through one database, so that the sprite found by name can be
    // compared with the sprite asset by pointer.
    const SpriteSheet* sheet = content.load<SpriteSheet>(SpriteSheet::kDefaultPath);
    ASSERT_NE(sheet, nullptr);
    ASSERT_GE(sheet->size(), 2);
    EXPECT_EQ(sheet->at(0)->name, "imagination");  // "Need <sprite=0> 10" shows the imagination icon
    // Pointers are compared, not names: the sheet has to hand out the very sprite object that the
    // asset holds, not an equal copy.
    EXPECT_EQ(sheet->find("gem"), content.load<SpriteAsset>("sprites/gem")->sprite().get());
    EXPECT_EQ(sheet->find("mystery"), nullptr);
    // Valid indices run from 0 to size() - 1. The positions just outside, -1 and size(), give
    // null.
    EXPECT_EQ(sheet->at(-1), nullptr);
    EXPECT_EQ(sheet->at(sheet->size()), nullptr);
}

TEST(SpriteSheetTest, AnEmptyEntryOrARepeatedNameIsAContentError) {
    testing_support::TestWorld world;
    platform_test::TempFolder folder;
    folder.write("assets/textures/t.json", R"({"pattern": "Noise", "size": 8})");
    // This file sets no name, yet the error expected below quotes "a", so the sprite is named
    // after its file.
    folder.write("assets/sprites/a.json", R"({"texture": {"asset": "textures/t"}})");
    folder.write("assets/sprite_sheets/holes.json", R"({"sprites": [{"asset": "sprites/a"}, null]})");
    folder.write("assets/sprite_sheets/twice.json", R"({"sprites": [{"asset": "sprites/a"}, {"asset": "sprites/a"}]})");
    AssetDatabase content(folder.path(), world.services().types());
    // The failures are wanted here, so they stay out of the log; errors() still collects them for
    // the checks below.
    content.setLogErrors(false);
    EXPECT_EQ(content.load<SpriteSheet>("sprite_sheets/holes"), nullptr);
    EXPECT_EQ(content.load<SpriteSheet>("sprite_sheets/twice"), nullptr);
    // The messages are joined into one string so that the checks don't depend on their order or
    // number.
    std::string errors;
    for (const ContentError& error : content.errors()) errors += error.text() + "\n";
    EXPECT_NE(errors.find("sprite_sheets/holes.json"), std::string::npos) << errors;
    EXPECT_NE(errors.find("entry 1 names no sprite"), std::string::npos) << errors;
    EXPECT_NE(errors.find("entry 1 repeats the name \"a\""), std::string::npos) << errors;
}

}  // namespace
