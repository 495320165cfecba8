// Seamless music across scene loads: the next scene's effects take over the sound that is still
// playing, and nothing piles up in the objects that survive loads.
#include <map>
#include <optional>

#include "game/audio/music_controller.h"
#include "tests/game/audio/audio_fixture.h"

using game::AudioEffect;
using game::MusicController;
using game::SoundEffect;

namespace audio_test {
namespace {

class SeamlessMusicTest : public AudioFixture {
protected:
    struct Level {
        MusicController* controller = nullptr;
        Track exploration, combat, castle;
    };

    SeamlessMusicTest() {
        // Scene "Quiet" plays other music; every other scene the same.
        world.engine().setSceneLoader([this](const std::string& name) -> std::optional<engine::SceneBuilder> {
            return [this, name](engine::Scene&) { levels[name] = build(name == "Quiet" ? quiet : calm); };
        });
    }

    Level build(const SoundEffect& explorationSound) {
        auto seamless = [](AudioEffect& e) { e.seamlessTransition = true; };
        Level level;
        engine::GameObject* music = world.create("Music");
        level.exploration = track("Exploration", &explorationSound, seamless, true, music);
        level.combat = track("Combat", &battle, seamless, true, music);
        level.castle = track("Castle", &castleTune, seamless, true, music);
        level.controller = music->addComponent<MusicController>();
        level.controller->explorationMusic = level.exploration.effect;
        level.controller->combatMusic = level.combat.effect;
        level.controller->castleMusic = level.castle.effect;
        return level;
    }

    void load(const std::string& name) {
        world.engine().loadScene(name);
        world.step();
        ASSERT_EQ(world.scene().name(), name);
    }

    SoundEffect& calm = sound(SoundEffect::Type::music, clip("calm", 8), true);
    SoundEffect& quiet = sound(SoundEffect::Type::music, clip("quiet", 8), true);
    SoundEffect& battle = sound(SoundEffect::Type::music, clip("battle", 8), true);
    SoundEffect& castleTune = sound(SoundEffect::Type::music, clip("castle", 8), true);
    std::map<std::string, Level> levels;
};

TEST_F(SeamlessMusicTest, TheNextScenesEffectsTakeOverThePlayingMusic) {
    load("One");
    world.runFor(2.5);
    const Level& one = levels["One"];
    engine::AudioSource* playing = one.exploration.source;
    engine::Ref<AudioEffect> firstEffect(one.exploration.effect);
    const std::vector<engine::VoiceId> voices = world.audio().playingVoices();
    ASSERT_EQ(voices.size(), 2u);  // the track and its silent combat layer
    EXPECT_EQ(one.exploration.object->transform().parent(), nullptr);  // seamless effects leave their parent
    world.audio().clearEvents();

    for (const char* next : {"Two", "Three"}) {
        SCOPED_TRACE(next);
        load(next);
        world.runFor(1.0);
        const Level& level = levels[next];
        // The same voices play on: nothing was stopped or started again.
        EXPECT_EQ(world.audio().playingVoices(), voices);
        EXPECT_TRUE(world.audio().events(EventType::Play).empty());
        EXPECT_TRUE(world.audio().events(EventType::Stop).empty());
        EXPECT_EQ(level.exploration.effect->audioSource.get(), playing);
        EXPECT_TRUE(level.exploration.effect->continuesFromLastScene());
        EXPECT_EQ(level.controller->currentMusicAudio, level.exploration.effect);
        EXPECT_FLOAT_EQ(level.exploration.effect->volumeMultiplier, 1.0f);
        // The giver is gone; its source's object now hangs under the taker, and nothing is left
        // over among the survivors.
        EXPECT_FALSE(firstEffect);
        EXPECT_TRUE(world.engine().persistentScene().roots().empty());
        EXPECT_EQ(level.exploration.object->transform().childCount(), 1u);
        EXPECT_EQ(&playing->gameObject().transform(), &level.exploration.object->transform().child(0));
        // The new scene's own seamless effects outlive the load that made them, playing or not.
        EXPECT_TRUE(level.castle.object->alive());
        EXPECT_FALSE(level.castle.effect->isPlaying());
    }

    // The new scene's controller steers the sound that never stopped.
    const Level& three = levels["Three"];
    three.controller->setInCombat(true);
    world.runFor(1.6);
    world.step();
    bool heardCombat = false;
    for (engine::VoiceId id : world.audio().playingVoices()) {
        const engine::NullAudio::Voice* voice = world.audio().voice(id);
        if (voice->clip == "battle") heardCombat = voice->params.volume == 1.0f;
    }
    EXPECT_TRUE(heardCombat);
    EXPECT_EQ(three.combat.effect->fadeEffect()->audioEffect, three.combat.effect);
}

TEST_F(SeamlessMusicTest, SilentSurvivorsGoAndUnclaimedOnesWaitForALaterScene) {
    load("One");
    world.runFor(2.5);
    Track oneShot = track("Jingle", &sound(SoundEffect::Type::effect, clip("jingle", 0.1)),
                          [](AudioEffect& e) { e.seamlessTransition = true; });
    engine::Ref<engine::GameObject> jingle(oneShot.object);
    engine::Ref<AudioEffect> calmEffect(levels["One"].exploration.effect);
    world.step();

    // "Quiet" plays other music: the silent jingle goes, the calm track plays on unclaimed.
    load("Quiet");
    EXPECT_FALSE(jingle);
    ASSERT_TRUE(calmEffect);
    EXPECT_TRUE(calmEffect->isPlaying());
    EXPECT_FALSE(calmEffect->firstScene);
    EXPECT_TRUE(levels["Quiet"].exploration.effect->isPlaying());

    // A later scene with the calm track takes it over.
    load("Four");
    EXPECT_FALSE(calmEffect);
    EXPECT_TRUE(levels["Four"].exploration.effect->continuesFromLastScene());
}

}  // namespace
}  // namespace audio_test
