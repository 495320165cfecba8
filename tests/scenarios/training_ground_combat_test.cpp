// The sword on the demo level's training ground, played through the level's own boy: touches
// reach the tap attack, the animator plays the combo, the targeting picks the targets and the
// hits land. One session is a recording made with `kestrel --record` and replayed as `--input`.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/animation/animator.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/foundation/outline_effect.h"
#include "game/physics/damageable.h"
#include "game/player/boy.h"
#include "game/player/outline_shells.h"
#include "game/player/player_animation.h"
#include "game/player/player_tap_to_attack.h"
#include "game/player/player_targeting.h"
#include "game/player/player_three_step_attack.h"
#include "game/player/super_power.h"
#include "tests/scenarios/scenario_content.h"
#include "tests/scenarios/session_run.h"

namespace scenario_test {
namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Which targets were struck, and how often.
class StrikeCount : public engine::Component, public game::Damageable::Callback {
public:
    std::map<std::string, int> strikes;
    void onDamage(game::Damageable& target, float, const game::Pushback&, std::span<const game::Damageable::Effect>) override {
        ++strikes[target.gameObject().name()];
    }
    void onDeath(game::Damageable&) override {}
};

TEST(TrainingGroundReplay, ARecordedSessionOfCombosReportsItsCombat) {
    // Recorded from a script: a swipe up the screen to just short of the targets, eight combos of
    // three taps in rhythm, then a finger held still for 1.2 s once the sword has charged the
    // super power.
    const std::string recording = readFile(contentFolder().parent_path() / "tests/data/input/training_ground_combos.json");
    ASSERT_FALSE(recording.empty());
    const SessionResult session = replayHeadless(recording);
    ASSERT_FALSE(session.report.empty());
    const nlohmann::json report = nlohmann::json::parse(session.report);

    const nlohmann::json& combat = report.at("combat");
    EXPECT_GT(combat.at("hits").get<int>(), 8 * 3);  // every swing struck something
    EXPECT_EQ(combat.at("comboSteps"), nlohmann::json::array({8, 8, 8}));
    EXPECT_EQ(combat.at("highestComboStep").get<int>(), 3);
    EXPECT_EQ(combat.at("targetsDestroyed").get<int>(), 1);  // the crate; the dummies cannot die
    EXPECT_EQ(combat.at("superPowerUses").get<int>(), 1);

    EXPECT_EQ(report.at("log").at("errors").get<int>(), 0);
    EXPECT_FALSE(report.at("boy").at("dead").get<bool>());
    EXPECT_GT(session.boyEnd.z, 4.0f);  // he walked up to the targets and stayed there
    EXPECT_LT(session.boyEnd.z, 6.5f);
}

// The level with the boy walked up to the row of targets, facing them.
struct SwordInTheLevel : ::testing::Test {
    ContentWorld content;
    game::Boy* boy = nullptr;
    game::PlayerThreeStepAttack* attack = nullptr;
    game::PlayerTapToAttack* tap = nullptr;
    game::PlayerTargeting* targeting = nullptr;
    game::PlayerAnimation* animation = nullptr;

