/*
 * Checks the scene-wide fog and ambient settings against a live test world. Each test builds its
 * own world first, because the settings are looked up through static calls that find the component
 * in the current scene. The tests then change values through setters and compare the computed fog
 * factor or ambient colour with hand-worked numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/render_settings.h"
#include "tests/support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

TEST(RenderSettings, OnePerSceneMadeOnDemand) {
    TestWorld world;
    // Must come before current(): find() only looks, while current() creates the object when none
    // exists.
    EXPECT_EQ(RenderSettings::find(), nullptr);
    RenderSettings& settings = RenderSettings::current();
    EXPECT_EQ(&RenderSettings::current(), &settings);
    EXPECT_EQ(RenderSettings::find(), &settings);
    EXPECT_EQ(settings.gameObject().name(), RenderSettings::kObjectName);
    settings.setFog(true);
    settings.setFogColor(Color::gray());

    // The next scene brings its own settings (here: one set up by its content).
    world.engine().setSceneLoader([](const std::string&) -> std::optional<SceneBuilder> {
        // The loader ignores the name it is given, so "Next" needs no content behind it.
        return SceneBuilder([](Scene& scene) {
            scene.createObject("Lighting")->addComponent<RenderSettings>()->setFogDensity(0.05f);
        });
    });
    world.engine().loadScene("Next");
    world.step();
    RenderSettings* next = RenderSettings::find();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->gameObject().name(), "Lighting");
    // Fog was switched on in the first scene, so false here proves nothing carried over.
    EXPECT_FALSE(next->fog());
    EXPECT_FLOAT_EQ(next->fogDensity(), 0.05f);
}

TEST(RenderSettings, FogFactor) {
    TestWorld world;
    RenderSettings& settings = RenderSettings::current();
    EXPECT_FLOAT_EQ(settings.fogFactor(1000.0f), 1.0f);  // fog off
    settings.setFog(true);
    settings.setFogMode(RenderSettings::FogMode::Linear);
    settings.setFogStartDistance(10.0f);
    settings.setFogEndDistance(20.0f);
    EXPECT_FLOAT_EQ(settings.fogFactor(5.0f), 1.0f);
    // Linear fog is (end - distance) / (end - start): (20 - 15) / (20 - 10) = 0.5, held to 0..1
    // outside that span.
    EXPECT_FLOAT_EQ(settings.fogFactor(15.0f), 0.5f);
    EXPECT_FLOAT_EQ(settings.fogFactor(25.0f), 0.0f);
    settings.setFogDensity(0.1f);
    settings.setFogMode(RenderSettings::FogMode::Exponential);
    EXPECT_NEAR(settings.fogFactor(10.0f), std::exp(-1.0f), 1e-6f);
    settings.setFogMode(RenderSettings::FogMode::ExponentialSquared);
    // The product is squared before the exponential: (0.1 * 20)^2 = 4.
    EXPECT_NEAR(settings.fogFactor(20.0f), std::exp(-4.0f), 1e-6f);
}

TEST(RenderSettings, TrilightAmbient) {
    TestWorld world;
    RenderSettings& settings = RenderSettings::current();
    settings.setAmbientSkyColor(Color::blue());
    settings.setAmbientEquatorColor(Color::green());
    settings.setAmbientGroundColor(Color::red());
    EXPECT_EQ(settings.ambientColor(Vector3::up()), Color::blue());
    EXPECT_EQ(settings.ambientColor(Vector3::down()), Color::red());
    EXPECT_EQ(settings.ambientColor(Vector3::right()), Color::green());
    settings.setAmbientMode(RenderSettings::AmbientMode::Flat);
    settings.setAmbientIntensity(0.5f);
    // Flat uses the sky colour for every direction, even down. Intensity scales blue to 0.5 but
    // leaves alpha at 1.
    EXPECT_EQ(settings.ambientColor(Vector3::down()), (Color{0, 0, 0.5f, 1}));
}
