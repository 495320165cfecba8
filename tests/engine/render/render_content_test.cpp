// Designers set render components in scene files; these load through the content loader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/assets/asset_database.h"
#include "engine/assets/blueprint.h"
#include "engine/assets/content_file.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/post_process_layer.h"
#include "engine/render/post_process_volume.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_types.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/engine/render/scene_text.h"
#include "tests/support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

using render_test::load;

// Loads one scene with many render components and checks that numbers, enums by name, colours,
// nested structures and references reach the live objects. It then copies an object to check the
// same declarations in use by instantiate().
TEST(RenderContent, ComponentsReadTheirFieldsFromSceneFiles) {
    TestWorld world;
    TypeRegistry types;
    // Must come before load(), which finds component types and their fields in this registry.
    registerRenderTypes(types);
    // The body refers to the id "hip" before the child with that id appears in the text, so
    // references can be resolved only when the objects are known.
    const ContentErrors errors = load(world, types, R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [
            {"type": "Camera", "fields": {"fieldOfView": 40, "clearFlags": "SolidColor", "farClipPlane": 250,
                                          "backgroundColor": [0.1, 0.2, 0.3, 1], "cullingMask": 5,
                                          "rect": {"x": 0, "y": 0, "width": 0.5, "height": 1}}},
            {"type": "PostProcessLayer", "fields": {"volumeLayer": 512}}]},
        {"name": "Sun", "components": [
            {"type": "Light", "fields": {"type": "Directional", "intensity": 1.5, "shadows": "Soft"}}]},
        {"name": "Lighting", "components": [
            {"type": "RenderSettings", "fields": {"fog": true, "fogMode": "Linear", "fogEndDistance": 80,
                                                  "ambientSkyColor": "#336699"}}]},
        {"name": "Dust", "components": [
            {"type": "ParticleSystem", "fields": {"rateOverTime": 33, "looping": false, "stopAction": "Destroy",
                                                  "startSpeed": {"min": 1, "max": 3}, "useUnscaledTime": true,
                                                  "startColor": {"mode": "TwoColors", "colorMin": [1, 0, 0], "colorMax": [0, 0, 1]}}}]},
        {"name": "Mist", "components": [
            {"type": "PostProcessVolume", "fields": {"isGlobal": true, "weight": 0.5, "priority": 2,
                                                     "bounds": {"center": [0, 1, 0], "extents": [2, 2, 2]}}}]},
        {"id": "body", "name": "Body", "components": [
            {"type": "SkinnedMeshRenderer", "fields": {"shadowCastingMode": "TwoSided", "receiveShadows": false,
                                                       "bones": [{"ref": "hip"}], "rootBone": {"ref": "hip"}}}],
         "children": [{"id": "hip", "name": "Hip"}]}
    ]})");
    // Reports all content errors, not just the first, and each with its location in the scene.
    for (const ContentError& error : errors) ADD_FAILURE() << error.text();

    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 40.0f);
    EXPECT_FLOAT_EQ(camera->farClipPlane(), 250.0f);
    EXPECT_EQ(camera->clearFlags(), Camera::ClearFlags::SolidColor);
    EXPECT_EQ(camera->backgroundColor(), (Color{0.1f, 0.2f, 0.3f, 1.0f}));
    // 5 is a mask of layers 0 and 2; the 512 for the volume layer below is the bit of layer 9.
    EXPECT_EQ(camera->cullingMask(), 5u);
    EXPECT_EQ(camera->rect(), (Rect{0, 0, 0.5f, 1}));
    EXPECT_EQ(camera->getComponent<PostProcessLayer>()->volumeLayer(), 512u);

    const Light* sun = world.scene().find("Sun")->getComponent<Light>();
    EXPECT_EQ(sun->type(), Light::Type::Directional);
    EXPECT_FLOAT_EQ(sun->intensity(), 1.5f);
    EXPECT_EQ(sun->shadows(), Light::Shadows::Soft);

    const RenderSettings* settings = RenderSettings::find();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->fog());
    EXPECT_EQ(settings->fogMode(), RenderSettings::FogMode::Linear);
    EXPECT_FLOAT_EQ(settings->fogEndDistance(), 80.0f);
    // The last pair of hex digits, 99, is 153 of 255, which is 0.6.
    EXPECT_NEAR(settings->ambientSkyColor().b, 0.6f, 1e-6f);

    const ParticleSystem* dust = world.scene().find("Dust")->getComponent<ParticleSystem>();
    EXPECT_FLOAT_EQ(dust->rateOverTime(), 33.0f);
    EXPECT_FALSE(dust->looping());
    EXPECT_EQ(dust->stopAction(), ParticleSystem::StopAction::Destroy);
    EXPECT_FLOAT_EQ(dust->startSpeed().max, 3.0f);
    EXPECT_TRUE(dust->useUnscaledTime());
    EXPECT_EQ(dust->startColor().mode, ParticleSystem::StartColor::Mode::TwoColors);
    // The file gives three components, so a missing alpha must be filled in to equal blue.
    EXPECT_EQ(dust->startColor().colorMax, Color::blue());
    // The scene does not mention playing on awake, so this also shows that it is on by default.
    EXPECT_TRUE(dust->isPlaying());  // played on awake

    const PostProcessVolume* mist = world.scene().find("Mist")->getComponent<PostProcessVolume>();
    EXPECT_TRUE(mist->isGlobal());
    EXPECT_FLOAT_EQ(mist->weight(), 0.5f);
    EXPECT_EQ(mist->bounds().extents, (Vector3{2, 2, 2}));

    const GameObject* body = world.scene().find("Body");
    const auto* skinned = body->getComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(skinned->shadowCastingMode(), Renderer::ShadowCasting::TwoSided);
    EXPECT_FALSE(skinned->receiveShadows());
    ASSERT_EQ(skinned->bones().size(), 1u);
    // The file refers to the id "hip", while the search here goes by the name "Hip"; both must
    // lead to the same object.
    EXPECT_EQ(skinned->bones()[0].get(), world.scene().find("Hip"));
    EXPECT_EQ(skinned->rootBone(), world.scene().find("Hip"));

    // Copies go through the same declarations, bones pointing into the copy.
    GameObject* copy = instantiate(*world.scene().find("Body"), nullptr, types);
    ASSERT_NE(copy, nullptr);
    const auto* copied = copy->getComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(copied->shadowCastingMode(), Renderer::ShadowCasting::TwoSided);
    // Compared with the copy's own first child, since a plain copy of the reference would still
    // point to the original's hip and move with the wrong body.
    EXPECT_EQ(copied->bones()[0].get(), &copy->transform().child(0).gameObject());
}

