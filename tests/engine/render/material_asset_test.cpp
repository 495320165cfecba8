// Materials and meshes named by content: material assets with their shader, values, textures,
// keywords and queue; renderers drawing with them; any field of material or mesh type.
#include "engine/render/material_asset.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/asset_database.h"
#include "engine/assets/blueprint.h"
#include "engine/assets/fields.h"
#include "engine/assets/scene_manager.h"
#include "engine/assets/scene_writer.h"
#include "engine/assets/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/material_codec.h"
#include "engine/render/mesh_codec.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/render_types.h"
#include "engine/render/texture_asset.h"
#include "tests/engine/platform/temp_folder.h"
#include "tests/support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// An asset kind of the test's own with one field of each of the new kinds, as game assets
// (a weapon) declare them.
struct Prop : Asset {
    // Each kind of object is held once through a plain pointer and once through a pointer to
    // const, as game code may declare either. A shared_ptr starts out null, so an unread field
    // holds nothing.
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<const Mesh> constMesh;
    std::shared_ptr<Material> material;
    std::shared_ptr<const Material> constMaterial;
    // The string is the key in the asset's JSON and also the place an error is reported at: a file
    // with "mesh": 3 gives an error located at "mesh".
    static void declareFields(Fields<Prop>& f) {
        f.field("mesh", &Prop::mesh)
            .field("constMesh", &Prop::constMesh)
            .field("material", &Prop::material)
            .field("constMaterial", &Prop::constMaterial);
    }
};

