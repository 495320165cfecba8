// What each animation changes: its pose half way, its pose when the curve overshoots (clamped or
// not), and the end state of a forward and of a backward run.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/post_process_volume.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/death_burn_animation.h"
#include "game/foundation/flipbook_effect.h"
#include "game/foundation/full_rotation_animation.h"
#include "game/foundation/hue_shift_animation.h"
#include "game/foundation/image_colour_animation.h"
#include "game/foundation/light_animation.h"
#include "game/foundation/particle_system_emission_animation.h"
#include "game/foundation/path_animation.h"
#include "game/foundation/position_animation.h"
#include "game/foundation/post_process_animation.h"
#include "game/foundation/removable_object.h"
#include "game/foundation/rotation_animation.h"
#include "game/foundation/scale_animation.h"
#include "game/foundation/shader_keyword_animation.h"
#include "game/foundation/shaky_animation.h"
#include "game/foundation/ui_alpha_animation.h"
#include "game/foundation/ui_move_animation.h"
#include "game/foundation/ui_size_animation.h"
#include "game/foundation/vignette_control.h"
#include "tests/game/foundation/animation_test_support.h"

using animation_tests::AnimationWorld;
using engine::Color;
using engine::Vector2;
using engine::Vector3;
using Values = std::vector<float>;

