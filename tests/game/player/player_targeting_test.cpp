// The targeting: which candidates it keeps, the cone and its order, the outline that follows the
// targets, the point the boy faces, and what goes when it is switched off.
#include "game/player/player_targeting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "combat_world.h"
#include "game/player/player_swipe_movement.h"

using combat_test::CombatWorld;
using game::Damageable;

namespace {

std::string rootName(const Damageable* target) { return target->transform().parent()->gameObject().name(); }

std::vector<std::string> outlined(const CombatWorld& w) {
    std::vector<std::string> out;
    for (const auto& object : w.outline->targets) out.push_back(object->name());
    return out;
}

TEST(PlayerTargeting, CandidatesAreTheLiveDamageablesInTheVolumeNearerThanTheMaximum) {
    CombatWorld w;
    w.target("Near", 2, 0);
    w.target("Behind", 3, 180);               // a candidate, though not in the cone
    w.target("TooFar", 5.5f, 0);              // in the volume, beyond maxDistance
    w.targetAt("Outside", {0, 0, 40});        // beyond the volume
    w.target("Dead", 2, 30, 10)->killSelf();
    w.world.step();
    w.targeting->reprobeTargets();
    std::vector<std::string> names;
    for (const auto& target : w.targeting->targets) names.push_back(rootName(target.get()));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Behind", "Near"}));
}

TEST(PlayerTargeting, TheConeIsSortedByHowDirectlyAheadATargetIsNotByDistance) {
    CombatWorld w;
    w.target("Left40", 1, -40);
    w.target("Right10", 4.5f, 10);
    w.target("Right60", 1, 60);
    w.target("Ahead", 4, 0);
    w.target("Right70", 2, 70);  // outside 65
    w.world.step();
    std::array<Damageable*, 5> sorted{};
    ASSERT_EQ(w.targeting->nearestEnemiesSorted(sorted), 4);
    std::vector<std::string> order;
    for (int i = 0; i < 4; ++i) order.push_back(rootName(sorted[static_cast<size_t>(i)]));
    EXPECT_EQ(order, (std::vector<std::string>{"Ahead", "Right10", "Left40", "Right60"}));
    EXPECT_EQ(sorted[4], nullptr);
    EXPECT_NEAR(w.targeting->angleToPosition({0, 0, 3}), 0, 1e-6f);
    EXPECT_NEAR(w.targeting->angleToPosition({3, 0, 0}), 1, 1e-6f);
    EXPECT_NEAR(w.targeting->angleToPosition({0, 0, -3}), 2, 1e-6f);
}

TEST(PlayerTargeting, TheConeFollowsTheWayTheBoyFaces) {
    CombatWorld w;
    w.target("North", 2, 0);
    w.target("East", 2, 90);
    w.world.step();
    std::array<Damageable*, 2> found{};
    ASSERT_EQ(w.targeting->targetsInForwardDirection(found), 1);
    EXPECT_EQ(rootName(found[0]), "North");
    w.body->transform().setRotation(engine::Quaternion::euler(0, 90, 0));
    ASSERT_EQ(w.targeting->targetsInForwardDirection(found), 1);
    EXPECT_EQ(rootName(found[0]), "East");
    ASSERT_EQ(w.targeting->targetsInDirection({0, 0, -1}, found), 0);
}

TEST(PlayerTargeting, TheCandidatesAreLookedUpOnceAFrame) {
    CombatWorld w;
    w.target("First", 2, 0);
    w.world.step();
    std::array<Damageable*, 5> found{};
    ASSERT_EQ(w.targeting->nearestEnemiesSorted(found), 1);
    w.target("Second", 2, 10);
    w.world.physics()->syncTransforms();  // the new collider is known to the queries ...
    EXPECT_EQ(w.targeting->nearestEnemiesSorted(found), 1);  // ... but this frame's list stands
    w.targeting->reprobeTargets();
    EXPECT_EQ(w.targeting->targets.size(), 2u);  // as a rebuild shows
    w.world.step();
    EXPECT_EQ(w.targeting->nearestEnemiesSorted(found), 2);
}

TEST(PlayerTargeting, TheOutlineMarksTheFiveMostDirectlyAheadAndFollowsThem) {
    CombatWorld w;
    std::vector<Damageable*> enemies;
    for (int i = 0; i < 6; ++i) enemies.push_back(w.target("E" + std::to_string(i), 3, -60.0f + 22.0f * static_cast<float>(i)));
    // E0 at -60 is the farthest off ahead: it is the one left out.
    w.world.step();
    std::vector<std::string> marked = outlined(w);
    std::sort(marked.begin(), marked.end());
    EXPECT_EQ(marked, (std::vector<std::string>{"E1", "E2", "E3", "E4", "E5"}));
    EXPECT_TRUE(w.targeting->hasForwardTarget);
    w.world.step();  // the flags are reported after the frame
    EXPECT_FALSE(enemies[0]->targeted());
    for (int i = 1; i < 6; ++i) EXPECT_TRUE(enemies[static_cast<size_t>(i)]->targeted()) << i;

    // The boy turns away from E5: E0 comes into the five.
    w.body->transform().setRotation(engine::Quaternion::euler(0, -20, 0));
    w.world.step(2);
    marked = outlined(w);
    std::sort(marked.begin(), marked.end());
    EXPECT_EQ(marked, (std::vector<std::string>{"E0", "E1", "E2", "E3", "E4"}));
    EXPECT_TRUE(enemies[0]->targeted());
    EXPECT_FALSE(enemies[5]->targeted());

    // Everyone gone from the cone: no outline, no forward target.
    w.body->transform().setRotation(engine::Quaternion::euler(0, 180, 0));
    w.world.step(2);
    EXPECT_TRUE(w.outline->targets.empty());
    EXPECT_FALSE(w.targeting->hasForwardTarget);
    for (Damageable* enemy : enemies) EXPECT_FALSE(enemy->targeted());
}

TEST(PlayerTargeting, TheBoyFacesTheAverageOfTheEnemiesAroundHimNotTheProps) {
    CombatWorld w;
    auto* swipe = w.boyObject->addComponent<game::PlayerSwipeMovement>();
    swipe->setEnabled(false);  // only its look target is used here
    w.boy->movement = swipe;
    w.targetAt("A", {2, 0, 0});
    w.targetAt("B", {0, 0, -2});  // behind: the cone does not matter
    w.targetAt("Crate", {0, 0, 2}, 100, Damageable::Type::destructable);
    w.world.step();
    ASSERT_TRUE(swipe->lookTarget.has_value());
    EXPECT_NEAR(swipe->lookTarget->x, 1, 1e-5f);
    EXPECT_NEAR(swipe->lookTarget->z, -1, 1e-5f);
    w.targeting->setEnabled(false);
    EXPECT_FALSE(swipe->lookTarget.has_value());
}

TEST(PlayerTargeting, SwitchedOffItOutlinesNothingAndTargetsNothing) {
    CombatWorld w;
    Damageable* enemy = w.target("Enemy", 2, 0);
    w.world.step(2);
    ASSERT_TRUE(enemy->targeted());
    ASSERT_EQ(w.outline->targets.size(), 1u);
    w.targeting->setEnabled(false);
    w.world.step(2);
    EXPECT_TRUE(w.outline->targets.empty());
    EXPECT_FALSE(enemy->targeted());
    EXPECT_FALSE(w.targeting->hasForwardTarget);
}

}  // namespace
