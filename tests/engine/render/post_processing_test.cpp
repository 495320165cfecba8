/*
 * Tests how post-process volumes are combined into one set of settings. Volumes are blended in
 * order of priority, each pulling the result so far towards its own values by its weight, and
 * local volumes also by their distance from the viewed point. The camera tests add the layer
 * component, which selects volumes by layer mask and switches the stack on. The last test covers
 * the profile behind a volume, which is shared until a private one is asked for.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/post_process_layer.h"
#include "engine/render/post_process_volume.h"
#include "engine/render/post_processing.h"
#include "tests/support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Both steps are needed for the value to count: the effect must be enabled, and set() marks the
// intensity as overridden, which assigning to value alone does not.
std::shared_ptr<PostProcessProfile> vignette(float intensity) {
    auto profile = std::make_shared<PostProcessProfile>();
    profile->vignette.enabled = true;
    profile->vignette.intensity.set(intensity);
    return profile;
}

PostProcessVolume* globalVolume(TestWorld& world, std::shared_ptr<PostProcessProfile> profile, float priority, float weight) {
    auto* volume = world.create("Volume")->addComponent<PostProcessVolume>();
    volume->setIsGlobal(true);
    volume->setPriority(priority);
    volume->setWeight(weight);
    volume->setSharedProfile(std::move(profile));
    return volume;
}

}  // namespace

TEST(PostProcessing, VolumesBlendByPriorityAndWeight) {
    TestWorld world;
    EXPECT_FLOAT_EQ(PostProcessing::evaluate({}).vignetteIntensity, 0.0f);
    PostProcessVolume* low = globalVolume(world, vignette(0.4f), 0.0f, 1.0f);
    PostProcessVolume* high = globalVolume(world, vignette(0.8f), 1.0f, 0.5f);
    PostProcessSettings blended = PostProcessing::evaluate({});
    EXPECT_TRUE(blended.vignetteEnabled);
    EXPECT_FLOAT_EQ(blended.vignetteIntensity, 0.6f);  // 0.4, then halfway to 0.8

    // The order is now high, then low: halfway from 0 to 0.8 gives 0.4, and low at full weight
    // replaces that with its own 0.4. The old order would still give 0.6.
    low->setPriority(2.0f);  // now blends last, at full weight
    EXPECT_FLOAT_EQ(PostProcessing::evaluate({}).vignetteIntensity, 0.4f);

    high->setEnabled(false);
    // With high disabled, low blends alone from the default of 0: a quarter of 0.4 is 0.1.
    low->setWeight(0.25f);
    EXPECT_FLOAT_EQ(PostProcessing::evaluate({}).vignetteIntensity, 0.1f);
    low->gameObject().setActive(false);
    EXPECT_FALSE(PostProcessing::evaluate({}).vignetteEnabled);
}

TEST(PostProcessing, OnlyOverriddenValuesOfEnabledEffectsBlend) {
    TestWorld world;
    auto profile = std::make_shared<PostProcessProfile>();
    profile->colorGrading.enabled = true;
    profile->colorGrading.exposure.set(2.0f);
    profile->colorGrading.contrast.value = 3.0f;  // not overridden: ignored
    profile->vignette.intensity.set(0.9f);        // effect not enabled: ignored
    globalVolume(world, profile, 0.0f, 0.5f);
    const PostProcessSettings blended = PostProcessing::evaluate({});
    EXPECT_TRUE(blended.colorGradingEnabled);
    // Half weight takes exposure from its default 0 halfway to 2. Contrast stays at its default 1;
    // had the 3 been blended in, it would be 2.
    EXPECT_FLOAT_EQ(blended.exposure, 1.0f);
    EXPECT_FLOAT_EQ(blended.contrast, 1.0f);
    EXPECT_FALSE(blended.vignetteEnabled);
    EXPECT_FLOAT_EQ(blended.vignetteIntensity, 0.0f);
}

TEST(PostProcessing, LocalVolumesFadeOverTheirBlendDistance) {
    TestWorld world;
    auto* volume = world.create("Cave")->addComponent<PostProcessVolume>();
    volume->setSharedProfile(vignette(1.0f));
    volume->transform().setPosition({10, 0, 0});
    volume->setBlendDistance(2.0f);  // the box is 1 unit around the object
    EXPECT_FLOAT_EQ(volume->influenceAt({10.2f, 0, 0}), 1.0f);
    // The box ends at x = 10.5, so this point is 1 unit outside. That is half the blend distance
    // of 2, which leaves half the influence.
    EXPECT_NEAR(volume->influenceAt({11.5f, 0, 0}), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(volume->influenceAt({20, 0, 0}), 0.0f);
    volume->transform().setLocalScale({4, 4, 4});  // distances are in world units
    EXPECT_FLOAT_EQ(volume->influenceAt({11.9f, 0, 0}), 1.0f);
    // Scaled by 4, the box ends at x = 12, and 13 is again 1 unit outside. The blend distance does
    // not grow with the scale, or the influence would be higher than 0.5.
    EXPECT_NEAR(volume->influenceAt({13, 0, 0}), 0.5f, 1e-5f);
}

TEST(PostProcessing, CameraLayerChoosesVolumesAndSwitchesTheStack) {
    TestWorld world;
    EXPECT_FLOAT_EQ(PostProcessing::vignetteIntensity(), 0.0f);  // no main camera
    GameObject* cameraObject = world.create("Camera");
    // The tag makes this the main camera, which vignetteIntensity() looks up for itself.
    cameraObject->setTag(Camera::kMainCameraTag);
    Camera* camera = cameraObject->addComponent<Camera>();
    PostProcessVolume* volume = globalVolume(world, vignette(0.7f), 0.0f, 1.0f);
    volume->gameObject().setLayer(9);

    // Without a layer component the stack is inactive for this camera, yet the blended values can
    // still be read, with volumes from any layer.
    EXPECT_FALSE(PostProcessing::forCamera(camera).active);
    EXPECT_FLOAT_EQ(PostProcessing::vignetteIntensity(), 0.7f);

    auto* layer = cameraObject->addComponent<PostProcessLayer>();
    EXPECT_TRUE(PostProcessing::forCamera(camera).active);
    // The volume is on layer 9, so a mask holding just layer 0 leaves it out and the default
    // returns.
    layer->setVolumeLayer(Layers::bit(0));
    EXPECT_FLOAT_EQ(PostProcessing::vignetteIntensity(), 0.0f);
    layer->setVolumeLayer(Layers::bit(9));
    EXPECT_FLOAT_EQ(PostProcessing::vignetteIntensity(), 0.7f);
    layer->setEnabled(false);
    EXPECT_FALSE(PostProcessing::forCamera(camera).active);
}

TEST(PostProcessing, PrivateProfileLeavesTheSharedOneAlone) {
    TestWorld world;
    auto shared = vignette(0.3f);
    PostProcessVolume* first = globalVolume(world, shared, 0.0f, 1.0f);
    PostProcessVolume* second = globalVolume(world, shared, 1.0f, 1.0f);
    // Calling profile() gives the first volume its own copy before the change is made. The shared
    // profile keeps 0.3, and the second volume still points to it.
    first->profile().vignette.intensity.set(0.9f);
    EXPECT_TRUE(first->hasPrivateProfile());
    EXPECT_FLOAT_EQ(shared->vignette.intensity.value, 0.3f);
    EXPECT_EQ(second->sharedProfile(), shared.get());
    EXPECT_FLOAT_EQ(first->sharedProfile()->vignette.intensity.value, 0.9f);
    EXPECT_EQ(&first->profile(), first->sharedProfile());  // made once

    auto* bare = world.create("Bare")->addComponent<PostProcessVolume>();
    EXPECT_FLOAT_EQ(bare->influenceAt({}), 0.0f);  // no profile, no influence
    // Asking a volume without a profile for one creates an empty one, with its effects switched
    // off.
    EXPECT_FALSE(bare->profile().vignette.enabled);
}