namespace {

// The game's own vignette, as the camera's post-processing offers it.
struct Vignette : engine::Component, game::VignetteControl {
    float strength = 0.0f;
    float vignetteStrength() const override { return strength; }
    void setVignetteStrength(float value) override { strength = value; }
};

// An enemy's health, as far as the burn needs it.
struct Health : engine::Component, game::RemovableObject {
    int* removals = nullptr;  // outlives the enemy
    // Counts first, through a pointer into the test's own local, and then destroys the object this
    // component sits on. A null pointer skips the count but not the destruction.
    void removeObject() override {
        if (removals) ++*removals;
        engine::destroy(&gameObject());
    }
};

// Pairs the animation with a function that reads back what it changed, so one test body can drive
// every row through the base class and compare plain floats. The probes capture raw component
// pointers, so they may only be called while the world that made them is alive.
struct Subject {
    game::AnimationBehaviour* animation;
    std::function<Values()> probe;
};

// Where the object's forward and up axes point: one answer per rotation, whatever the angles.
Values axes(const engine::Quaternion& rotation) {
    // Two perpendicular axes fix a rotation completely, so these six numbers also agree for a
    // quaternion and its negation, which a comparison of the four raw components would call
    // different.
    const Vector3 f = rotation * Vector3::forward();
    const Vector3 u = rotation * Vector3::up();
    return {f.x, f.y, f.z, u.x, u.y, u.z};
}
Values turned(float x, float y, float z) { return axes(engine::Quaternion::euler(x, y, z)); }
Values xyz(const Vector3& v) { return {v.x, v.y, v.z}; }

// One row of the table. The four value lists must be as long as the list the row's probe returns,
// because expectValues gives up on a size mismatch.
struct SubclassCase {
    const char* name;
    std::function<Subject(AnimationWorld&)> make;
    Values half;       // progress 0.5
    // Tells clamped from unclamped animations: an unclamped one extrapolates to from + 1.5 × (to -
    // from), a clamped one already shows its end value here.
    Values overshoot;  // progress 1.5
    // The pose once the run is over. It is the animation's end state and not the last curve value,
    // which is 2 in this test.
    Values forwardEnd;
    Values backwardEnd;
};

// Makes a new material on each call, so two calls with the same name still give distinct pointers.
// The name lets a test recognise which material a copy was made from.
std::shared_ptr<engine::Material> material(const char* name) {
    auto made = std::make_shared<engine::Material>();
    made->setName(name);
    return made;
}

// The rows hold only values and functions. Objects are built when a test calls make with its own
// world, so no component is shared between rows.
const SubclassCase kCases[] = {
    {"PositionWorld",
     [](AnimationWorld& w) {
         // Unclamped: x runs from 1 to 5, so progress 0.5 gives 1 + 4 × 0.5 = 3 and progress 1.5
         // gives 1 + 4 × 1.5 = 7.
         auto* a = w.create("Mover")->addComponent<game::PositionAnimation>();
         a->from = {1, 2, 3};
         a->to = {5, 6, 7};
         return Subject{a, [a] { return xyz(a->transform().position()); }};
     },
     {3, 4, 5}, {7, 8, 9}, {5, 6, 7}, {1, 2, 3}},
    {"PositionLocal",
     [](AnimationWorld& w) {
         engine::GameObject* parent = w.create("Parent");
         // The parent's offset makes local and world positions differ. Half way the local x must
         // be 1; had the animation written 1 as a world position, the probe would read 1 - 10 =
         // -9.
         parent->transform().setPosition({10, 0, 0});
         auto* a = w.create("Mover", parent)->addComponent<game::PositionAnimation>();
         a->space = game::AnimationSpace::local;
         a->to = {2, 0, 0};
         return Subject{a, [a] { return xyz(a->transform().localPosition()); }};
     },
     {1, 0, 0}, {3, 0, 0}, {2, 0, 0}, {0, 0, 0}},
    {"Scale",
     [](AnimationWorld& w) {
         // The start value is left at its default, which the backward end shows to be zero.
         // Overshooting gives 2 × 1.5 = 3, so nothing clamps the scale.
         auto* a = w.create("Pop")->addComponent<game::ScaleAnimation>();
         a->toValue = {2, 2, 2};
         return Subject{a, [a] { return xyz(a->transform().localScale()); }};
     },
     {1, 1, 1}, {3, 3, 3}, {2, 2, 2}, {0, 0, 0}},
    {"RotationNearest",
     [](AnimationWorld& w) {
         auto* a = w.create("Dial")->addComponent<game::RotationAnimation>();
         // The tilt about x has to survive while only y is animated, which is why each expected
         // rotation keeps the 30.
         a->transform().setEulerAngles({30, 0, 0});
         a->aroundAxis = game::RotationAnimation::Axis::y;
         // Half way along the short way is -45, where counting up from 0 would give 135. Progress
         // 1.5 still shows 270, the end angle, so this mode is clamped.
         a->toAngle = 270;  // the short way is -90
         return Subject{a, [a] { return axes(a->transform().rotation()); }};
     },
     turned(30, -45, 0), turned(30, 270, 0), turned(30, 270, 0), turned(30, 0, 0)},
    {"RotationByNumbers",
     [](AnimationWorld& w) {
         auto* a = w.create("Dial")->addComponent<game::RotationAnimation>();
         a->transform().setEulerAngles({30, 0, 0});
         a->aroundAxis = game::RotationAnimation::Axis::y;
         a->toAngle = 270;
         // Now the angle is interpolated as a plain number: 270 × 0.5 = 135, and 270 × 1.5 = 405,
         // which looks like 45. Unlike the nearest mode, this one goes past its end.
         a->toNearest = false;
         return Subject{a, [a] { return axes(a->transform().rotation()); }};
     },
     turned(30, 135, 0), turned(30, 405, 0), turned(30, 270, 0), turned(30, 0, 0)},
    {"FullRotation",
     [](AnimationWorld& w) {
         auto* a = w.create("Wheel")->addComponent<game::FullRotationAnimation>();
         // Unclamped as well: 180 × 0.5 = 90 and 180 × 1.5 = 270. Holding at the end would show
         // 180 for the overshoot.
         a->to = {0, 180, 0};
         return Subject{a, [a] { return axes(a->transform().rotation()); }};
     },
     turned(0, 90, 0), turned(0, 270, 0), turned(0, 180, 0), turned(0, 0, 0)},
    {"UIAlpha",
     [](AnimationWorld& w) {
         engine::GameObject* o = w.create("Panel");
         auto* group = o->addComponent<engine::CanvasGroup>();
         auto* a = o->addComponent<game::UIAlphaAnimation>();  // finds the group itself
         // Half way is 0.2 + 0.4 × 0.5 = 0.4. The overshoot would be 0.8, but the expected value
         // is the end value 0.6, so the alpha is clamped.
         a->fromValue = 0.2f;
         a->toValue = 0.6f;
         return Subject{a, [group] { return Values{group->alpha()}; }};
     },
     {0.4f}, {0.6f}, {0.6f}, {0.2f}},
    {"UIMove",
     [](AnimationWorld& w) {
         engine::GameObject* o = w.create("Bubble");
         auto* rect = o->addComponent<engine::RectTransform>();
         auto* a = o->addComponent<game::UIMoveAnimation>();
         // Clamped: extrapolating to progress 1.5 would give (150, 75), yet the bubble must stay
         // at (100, 50).
         a->toPoint = {100, 50};
         return Subject{a, [rect] { return Values{rect->anchoredPosition().x, rect->anchoredPosition().y}; }};
     },
     {50, 25}, {100, 50}, {100, 50}, {0, 0}},
    {"UISize",
     [](AnimationWorld& w) {
         engine::GameObject* o = w.create("Bar");
         auto* rect = o->addComponent<engine::RectTransform>();
         auto* a = o->addComponent<game::UISizeAnimation>();
         // Only the width is switched on: 10 + 20 × 0.5 = 20 half way and 10 + 20 × 1.5 = 40 when
         // overshooting, so it is not clamped. The height of 100 is what the rect has without
         // being set here.
         a->animateWidth = true;
         a->widthFrom = 10;
         a->widthTo = 30;
         a->heightTo = 999;  // not animated: the height stays
         return Subject{a, [rect] { return Values{rect->sizeDelta().x, rect->sizeDelta().y}; }};
     },
     {20, 100}, {40, 100}, {30, 100}, {10, 100}},
    {"ImageColour",
     [](AnimationWorld& w) {
         engine::GameObject* o = w.create("Icon");
         auto* image = o->addComponent<engine::Image>();
         auto* a = o->addComponent<game::ImageColourAnimation>();
         a->image = image;
         // Red overshoots to 1.5 and green to 0.75, so neither the animation nor the image cuts
         // colours off at 1. Alpha is 1 at both ends and therefore stays 1 at any progress.
         a->from = {0, 0, 0, 1};
         a->to = {1, 0.5f, 0, 1};
         return Subject{a, [image] {
                            const Color c = image->color();
                            return Values{c.r, c.g, c.b, c.a};
                        }};
     },
     {0.5f, 0.25f, 0, 1}, {1.5f, 0.75f, 0, 1}, {1, 0.5f, 0, 1}, {0, 0, 0, 1}},
    {"Light",
     [](AnimationWorld& w) {
         engine::GameObject* o = w.create("Lamp");
         auto* light = o->addComponent<engine::Light>();
         auto* a = o->addComponent<game::LightAnimation>();
         a->light = light;
         // Clamped: 1 + 2 × 1.5 would be 4, but the light must not go above its end intensity of
         // 3.
         a->intensityFrom = 1;
         a->intensityTo = 3;
         return Subject{a, [light] { return Values{light->intensity()}; }};
     },
     {2}, {3}, {3}, {1}},
    {"ParticleSystemEmission",
     [](AnimationWorld& w) {
         engine::GameObject* o = w.create("Smoke");
         auto* particles = o->addComponent<engine::ParticleSystem>();
         // The animation is given no start value. The expected 20 half way is the middle of this
         // 10 and the target 30, so the start has to come from the particle system itself. A
         // backward run also ends at 30 and does not bring the 10 back.
         particles->setRateOverTime(10);
         auto* a = o->addComponent<game::ParticleSystemEmissionAnimation>();
         a->particleSystem = particles;
         a->emissionTo = 30;
         return Subject{a, [particles] { return Values{particles->rateOverTime()}; }};
     },
     {20}, {30}, {30}, {30}},
    {"PostProcess",
     [](AnimationWorld& w) {
         engine::GameObject* o = w.create("Camera");
         auto* vignette = o->addComponent<Vignette>();
         // Half way both probes read (0.2 + 0.8) / 2 = 0.5, although only this component was given
         // the 0.2, so the volume must follow the same number. Progress 1.5 is held at 0.8, and a
         // backward run ends at 0.8 too.
         vignette->strength = 0.2f;
         auto* volume = o->addComponent<engine::PostProcessVolume>();
         auto* a = o->addComponent<game::PostProcessAnimation>();
         a->updateVignette = true;
         a->vignetteIntensity = 0.8f;
         return Subject{a, [vignette, volume] {
                            return Values{vignette->strength, volume->profile().vignette.intensity.value};
                        }};
     },
     {0.5f, 0.5f}, {0.8f, 0.8f}, {0.8f, 0.8f}, {0.8f, 0.8f}},
    {"ShaderKeyword",
     [](AnimationWorld& w) {
         engine::GameObject* o = w.create("Crystal");
         auto* renderer = o->addComponent<engine::MeshRenderer>();
         renderer->setSharedMaterial(material("Crystal"));
         auto* a = o->addComponent<game::ShaderKeywordAnimation>();  // takes the renderer when it wakes
         a->keyword = "_Glow";
         a->animateFloat = true;
         // The colour runs against the float: red goes from 1 to 0 while the float goes from 0 to
         // 1. At progress 1.5 that makes 1 - 1.5 = -0.5, so neither is clamped.
         a->animateColor = true;
         return Subject{a, [renderer] {
                            // The material is looked up again on each probe, because the animation
                            // puts a copy of its own in the slot. A pointer taken while building
                            // the row would keep showing the original.
                            const engine::Material* m = renderer->sharedMaterial();
                            return Values{m->getFloat("_Glow"), m->getColor("_Glow").r};
                        }};
     },
     {0.5f, 0.5f}, {1.5f, -0.5f}, {1, 0}, {0, 1}},
    {"Shaky",
     [](AnimationWorld& w) {
         engine::GameObject* o = w.create("Sign");
         o->transform().setLocalPosition({2, 1, 0});
         auto* a = o->addComponent<game::ShakyAnimation>();  // remembers where it was made
         // The shake moves x by amount × progress from the remembered place: 2 + 3 × 0.5 = 3.5,
         // then 2 + 3 × 1.5 = 6.5. Both directions must end back at that place, with no offset
         // left over.
         a->amount = 3;
         return Subject{a, [a] { return xyz(a->transform().localPosition()); }};
     },
     {3.5f, 1, 0}, {6.5f, 1, 0}, {2, 1, 0}, {2, 1, 0}},
};

void expectValues(const Values& actual, const Values& expected, const char* what) {
    // Guards the loop below from reading past the shorter list. A failed ASSERT leaves only this
    // helper, so the calling test goes on with its next pose.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << " [" << i << "]";
}

class AnimationSubclasses : public testing::TestWithParam<SubclassCase> {};

}  // namespace