TEST(RenderContent, BadValuesAreReportedWithTheirField) {
    TestWorld world;
    TypeRegistry types;
    registerRenderTypes(types);
    const ContentErrors errors = load(world, types, R"({"objects": [
        {"name": "Main Camera", "components": [{"type": "Camera", "fields": {"clearFlags": "Sky"}}]}]})");
    // "Sky" is not a name the clearFlags field accepts. Exactly one error is expected, and its
    // location must contain the field's name so that a designer can find it.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].location.find("clearFlags"), std::string::npos) << errors[0].text();
    EXPECT_EQ(Camera::allCameras().size(), 0u);  // nothing half-loads
}

TEST(RenderContent, MeshFiltersNameTheirMeshAndRenderersMayGiveAColour) {
    TestWorld world(TestWorld::withContent());  // content/meshes holds crystal.obj
    TypeRegistry types;
    registerRenderTypes(types);
    // The three objects cover a built-in shape by name, a mesh file by name, and a renderer with
    // no fields at all.
    const ContentErrors errors = load(world, types, R"({"objects": [
        {"name": "Box", "components": [{"type": "MeshFilter", "fields": {"mesh": "Cube"}},
                                       {"type": "MeshRenderer", "fields": {"color": [1, 0, 0, 1]}}]},
        {"name": "Gem", "components": [{"type": "MeshFilter", "fields": {"mesh": "crystal.obj"}}]},
        {"name": "Plain", "components": [{"type": "MeshRenderer"}]}
    ]})");
    // The message is built only if the check fails, so front() is not called on an empty list.
    ASSERT_TRUE(errors.empty()) << errors.front().text();
    // Pointers are compared, not contents: naming a built-in shape must give the one shared mesh
    // and not another copy.
    EXPECT_EQ(world.scene().find("Box")->getComponent<MeshFilter>()->sharedMeshPointer(),
              PrimitiveMesh::shared(PrimitiveType::Cube));
    const Material* red = world.scene().find("Box")->getComponent<MeshRenderer>()->sharedMaterial();
    // A colour in the file makes the loader give the renderer a material carrying it. Without one,
    // as in "Plain", the material stays null.
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->getColor(Material::kColorProperty), (Color{1, 0, 0, 1}));
    EXPECT_NE(world.scene().find("Gem")->getComponent<MeshFilter>()->sharedMesh(), nullptr);
    EXPECT_EQ(world.scene().find("Plain")->getComponent<MeshRenderer>()->sharedMaterial(), nullptr);
}

