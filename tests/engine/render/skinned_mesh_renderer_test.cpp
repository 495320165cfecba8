// Skinned renderers name a glTF model in scene files; they draw its mesh bent by the pose of the
// animator above them. A model that can't be read is a content error naming its file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/animation/animation_types.h"
#include "engine/animation/animator.h"
#include "engine/animation/model_library.h"
#include "engine/assets/type_registry.h"
#include "engine/core/service_slot.h"
#include "engine/core/transform.h"
#include "engine/render/render_types.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/engine/render/scene_text.h"
#include "tests/support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

using render_test::load;

namespace {

class SkinnedRendererTest : public ::testing::Test {
protected:
    SkinnedRendererTest() : installed_(ModelLibrary::meshFolderSlot(), folder_) {
        registerRenderTypes(types);
        registerAnimationTypes(types);
    }

    std::filesystem::path folder_ = testing_support::sourceContentFolder() / "meshes";
    ScopedService<const std::filesystem::path> installed_;
    TestWorld world;
    TypeRegistry types;
};

bool isIdentity(const Matrix4x4& m) {
    for (int i = 0; i < 16; ++i) {
        if (std::abs(m.m[i] - Matrix4x4::identity().m[i]) > 1e-5f) return false;
    }
    return true;
}

}  // namespace

TEST_F(SkinnedRendererTest, ASceneNamesItsModelAndTheRestPoseLeavesItUnbent) {
    const ContentErrors errors = load(world, types, R"({"objects": [
        {"name": "Figure", "components": [{"type": "SkinnedMeshRenderer", "fields": {"mesh": "figure.glb"}}]}]})");
    ASSERT_TRUE(errors.empty()) << errors[0].text();
    auto* renderer = world.scene().find("Figure")->getComponent<SkinnedMeshRenderer>();
    ASSERT_NE(renderer->sharedMesh(), nullptr);
    EXPECT_EQ(renderer->sharedMesh()->vertexCount(), 8u * 24u);
    EXPECT_EQ(renderer->sharedMesh()->boneWeights().size(), 8u * 24u);
    ASSERT_NE(renderer->skeleton(), nullptr);
    EXPECT_TRUE(renderer->skinsBySkeleton());
    // Without an animator the figure stands in its rest pose: every joint matrix is the identity.
    const std::vector<Matrix4x4>& skin = renderer->skinMatrices();
    ASSERT_EQ(skin.size(), 5u);
    for (const Matrix4x4& m : skin) EXPECT_TRUE(isIdentity(m));
}

TEST_F(SkinnedRendererTest, TheAnimatorAboveBendsTheMesh) {
    GameObject* root = world.create("Hero");
    GameObject* body = world.create("Body", root);
    auto* renderer = body->addComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(renderer->setModel("figure.glb"));
    AnimatorController controller;
    AnimatorController::State swing;
    swing.name = "Swing";
    swing.clip = "figure.glb#swing";
    controller.states = {swing};
    auto* animator = root->addComponent<Animator>();
    animator->setController(&controller);
    animator->evaluate(0.15f);  // the arm at its highest: turned 150 degrees up about x

    // Where the arm's matrix takes the sword's tip: the rest tip turned about the shoulder, then
    // with the body, which the swing has turned 20 degrees about the spine (x mirrored from the file).
    const Vector3 shoulder{0.3f, 1.35f, 0}, spine{0, 0.9f, 0};
    const Vector3 restTip{0.3f, 0.9f, 0.75f};
    const Vector3 raised = shoulder + Quaternion::angleAxis(-150, Vector3::right()) * (restTip - shoulder);
    const Vector3 expected = spine + Quaternion::angleAxis(20, Vector3::up()) * (raised - spine);
    const Vector3 got = renderer->skinMatrices()[2].multiplyPoint3x4(restTip);
    EXPECT_NEAR(got.x, expected.x, 1e-4f);
    EXPECT_NEAR(got.y, expected.y, 1e-4f);
    EXPECT_NEAR(got.z, expected.z, 1e-4f);
    EXPECT_GT(got.y, 1.7f);  // over the head
    // The baked mesh (the CPU reference) holds the raised sword too; its legs stay where they were.
    const std::shared_ptr<Mesh> baked = renderer->bakeMesh();
    EXPECT_GT(baked->bounds().max().y, 1.9f);
    EXPECT_NEAR(baked->bounds().min().y, renderer->sharedMesh()->bounds().min().y, 1e-4f);
}

TEST_F(SkinnedRendererTest, AModelThatCantBeReadIsAContentErrorNamingTheFile) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("kestrel-skinned-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        std::ifstream in(folder_ / "figure.glb", std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::ofstream(folder / "cut.glb", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    ScopedService<const std::filesystem::path> elsewhere(ModelLibrary::meshFolderSlot(), folder);
    struct Case {
        const char* mesh;
        const char* error;
    };
    const Case cases[] = {
        {"cut.glb", "cut.glb: not a readable glTF file"},
        {"gone.glb", "no model file \"gone.glb\" in the mesh folder"},
        {"../figure.glb", "the model \"../figure.glb\" is not a .glb or .gltf file in the mesh folder"},
        {"crystal.obj", "the model \"crystal.obj\" is not a .glb or .gltf file in the mesh folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mesh);
        const ContentErrors errors = load(world, types, std::string(R"({"objects": [{"name": "Figure", "components": [
            {"type": "SkinnedMeshRenderer", "fields": {"mesh": ")") + c.mesh + R"("}}]}]})");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].text().find(std::string("Figure [SkinnedMeshRenderer].mesh: ") + c.error), std::string::npos)
            << errors[0].text();
    }
    std::filesystem::remove_all(folder);
}
