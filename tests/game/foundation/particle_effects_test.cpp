// Particle helpers and the disappearing pickup.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/asset_database.h"
#include "engine/assets/type_registry.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_types.h"
#include "game/foundation/disappear_after.h"
#include "game/foundation/particle_system_emission.h"
#include "game/foundation/sound_player.h"
#include "game/foundation/spawn_particle_system.h"
#include "tests/support/test_world.h"

using engine::Vector3;

namespace {

// Counts plays instead of making a sound. It is a component as well as a SoundPlayer, so it can
// sit on an object and still be assigned to playAudio.
struct Sound : engine::Component, game::SoundPlayer {
    int plays = 0;
    void play() override { ++plays; }
};

// Has no behaviour of its own. The test watches its enabled flag, which DisappearAfter switches.
struct Pickup : engine::Component {};

// 1/4 s frames: the pickup's timings are whole numbers of frames.
struct World : testing_support::TestWorld {
    // A quarter is exact in binary floating point, so adding up frames brings no rounding error
    // and four steps make exactly one second.
    World() : TestWorld(1, 0.25f) {}
};

}  // namespace

// The emission component sits on the parent and the particle system on a child, so the lookup has
// to go down the hierarchy. The sound is on an unrelated object and is reached through the
// assigned field.
TEST(ParticleSystemEmission, SwitchesAndPlaysTheFirstSystemBelowIt) {
    testing_support::TestWorld world;
    engine::GameObject* torch = world.create("Torch");
    auto* emission = torch->addComponent<game::ParticleSystemEmission>();
    auto* particles = world.create("Flame", torch)->addComponent<engine::ParticleSystem>();
    // The system is silenced first, so that isPlaying can become true below through play() alone.
    particles->setPlayOnAwake(false);
    particles->stop();
    auto* sound = world.create("Whoosh")->addComponent<Sound>();
    emission->playAudio = sound;

    emission->setEnableEmission(false);
    EXPECT_FALSE(particles->emissionEnabled());
    EXPECT_FALSE(emission->enableEmission());
    // Emission is still switched off at this point. Playing and emitting are separate states, and
    // play() starts the system without needing emission.
    emission->play();
    EXPECT_TRUE(particles->isPlaying());
    EXPECT_EQ(sound->plays, 1);
}

// Times count from the first step, not from creation. The clock therefore reads 0.25 s more than
// the age of the pickup in the checks below.
TEST(DisappearAfter, CanBeTakenAfterASecondBlinksFromSixAndIsGoneAtTen) {
    World world;
    engine::GameObject* drop = world.create("Coin");
    auto* renderer = drop->addComponent<engine::MeshRenderer>();
    auto* pickup = drop->addComponent<Pickup>();
    engine::GameObject* puff = world.create("Puff", drop);
    puff->setActive(false);
    auto* particles = puff->addComponent<engine::ParticleSystem>();
    auto* disappear = drop->addComponent<game::DisappearAfter>();  // finds the renderer itself
    // The 4 s from 6 to 10 are divided into two half-blinks per blink. The default of 10 gives 4 /
    // 20 = 0.2 s, which does not fit 0.25 s frames, while 8 gives 4 / 16 = 0.25 s.
    EXPECT_EQ(disappear->blinkCount, 10);
    disappear->blinkCount = 8;  // half-blinks of 0.25 s: whole frames, so the end falls on a frame
    disappear->pickup = pickup;
    disappear->disappearParticles = particles;
    // The reference turns false once the object is destroyed, so the test can ask about the drop
    // without touching a dangling pointer.
    engine::Ref<engine::GameObject> dropRef(drop);

    world.step();  // starts at 0.25 s
    EXPECT_FALSE(pickup->enabled());
    world.step(3);
    EXPECT_FALSE(pickup->enabled());
    world.step();  // 1 s after it started
    EXPECT_TRUE(pickup->enabled());
    EXPECT_TRUE(renderer->enabled());

    world.step(20);  // 6 s after it started: the first blink hides it
    EXPECT_FALSE(renderer->enabled());
    world.step();
    EXPECT_TRUE(renderer->enabled());

    // The last check was at 6.25 s, and 14 frames add 3.5 s. At 9.75 s the drop must still exist.
    world.step(14);
    EXPECT_TRUE(dropRef);
    world.step();  // 10 s after it started: gone, its puff left behind
    EXPECT_FALSE(dropRef);
    // The puff is a child of the drop and would be destroyed with it, so it has to be detached
    // first.
    EXPECT_EQ(puff->transform().parent(), nullptr);
    EXPECT_TRUE(puff->activeSelf());
}

TEST(SpawnParticleSystem, PutsACopyAtItsPlaceOnEachEnable) {
    // The process id keeps test runs going on at the same time out of each other's directories.
    const auto root = std::filesystem::temp_directory_path() / ("kestrel-spawn-" + std::to_string(::getpid())) / "content";
    std::filesystem::create_directories(root / "templates" / "effects");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // database reads it.
    std::ofstream(root / "templates" / "effects" / "sparks.json")
        << R"({"name": "Sparks", "rotation": [0, 90, 0], "scale": [3, 3, 3], "components": [{"type": "ParticleSystem"}]})";

    testing_support::TestWorld world;
    engine::TypeRegistry types;
    // The types are registered before loading so that the name ParticleSystem in the template can
    // be resolved.
    engine::registerRenderTypes(types);
    engine::AssetDatabase database(root, types);
    const engine::Template* sparks = database.loadTemplate("effects/sparks");
    ASSERT_NE(sparks, nullptr);

    engine::GameObject* parent = world.create("Anvil");
    parent->transform().setPosition({2, 0, 0});
    parent->transform().setLocalScale({2, 2, 2});
    engine::GameObject* spot = world.create("Spot", parent);
    spot->transform().setLocalPosition({0, 1, 0});
    // The object is switched off while the component is added, so the template is in place before
    // the first enable.
    spot->setActive(false);
    auto* spawn = spot->addComponent<game::SpawnParticleSystem>();
    spawn->particleTemplate = sparks;
    spot->setActive(true);
    spot->setActive(false);
    // The second enable adds a second copy. The disable in between does not take the first one
    // away.
    spot->setActive(true);

    ASSERT_EQ(spot->transform().childCount(), 2u);
    const engine::Transform& copy = spot->transform().child(0);
    EXPECT_EQ(copy.gameObject().name(), "Sparks(Clone)");
    EXPECT_NE(copy.gameObject().getComponent<engine::ParticleSystem>(), nullptr);
    // The parent's scale of 2 applies to the spot's local height: x = 2 + 2 * 0 and y = 0 + 2 * 1,
    // giving (2, 2, 0).
    EXPECT_EQ(copy.position(), Vector3(2, 2, 0));
    EXPECT_TRUE(engine::Quaternion::approximatelyEqual(copy.rotation(), engine::Quaternion::euler(0, 90, 0)));
    // The template's rotation is kept, but its scale of 3 gives way to a local scale of 1.
    EXPECT_EQ(copy.localScale(), Vector3(1, 1, 1));
    // The root is the content directory, so its parent is removed to clear the whole per-process
    // directory.
    std::filesystem::remove_all(root.parent_path());
}
