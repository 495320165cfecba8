/*
 * Checks which sound an enemy plays for surprise, damage and death, and when. The fixture spawns a
 * full enemy, puts a recording audio effect on a child object and hands EnemySounds three distinct
 * effects, so a played sound is recognised by its address. The tests then act through the boy's
 * distance, the animation's state reports or takeDamage, and read the log. The boy starts 40 away
 * and is stepped once there, so coming to 5 is a fresh sighting.
 */
#include "game/enemies/enemy_sounds.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/audio/audio_effect.h"
#include "game/audio/sound_effect.h"
#include "game/enemies/enemy_aggro.h"
#include "game/enemies/enemy_health.h"
#include "tests/game/enemies/enemy_combat_world.h"

namespace {

using enemy_tests::EnemyCombatWorld;
using enemy_tests::EnemyParts;

// Sounds are written down instead of played.
class SoundLog : public game::AudioEffect {
public:
    std::vector<const game::SoundEffect*> played;
    // Logs whatever the inherited sound field holds at the moment of the call, so the right effect
    // must be assigned before play.
    void play() override { played.push_back(sound); }
};

class EnemySoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        parts = combat.spawn({0, 0, 0});
        parts.movement->enableDefaultBehavior = false;
        health = combat.addHealth(parts, 100);
        aggro = combat.addAggro(parts);
        // The voice hangs under the enemy's root and would be destroyed with it unless it is
        // detached at death.
        voice = combat.world.create("Voice", parts.root);
        log = voice->addComponent<SoundLog>();
        sounds = parts.root->addComponent<game::EnemySounds>();
        sounds->audioEffect = log;
        sounds->surprisedSound = &surprised;
        sounds->damagedSound = &damaged;
        sounds->dieSound = &die;
        parts.enemy->sounds = sounds;
        combat.placeBoy({0, EnemyCombatWorld::kHover, 40});
        combat.step();
    }

    // Declared before combat and so destroyed after it: the components in that world hold pointers
    // to these.
    game::SoundEffect surprised, damaged, die;
    EnemyCombatWorld combat;
    EnemyParts parts;
    game::EnemyHealth* health = nullptr;
    game::EnemyAggro* aggro = nullptr;
    engine::GameObject* voice = nullptr;
    SoundLog* log = nullptr;
    game::EnemySounds* sounds = nullptr;
};

TEST_F(EnemySoundsTest, SurpriseSoundsWithTheSurprisedStateOrAtOnceWithoutAnimation) {
    combat.placeBoy({0, EnemyCombatWorld::kHover, 5});
    combat.step();
    EXPECT_TRUE(log->played.empty());  // the animation will enter its surprised state
    parts.animation->sendAnimationState(true, parts.animation->surprisedState.value);
    EXPECT_EQ(log->played, std::vector<const game::SoundEffect*>{&surprised});

    log->played.clear();
    parts.enemy->animation = nullptr;
    // A frame with the boy far away ends the first sighting. Without it his return to 5 would not
    // count as a new surprise.
    combat.placeBoy({0, EnemyCombatWorld::kHover, 40});
    combat.step();
    combat.placeBoy({0, EnemyCombatWorld::kHover, 5});
    combat.step();
    EXPECT_EQ(log->played, std::vector<const game::SoundEffect*>{&surprised});
}

TEST_F(EnemySoundsTest, HurtItSoundsDamagedAndDyingItsLastSoundOutlivesIt) {
    parts.enemy->damagable->takeDamage(10);
    EXPECT_EQ(log->played, std::vector<const game::SoundEffect*>{&damaged});
    // References are taken before the kill because, unlike the raw pointers, they can be asked
    // afterwards whether their object still lives.
    engine::Ref<engine::GameObject> root(parts.root);
    engine::Ref<SoundLog> kept(log);
    parts.enemy->damagable->takeDamage(500);
    ASSERT_EQ(log->played.size(), 2u);
    EXPECT_EQ(log->played.back(), &die);
    // Detached within the takeDamage call itself, before the step in which the root goes away.
    EXPECT_EQ(voice->transform().parent(), nullptr);
    EXPECT_TRUE(log->destroyOnCompletion);
    combat.step();
    EXPECT_FALSE(root);
    EXPECT_TRUE(kept);
}

}  // namespace