// Takes one row through four poses in a single world: two set directly through invokeProgress,
// then the end of a forward run and of a backward run that starts where the forward one stopped.
TEST_P(AnimationSubclasses, PoseAndEndStates) {
    const SubclassCase& c = GetParam();
    AnimationWorld world;
    Subject subject = c.make(world);
    game::AnimationBehaviour& animation = *subject.animation;
    // The curve ends at 2 so that its last value differs from the end state. A run that merely
    // stopped on the last curve value would leave the PositionWorld row at (9, 10, 11) and not at
    // (5, 6, 7).
    animation.curve = engine::AnimationCurve::linear(0.0f, 0.0f, 1.0f, 2.0f);  // reaches 1.5 at 0.75
    animation.backCurve = animation_tests::linearCurve();
    // Two frames of 1/8 s, so the three steps given to each run below leave one to spare.
    animation.duration = 0.25f;
    // One frame passes first, so the components have started before they are posed.
    world.step();

    animation.resetAnimation(false);
    // The number passed is a time on the curve, not the progress itself: on this curve 0.25 gives
    // progress 0.5, and 0.75 below gives 1.5.
    animation.invokeProgress(false, 0.25f, false);
    expectValues(subject.probe(), c.half, "half way");
    animation.invokeProgress(false, 0.75f, false);
    expectValues(subject.probe(), c.overshoot, "overshooting");

    animation.beginAnimation();
    world.step(3);
    // Stops the test if the run is still going, since the next check would then compare a pose
    // from the middle of the run with the end state.
    ASSERT_FALSE(animation.isAnimating());
    expectValues(subject.probe(), c.forwardEnd, "after a forward run");

    animation.beginAnimationBack();
    world.step(3);
    ASSERT_FALSE(animation.isAnimating());
    expectValues(subject.probe(), c.backwardEnd, "after a backward run");
    // A row must also run without logging anything. GoogleTest evaluates the streamed text only
    // when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(world.log().messages().empty()) << world.log().messages().front().text;
}

