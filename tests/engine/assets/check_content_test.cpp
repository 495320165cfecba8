#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assets/asset_database.h"
#include "engine/assets/check_content.h"
#include "engine/assets/scene_manager.h"
#include "tests/engine/assets/content_folder.h"
#include "tests/engine/assets/content_types.h"
#include "tests/support/test_world.h"

using namespace engine;
using namespace content_test;

TEST(CheckContent, ReportsEveryErrorInTheFolder) {
    ContentFolder folder;
    TypeRegistry types;
    registerContentTestTypes(types);
    folder.write("assets/sounds/good.json", R"({"clip": "a.ogg"})");
    folder.write("assets/sounds/bad.json", R"({"volum": 1})");
    folder.write("assets/weapons/sword.json", R"({})");
    folder.write("assets/stray.json", R"({})");
    folder.write("templates/props/lamp.json", R"({"name": "Lamp", "components": [{"type": "Light", "fields": {"intensity": []}}]})");
    folder.write("scenes/Good.json", R"({"objects": [{"name": "A", "components": [{"type": "Door", "fields": {"creak": {"asset": "sounds/good"}}}]}]})");
    folder.write("scenes/Bad.json", R"({"objects": [{"name": "B", "components": [{"type": "Lamp"}]}]})");
    folder.write("scenes/README.md", "not content");

    ContentCheck check = checkContent(folder.root(), types);
    std::vector<std::string> texts;
    for (const ContentError& error : check.errors) texts.push_back(error.text());
    EXPECT_EQ(texts, (std::vector<std::string>{
                         folder.file("assets/sounds/bad.json") + ": volum: unknown field; sounds assets have: clip, volume, fallback",
                         folder.file("assets/stray.json") + ": an asset file belongs in its kind's folder",
                         folder.file("assets/weapons/sword.json") + ": no asset kind \"weapons\" is registered",
                         folder.file("scenes/Bad.json") + ": B: unknown component type \"Lamp\"",
                         folder.file("templates/props/lamp.json") + ": Lamp [Light].intensity: expected a number, got a list",
                     }));
    EXPECT_EQ(check.assets, 4);
    EXPECT_EQ(check.templates, 1);
    EXPECT_EQ(check.scenes, 2);
    EXPECT_FALSE(check.ok());

    ContentCheck missing = checkContent(folder.root() / "nowhere", types);
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_EQ(missing.errors[0].message, "no such content folder");
}
