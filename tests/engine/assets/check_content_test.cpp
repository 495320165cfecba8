/*
 * Runs checkContent over temporary folders that hold known mistakes and compares the whole list of
 * error texts, so a lost error, an extra one or a changed order fails a test. Each test registers
 * its types and writes its files before the check reads them. Where meshes are named, a
 * ScopedService also supplies the mesh folder and has to stay alive while the check runs.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assets/asset_database.h"
#include "engine/assets/blueprint.h"
#include "engine/assets/check_content.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/service_slot.h"
#include "engine/render/material_codec.h"
#include "engine/render/mesh_codec.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_types.h"
#include "engine/ui/sprite_codec.h"
#include "engine/ui/ui_types.h"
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
    // The record itself is empty and valid JSON; what is wrong is the folder, since no asset type
    // is registered as "weapons".
    folder.write("assets/weapons/sword.json", R"({})");
    folder.write("assets/stray.json", R"({})");
    // `intensity` is a float, so a list is refused. The error's place is built from object,
    // component and field: "Lamp [Light].intensity".
    folder.write("templates/props/lamp.json", R"({"name": "Lamp", "components": [{"type": "Light", "fields": {"intensity": []}}]})");
    folder.write("scenes/Good.json", R"({"objects": [{"name": "A", "components": [{"type": "Door", "fields": {"creak": {"asset": "sounds/good"}}}]}]})");
    folder.write("scenes/Bad.json", R"({"objects": [{"name": "B", "components": [{"type": "Lamp"}]}]})");
    // A file that is not .json gives no error and is left out of the scene count below.
    folder.write("scenes/README.md", "not content");

    ContentCheck check = checkContent(folder.root(), types);
    std::vector<std::string> texts;
    for (const ContentError& error : check.errors) texts.push_back(error.text());
    // The expected order follows the file paths, not the order of the writes above: assets, then
    // scenes, then templates.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         folder.file("assets/sounds/bad.json") + ": volum: unknown field; sounds assets have: clip, volume, fallback",
                         folder.file("assets/stray.json") + ": an asset file belongs in its kind's folder",
                         folder.file("assets/weapons/sword.json") + ": no asset kind \"weapons\" is registered",
                         folder.file("scenes/Bad.json") + ": B: unknown component type \"Lamp\"",
                         folder.file("templates/props/lamp.json") + ": Lamp [Light].intensity: expected a number, got a list",
                     }));
    // Files with errors are counted too: good, bad, sword and stray make 4 assets, and Good and
    // Bad make 2 scenes.
    EXPECT_EQ(check.assets, 4);
    EXPECT_EQ(check.templates, 1);
    EXPECT_EQ(check.scenes, 2);
    EXPECT_FALSE(check.ok());

    // A folder that does not exist must give an error; otherwise a mistyped path would look like
    // content without mistakes.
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
    // registerContentTestTypes leaves MeshFilter out, so without this line Shapes.json would fail
    // on unknown component types instead of on its mesh names.
    types.registerComponent<MeshFilter>("MeshFilter");
    // Declared before the service that is given it, so it is destroyed after that service.
    const std::filesystem::path meshFolderPath = folder.root() / "meshes";
    ScopedService<const std::filesystem::path> meshFolder(MeshFilter::meshFolderSlot(), meshFolderPath);
    folder.write("meshes/tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    std::string deep = R"({"name": "Last"})";
    // Each pass wraps the text in one more parent. With a limit of 100 that makes 100 objects "N"
    // around "Last", 101 deep, one more than is allowed.
    for (int i = 0; i < kMaximumObjectDepth; ++i) deep = R"({"name": "N", "children": [)" + deep + "]}";
    folder.write("scenes/Deep.json", R"({"objects": [)" + deep + "]}");
    // 4e38 fits a double, so the file parses, but it is past the largest float (about 3.4e38); the
    // error therefore comes from the field, at index 1 of the position.
    folder.write("scenes/Far.json", R"({"objects": [{"name": "Far", "position": [0, 4e38, 0]}]})");
    // `siren` is null and `lamp` is left out. Both count as not set, so the one component gives
    // two errors, in the order Alarm declares the fields.
    folder.write("scenes/Unset.json", R"({"objects": [{"name": "Siren", "components": [{"type": "Alarm", "fields": {
        "siren": null}}]}]})");
    // The first two names are good: a file in the mesh folder and a built-in shape. The other
    // three fail, and the last does so although the file it leads to exists, because a name may
    // not step out of the folder. Messages number the MeshFilters of the object from 1, hence #3
    // to #5.
    folder.write("scenes/Shapes.json", R"({"objects": [{"name": "Shapes", "components": [
        {"type": "MeshFilter", "fields": {"mesh": "tri.obj"}}, {"type": "MeshFilter", "fields": {"mesh": "Sphere"}},
        {"type": "MeshFilter", "fields": {"mesh": "Spehre"}}, {"type": "MeshFilter", "fields": {"mesh": "gone.obj"}},
        {"type": "MeshFilter", "fields": {"mesh": "../meshes/tri.obj"}}]}]})");

    ContentCheck check = checkContent(folder.root(), types);
    std::vector<std::string> texts;
    for (const ContentError& error : check.errors) texts.push_back(error.text());
    const std::string meshes = (folder.root() / "meshes").generic_string();
    // The long object path in the Deep.json error is shortened to its first four and last four
    // names.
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

namespace {

// An asset kind of the test's own that names a look as game assets do (a weapon, a resource kind).
struct Look : Asset {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    std::shared_ptr<const Sprite> icon;
    static void declareFields(Fields<Look>& f) {
        // The order of these calls matters to the test below: the errors of one look are expected
        // as mesh, material, icon.
        f.field("mesh", &Look::mesh).field("material", &Look::material).field("icon", &Look::icon);
    }
};

}  // namespace

// Every picture, sprite, material and mesh that content names is looked up by the check: a
// missing one is an error at the file, the object and the field that names it.
TEST(CheckContent, FindsEveryMissingPictureSpriteMaterialAndMesh) {
    ContentFolder folder;
    TypeRegistry types;
    // These two calls bring the component types the scene uses (MeshFilter, MeshRenderer, Image)
    // and the asset kinds for textures, sprites and materials. Only "looks" is added by hand.
    registerRenderTypes(types);
    registerUiTypes(types);
    types.registerAsset<Look>("looks");
    const std::filesystem::path meshFolderPath = folder.root() / "meshes";
    ScopedService<const std::filesystem::path> meshFolder(MeshFilter::meshFolderSlot(), meshFolderPath);
    folder.write("meshes/tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    // A texture made from numbers names no picture, so it gives no error and can serve as the good
    // target for materials/good.
    folder.write("assets/textures/plain.json", R"({"size": 4, "cells": 2})");
    folder.write("assets/textures/lost_picture.json", R"({"image": "images/gone.png"})");
    folder.write("assets/sprites/lost_texture.json", R"({"texture": {"asset": "textures/gone"}})");
    folder.write("assets/materials/good.json", R"({"textures": {"_MainTex": {"asset": "textures/plain"}}})");
    folder.write("assets/materials/lost_texture.json", R"({"textures": {"_MainTex": {"asset": "textures/gone"}}})");
    folder.write("assets/materials/bad_shader.json", R"({"shader": "Glossy"})");
    folder.write("assets/looks/good.json", R"({"mesh": "tri.obj", "material": {"asset": "materials/good"}})");
    // Three broken references in one file give three errors: the check goes on after the first.
    folder.write("assets/looks/lost.json", R"({"mesh": "gone.obj", "material": {"asset": "materials/gone"}, "icon": {"asset": "sprites/gone"}})");
    // The good material stands at index 0 and the missing one at 1, so the error has to name
    // materials[1]. Price is a child object, which shows that children are checked and named by
    // their path, "Canvas/Price".
    folder.write("scenes/Shop.json", R"({"objects": [
        {"name": "Stand", "components": [{"type": "MeshFilter", "fields": {"mesh": "tri.obj"}},
                                         {"type": "MeshRenderer", "fields": {"materials": [{"asset": "materials/good"}, {"asset": "materials/gone"}]}}]},
        {"name": "Canvas", "children": [{"name": "Price", "components": [{"type": "Image", "fields": {"sprite": {"asset": "sprites/gone"}}}]}]}]})");

    ContentCheck check = checkContent(folder.root(), types);
    std::vector<std::string> texts;
    for (const ContentError& error : check.errors) texts.push_back(error.text());
    // Messages print folders with forward slashes on every platform, so the expected texts use
    // generic_string as well.
    const std::string assets = (folder.root() / "assets").generic_string(), meshes = (folder.root() / "meshes").generic_string();
    EXPECT_EQ(texts, (std::vector<std::string>{
                         folder.file("assets/looks/lost.json") + ": mesh: no mesh file \"gone.obj\" in the mesh folder (" + meshes + ")",
                         folder.file("assets/looks/lost.json") + ": material: no asset \"materials/gone\" (" + assets + "/materials/gone.json does not exist)",
                         folder.file("assets/looks/lost.json") + ": icon: no asset \"sprites/gone\" (" + assets + "/sprites/gone.json does not exist)",
                         folder.file("assets/materials/bad_shader.json") + ": shader: no shader \"Glossy\"; the shaders are Standard, Unlit/Color, "
                             "Unlit/Texture, Unlit/Transparent, UI/Default, Sprites/Default, Particles/Standard Unlit, Skybox/Gradient",
                         folder.file("assets/materials/lost_texture.json") + ": textures._MainTex: no asset \"textures/gone\" (" + assets + "/textures/gone.json does not exist)",
                         folder.file("assets/sprites/lost_texture.json") + ": texture: no asset \"textures/gone\" (" + assets + "/textures/gone.json does not exist)",
                         folder.file("assets/textures/lost_picture.json") + ": image: no picture \"images/gone.png\" in the content folder (" + folder.root().generic_string() + ")",
                         folder.file("scenes/Shop.json") + ": Stand [MeshRenderer].materials[1]: no asset \"materials/gone\" (" + assets + "/materials/gone.json does not exist)",
                         folder.file("scenes/Shop.json") + ": Canvas/Price [Image].sprite: no asset \"sprites/gone\" (" + assets + "/sprites/gone.json does not exist)",
                     }));
}
