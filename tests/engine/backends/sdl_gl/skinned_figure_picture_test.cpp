// A skinned figure as drawn: the GPU bends it by its animator's pose, as the CPU reference does,
// and a swing shows the sword arm raised over the head where the rest pose has nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/model_library.h"
#include "engine/core/service_slot.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/engine/backends/sdl_gl/picture_compare.h"
#include "tests/engine/backends/sdl_gl/render_test_scene.h"

using namespace engine;

namespace {

class SkinnedFigurePicture : public sdl_gl_test::RenderTest {
protected:
    SkinnedFigurePicture()
        : folder_(testing_support::sourceContentFolder() / "meshes"), installed_(ModelLibrary::meshFolderSlot(), folder_) {}

    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        // Seen from in front (the figure faces +z), a little from above.
        camera = addCamera({0.0f, 1.4f, 3.2f}, {0.0f, 1.1f, 0.0f}, Color{0.2f, 0.25f, 0.3f, 1.0f});
        addDirectionalLight({40.0f, 200.0f, 0.0f}, 1.0f);

        AnimatorController::State rest;
        rest.name = "Rest";
        AnimatorController::State swing;
        swing.name = "Swing";
        swing.clip = "figure.glb#swing";
        controller.states = {rest, swing};

        figure = world.create("Figure");
        figure->transform().setEulerAngles({0, 20, 0});
        skinned = figure->addComponent<SkinnedMeshRenderer>();
        ASSERT_TRUE(skinned->setModel("figure.glb"));
        animator = figure->addComponent<Animator>();
        animator->setController(&controller);
    }

    // The pixel showing a world point.
    Color32 at(const RgbaImage& image, const Vector3& point) const {
        return pixelAt(image, *camera, point);
    }
    static int figurePixels(const RgbaImage& image, int fromRow, int toRow) {
        int count = 0;
        for (int y = fromRow; y < toRow; ++y) {
            for (int x = 0; x < image.width; ++x) count += sdl_gl_test::near(image.at(x, y), sdl_gl_test::rgb(0.2f, 0.25f, 0.3f), 4) ? 0 : 1;
        }
        return count;
    }

    AnimatorController controller;
    Camera* camera = nullptr;
    GameObject* figure = nullptr;
    SkinnedMeshRenderer* skinned = nullptr;
    Animator* animator = nullptr;

private:
    const std::filesystem::path folder_;
    ScopedService<const std::filesystem::path> installed_;
};

}  // namespace

TEST_F(SkinnedFigurePicture, ASwingRaisesTheSwordArmOverTheHead) {
    animator->play("Rest");
    const RgbaImage restPose = draw();
    animator->play("Swing");
    animator->evaluate(0.15f);  // the arm at its highest
    const RgbaImage raised = draw();

    // The head's top is at 1.7 m: above it, nothing at rest; the raised arm and sword in the swing.
    const int above = static_cast<int>(kHeight - 1 - camera->worldToScreenPoint({0, 1.78f, 0}).y);
    EXPECT_EQ(figurePixels(restPose, 0, above), 0);
    EXPECT_GT(figurePixels(raised, 0, above), 150);
    // Below the waist the two poses are alike (the swing keys the arm and body only).
    const int waist = static_cast<int>(kHeight - 1 - camera->worldToScreenPoint({0, 0.75f, 0}).y);
    EXPECT_NEAR(figurePixels(raised, waist, kHeight), figurePixels(restPose, waist, kHeight), 60);
    // The figure's colours come from its vertices: the torso is green.
    const Color32 torso = at(restPose, figure->transform().transformPoint({0, 1.15f, 0.13f}));
    EXPECT_GT(torso.g, torso.r + 30);
    EXPECT_GT(torso.g, torso.b + 30);
}

TEST_F(SkinnedFigurePicture, TheGpuBendsTheFigureAsTheCpuReferenceDoes) {
    animator->play("Swing");
    animator->evaluate(0.3f);
    world.step();
    // Baked on the CPU from the pose the renderer draws, then drawn rigidly in its place.
    animator->setSpeed(0);  // the pose stays put for both pictures
    const RgbaImage gpu = draw();
    std::shared_ptr<Mesh> baked = skinned->bakeMesh();
    skinned->setEnabled(false);
    GameObject* reference = world.create("Reference");
    reference->transform().setPosition(figure->transform().position());
    reference->transform().setRotation(figure->transform().rotation());
    reference->addComponent<MeshFilter>()->setSharedMesh(baked);
    reference->addComponent<MeshRenderer>();
    const RgbaImage cpu = draw();
    const sdl_gl_test::PictureDifference difference = sdl_gl_test::comparePictures(gpu, cpu, 48);
    EXPECT_LT(difference.outlierFraction, 0.002) << difference.describe();
    // And the swing is not the rest pose: the pictures tell them apart.
    animator->play("Rest");
    skinned->setEnabled(true);
    reference->setActive(false);
    const sdl_gl_test::PictureDifference fromRest = sdl_gl_test::comparePictures(draw(), cpu, 48);
    EXPECT_GT(fromRest.outlierFraction, 0.01) << fromRest.describe();
}