// GoogleTest builds a new fixture for each test, so files, world and registry are not carried from
// one test to the next. The constructor writes the content the tests share; a test adds its own
// asset files and then opens an AssetDatabase on the same folder and types.
class MaterialContent : public ::testing::Test {
protected:
    // The world is given the folder's path before any of the files below are written. The body
    // runs once all three members exist, so it can fill the registry and the folder.
    MaterialContent() : world(options()) {
        registerRenderTypes(types);
        // The word given here is the first part of the asset's name: "props/stand" is read from
        // assets/props/stand.json as a Prop.
        types.registerAsset<Prop>("props");
        folder.write("assets/textures/grain.json", R"({"pattern": "Noise", "size": 8, "cells": 2})");
        folder.write("assets/materials/wood.json", R"({"shader": "Standard",
            "colors": {"_Color": "#ff8000", "_Tint": [0, 0, 1, 0.5]},
            "floats": {"_Cull": 0, "_Progress": 0.25},
            "vectors": {"_MainTex_ST": [2, 3, 0.5, 0]},
            "textures": {"_MainTex": {"asset": "textures/grain"}},
            "keywords": ["_EMISSION", "_GLOW"],
            "renderQueue": 3100})");
        folder.write("assets/materials/plain.json", R"({})");
        // Mesh files lie beside the assets folder, not in it, and a field names them by file name
        // alone. The single face has three corners, which is the vertex count expected when a
        // field names "tri.obj".
        folder.write("meshes/tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    }
    // Called from the constructor's initializer list, before world and types exist, so it may read
    // nothing but folder.
    TestWorld::Options options() {
        TestWorld::Options o;
        o.contentFolder = folder.path();
        return o;
    }

    // Loads the scene file `name` into the world; the errors it finds instead when there are any.
    ContentErrors load(AssetDatabase& database, const std::string& name, const std::string& json) {
        // Scene files can be added after the database is made, so a test may load several in turn.
        // Give each a different name: the check below compares names, and a repeated one would
        // pass even if the second load did nothing.
        folder.write("scenes/" + name + ".json", json);
        SceneManager scenes(world.engine(), database);
        scenes.loadScene(name);
        // The scene is looked at after one step, so a load that takes effect with the next frame
        // is seen too.
        world.step();
        // A load that neither changes the scene nor reports an error would otherwise go unnoticed.
        // When there are errors, judging them is left to the caller.
        if (world.scene().name() != name && scenes.lastErrors().empty()) ADD_FAILURE() << "the scene " << name << " did not load";
        // Returned by value, because the manager that holds the errors ends with this call.
        return scenes.lastErrors();
    }

    // Members are built in the order they are declared, and world's options read folder.path().
    // Keep folder above world, or the path is read from an object not yet built.
    platform_test::TempFolder folder;
    TestWorld world;
    TypeRegistry types;
};

TEST_F(MaterialContent, AMaterialAssetGivesOneSharedMaterialWithEverythingItNames) {
    AssetDatabase database(folder.path(), types);
    const MaterialAsset* wood = database.load<MaterialAsset>("materials/wood");
    ASSERT_NE(wood, nullptr);
    const std::shared_ptr<Material> material = wood->material();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material, wood->material());  // made once
    EXPECT_EQ(material->name(), "wood");
    EXPECT_EQ(material->source(), wood);
    EXPECT_EQ(material->shader()->name(), "Standard");
    // "#ff8000" is ff = 255, 80 = 128 and 00 = 0, each divided by 255; with no alpha digits the
    // alpha is 1. The list form of _Tint is taken as it stands, without dividing.
    EXPECT_EQ(material->color(), (Color{1, 128.0f / 255.0f, 0, 1}));
    EXPECT_EQ(material->getColor("_Tint"), (Color{0, 0, 1, 0.5f}));
    EXPECT_FLOAT_EQ(material->getFloat("_Cull"), 0.0f);
    // An unset float also reads as 0, so the value alone can't show that the file's 0 was stored.
    // hasProperty tells the two apart.
    EXPECT_TRUE(material->hasProperty("_Cull"));
    EXPECT_FLOAT_EQ(material->getFloat("_Progress"), 0.25f);
    EXPECT_EQ(material->getVector("_MainTex_ST"), (Vector4{2, 3, 0.5f, 0}));
    // Pointers are compared: the texture reached through the material and the one loaded by name
    // must be one object, not two with equal pixels.
    EXPECT_EQ(material->mainTexture(), database.load<TextureAsset>("textures/grain")->texture());
    EXPECT_TRUE(material->isKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(material->isKeywordEnabled("_GLOW"));
    EXPECT_EQ(material->renderQueue(), 3100);

    // Left out, everything is the default material's.
    const std::shared_ptr<Material> plain = database.load<MaterialAsset>("materials/plain")->material();
    EXPECT_EQ(plain->shader()->name(), Material::kDefaultShader);
    EXPECT_EQ(plain->color(), Color::white());
    EXPECT_EQ(plain->mainTexture(), nullptr);
    EXPECT_EQ(plain->renderQueue(), Shader::kGeometryQueue);
    // A private copy is no longer the content material.
    EXPECT_EQ(material->clone()->source(), nullptr);
}

// The four objects cover the ways a renderer gets its materials: A has two slots, B shares wood
// with A, C has a colour and no material, D has both.
TEST_F(MaterialContent, RenderersShareContentMaterialsAndKeepColourAndPrivateCopiesApart) {
    AssetDatabase database(folder.path(), types);
    const ContentErrors errors = load(database, "Test", R"({"objects": [
        {"name": "A", "components": [{"type": "MeshFilter", "fields": {"mesh": "Cube"}},
                                     {"type": "MeshRenderer", "fields": {"materials": [{"asset": "materials/wood"}, {"asset": "materials/plain"}]}}]},
        {"name": "B", "components": [{"type": "MeshRenderer", "fields": {"materials": [{"asset": "materials/wood"}]}}]},
        {"name": "C", "components": [{"type": "MeshRenderer", "fields": {"color": "#00ff00"}}]},
        {"name": "D", "components": [{"type": "MeshRenderer", "fields": {"color": "#00ff00", "materials": [{"asset": "materials/plain"}]}}]}
    ]})");
    for (const ContentError& error : errors) ADD_FAILURE() << error.text();
    // Looks the object up afresh on each call, so after the second load it finds the renderers of
    // the new scene. A pointer kept from the first scene would not do.
    auto renderer = [&](const char* name) { return world.scene().find(name)->getComponent<MeshRenderer>(); };
    // Taken from the same database the scene was loaded with; the pointer comparisons below rest
    // on that.
    const std::shared_ptr<Material> wood = database.load<MaterialAsset>("materials/wood")->material();
    const std::shared_ptr<Material> plain = database.load<MaterialAsset>("materials/plain")->material();

    ASSERT_EQ(renderer("A")->materialCount(), 2u);
    EXPECT_EQ(renderer("A")->sharedMaterials(), (std::vector<std::shared_ptr<Material>>{wood, plain}));
    EXPECT_EQ(renderer("B")->sharedMaterial(), wood.get());
    // A colour alone still makes a plain material of that colour; given materials win over it.
    ASSERT_NE(renderer("C")->sharedMaterial(), nullptr);
    EXPECT_EQ(renderer("C")->sharedMaterial()->color(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(renderer("D")->sharedMaterial(), plain.get());

    // B's own copy changes B only: A and the content material keep their colour.
    renderer("B")->material()->setColor(Color::black());
    // After material() has made the private copy, sharedMaterial() returns that copy, so B now
    // shows black while wood keeps its orange.
    EXPECT_EQ(renderer("B")->sharedMaterial()->color(), Color::black());
    EXPECT_EQ(wood->color(), (Color{1, 128.0f / 255.0f, 0, 1}));
    EXPECT_EQ(renderer("A")->sharedMaterial(), wood.get());

    // A written scene names the content materials back, and reads as it was.
    const ContentErrors again = load(database, "Written", writeScene(world.scene(), types));
    for (const ContentError& error : again) ADD_FAILURE() << error.text();
    // The second load goes through the same database, so the names in the written scene lead back
    // to the very same material objects. B isn't compared, since its slot held a private copy when
    // the scene was written.
    EXPECT_EQ(renderer("A")->sharedMaterials(), (std::vector<std::shared_ptr<Material>>{wood, plain}));
    EXPECT_EQ(renderer("D")->sharedMaterial(), plain.get());
}

TEST_F(MaterialContent, AssetFieldsNameMeshesAsMeshFilterDoesAndMaterialsAsAssets) {
    folder.write("assets/props/stand.json", R"({"mesh": "tri.obj", "constMesh": "Cube",
        "material": {"asset": "materials/wood"}, "constMaterial": {"asset": "materials/wood"}})");
    // Null and the empty string both mean no mesh. Neither is an error: the asset still loads,
    // with those fields null.
    folder.write("assets/props/empty.json", R"({"mesh": null, "constMesh": "", "material": null})");
    AssetDatabase database(folder.path(), types);
    const Prop* stand = database.load<Prop>("props/stand");
    ASSERT_NE(stand, nullptr);
    ASSERT_NE(stand->mesh, nullptr);
    EXPECT_EQ(stand->mesh->vertexCount(), 3u);
    // A built-in shape's name gives the one mesh that all users of the shape share, so the
    // pointers match.
    EXPECT_EQ(stand->constMesh, PrimitiveMesh::shared(PrimitiveType::Cube));
    EXPECT_EQ(stand->material, database.load<MaterialAsset>("materials/wood")->material());
    EXPECT_EQ(stand->constMaterial, stand->material);

    // The same file is read once: a MeshFilter naming it draws the very mesh the asset holds.
    const ContentErrors errors = load(database, "Filter", R"({"objects": [{"name": "F", "components": [
        {"type": "MeshFilter", "fields": {"mesh": "tri.obj"}}]}]})");
    for (const ContentError& error : errors) ADD_FAILURE() << error.text();
    EXPECT_EQ(world.scene().find("F")->getComponent<MeshFilter>()->sharedMeshPointer(), stand->mesh);

    const Prop* empty = database.load<Prop>("props/empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->mesh, nullptr);
    EXPECT_EQ(empty->constMesh, nullptr);
    EXPECT_EQ(empty->material, nullptr);
}