// The row's name becomes part of the test's name. GoogleTest allows only letters, digits and
// underscores there and wants each name once, which a new row has to respect.
INSTANTIATE_TEST_SUITE_P(Each, AnimationSubclasses, testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ShaderKeywordAnimation, WorksOnAPrivateCopyAndLeavesTheSharedMaterialAlone) {
    AnimationWorld world;
    engine::GameObject* o = world.create("Crystal");
    auto* renderer = o->addComponent<engine::MeshRenderer>();
    const auto shared = material("Shared");
    const auto second = material("Second");
    renderer->setSharedMaterials({shared, second});
    auto* a = o->addComponent<game::ShaderKeywordAnimation>();
    // Points at the second slot, so the first one can show that a copy is made for the chosen slot
    // alone.
    a->materialIndex = 1;
    a->animateFloat = true;
    // No frame has been stepped: a direct pose is enough to have the copy in place. The keyword is
    // left at its default, and the value arrives under "_Progress".
    a->invokeProgress(true, 0.0f, false);

    EXPECT_EQ(renderer->sharedMaterials()[0], shared);  // the other slot is untouched
    EXPECT_NE(renderer->sharedMaterials()[1], second);
    EXPECT_FLOAT_EQ(renderer->sharedMaterials()[1]->getFloat("_Progress"), 1.0f);
    // Asks whether the property exists at all, which also catches a write that happened to store
    // 0.
    EXPECT_FALSE(second->hasProperty("_Progress"));
    a->invokeProgress(true, 0.0f, true);
    EXPECT_FLOAT_EQ(renderer->sharedMaterials()[1]->getFloat("_Progress"), 0.0f);  // the same copy, kept
}