// A mesh that can't be drawn is a content error at its field, found before anything is built.
TEST(RenderContent, MeshReferencesAreCheckedLikeEveryOtherReference) {
    // The registry does not depend on a world, so one serves all the cases below.
    TypeRegistry types;
    registerRenderTypes(types);
    // Falls back to the current directory when the variable is not set, so the test then has to
    // run from the source root.
    const std::filesystem::path source = std::getenv("KESTREL_SOURCE_DIR") ? std::getenv("KESTREL_SOURCE_DIR") : ".";
    // Forward slashes on every platform, because the folder is compared as text within an error
    // message.
    const std::string folder = (source / "content/meshes").generic_string();
    struct Case {
        const char* mesh;
        std::string error;  // empty: it loads
    };
    // Bad names fall into two groups. A name that is no shape and no .obj file, or that leads out
    // of the mesh folder, is refused for its form; "crystals.obj" is well formed but does not
    // exist, so its message names the folder searched. In that last case the raw string ends after
    // the opening bracket, and the closing one is added after the folder.
    const Case cases[] = {
        {"Cube", ""},
        {"crystal.obj", ""},
        {"", ""},  // no mesh at all
        {"Cuber", R"(the mesh "Cuber" is neither a built-in shape nor an .obj file in the mesh folder)"},
        {"../../secret.obj", R"(the mesh "../../secret.obj" is neither a built-in shape nor an .obj file in the mesh folder)"},
        {"/etc/crystal.obj", R"(the mesh "/etc/crystal.obj" is neither a built-in shape nor an .obj file in the mesh folder)"},
        {"crystals.obj", R"(no mesh file "crystals.obj" in the mesh folder ()" + folder + ")"},
    };
    for (const Case& c : cases) {
        // A new world for each case, so a "Gem" loaded by an earlier case cannot be found by a
        // later one.
        TestWorld world(TestWorld::withContent());  // the mesh folder is content/meshes
        // The name is placed between two raw strings and goes into the JSON unescaped, so a case
        // must not contain quotes or backslashes.
        const ContentErrors errors = load(world, types, R"({"objects": [
            {"name": "Gem", "components": [{"type": "MeshFilter", "fields": {"mesh": ")" + std::string(c.mesh) + R"("}}]}]})");
        if (c.error.empty()) {
            EXPECT_TRUE(errors.empty()) << c.mesh << ": " << errors.front().text();
            continue;
        }
        // Stops here if there is no error, since the next check reads the first one.
        ASSERT_EQ(errors.size(), 1u) << c.mesh;
        // The text runs from the scene file to the object, the component in brackets and the
        // field, followed by the reason.
        EXPECT_EQ(errors[0].text(), "test.json: Gem [MeshFilter].mesh: " + c.error);
        EXPECT_EQ(world.scene().find("Gem"), nullptr);  // the scene was refused whole
    }
}