// Each wrong reference is an error at the file and field that holds it.
TEST_F(MaterialContent, WrongNamesAreErrorsAtTheirFileAndField) {
    struct Case {
        const char* file;   // under assets/
        const char* text;
        const char* field;  // where the error is
        const char* says;   // part of its message
    };
    // The location is the path of keys down to the wrong value, such as textures._MainTex. An
    // entry with an empty name has no key of its own to show, so its error is placed at the block,
    // "floats".
    const Case cases[] = {
        {"materials/bad_shader", R"({"shader": "Standrad"})", "shader", "no shader \"Standrad\"; the shaders are Standard, Unlit/Color"},
        {"materials/lost_texture", R"({"textures": {"_MainTex": {"asset": "textures/gone"}}})", "textures._MainTex", "no asset \"textures/gone\""},
        {"materials/null_texture", R"({"textures": {"_MainTex": null}})", "textures._MainTex", "names no texture"},
        {"materials/not_a_texture", R"({"textures": {"_MainTex": {"asset": "materials/plain"}}})", "textures._MainTex", "wrong kind of asset"},
        {"materials/nameless", R"({"floats": {"": 1}})", "floats", "a value needs a name"},
        {"materials/colour", R"({"colors": {"_Color": 3}})", "colors._Color", "expected"},
        {"materials/queue", R"({"renderQueue": -5})", "renderQueue", "render queue"},
        {"props/lost_material", R"({"material": {"asset": "materials/gone"}})", "material", "no asset \"materials/gone\""},
        {"props/lost_mesh", R"({"mesh": "gone.obj"})", "mesh", "no mesh file \"gone.obj\""},
        {"props/odd_mesh", R"({"constMesh": "Spehre"})", "constMesh", "neither a built-in shape nor an .obj file"},
        {"props/number_mesh", R"({"mesh": 3})", "mesh", "expected a mesh"},
    };
    for (const Case& c : cases) folder.write(std::string("assets/") + c.file + ".json", c.text);
    AssetDatabase database(folder.path(), types);
    // The errors are expected here, so they are collected without being logged.
    database.setLogErrors(false);
    // One wrong field makes the whole asset fail: the result is null, not an asset with that field
    // left out. The errors of all these loads gather in the database and are read together
    // afterwards.
    for (const Case& c : cases) EXPECT_EQ(database.loadAsset(c.file), nullptr) << c.file;
    const ContentErrors errors = database.errors();
    for (const Case& c : cases) {
        const std::string file = database.displayPath("assets", c.file);
        // File, location and message must match within one error. Three separate errors that each
        // match in part don't count, and other errors in the list do no harm.
        const bool found = std::any_of(errors.begin(), errors.end(), [&](const ContentError& e) {
            return e.file == file && e.location == c.field && e.message.find(c.says) != std::string::npos;
        });
        EXPECT_TRUE(found) << c.file << " should report at " << c.field << ": " << c.says;
    }
}

}  // namespace