TEST(ShaderKeywordAnimation, AnImageGetsTheCopyAsItsOwnMaterial) {
    AnimationWorld world;
    engine::GameObject* o = world.create("Icon");
    auto* image = o->addComponent<engine::Image>();
    const auto shared = material("Icons");
    image->setMaterial(shared);
    auto* a = o->addComponent<game::ShaderKeywordAnimation>();
    a->image = image;
    a->animateColor = true;
    // Posed this way at time 0 the animation shows progress 1, as in the renderer test above. The
    // default colours have reached black there, which is the value checked below.
    a->invokeProgress(true, 0.0f, false);

    // Compares pointers, so an image still drawing with the shared material fails here, before its
    // colour is read.
    ASSERT_NE(image->sharedMaterialPointer(), shared);
    EXPECT_EQ(image->material()->getColor("_Progress"), Color::black());
    EXPECT_FALSE(shared->hasProperty("_Progress"));
}

TEST(HueShiftAnimation, RunsAColourWaveOnACopyOfItsMaterial) {
    AnimationWorld world;
    engine::GameObject* o = world.create("Gem");
    auto* renderer = o->addComponent<engine::MeshRenderer>();
    auto* a = o->addComponent<game::HueShiftAnimation>();
    a->material = material("Hue");
    a->curve = animation_tests::linearCurve();
    a->fadeCurve = animation_tests::linearCurve();
    world.step();  // starts: the renderer now draws with a copy
    // A raw pointer into the renderer's slot, used until the end of the test. It stays good only
    // because the animation keeps working on this one copy and does not make another for each
    // pose.
    engine::Material* copy = renderer->sharedMaterial();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, a->material.get());

    // The checked numbers fit stretches 0.4 long that start 0.2 apart. At 0.3 red is 0.3 / 0.4 =
    // 0.75 and green is (0.3 - 0.2) / 0.4 = 0.25. At 0.5 red's stretch is over and it is back to
    // 0, green is at 0.75 and blue at 0.25.
    a->invokeProgress(false, 0.3f, false);
    const Color early = copy->getColor("_Hue");  // red three quarters along its stretch, green a quarter, no blue yet
    EXPECT_NEAR(early.r, 0.75f, 1e-5f);
    EXPECT_NEAR(early.g, 0.25f, 1e-5f);
    EXPECT_EQ(early.b, 0.0f);
    EXPECT_EQ(early.a, 0.0f);
    const Color mid = a->hueAt(0.5f);
    EXPECT_FLOAT_EQ(mid.r, 0.0f);
    EXPECT_FLOAT_EQ(mid.g, 0.75f);
    EXPECT_FLOAT_EQ(mid.b, 0.25f);
    EXPECT_FLOAT_EQ(mid.a, 0.0f);
    // Finishing returns the copy to the colour for progress 0, so the wave leaves no tint behind.
    a->finishAnimation();
    EXPECT_EQ(copy->getColor("_Hue"), a->hueAt(0.0f));
    EXPECT_FALSE(a->material->hasProperty("_Hue"));
}

