// The small per-frame effects: glow, flickering lights, hovering, pulsing, circling, and keeping
// a child still in the world.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/foundation/glow_material.h"
#include "game/foundation/hover.h"
#include "game/foundation/keep_world_position.h"
#include "game/foundation/light_flicker.h"
#include "game/foundation/light_flickr.h"
#include "game/foundation/pulse.h"
#include "game/foundation/rotate_around_point.h"
#include "tests/support/test_world.h"

using engine::Vector3;
using testing_support::TestWorld;

namespace {

// 1/8 s frames, so clock readings are exact.
struct World : TestWorld {
    World() : TestWorld(1, 0.125f) {}
    // Multiples of 1/8 survive the narrowing to float unchanged, so expected values can be
    // computed from this reading.
    float clock() const { return static_cast<float>(time().time); }
};

}  // namespace

// The glow writes its strength into a material. Without a private copy, it would change other
// objects that use the same asset.
TEST(GlowMaterial, ShowsOnlyAboveTheThresholdAndWorksOnAPrivateMaterial) {
    World world;
    engine::GameObject* orb = world.create("Orb");
    auto* renderer = orb->addComponent<engine::MeshRenderer>();
    const auto shared = std::make_shared<engine::Material>();
    renderer->setSharedMaterial(shared);
    engine::GameObject* sparks = world.create("Sparks", orb);
    // The object is inactive while the component is added, so the renderer and particles are
    // assigned before its enable code runs.
    orb->setActive(false);
    auto* glow = orb->addComponent<game::GlowMaterial>();
    glow->meshRenderer = renderer;
    glow->particles = sparks;
    orb->setActive(true);  // enabled: takes the private material and switches the glow off

    EXPECT_FALSE(renderer->enabled());
    EXPECT_FALSE(sparks->activeSelf());
    ASSERT_NE(glow->material, shared);
    // The threshold itself still counts as dark. The next value, 0.011, is just above it and
    // switches on both the renderer and the sparks.
    glow->setGlow(0.01f);
    EXPECT_FALSE(renderer->enabled());
    glow->setGlow(0.011f);
    EXPECT_TRUE(renderer->enabled());
    EXPECT_TRUE(sparks->activeSelf());
    // This reads the material now on the renderer, which shows that the private copy was put in
    // place and receives the strength.
    EXPECT_FLOAT_EQ(renderer->sharedMaterial()->getFloat("_Transparency"), 0.011f);
    EXPECT_FALSE(shared->hasProperty("_Transparency"));
}

TEST(LightFlicker, FollowsItsCurveOverTheScaledClock) {
    World world;
    engine::GameObject* lamp = world.create("Lamp");
    auto* light = lamp->addComponent<engine::Light>();
    auto* flicker = lamp->addComponent<game::LightFlicker>();  // no curve given: the default wave
    flicker->speed = 2.0f;
    world.step(3);
    // Three steps bring the clock to 0.375, and a speed of 2 reads the curve at 0.75.
    EXPECT_NEAR(light->intensity(), flicker->curve.evaluate(world.clock() * 2.0f), 1e-6f);
    // The light was never assigned, so the component has found the one on its own object.
    EXPECT_EQ(flicker->light.get(), light);

    const engine::AnimationCurve wave = game::LightFlicker::defaultCurve();
    // Eleven keys lie 0.1 apart from 0 to 1. The wave starts and ends at 1 and stays between 0.8
    // and 1.2, so the light dims but does not go out.
    ASSERT_EQ(wave.length(), 11);
    for (int i = 0; i <= 10; ++i) {
        const float t = static_cast<float>(i) / 10.0f;
        EXPECT_NEAR(wave.key(i).time, t, 1e-6f);
        EXPECT_NEAR(wave.key(i).value, std::sin(2.0f * engine::mathf::pi * t) / 5.0f + 1.0f, 1e-6f);
    }
}

TEST(LightFlickr, FlickersAroundTheIntensityItStartedWith) {
    World world;
    engine::GameObject* lamp = world.create("Torch");
    auto* light = lamp->addComponent<engine::Light>();
    // Set before the first step, because the effect remembers the intensity it finds when it
    // starts.
    light->setIntensity(2.0f);
    auto* flickr = lamp->addComponent<game::LightFlickr>();
    // A straight line from 0 to 1 returns its own input, so the light shows the fraction directly:
    // 2 + 0.5 * 0.125 = 2.0625.
    flickr->flicr = engine::AnimationCurve::linear(0.0f, 0.0f, 1.0f, 1.0f);
    flickr->amount = 0.5f;
    flickr->speed = 3.0f;
    world.step(3);  // clock 0.375: the fraction of 1.125 is 0.125
    EXPECT_FLOAT_EQ(flickr->initialIntensity, 2.0f);
    EXPECT_NEAR(light->intensity(), 2.0f + 0.5f * 0.125f, 1e-5f);
}

