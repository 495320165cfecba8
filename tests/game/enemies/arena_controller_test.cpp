/*
 * Plays an arena fight from start to end: the boy walks into an entrance probe, waves of imps are
 * switched on, and rewards, music and drops follow as the waves are defeated. ArenaWorld builds
 * the stage and offers the moves a level would make, such as entering, clearing a wave or adding a
 * reward; ProgressStore supplies the weapons and their unlocked state where a blueprint is at
 * stake. Waves and rewards are filled in before the boy enters. The tests then advance time in
 * chosen portions and read the arena's wave and reward indices, the active objects, the clones and
 * the log.
 */
#include "game/enemies/arena_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "game/audio/audio_effect.h"
#include "game/audio/audio_effect_fade.h"
#include "game/audio/music_controller.h"
#include "game/audio/sound_effect.h"
#include "game/enemies/arena_blueprint.h"
#include "game/enemies/enemy.h"
#include "game/physics/layer_probe.h"
#include "game/player/boy.h"
#include "game/state/game_state.h"
#include "game/state/game_state_player.h"
#include "game/state/weapon.h"
#include "game/world/spawn_drop.h"
#include "tests/game/enemies/group_world.h"

namespace {

using engine::Vector3;
using enemy_tests::GroupWorld;
using game::ArenaController;
using game::EnemyGroup;
using Music = game::MusicController::Music;

constexpr float Y = enemy_tests::EnemyWorld::kHover;
// The centre of the entrance box. kOutside is 30 units back along z, far beyond the box, which
// reaches only 2 units from its centre.
const Vector3 kInside{0, Y, 30};
const Vector3 kOutside{0, Y, 0};

// Stands in for the weapon blueprint: remembers its weapon, has a pickup child.
struct TestBlueprint : engine::Component, game::ArenaBlueprint {
    // Stays null until the arena hands over a weapon, so a null here shows that no blueprint was
    // given.
    const game::Weapon* weapon = nullptr;
    engine::Ref<engine::GameObject> pickupObject;
    void setWeapon(const game::Weapon* given) override { weapon = given; }
    engine::GameObject* pickup() const override { return pickupObject.get(); }
};

// The progress store saving into the scratch folder for one test.
struct ProgressStore {
    // Save data held in memory is dropped before the folder changes, so the test starts from the
    // scratch folder and not from what an earlier test left loaded.
    explicit ProgressStore(const std::filesystem::path& folder) {
        game::GameState::dropCurrentSaveData();
        game::GameState::setDataFolder(folder / "data");
        sword.id = "sword";
        bow.id = "bow";
        // The state keeps pointers to the two members, so a ProgressStore must not be copied or
        // moved. sword and bow are declared before state and so outlive it.
        state.weapons = {&sword, &bow};
        state.startWeapon = &sword;
    }
    ~ProgressStore() {
        // Both settings are static. The loaded data goes first, then the folder returns to its
        // default, so later tests do not reach into this test's scratch folder.
        game::GameState::dropCurrentSaveData();
        game::GameState::setDataFolder(std::nullopt);
    }
    game::Weapon sword, bow;
    game::GameState state;
};

// An arena at z = 30..: the entrance probe is a trigger box the boy walks into; waves stand
// further on, switched off, each a camp of imps made from placeholders.
class ArenaWorld {
public:
    ArenaWorld() {
        game::SoundEffect::forgetCachedSwitches();
        entrance = w.world.create("Entrance");
        entrance->transform().setPosition(kInside);
        auto* volume = entrance->addComponent<engine::BoxCollider>();
        volume->setSize({4, 4, 4});
        // As a trigger the box reports the boy without stopping him, so he can stand inside it.
        volume->setTrigger(true);
        probe = entrance->addComponent<game::LayerProbe>();
        // Every layer passes, so the probe reports anything that enters and it is left to the
        // arena to tell the boy from a crate.
        probe->layerMask = 0xffffffffu;

        explorationTrack = track("Exploration");
        winTrack = track("Win");
        music = w.world.create("Music")->addComponent<game::MusicController>();
        music->explorationMusic = explorationTrack;
        music->winMusic = winTrack;

        engine::GameObject* arenaObject = w.world.create("Arena");
        arena = arenaObject->addComponent<ArenaController>();
        arena->boy = w.boy;
        arena->playerProbe = probe;
        arena->musicController = music;
        arena->poofTemplate = w.poof;
        arena->healthDropTemplate = w.heart;
        // A wave appears 1 second after it is announced and its enemies are called to the boy 0.5
        // seconds later. That makes 1.5 seconds, which is why the tests run for 1.6 before they
        // expect a wave in full fight.
        arena->delayBetweenWaves = 1;
        arena->aggroDelay = 0.5f;
    }
    ~ArenaWorld() { game::SoundEffect::forgetCachedSwitches(); }