TEST(FlipbookEffect, ShowsTheFrameForTheProgressHeldAtTheLast) {
    AnimationWorld world;
    engine::GameObject* camera = world.create("Main Camera");
    // The effect is never handed a camera, so the tag is what marks this one as the camera to
    // face.
    camera->setTag(engine::Camera::kMainCameraTag);
    camera->addComponent<engine::Camera>();
    camera->transform().setPosition({0, 0, -10});
    engine::GameObject* o = world.create("Explosion");
    auto* renderer = o->addComponent<engine::MeshRenderer>();
    renderer->setSharedMaterial(material("Sheet"));
    auto* a = o->addComponent<game::FlipbookEffect>();
    for (int i = 0; i < 3; ++i) a->textures.push_back(std::make_shared<engine::Texture2D>(4, 4, "frame" + std::to_string(i)));
    // The gap counts as a frame: there are four slots, and index 3 is reached only near the end of
    // the run.
    a->textures.push_back(nullptr);  // a gap: nothing is shown
    a->alwaysFaceCamera = true;
    a->curve = animation_tests::linearCurve();

    EXPECT_EQ(a->frameIndex(0.0f), 0);
    EXPECT_EQ(a->frameIndex(0.5f), 2);
    EXPECT_EQ(a->frameIndex(1.0f), 3);  // floor(4 × 1) held at the last frame
    a->resetAnimation(false);
    // floor(4 × 0.3) = floor(1.2) = 1, so the second texture is expected.
    a->invokeProgress(false, 0.3f, false);
    EXPECT_TRUE(renderer->hasPrivateMaterial(0));
    EXPECT_EQ(renderer->sharedMaterial()->mainTexture(), a->textures[1]);
    EXPECT_TRUE(renderer->enabled());
    // Its up axis points at the camera.
    const Vector3 up = o->transform().up();
    EXPECT_NEAR(up.z, -1.0f, 1e-5f);
    // Progress 1 is held at index 3, the empty slot, and the renderer is switched off rather than
    // left showing the previous frame.
    a->invokeProgress(false, 1.0f, false);
    EXPECT_FALSE(renderer->enabled());
}

TEST(FlipbookEffect, WithoutFramesSaysSoOnceAndPosesNothing) {
    AnimationWorld world;
    engine::GameObject* o = world.create("Explosion");
    o->addComponent<engine::MeshRenderer>()->setSharedMaterial(material("Sheet"));
    auto* a = o->addComponent<game::FlipbookEffect>();
    a->invokeProgress(false, 0.5f, false);
    // A second pose proves the message is not repeated; an animation posed on each frame would
    // otherwise flood the log.
    a->invokeProgress(false, 1.0f, false);
    EXPECT_EQ(world.log().count("FlipbookEffect has no textures"), 1u);
}