TEST(Hover, BobsAroundTheHeightItStartedAt) {
    World world;
    engine::GameObject* gem = world.create("Gem");
    gem->transform().setLocalPosition({1, 3, 2});
    auto* hover = gem->addComponent<game::Hover>();
    hover->speed = 2.0f;
    hover->setAmount(0.5f);
    // Four steps make 0.5 s, and a speed of 2 gives an angle of 1 radian. The height is then about
    // 3 + 0.84 * 0.5 = 3.42, with x and z left alone.
    world.step(4);
    const Vector3 p = gem->transform().localPosition();
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_FLOAT_EQ(p.z, 2.0f);
    EXPECT_NEAR(p.y, 3.0f + std::sin(world.clock() * 2.0f) * 0.5f, 1e-5f);
}

TEST(Pulse, BreathesBetweenHalfAndFullSizeEveryTwoSeconds) {
    World world;
    engine::GameObject* marker = world.create("Marker");
    marker->addComponent<game::Pulse>();
    // The breath begins at this step, not at clock zero, so the later checks count whole seconds
    // from here.
    world.step();
    EXPECT_EQ(marker->transform().localScale(), Vector3(0.5f, 0.5f, 0.5f));
    world.step(8);  // one second: full size
    EXPECT_EQ(marker->transform().localScale(), Vector3(1, 1, 1));
    world.step(8);  // two seconds: half size again
    EXPECT_EQ(marker->transform().localScale(), Vector3(0.5f, 0.5f, 0.5f));
    // Half a second into the next breath the size is midway between 0.5 and 1.
    world.step(4);
    EXPECT_EQ(marker->transform().localScale(), Vector3(0.75f, 0.75f, 0.75f));
}

TEST(Pulse, StandsStillWhileTheWorldIsFrozen) {
    World world;
    engine::GameObject* marker = world.create("Marker");
    marker->addComponent<game::Pulse>();
    // The freeze comes in the middle of a breath, where any further progress would show as a
    // change of size.
    world.step(4);
    world.engine().setTimeScale(0);
    world.step();  // shows the last step taken before the freeze
    // The reference size is taken after the first frozen step, because that step may still change
    // what is shown.
    const Vector3 before = marker->transform().localScale();
    world.step(8);
    EXPECT_EQ(marker->transform().localScale(), before);
}

// The angle starts at timeOffset and grows by pi each second, so a full circle takes two seconds.
// The height uses the same angle multiplied by waveFrequency, and its swing is radius times
// waveStrength, here 2 * 0.25 = 0.5.
TEST(RotateAroundPoint, CirclesThePointWithAWave) {
    World world;
    engine::GameObject* centre = world.create("Centre");
    centre->transform().setPosition({10, 0, 5});
    auto* orbit = world.create("Moth")->addComponent<game::RotateAroundPoint>();
    orbit->point = centre;
    orbit->radius = 2.0f;
    orbit->timeOffset = 0.5f;
    orbit->waveFrequency = 3.0f;
    orbit->waveStrength = 0.25f;
    world.step(3);
    // At clock 0.375 this is 0.5 + 0.375 * pi, about 1.68 radians, which puts the object near x =
    // 9.79 and z = 6.99.
    const float a = 0.5f + world.clock() * engine::mathf::pi;
    const Vector3 p = orbit->transform().position();
    EXPECT_NEAR(p.x, 10.0f + 2.0f * std::cos(a), 1e-4f);
    EXPECT_NEAR(p.y, 2.0f * std::sin(3.0f * a) * 0.25f, 1e-4f);
    EXPECT_NEAR(p.z, 5.0f + 2.0f * std::sin(a), 1e-4f);
}

TEST(KeepWorldPosition, StaysPutWhileItsParentTurns) {
    World world;
    engine::GameObject* parent = world.create("Boy");
    parent->transform().setPosition({1, 0, 0});
    engine::GameObject* shadow = world.create("Shadow", parent);
    // The parent is not turned yet, so the world offset from it is also (0, 0, 2).
    shadow->transform().setLocalPosition({0, 0, 2});
    shadow->addComponent<game::KeepWorldPosition>();

    parent->transform().setRotation(engine::Quaternion::euler(0, 90, 0));
    parent->transform().setPosition({4, 0, 0});
    world.step();
    const Vector3 kept = shadow->transform().position();  // moved with the parent ...
    EXPECT_NEAR(kept.x, 4.0f, 1e-5f);
    EXPECT_NEAR(kept.y, 0.0f, 1e-5f);
    // The parent's new position plus the old offset gives (4, 0, 2). Had the child swung round
    // with the quarter turn, z would be 0.
    EXPECT_NEAR(kept.z, 2.0f, 1e-5f);
    // ... but did not swing round with it.
    EXPECT_TRUE(engine::Quaternion::approximatelyEqual(shadow->transform().rotation(), engine::Quaternion::identity()));

    // With no parent to follow, the component must leave the object where it is.
    engine::GameObject* loose = world.create("Loose");
    loose->transform().setPosition({7, 7, 7});
    loose->addComponent<game::KeepWorldPosition>();
    world.step();
    EXPECT_EQ(loose->transform().position(), Vector3(7, 7, 7));
}