    // A switched-off wave object at (x, 0, 60) holding one camp of `imps` placeholders.
    engine::GameObject* waveObject(const std::string& name, int imps, float x = 0,
                                   const engine::Template* made = nullptr) {
        engine::GameObject* object = w.world.create(name);
        object->transform().setPosition({x, 0, 60});
        // Switched off before the camp and its spots are added, so nothing below it wakes until
        // the arena switches the wave on.
        object->setActive(false);
        engine::GameObject* camp = w.world.create(name + " Camp", object);
        camp->addComponent<EnemyGroup>();  // members from its descendants
        for (int i = 0; i < imps; ++i) {
            engine::GameObject* spot = w.world.create("Spot", camp);
            // The spots stand 2 units apart along x, so three imps at x = 0 are at 0, 2 and 4.
            spot->transform().setPosition({x + 2.0f * static_cast<float>(i), 0, 60});
            spot->addComponent<game::EnemyPlaceholder>()->enemyTemplate = made ? made : w.imp;
        }
        return object;
    }
    void addWave(engine::GameObject* object, float healthDropChance = 0) {
        ArenaController::Wave wave;
        // The list holds the alternatives for a wave. With a single entry the choice is fixed and
        // a test knows which object will appear.
        wave.enemyGroupObjects = {object};
        wave.healthDropChance = healthDropChance;
        // The wave is copied into the arena, so later changes to the local one would have no
        // effect.
        arena->waves.push_back(wave);
    }
    engine::GameObject* addReward(const std::string& name, int waveNumber) {
        engine::GameObject* object = w.world.create(name);
        object->transform().setPosition({5, 0, 40});
        object->setActive(false);
        // waveNumber counts from 1, whereas currentWaveIndex counts from 0: a reward with number 1
        // follows the wave at index 0.
        arena->rewards.push_back({waveNumber, object});
        return object;
    }
    TestBlueprint* addBlueprint() {
        engine::GameObject* object = w.world.create("Blueprint");
        object->transform().setPosition({-5, 0, 40});
        auto* blueprint = object->addComponent<TestBlueprint>();
        blueprint->pickupObject = w.world.create("Pickup", object);
        // The blueprint starts hidden, so finding it active later proves that the arena showed it.
        object->setActive(false);
        arena->weaponBlueprint = blueprint;
        return blueprint;
    }

    // The boy steps out and back in through the entrance, which the level data has switched on.
    void enter() {
        // The arena switches the entrance off when a wave starts. The boy must be outside with a
        // step taken before it is switched on again, so that his return is a new entry and not an
        // overlap already there.
        w.placeBoy(kOutside);
        w.step();
        entrance->setActive(true);
        w.step();
        w.placeBoy(kInside);
        w.step();
    }
    // Every enemy of the wave object dies; the groups see it in their next frame.
    void clear(engine::GameObject* object) {
        // Passing true takes in groups on inactive objects too.
        for (EnemyGroup* group : object->getComponentsInChildren<EnemyGroup>(true)) group->killAll();
        w.step();
    }
    // Collects the living members of all camps under the object. The pointers are good only until
    // those enemies are destroyed, so tests ask again after each change.
    std::vector<game::Enemy*> members(engine::GameObject* object) {
        std::vector<game::Enemy*> all;
        for (EnemyGroup* group : object->getComponentsInChildren<EnemyGroup>(true)) {
            for (game::Enemy* member : group->existingMembers()) all.push_back(member);
        }
        return all;
    }
    float level(game::AudioEffect* effect) const { return effect->volumeMultiplier; }

