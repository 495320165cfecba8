// PlaySoundOnCollision: a hit plays the sound, except early after enabling and from masked-out layers.
#include "game/audio/play_sound_on_collision.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/asset_database.h"
#include "engine/assets/blueprint.h"
#include "engine/assets/content_file.h"
#include "engine/assets/type_registry.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/backends/null/null_audio.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/audio/audio_effect.h"
#include "game/audio/audio_types.h"
#include "game/audio/renderer_with_sound.h"
#include "game/audio/sound_effect.h"
#include "tests/support/test_world.h"

using namespace engine;

namespace {

// Drops a crate onto a ground box and counts the Play events that reach the null audio backend.
// Each frame is one physics step of 0.02 s, which lets the tests place a hit in time to within a
// step. HitCounter sits on the crate beside PlaySoundOnCollision and confirms the contact, so
// silence can be put down to the trigger and not to a missed hit. The last test needs no physics:
// it builds a scene from JSON text and checks the fields and references of the audio components.
constexpr float kStep = Time::kFixedDeltaTime;  // one physics step per frame

// Counts the solid hits its object takes, so a silent case is known to have had its hit.
class HitCounter : public Component {
public:
    int hits = 0;
    void onCollisionEnter(const Collision&) override { ++hits; }
};

class PlaySoundOnCollisionTest : public testing::Test {
protected:
    // The sound switches are cached in static state. Dropping them before and after each test
    // keeps a value read elsewhere from silencing these hits, and keeps the values read here from
    // later tests.
    PlaySoundOnCollisionTest() { game::SoundEffect::forgetCachedSwitches(); }
    ~PlaySoundOnCollisionTest() override { game::SoundEffect::forgetCachedSwitches(); }

    // A ground box and, high above it, a crate that knocks when it hits something.
    void build() {
        knock.type = game::SoundEffect::Type::effect;
        knock.singleClip = clip.get();
        ground = world.create("Ground");
        // One unit high and centred at y = -0.5, so its top face lies at y = 0.
        ground->addComponent<BoxCollider>()->setSize(Vector3(10, 1, 10));
        ground->transform().setPosition(Vector3(0, -0.5f, 0));

        crate = world.create("Crate");
        crate->transform().setPosition(Vector3(0, 20, 0));
        crate->addComponent<SphereCollider>()->setRadius(0.5f);
        body = crate->addComponent<Rigidbody>();
        // Without gravity the crate stays up at y = 20 until hitAt() moves it, and no hit comes
        // before its time.
        body->setUseGravity(false);
        counter = crate->addComponent<HitCounter>();
        crate->addComponent<AudioSource>();
        effect = crate->addComponent<game::AudioEffect>();
        effect->sound = &knock;
        trigger = crate->addComponent<game::PlaySoundOnCollision>();
        trigger->sound = effect;
    }

    // Drops the crate onto the ground at the given time (it touches in the next step) and lets it land.
    void hitAt(double seconds) {
        while (world.time().timeSinceLevelLoad() + 1e-9 < seconds) world.step();
        // The sphere has radius 0.5, so at y = 0.52 its lowest point is 0.02 above the ground. At
        // 2 units per second it moves 2 × 0.02 = 0.04 in a step, enough to close the gap in the
        // next one.
        crate->transform().setPosition(Vector3(0, 0.52f, 0));
        body->setVelocity(Vector3(0, -2, 0));
        world.step(5);
    }
    // Counts every play since the world was made; a test that drops several crates has to compare
    // with the count before.
    size_t plays() { return world.audio().events(NullAudio::EventType::Play).size(); }

    // The clip and the sound are declared before the world and so destroyed after it: the effect
    // in the world points to the sound, and the sound to the clip.
    std::unique_ptr<AudioClip> clip = AudioClip::silent("knock", 0.1);
    game::SoundEffect knock;
    testing_support::TestWorld world{testing_support::TestWorld::withPhysics, 12345, kStep};
    GameObject* ground = nullptr;
    GameObject* crate = nullptr;
    Rigidbody* body = nullptr;
    HitCounter* counter = nullptr;
    game::AudioEffect* effect = nullptr;
    game::PlaySoundOnCollision* trigger = nullptr;
};

}  // namespace