TEST(DeathBurnAnimation, BurnsOnCopiesThenRemovesTheEnemy) {
    AnimationWorld world;
    engine::GameObject* enemy = world.create("Grunt");
    int removals = 0;
    // The health sits on the parent while the burn sits on the body, so the burn has to look
    // beyond its own object to find what it must remove.
    enemy->addComponent<Health>()->removals = &removals;
    engine::GameObject* body = world.create("Body", enemy);
    auto* skin = body->addComponent<engine::SkinnedMeshRenderer>();
    // Three slots against two death materials, to show what happens when the list is too short.
    skin->setSharedMaterials({material("Skin"), material("Cloth"), material("Eyes")});
    auto* burn = body->addComponent<game::DeathBurnAnimation>();
    burn->skinnedMeshRenderer = skin;
    const auto burnA = material("BurnA");
    const auto burnB = material("BurnB");
    burn->deathMaterials = {burnA, burnB};
    burn->curve = animation_tests::linearCurve();
    burn->duration = 0.25f;
    int finished = 0;
    burn->finishEvent.add([&] { ++finished; });
    // A Ref reads as empty once its object is destroyed, whereas the raw enemy pointer would
    // dangle and could not be tested at the end.
    engine::Ref<engine::GameObject> enemyRef(enemy);
    world.step();

    burn->perform();
    // Taken by value: the vector shares ownership of the copies, so they can be read in later
    // frames whatever the renderer does with its slots.
    const std::vector<std::shared_ptr<engine::Material>> copies = skin->sharedMaterials();
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[0]->name(), "BurnA (Instance)");
    EXPECT_EQ(copies[1]->name(), "BurnB (Instance)");
    EXPECT_EQ(copies[2]->name(), "BurnB (Instance)");  // slots beyond the list take the last one
    // Both came from BurnB, yet each slot needs a copy of its own.
    EXPECT_NE(copies[1], copies[2]);
    // The start values are written by perform itself, before any frame passes, so the new
    // materials do not appear with unset properties.
    EXPECT_FLOAT_EQ(copies[2]->getFloat("_Progress"), 0.0f);
    EXPECT_FLOAT_EQ(copies[2]->getFloat("_Opacity"), 1.0f);

    // One frame of 1/8 s is half of the 0.25 s run. Progress is therefore 0.5 and opacity has
    // fallen to 1 - 0.5.
    world.step();
    EXPECT_FLOAT_EQ(copies[0]->getFloat("_Progress"), 0.5f);
    EXPECT_FLOAT_EQ(copies[0]->getFloat("_Opacity"), 0.5f);
    EXPECT_FALSE(burnA->hasProperty("_Progress"));
    EXPECT_EQ(removals, 0);

    // The first of these frames completes the run; the second would expose a removal or a finish
    // event that happens twice.
    world.step(2);
    EXPECT_FALSE(enemyRef);  // the enemy's health removed it
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(finished, 1);
}

TEST(DeathBurnAnimation, WithoutDeathMaterialsStillEndsTheEnemy) {
    AnimationWorld world;
    engine::GameObject* enemy = world.create("Grunt");
    int removals = 0;
    enemy->addComponent<Health>()->removals = &removals;
    auto* burn = enemy->addComponent<game::DeathBurnAnimation>();
    burn->skinnedMeshRenderer = enemy->addComponent<engine::SkinnedMeshRenderer>();
    burn->duration = 0.25f;
    world.step();
    burn->perform();
    EXPECT_TRUE(world.log().contains("DeathBurnAnimation has no death materials"));
    // The missing materials cost only the visuals. The run still goes to its end and removes the
    // enemy, which would otherwise stay in the world for good.
    world.step(3);
    EXPECT_EQ(removals, 1);
}