    GroupWorld w;
    engine::GameObject* entrance = nullptr;
    game::LayerProbe* probe = nullptr;
    game::AudioEffect* explorationTrack = nullptr;
    game::AudioEffect* winTrack = nullptr;
    game::MusicController* music = nullptr;
    ArenaController* arena = nullptr;

private:
    game::AudioEffect* track(const std::string& name) {
        // Clips and sounds are held through unique_ptr, so their addresses stay the same when the
        // vectors grow; the effects and sounds refer to them by plain pointer.
        clips_.push_back(engine::AudioClip::silent(name, 8));
        sounds_.push_back(std::make_unique<game::SoundEffect>());
        sounds_.back()->type = game::SoundEffect::Type::music;
        sounds_.back()->singleClip = clips_.back().get();
        // Looping keeps a started track playing, so isPlaying() does not depend on how long the
        // clip is.
        sounds_.back()->looping = true;
        // The batch delays waking until the source, the fade and the sound are all in place on the
        // object.
        w.world.engine().beginActivationBatch();
        engine::GameObject* object = w.world.create(name);
        object->addComponent<engine::AudioSource>();
        object->addComponent<game::AudioEffectFade>();
        auto* effect = object->addComponent<game::AudioEffect>();
        effect->sound = sounds_.back().get();
        w.world.engine().endActivationBatch();
        return effect;
    }
    std::vector<std::unique_ptr<engine::AudioClip>> clips_;
    std::vector<std::unique_ptr<game::SoundEffect>> sounds_;
};

TEST(ArenaController, ThreeWavesWithRewardsAfterTheFirstAndTheLast) {
    ArenaWorld a;
    engine::GameObject* waveA = a.waveObject("Wave A", 2);
    engine::GameObject* waveB = a.waveObject("Wave B", 1);
    engine::GameObject* waveC = a.waveObject("Wave C", 3);
    a.addWave(waveA);
    a.addWave(waveB);
    a.addWave(waveC);
    engine::GameObject* first = a.addReward("Chest", 1);
    engine::GameObject* last = a.addReward("Trophy", 3);
    TestBlueprint* blueprint = a.addBlueprint();
    ProgressStore store(a.w.scratch.path());
    // The sword is already unlocked, which leaves the bow as the one weapon a blueprint can offer.
    store.state.player().setWeaponUnlocked(store.sword, true);
    a.arena->gameState = &store.state;
    a.arena->blueprintsRewarded = {&store.sword, &store.bow};
    a.w.step(2);
    // The arena takes the boy's revival away before he has entered, as a death here ends the
    // visit.
    EXPECT_FALSE(a.w.boy->canBeRevived);

    // In through the entrance: wave A is announced, shown, then attacks.
    a.w.placeBoy(kInside);
    a.w.step();
    EXPECT_FALSE(a.entrance->activeSelf());
    EXPECT_EQ(a.arena->currentWaveIndex, 0);
    // 0.9 seconds is just short of the delay of 1, and the 0.2 that follow go just past it.
    a.w.world.runFor(0.9);
    EXPECT_FALSE(waveA->activeSelf());
    EXPECT_EQ(a.w.clones("Poof"), 0);
    a.w.world.runFor(0.2);
    EXPECT_TRUE(waveA->activeSelf());
    EXPECT_EQ(a.w.clones("Poof"), 2);  // one where each imp appears
    // 1.7 seconds since the entry, past the 1.5 at which the imps are called to the boy.
    a.w.world.runFor(0.6);
    ASSERT_EQ(a.members(waveA).size(), 2u);
    for (game::Enemy* imp : a.members(waveA)) {
        EXPECT_TRUE(imp->aggro->aggroable);
        EXPECT_TRUE(imp->aggro->hasAggro());  // called to the boy wherever he is
    }

    // After A the first reward, then the arena waits at the entrance.
    a.clear(waveA);
    EXPECT_FALSE(a.arena->waveUnderWay());
    a.w.world.runFor(1.1);
    EXPECT_TRUE(first->activeSelf());
    // The two from the imps and one more for the chest.
    EXPECT_EQ(a.w.clones("Poof"), 3);
    EXPECT_EQ(a.arena->currentRewardIndex, 1);
    // Three times the delay between waves: after a reward, time alone does not bring the next
    // wave, only a new entry does.
    a.w.world.runFor(3);
    EXPECT_FALSE(waveB->activeSelf());
    EXPECT_EQ(a.arena->currentWaveIndex, 0);

    // After B, C follows by itself.
    a.enter();
    a.w.world.runFor(1.6);
    EXPECT_TRUE(waveB->activeSelf());
    a.clear(waveB);
    // No reward carries the number 2, so wave C is under way in the same step in which B is
    // cleared, without a visit to the entrance.
    EXPECT_TRUE(a.arena->waveUnderWay());
    EXPECT_EQ(a.arena->currentWaveIndex, 2);
    a.w.world.runFor(1.6);
    EXPECT_TRUE(waveC->activeSelf());
    EXPECT_EQ(a.members(waveC).size(), 3u);

    // After C the last reward: the victory music and a blueprint of the weapon still locked.
    a.clear(waveC);
    a.w.world.runFor(1.1);
    EXPECT_EQ(a.music->currentMusic, Music::Win);
    EXPECT_TRUE(a.winTrack->isPlaying());
    EXPECT_EQ(blueprint->weapon, &store.bow);
    EXPECT_TRUE(blueprint->gameObject().activeSelf());
    // The blueprint is shown first and its pickup is held back; it is there 2.1 seconds later.
    EXPECT_FALSE(blueprint->pickupObject->activeSelf());
    a.w.world.runFor(2.1);
    EXPECT_TRUE(blueprint->pickupObject->activeSelf());
    EXPECT_FALSE(last->activeSelf());  // the blueprint stood in for it
    EXPECT_FALSE(a.arena->waveUnderWay());
}

// The first two flags set the stage; blueprintGiven is the result expected from them.
struct LastRewardCase {
    const char* name;
    bool withBlueprint;
    bool bowUnlocked;
    bool blueprintGiven;
};

class ArenaLastReward : public ::testing::TestWithParam<LastRewardCase> {};

TEST_P(ArenaLastReward, IsABlueprintOnlyWhileOneIsLeftToUnlock) {
    const LastRewardCase& c = GetParam();
    ArenaWorld a;
    engine::GameObject* wave = a.waveObject("Wave", 1);
    a.addWave(wave);
    engine::GameObject* trophy = a.addReward("Trophy", 1);
    TestBlueprint* blueprint = c.withBlueprint ? a.addBlueprint() : nullptr;
    ProgressStore store(a.w.scratch.path());
    store.state.player().setWeaponUnlocked(store.sword, true);
    if (c.bowUnlocked) store.state.player().setWeaponUnlocked(store.bow, true);
    a.arena->gameState = &store.state;
    a.arena->blueprintsRewarded = {&store.sword, &store.bow};
    a.w.step();
    a.w.placeBoy(kInside);
    a.w.step();
    a.w.world.runFor(1.6);
    a.clear(wave);
    // As long as the 1.1 and 2.1 seconds of the three-wave test together, so the reward and a
    // blueprint's pickup would both be out by now.
    a.w.world.runFor(3.2);
    EXPECT_EQ(a.music->currentMusic, Music::Win);
    // The trophy and the blueprint exclude each other: the arena gives the listed object when it
    // has no blueprint to give.
    EXPECT_EQ(trophy->activeSelf(), !c.blueprintGiven);
    if (blueprint) {
        EXPECT_EQ(blueprint->gameObject().activeSelf(), c.blueprintGiven);
        EXPECT_EQ(blueprint->weapon, c.blueprintGiven ? &store.bow : nullptr);
    }
    EXPECT_EQ(a.arena->currentRewardIndex, 1);  // given once, either way
}

INSTANTIATE_TEST_SUITE_P(ArenaController, ArenaLastReward,
                         ::testing::Values(LastRewardCase{"BlueprintOfTheLockedWeapon", true, false, true},
                                           LastRewardCase{"EverythingUnlocked", true, true, false},
                                           LastRewardCase{"NoBlueprintObject", false, false, false}),
                         [](const ::testing::TestParamInfo<LastRewardCase>& param) {
                             // gtest makes this part of the test's name, so a case name may hold
                             // only letters, digits and underscores.
                             return std::string(param.param.name);
                         });

struct DropCase {
    const char* name;
    float chance;
    int hearts;
};

class ArenaDrops : public ::testing::TestWithParam<DropCase> {};

// Chances of 1 and 0 make the random drop certain either way, so the counts can be exact.
TEST_P(ArenaDrops, WaveEnemiesDropOnlyTheHealthPickupWithTheWavesChance) {
    const DropCase& c = GetParam();
    ArenaWorld a;
    // Outside an arena a coin imp drops its two coins.
    auto* loose = a.w.world.create("Loose")->addComponent<game::EnemyPlaceholder>();
    loose->enemyTemplate = a.w.coinImp;
    // awakeEnemy() makes the enemy at once, so it can be killed without a step in between.
    loose->awakeEnemy()->damagable->killSelf();
    EXPECT_EQ(a.w.clones("Coin"), 2);

    engine::GameObject* wave = a.waveObject("Wave", 3, 0, a.w.coinImp);
    a.addWave(wave, c.chance);
    a.w.step();
    a.w.placeBoy(kInside);
    a.w.step();
    a.w.world.runFor(1.6);
    ASSERT_EQ(a.members(wave).size(), 3u);
    a.clear(wave);
    // Still the two from the loose imp. Had the three wave imps kept their own drops, there would
    // be 2 + 3 x 2 = 8.
    EXPECT_EQ(a.w.clones("Coin"), 2);
    EXPECT_EQ(a.w.clones("Heart"), c.hearts);
}

INSTANTIATE_TEST_SUITE_P(ArenaController, ArenaDrops,
                         ::testing::Values(DropCase{"Always", 1, 3}, DropCase{"Never", 0, 0}),
                         [](const ::testing::TestParamInfo<DropCase>& param) { return std::string(param.param.name); });

TEST(ArenaController, TheBoysDeathTakesTheGameBackToTheHub) {
    ArenaWorld a;
    a.addWave(a.waveObject("Wave", 1));
    std::vector<std::string> loaded;
    // This loader notes the requested name and answers with an empty scene, so the test needs no
    // scene file.
    a.w.world.engine().setSceneLoader([&loaded](const std::string& name) {
        loaded.push_back(name);
        return std::optional<engine::SceneBuilder>(engine::SceneBuilder([](engine::Scene&) {}));
    });
    a.w.step();
    a.w.placeBoy(kInside);
    a.w.step();
    a.w.boyHealth->killSelf();
    // The death only asks for the scene; the loader is called in the next step, which is why the
    // name is checked after it.
    EXPECT_TRUE(a.w.world.engine().hasPendingSceneLoad());
    a.w.step();
    EXPECT_EQ(loaded, std::vector<std::string>{"Robot Hub"});
}

TEST(ArenaController, WithNoRewardLeftTheNextWaveFollowsAndTheArenaEnds) {
    ArenaWorld a;
    engine::GameObject* one = a.waveObject("One", 1);
    engine::GameObject* two = a.waveObject("Two", 1);
    engine::GameObject* three = a.waveObject("Three", 1);
    a.addWave(one);
    a.addWave(two);
    a.addWave(three);
    engine::GameObject* chest = a.addReward("Chest", 1);  // the level data gave no reward after the last wave

    a.w.placeBoy(kInside);
    a.w.step();
    a.w.world.runFor(1.6);
    a.clear(one);
    a.w.world.runFor(1.1);
    EXPECT_TRUE(chest->activeSelf());  // the only reward is the last one: it brings the victory music
    EXPECT_EQ(a.music->currentMusic, Music::Win);
    // 3.2 seconds since the first wave was cleared, enough for the victory music to fade in fully.
    a.w.world.runFor(2.1);
    EXPECT_FLOAT_EQ(a.level(a.winTrack), 1.0f);
    // A reward was given after the first wave, so the arena waits and the boy has to enter again
    // before the second.
    a.enter();
    a.w.world.runFor(1.6);
    a.clear(two);  // no reward is left: the next wave follows
    EXPECT_EQ(a.arena->currentWaveIndex, 2);
    a.w.world.runFor(1.6);
    EXPECT_TRUE(three->activeSelf());
    a.clear(three);  // and after the last one the arena is over
    EXPECT_FALSE(a.arena->waveUnderWay());
    // An index equal to the number of waves means that the arena is over.
    EXPECT_EQ(a.arena->currentWaveIndex, 3);
    a.w.world.runFor(1.1);
    EXPECT_FLOAT_EQ(a.level(a.winTrack), 0.0f);  // the arena music faded out
    // The single reward is not given a second time at the end.
    EXPECT_EQ(a.arena->currentRewardIndex, 1);
}

TEST(ArenaController, AWaveObjectWithoutGroupsCountsAsClearedAtOnce) {
    ArenaWorld a;
    engine::GameObject* decoration = a.w.world.create("Banners");
    decoration->setActive(false);
    a.addWave(decoration);
    a.arena->waves.push_back({});  // no alternatives at all
    engine::GameObject* real = a.waveObject("Real", 1);
    a.addWave(real);
    a.w.step();
    a.w.placeBoy(kInside);
    a.w.step();
    EXPECT_TRUE(a.w.world.log().contains("Arena wave 1: 'Banners' has no EnemyGroup; the wave counts as cleared"));
    EXPECT_TRUE(a.w.world.log().contains("Arena wave 2: 'nothing' has no EnemyGroup; the wave counts as cleared"));
    // Both empty waves are passed in the same step as the entry, without their delays, and the
    // index stands at the third. The messages count waves from 1, so index 0 is reported as wave
    // 1.
    EXPECT_EQ(a.arena->currentWaveIndex, 2);
    // The real wave still gets its full delay: only waves without groups are skipped at once.
    a.w.world.runFor(1.6);
    EXPECT_TRUE(real->activeSelf());
    a.clear(real);
    EXPECT_EQ(a.arena->currentWaveIndex, 3);
    EXPECT_FALSE(a.arena->waveUnderWay());
}

TEST(ArenaController, AGroupTakenAwayUndefeatedDoesNotHoldTheArena) {
    ArenaWorld a;
    engine::GameObject* first = a.waveObject("First", 2);
    // A second camp under the same wave object, so the wave has two groups and one can go while
    // the other fights on.
    engine::GameObject* extra = a.w.world.create("Extra Camp", first);
    extra->addComponent<EnemyGroup>();
    a.w.world.create("Spot", extra)->addComponent<game::EnemyPlaceholder>()->enemyTemplate = a.w.imp;
    engine::GameObject* second = a.waveObject("Second", 1);
    a.addWave(first);
    a.addWave(second);
    a.w.step();
    a.w.placeBoy(kInside);
    a.w.step();
    a.w.world.runFor(1.6);
    ASSERT_EQ(a.arena->currentEnemyGroups.size(), 2u);
    engine::destroy(extra);  // the level data removes a camp, enemies and all
    // Several frames pass to show that the lost camp neither ends the wave nor blocks it.
    a.w.step(3);
    EXPECT_EQ(a.arena->currentWaveIndex, 0);  // the other camp still fights
    a.clear(first);
    // One more frame after the step inside clear(), for the arena to move on.
    a.w.step();
    EXPECT_EQ(a.arena->currentWaveIndex, 1);
    EXPECT_TRUE(a.arena->waveUnderWay());
    // Logged a single time for the wave, however many frames passed after the camp was gone.
    EXPECT_EQ(a.w.world.log().count("Arena wave 1: a group went without being defeated; the wave counts as cleared"), 1u);
}

TEST(ArenaController, EnteringAgainWhileAWaveIsUnderWayStartsNoSecondOne) {
    ArenaWorld a;
    engine::GameObject* first = a.waveObject("First", 2);
    engine::GameObject* second = a.waveObject("Second", 2);
    a.addWave(first);
    a.addWave(second);
    a.w.step();
    a.w.placeBoy(kInside);
    a.w.step();
    ASSERT_EQ(a.arena->currentWaveIndex, 0);
    // The level data switches the entrance on too early, and a second collider of the boy reports too.
    a.enter();
    // Calls the probe's callback directly with the boy's own collider, so the arena cannot turn
    // this entry down for coming from somebody else.
    a.arena->onProbeEnter(*a.probe, *a.w.boyCollider);
    EXPECT_EQ(a.arena->currentWaveIndex, 0);
    a.w.world.runFor(1.6);
    // One for each imp of the first wave; starting it twice or starting the second wave would
    // leave more.
    EXPECT_EQ(a.w.clones("Poof"), 2);
    EXPECT_FALSE(second->activeSelf());
    // A count of 1 shows that each imp was called to the boy once, not once for every entry.
    for (game::Enemy* imp : a.members(first)) EXPECT_EQ(imp->aggro->weakAggroCount, 1);
}

TEST(ArenaController, OnlyTheBoyOpensTheArena) {
    ArenaWorld a;
    a.addWave(a.waveObject("Wave", 1));
    a.w.step();
    engine::GameObject* crate = a.w.world.create("Crate");
    // The crate goes right into the entrance, and the probe's mask lets every layer through, so
    // only the arena's own check can keep it from starting the fight.
    crate->transform().setPosition(kInside);
    crate->addComponent<engine::BoxCollider>();
    a.w.step(2);
    EXPECT_TRUE(a.entrance->activeSelf());
    // -1 is the index before the first wave.
    EXPECT_EQ(a.arena->currentWaveIndex, -1);
}

}  // namespace