    void SetUp() override {
        ASSERT_TRUE(content.load("Platformer Level"));
        engine::GameObject* boyObject = content.find("Boy");
        ASSERT_NE(boyObject, nullptr);
        boy = boyObject->getComponent<game::Boy>();
        ASSERT_NE(boy, nullptr);
        attack = boy->attack.get();
        tap = boy->tapAttack.get();
        targeting = boy->targeting.get();
        animation = boy->animation.get();
        ASSERT_TRUE(attack && tap && targeting && animation);
        content.world().script().swipe(now() + 0.1, 0.5, {960, 300}, {960, 520});
        content.world().runFor(2.0);
        ASSERT_GT(boyObject->transform().position().z, 4.0f);
    }
    double now() { return content.world().time().unscaledTime; }
    void tapAt(double delay) { content.world().script().tap(now() + delay, {960, 540}, 0, 0.05); }
    game::Damageable* health(const char* name) {
        engine::GameObject* object = content.find(name);
        return object ? object->getComponent<game::Damageable>() : nullptr;
    }
};

TEST_F(SwordInTheLevel, TheTargetAheadIsOutlinedAndASwingStrikesEachTargetOnceHoweverManyColliders) {
    // Heavy Target 1 gets two more colliders: the probe reports it three times.
    engine::GameObject* heavy = content.find("Heavy Target 1");
    ASSERT_NE(heavy, nullptr);
    heavy->addComponent<engine::BoxCollider>()->setSize({1.2f, 0.5f, 1.2f});
    heavy->addComponent<engine::BoxCollider>()->setCenter({0, 0.4f, 0});
    auto* count = content.find("Boy")->addComponent<StrikeCount>();
    for (const char* name : {"Light Target 1", "Light Target 2", "Drop Crate", "Heavy Target 1", "Heavy Target 2"}) {
        ASSERT_NE(health(name), nullptr) << name;
        health(name)->registerCallback(count);
    }
    content.world().step(2);

    // The outline marks what the sword would strike, and each of those knows it is targeted.
    auto* outline = engine::Camera::main()->gameObject().getComponent<game::OutlineEffect>();
    ASSERT_NE(outline, nullptr);
    EXPECT_GE(outline->targets.size(), 3u);
    EXPECT_TRUE(health("Heavy Target 1")->targeted());
    const std::set<std::string> targets{"Light Target 1", "Light Target 2", "Drop Crate", "Heavy Target 1", "Heavy Target 2"};
    for (const auto& target : outline->targets) {
        ASSERT_NE(target.get(), nullptr);
        EXPECT_TRUE(targets.contains(target->name())) << target->name();  // the target, not the whole ground
    }
    // The outline is drawn: a shell around the heavy target, none around the floor.
    auto* shells = engine::Camera::main()->gameObject().getComponent<game::OutlineShells>();
    ASSERT_NE(shells, nullptr);
    const engine::GameObject* shell = shells->shellOf(*heavy->getComponent<engine::MeshRenderer>());
    ASSERT_NE(shell, nullptr);
    EXPECT_TRUE(shell->activeInHierarchy());
    EXPECT_EQ(shells->shellOf(*content.find("Training Floor")->getComponent<engine::MeshRenderer>()), nullptr);

    tapAt(0.05);
    content.world().runFor(0.4);  // the first swing has landed (0.2 s into it)
    EXPECT_EQ(attack->record.stepsEntered[0], 1);
    EXPECT_EQ(count->strikes["Heavy Target 1"], 1);
    EXPECT_GE(count->strikes.size(), 3u);
    for (const auto& [name, strikes] : count->strikes) EXPECT_EQ(strikes, 1) << name;
    EXPECT_EQ(attack->record.hits, static_cast<int>(count->strikes.size()));
}

TEST_F(SwordInTheLevel, ASwordTakenAwayMidComboLeavesNothingBehind) {
    // Charged full: a touch taken for a hold would raise the shield.
    game::SuperPower* power = tap->superPower.get();
    ASSERT_NE(power, nullptr);
    power->setChargePercentage(1);
    tapAt(0.05);
    tapAt(0.35);
    content.world().runFor(0.5);
    ASSERT_EQ(attack->comboState, 2);  // the second swing is playing

    // A finger goes down, and a stun takes the controls before it is lifted: its end goes unseen.
    content.world().script().touchDown(now() + 0.02, 3, {700, 500});
    content.world().runFor(0.05);
    const int32_t token = boy->disableMovement(nullptr);
    EXPECT_FALSE(tap->enabled());
    EXPECT_FALSE(attack->enabled());
    content.world().script().touchUp(now() + 0.1, 3, {700, 500});
    content.world().runFor(1.5);
    EXPECT_EQ(attack->comboState, 0);  // the combo ran out while he could not swing
    EXPECT_EQ(animation->inComboState(), 0);
    const int hitsWhileStunned = attack->record.hits;
    boy->enableMovement(token);
    content.world().step();
    EXPECT_TRUE(tap->touches.empty());
    EXPECT_FALSE(tap->holdingAttack);

    // The same finger again, held a little (shorter than a hold) and lifted: a tap, which begins a
    // fresh combo, not the shield of a touch begun before the stun.
    content.world().script().touchDown(now() + 0.02, 3, {700, 500});
    content.world().runFor(0.3);
    EXPECT_FALSE(tap->holdingAttack);
    EXPECT_EQ(attack->record.stepsEntered[0], 1);
    content.world().script().touchUp(now() + 0.02, 3, {700, 500});
    content.world().runFor(0.5);
    EXPECT_EQ(attack->record.stepsEntered[0], 2);
    EXPECT_EQ(attack->record.stepsEntered[2], 0);
    EXPECT_GT(attack->record.hits, hitsWhileStunned);
    EXPECT_EQ(power->uses, 0);
    EXPECT_FALSE(power->isActivated);
}

}  // namespace
}  // namespace scenario_test