TEST(PathAnimation, SitsExactlyOnItsPointsAndTurnsBetweenThem) {
    AnimationWorld world;
    engine::GameObject* rail = world.create("Rail");
    // The two segments are 4 and 6 long on purpose: half of the progress must land on the middle
    // point. Sharing progress out by distance would put the cart 5 along the rail, at (4, 0, 1).
    const Vector3 positions[] = {{0, 0, 0}, {4, 0, 0}, {4, 0, 6}};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* point = world.create("Point" + std::to_string(i), rail);
        point->transform().setPositionAndRotation(positions[i], engine::Quaternion::euler(0, 90.0f * static_cast<float>(i), 0));
    }
    engine::GameObject* cart = world.create("Cart");
    auto* a = rail->addComponent<game::PathAnimation>();  // wakes with useChildrenAsPath still off
    a->useChildrenAsPath = true;
    // The flag came too late for the wake-up, so the path has to be filled by hand.
    a->fillPathFromChildren();
    a->target = cart;
    a->curve = animation_tests::linearCurve();

    // The far end is the edge case: progress 1 must give the last point itself and not look for a
    // segment beyond it.
    a->invokeProgress(false, 1.0f, false);
    EXPECT_EQ(cart->transform().position(), positions[2]);
    a->invokeProgress(false, 0.5f, false);
    EXPECT_EQ(cart->transform().position(), positions[1]);
    EXPECT_TRUE(engine::Quaternion::approximatelyEqual(cart->transform().rotation(), engine::Quaternion::euler(0, 90, 0)));
    // A quarter of the whole is half of the first segment: x is half way from 0 to 4, and the turn
    // is half way from 0 to 90 degrees.
    a->invokeProgress(false, 0.25f, false);
    EXPECT_EQ(cart->transform().position(), Vector3(2, 0, 0));
    EXPECT_TRUE(engine::Quaternion::approximatelyEqual(cart->transform().rotation(), engine::Quaternion::euler(0, 45, 0)));

    // Also an Animatable: one run, then it finishes.
    game::Animatable& animatable = *a;
    a->duration = 0.25f;
    // The routine is started by hand through the interface. It lasts two frames, so after three it
    // must no longer be running.
    engine::RoutineHandle run = a->startRoutine(animatable.animationRoutine());
    world.step(3);
    EXPECT_FALSE(world.engine().routines().isRunning(run));
}

TEST(PathAnimation, ASinglePointIsSatOnAndAnEmptyPathPosesNothing) {
    AnimationWorld world;
    engine::GameObject* point = world.create("Only");
    point->transform().setPosition({3, 2, 1});
    engine::GameObject* cart = world.create("Cart");
    auto* a = world.create("Rail")->addComponent<game::PathAnimation>();
    a->target = cart;
    // The path is still empty, so the cart must stay where it was created.
    a->invokeProgress(false, 0.7f, false);
    EXPECT_EQ(world.log().count("PathAnimation has an empty path"), 1u);
    EXPECT_EQ(cart->transform().position(), Vector3(0, 0, 0));
    // One point makes no segment to interpolate along, so progress 0.7 has to give the point
    // itself.
    a->path = {engine::Ref<engine::GameObject>(point)};
    a->invokeProgress(false, 0.7f, false);
    EXPECT_EQ(cart->transform().position(), Vector3(3, 2, 1));
}

TEST(RotationAnimation, PosingWithoutARunKeepsTheOtherAngles) {
    AnimationWorld world;
    auto* a = world.create("Dial")->addComponent<game::RotationAnimation>();
    a->transform().setEulerAngles({30, 0, 0});
    a->aroundAxis = game::RotationAnimation::Axis::y;
    a->toAngle = 90;
    a->finishAnimation();  // shown at once, never begun
    expectValues(axes(a->transform().rotation()), turned(30, 90, 0), "shown at once");
}

TEST(PostProcessAnimation, WithoutUpdateVignetteTouchesNeither) {
    AnimationWorld world;
    engine::GameObject* o = world.create("Camera");
    auto* vignette = o->addComponent<Vignette>();
    vignette->strength = 0.3f;
    auto* a = o->addComponent<game::PostProcessAnimation>();
    a->vignetteIntensity = 0.9f;
    a->duration = 0.25f;
    world.step();
    // The run itself completes as usual; only its effect is missing, so the strength stays at 0.3
    // and does not move towards 0.9.
    a->beginAnimation();
    world.step(3);
    EXPECT_FALSE(a->isAnimating());
    EXPECT_FLOAT_EQ(vignette->strength, 0.3f);
    EXPECT_TRUE(world.log().messages().empty());  // no volume needed either
}
