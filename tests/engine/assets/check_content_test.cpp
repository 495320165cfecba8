#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assets/asset_database.h"
#include "engine/assets/blueprint.h"
#include "engine/assets/check_content.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/service_slot.h"
#include "engine/render/mesh_filter.h"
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

// What would otherwise turn up only in play is reported by the check: nesting too deep for the
// loader, numbers that do not fit, fields a component can't do without, meshes that can't be drawn.
TEST(CheckContent, FindsWhatPlayWouldOtherwiseFind) {
    ContentFolder folder;
    TypeRegistry types;
    registerContentTestTypes(types);
    types.registerComponent<MeshFilter>("MeshFilter");
    const std::filesystem::path meshFolderPath = folder.root() / "meshes";
    ScopedService<const std::filesystem::path> meshFolder(MeshFilter::meshFolderSlot(), meshFolderPath);
    folder.write("meshes/tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    std::string deep = R"({"name": "Last"})";
    for (int i = 0; i < kMaximumObjectDepth; ++i) deep = R"({"name": "N", "children": [)" + deep + "]}";
    folder.write("scenes/Deep.json", R"({"objects": [)" + deep + "]}");
    folder.write("scenes/Far.json", R"({"objects": [{"name": "Far", "position": [0, 4e38, 0]}]})");
    folder.write("scenes/Unset.json", R"({"objects": [{"name": "Siren", "components": [{"type": "Alarm", "fields": {
        "siren": null}}]}]})");
    folder.write("scenes/Shapes.json", R"({"objects": [{"name": "Shapes", "components": [
        {"type": "MeshFilter", "fields": {"mesh": "tri.obj"}}, {"type": "MeshFilter", "fields": {"mesh": "Sphere"}},
        {"type": "MeshFilter", "fields": {"mesh": "Spehre"}}, {"type": "MeshFilter", "fields": {"mesh": "gone.obj"}},
        {"type": "MeshFilter", "fields": {"mesh": "../meshes/tri.obj"}}]}]})");

    ContentCheck check = checkContent(folder.root(), types);
    std::vector<std::string> texts;
    for (const ContentError& error : check.errors) texts.push_back(error.text());
    const std::string meshes = (folder.root() / "meshes").generic_string();
    EXPECT_EQ(texts, (std::vector<std::string>{
                         folder.file("scenes/Deep.json") + ": N/N/N/N/.../N/N/N/N.children: objects are nested more than 100 deep",
                         folder.file("scenes/Far.json") + ": Far.position[1]: 4e+38 is out of range (-3.4028235e+38 to 3.4028235e+38)",
                         folder.file("scenes/Shapes.json") + ": Shapes [MeshFilter #3].mesh: the mesh \"Spehre\" is neither a built-in shape nor an .obj file in the mesh folder",
                         folder.file("scenes/Shapes.json") + ": Shapes [MeshFilter #4].mesh: no mesh file \"gone.obj\" in the mesh folder (" + meshes + ")",
                         folder.file("scenes/Shapes.json") + ": Shapes [MeshFilter #5].mesh: the mesh \"../meshes/tri.obj\" is neither a built-in shape nor an .obj file in the mesh folder",
                         folder.file("scenes/Unset.json") + ": Siren [Alarm].lamp: is not set, and Alarm needs it",
                         folder.file("scenes/Unset.json") + ": Siren [Alarm].siren: is not set, and Alarm needs it",
                     }));
}