TEST_F(PlaySoundOnCollisionTest, EarlyHitsAndMaskedLayersAreSilent) {
    struct Case {
        const char* what;
        double hitTime;  // seconds after the level loaded
        int groundLayer;
        bool heard;
    };
    // The layer tested is that of the object hit, not of the crate. Layers 15 and 16 lie on either
    // side of the mask's upper edge, and their hits come at 0.3 s, where the second case shows
    // that the pause is over.
    const Case cases[] = {
        {"0.04 s after the load", 0.04, 0, false},
        {"after the pause", 0.3, 0, true},
        {"layer 15, the last in the mask", 0.3, 15, true},
        {"layer 16, outside the mask", 0.3, 16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build();
        ground->setLayer(c.groundLayer);
        const size_t before = plays();
        // All cases share one world, whose clock runs on, so the hit time is added to the current
        // time. The pause starts afresh with each new crate.
        hitAt(world.time().timeSinceLevelLoad() + c.hitTime);
        // Without this check the silent cases would pass even if the crate never touched the
        // ground.
        ASSERT_EQ(counter->hits, 1);
        EXPECT_EQ(plays() - before, c.heard ? 1u : 0u);
        destroy(ground);
        destroy(crate);
        // Lets the destroyed objects go before the next case builds its own in the same place.
        world.step();
    }
}

// The pause counts from the last enable, not only from the load.
TEST_F(PlaySoundOnCollisionTest, ThePauseStartsAgainWhenEnabled) {
    build();
    world.step(50);  // one second in
    trigger->setEnabled(false);
    trigger->setEnabled(true);
    EXPECT_NEAR(trigger->startTime, world.time().timeSinceLevelLoad(), 1e-4);
    // More than a second after the load, but only 0.04 s after the enable: a pause counted from
    // the load would let this hit sound.
    hitAt(world.time().timeSinceLevelLoad() + 0.04);
    ASSERT_EQ(counter->hits, 1);
    EXPECT_EQ(plays(), 0u);

    // Lifting the crate ends the contact, so that the next landing counts as a new collision. With
    // the 0.1 s of the first landing and these ten steps, over 0.3 s have passed since the enable.
    crate->transform().setPosition(Vector3(0, 20, 0));
    world.step(10);
    hitAt(world.time().timeSinceLevelLoad());
    EXPECT_EQ(counter->hits, 2);
    EXPECT_EQ(plays(), 1u);
}

TEST_F(PlaySoundOnCollisionTest, WithoutItsSoundAHitIsReportedAndNothingElseBreaks) {
    build();
    trigger->sound = nullptr;
    // Late enough for the pause to be over; an earlier hit would be dropped before the missing
    // sound mattered.
    hitAt(0.5);
    ASSERT_EQ(counter->hits, 1);
    EXPECT_EQ(plays(), 0u);
    EXPECT_TRUE(world.log().contains("Exception in onCollisionEnter of 'Crate': 'sound' is not set"));
}

TEST(AudioTriggerContent, ScenesSetTheTriggersFields) {
    // The types must be registered before the content is compiled, as the blueprint finds
    // components and their fields by name.
    TypeRegistry types;
    game::registerAudioTypes(types);
    testing_support::TestWorld world;
    AssetDatabase database("/nonexistent-content", types);
    const ContentFile file = parseContent(R"({"objects": [
      {"id": "rock", "name": "Rock", "components": [
        {"type": "AudioSource"},
        {"type": "AudioEffect", "id": "knock"},
        {"type": "PlaySoundOnCollision", "fields": {"initialPauseInterval": 0.5, "layerMask": 4, "sound": {"ref": "knock"}}}]},
      {"id": "fall", "name": "Waterfall", "components": [
        {"type": "RendererWithSound", "fields": {"audioEffect": {"ref": "rock"}}}]}
    ]})");
    ASSERT_TRUE(file.ok()) << file.error;
    ContentErrors errors;
    auto blueprint = compileBlueprint(database, file.root, BlueprintKind::Scene, "test.json", file.document, errors);
    // The message is only evaluated when the check fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(errors.empty()) << errors.front().message;
    world.engine().beginActivationBatch();
    buildBlueprint(*blueprint, world.scene(), nullptr, database);
    world.engine().endActivationBatch();

    const GameObject* rock = world.scene().find("Rock");
    const auto* trigger = rock->getComponent<game::PlaySoundOnCollision>();
    EXPECT_FLOAT_EQ(trigger->initialPauseInterval, 0.5f);
    // The value 4 is bit 2 alone, so the mask lets through layer 2 and no other.
    EXPECT_EQ(trigger->layerMask, 4u);
    EXPECT_EQ(trigger->sound.get(), rock->getComponent<game::AudioEffect>());
    const auto* follower = world.scene().find("Waterfall")->getComponent<game::RendererWithSound>();
    // The two references take different forms: the trigger names the component's id "knock", this
    // one the object's id "rock". Both have to arrive at the same AudioEffect.
    EXPECT_EQ(follower->audioEffect.get(), rock->getComponent<game::AudioEffect>());
}
