// The combo attack: the damage of each step and target, the knock-back, the per-step cone, one
// strike per Damageable, drops from breakables, the charge hit, and what a swing shows and plays.
#include "game/player/player_three_step_attack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "combat_world.h"
#include "engine/assets/asset_database.h"
#include "engine/assets/type_registry.h"
#include "game/player/player_types.h"

using combat_test::CombatWorld;
using combat_test::Hit;
using game::Damageable;

namespace {

// Keeps the order in which the hits were recorded, so comparing the result with a list checks the
// order of the strikes as well as their values.
std::vector<float> amounts(const std::vector<Hit>& hits) {
    std::vector<float> out;
    for (const Hit& hit : hits) out.push_back(hit.amount);
    return out;
}

// Runs parallel to amounts(): the same index in both results belongs to the same hit.
std::vector<std::string> names(const std::vector<Hit>& hits) {
    std::vector<std::string> out;
    for (const Hit& hit : hits) out.push_back(hit.target);
    return out;
}

// Listens to the attack's damage reports.
struct DamageLog : engine::Component, game::PlayerThreeStepAttack::Callback {
    std::vector<float> dealt;
    void onEnemyDamaged(float damage) override { dealt.push_back(damage); }
};

// Refuses every hit on its Damageable.
struct Refuser : engine::Component, Damageable::Callback {
    // The two notifications are ignored on purpose; the refusal comes from the answer of
    // shouldReceiveDamage() alone.
    void onDamage(Damageable&, float, const game::Pushback&, std::span<const Damageable::Effect>) override {}
    void onDeath(Damageable&) override {}
    game::Opinion shouldReceiveDamage(float, const game::Pushback&, std::span<const Damageable::Effect>) override {
        return game::Opinion::no;
    }
};

TEST(PlayerThreeStepAttack, DamageFallsOffPerTargetExceptInTheThirdStepAndForBreakables) {
    struct Case {
        int step;
        int roll;
        Damageable::Type type;
        std::vector<float> expected;  // straight ahead first
        // Expected on each hit of the swing: unlike the damage, the force does not fall off from
        // target to target.
        float force;
    };
    // In steps 1 and 2 an enemy's damage halves with its place in line: 100, 50, 25. In step 3 the
    // first enemy takes double the roll and the later ones the full roll: 200, 100, 100.
    // Breakables take the plain roll in either case.
    const Case cases[] = {
        {1, 100, Damageable::Type::enemy, {100, 50, 25}, 5},
        {2, 100, Damageable::Type::enemy, {100, 50, 25}, 5},
        {3, 100, Damageable::Type::enemy, {200, 100, 100}, 50},
        {1, 5, Damageable::Type::enemy, {5, 2, 1}, 5},  // 2.5 and 1.25 round to 2 and 1
        {3, 100, Damageable::Type::destructable, {100, 100, 100}, 50},
        {1, 100, Damageable::Type::destructable, {100, 100, 100}, 5},
    };
    for (const Case& c : cases) {
        CombatWorld w;
        // Equal ends pin the random roll to one value, so the expected amounts can be exact.
        w.attack->minAttackDamage = w.attack->maxAttackDamage = c.roll;
        // Made out of angle order: the order of the hits is the order of the angles.
        w.target("Side", 2, 30, 100000, c.type);
        // The health is far above the largest hit of 200, so no target dies during the swing.
        w.target("Ahead", 3, 0, 100000, c.type);
        w.target("Wide", 1.5f, -35, 100000, c.type);
        // A frame has to pass once the targets are made: the targeting builds its candidate list
        // once a frame, and a swing before that could miss them.
        w.world.step();
        w.enterCombo(c.step);
        w.swing();
        SCOPED_TRACE("step " + std::to_string(c.step) + " roll " + std::to_string(c.roll));
        // By size of angle the order is 0, 30, 35 degrees. By distance it would be exactly the
        // reverse (1.5, 2, 3), so a sort by nearness would fail here.
        EXPECT_EQ(names(w.hits), (std::vector<std::string>{"Ahead", "Side", "Wide"}));
        EXPECT_EQ(amounts(w.hits), c.expected);
        for (const Hit& hit : w.hits) EXPECT_EQ(hit.force, c.force);
    }
}

TEST(PlayerThreeStepAttack, TheRollCoversTheWholeRangeBothEndsIncluded) {
    CombatWorld w;
    w.attack->minAttackDamage = 10;
    w.attack->maxAttackDamage = 12;
    std::vector<int> seen(3);
    for (int i = 0; i < 300; ++i) {
        // Place 0 and a breakable leave out both the fall-off and the third-step bonus, so what
        // comes back is the bare roll.
        const float roll = w.attack->calculateAttackDamage(0, Damageable::Type::destructable);
        // These must be ASSERTs: the roll picks the slot of `seen` below, and a value outside 10
        // to 12 would write beyond the vector.
        ASSERT_GE(roll, 10);
        ASSERT_LE(roll, 12);
        ++seen[static_cast<size_t>(roll - 10)];
    }
    // An even spread puts about 100 of the 300 rolls in each slot. The bound of 50 leaves ample
    // room for chance, while a range that left out its upper end would leave the last slot at 0.
    for (int count : seen) EXPECT_GT(count, 50);
}

TEST(PlayerThreeStepAttack, EachStepSetsTheConeOfTheTargeting) {
    struct Case {
        int step;
        float range;
        float angle;
    };
    for (const Case& c : {Case{0, 5, 65}, Case{1, 5, 65}, Case{2, 5.5f, 60}, Case{3, 7, 40}}) {
        CombatWorld w;
        // Step 2 gets values that differ from those of steps 1 and 3, so that taking over a
        // neighbour's cone would show.
        w.attack->rangeCombo2 = 5.5f;
        w.attack->angleCombo2 = 60;
        w.enterCombo(3);  // leave the defaults behind first
        w.enterCombo(c.step);
        EXPECT_EQ(w.attack->comboState, c.step);
        EXPECT_EQ(w.targeting->maxDistance, c.range) << "step " << c.step;
        EXPECT_EQ(w.targeting->maxAngle, c.angle) << "step " << c.step;
    }
}

TEST(PlayerThreeStepAttack, TheThirdStepReachesFartherInANarrowerCone) {
    struct Case {
        int step;
        std::vector<std::string> struck;
    };
    for (const Case& c : {Case{1, {"Ahead", "Wide"}}, Case{3, {"Ahead", "Far"}}}) {
        CombatWorld w;
        w.target("Ahead", 2, 0);
        w.target("Wide", 2, 50);  // inside 65 degrees, outside 40
        w.target("Far", 6, 5);    // beyond 5, within 7
        w.world.step();
        w.enterCombo(c.step);
        w.swing();
        // Sorted because only who was struck matters here, not in which order.
        std::vector<std::string> struck = names(w.hits);
        std::sort(struck.begin(), struck.end());
        EXPECT_EQ(struck, c.struck) << "step " << c.step;
    }
}

TEST(PlayerThreeStepAttack, ASwingStrikesFiveOfSixInTheOrderOfTheirAngles) {
    CombatWorld w;
    // The angles run -50, -30, -10, 10, 30, 50 and the distances 2 to 3.5, so all six lie within
    // the first step's 65 degrees and range of 5. Only the limit of five can leave one out.
    for (int i = 0; i < 6; ++i) w.target("Enemy " + std::to_string(i), 2 + 0.3f * static_cast<float>(i), -50.0f + 20.0f * static_cast<float>(i));
    w.world.step();
    w.enterCombo(1);
    w.swing();
    ASSERT_EQ(w.hits.size(), 5u);
    // The five are the first five of the candidates (all in the cone) ...
    std::vector<std::string> firstFive;
    // The name is on the parent, as the Damageable sits on a child object. The limit applies to
    // the candidate list before the sort by angle, so the enemy left out is the last candidate,
    // not the one farthest off ahead.
    for (size_t i = 0; i < 5; ++i) firstFive.push_back(w.targeting->targets[i]->transform().parent()->gameObject().name());
    std::vector<std::string> struck = names(w.hits);
    // Both lists are sorted because one is in candidate order and the other in strike order. Pairs
    // such as -10 and 10 degrees are also equally far off ahead, so no order of names is expected.
    std::sort(firstFive.begin(), firstFive.end());
    std::sort(struck.begin(), struck.end());
    EXPECT_EQ(struck, firstFive);
    // ... struck most directly ahead first: the damage halves down the line.
    EXPECT_EQ(amounts(w.hits), (std::vector<float>{100, 50, 25, 12, 6}));  // 12.5 and 6.25 round down
}


TEST(PlayerThreeStepAttack, ATargetWithSeveralCollidersIsStruckOnce) {
    CombatWorld w;
    Damageable* bulky = w.target("Bulky", 2, 0);
    engine::GameObject& hitbox = bulky->gameObject();
    // The extra colliders go on the object that holds the Damageable, so several colliders lead to
    // the same target.
    hitbox.addComponent<engine::BoxCollider>()->setSize({1, 1, 1});
    hitbox.addComponent<engine::SphereCollider>()->setRadius(0.5f);
    w.target("Other", 2, 20);
    w.world.step();
    w.enterCombo(1);
    w.swing();
    EXPECT_EQ(names(w.hits), (std::vector<std::string>{"Bulky", "Other"}));
    // If Bulky's further colliders took places in the line, Other would stand lower and take less
    // than 50.
    EXPECT_EQ(amounts(w.hits), (std::vector<float>{100, 50}));  // the second target is the second
}

TEST(PlayerThreeStepAttack, TheDeadAndCollidersWithoutADamageableAreLeftAlone) {
    CombatWorld w;
    Damageable* dead = w.target("Dead", 2, 0, 10);
    dead->killSelf();
    Damageable* off = w.target("Off", 2, 10);
    // Only the Damageable component is switched off; its object stays active.
    off->setEnabled(false);
    engine::GameObject* post = w.world.create("Post");  // a plain collider on the enemies' layer
    post->setLayer(CombatWorld::kEnemyLayer);
    // Straight ahead and nearer than the targets, so the post would come first if a collider
    // without a Damageable could take a place.
    post->transform().setPosition({0, 0, 1});
    post->addComponent<engine::SphereCollider>()->setRadius(0.3f);
    w.target("Alive", 3, 5);
    // Drops whatever killSelf() may have recorded, so that only the swing's own hits are compared.
    w.hits.clear();
    w.world.step();
    w.enterCombo(1);
    w.swing();
    EXPECT_EQ(names(w.hits), (std::vector<std::string>{"Alive"}));
    // Dead, at 0 degrees, is more directly ahead than Alive at 5. Had it kept its place, Alive
    // would be second and take 50.
    EXPECT_EQ(amounts(w.hits), (std::vector<float>{100}));  // the first target: full damage
}

TEST(PlayerThreeStepAttack, ABreakableDestroyedByAHitDropsMoreWhenItsDropListIsShort) {
    struct Case {
        int32_t listSize;
        float health;
        int layer;
        int32_t expectedMax;
    };
    const Case cases[] = {
        {1, 50, 0, 5}, {2, 50, 0, 5}, {3, 50, 0, 2},  // a long list: no more
        {1, 150, 0, 2},                               // survives the hit
        {1, 50, CombatWorld::kEnemyLayer, 2},          // an enemy, not a breakable
    };
    for (const Case& c : cases) {
        CombatWorld w;
        // The raise is added to the maximum of 2 set below: 2 + 3 = 5 for a crate that dies with a
        // list of one or two entries.
        w.attack->spawnMaxChange = 3;
        // The type is destructable in every case, even on the enemies' layer, so it is the layer
        // that tells the last case apart.
        Damageable* crate = w.target("Crate", 2, 0, c.health, Damageable::Type::destructable);
        auto* drops = crate->gameObject().addComponent<combat_test::CountingDrops>();
        drops->listSize = c.listSize;
        drops->spawnCountMax = 2;
        crate->spawnOnDeath = drops;
        // Lets crates on layer 0 be candidates as well as those on the enemies' layer.
        w.range->layerMask |= engine::Layers::bit(0);
        crate->gameObject().setLayer(c.layer);
        w.world.step();
        w.enterCombo(1);
        w.swing();
        EXPECT_EQ(drops->spawnCountMax, c.expectedMax) << "list " << c.listSize << " health " << c.health;
    }
}

TEST(PlayerThreeStepAttack, TheChargeHitStrikesOneTargetWithAFixedForce) {
    CombatWorld w;
    w.attack->chargeDamageMultiplier = 1.25f;
    w.attack->minAttackDamage = w.attack->maxAttackDamage = 10;  // 12.5 rounds to 12
    w.target("Side", 2, 30);
    w.target("Ahead", 3, 0);
    w.world.step();
    w.attack->performPushbackAttack();
    ASSERT_EQ(w.hits.size(), 1u);  // the first the cone query meets
    EXPECT_EQ(w.hits[0].amount, 12);
    // The charge hit has a force of its own, neither the 5 of the first two steps nor the 50 of
    // the third.
    EXPECT_EQ(w.hits[0].force, 40);
    EXPECT_TRUE(w.animator->isTriggerSet("TriggerAttack1"));  // a swing to go with it
}

TEST(PlayerThreeStepAttack, TheChargeHitWithNothingInTheConeDoesNothing) {
    CombatWorld w;
    // Well within range, so it is the cone alone that rules this target out.
    w.target("Behind", 2, 180);
    w.world.step();
    w.attack->performPushbackAttack();
    EXPECT_TRUE(w.hits.empty());
    EXPECT_FALSE(w.animator->isTriggerSet("TriggerAttack1"));
}

TEST(PlayerThreeStepAttack, ListenersHearOfTheDamageThatWasTaken) {
    CombatWorld w;
    auto* log = w.boyObject->addComponent<DamageLog>();
    w.attack->registerCallback(log);
    w.target("Ahead", 2, 0);
    Damageable* shielded = w.target("Shielded", 2, 20);
    shielded->registerCallback(shielded->gameObject().addComponent<Refuser>());
    w.world.step();
    w.enterCombo(1);
    w.swing();
    // Shielded, second in line, would have added a 50. A refused hit is not reported to the
    // attack's listeners.
    EXPECT_EQ(log->dealt, (std::vector<float>{100}));
    EXPECT_EQ(w.hits.size(), 2u);  // the refused hit is still heard by its target
}

TEST(PlayerThreeStepAttack, AHitShakesTheCameraAndPlaysTheHitSoundAMissDoesNeither) {
    CombatWorld w;
    w.world.step();
    // With no target made yet, this swing is the miss; the same world then gets a target for the
    // hit.
    w.swing();
    EXPECT_TRUE(w.shake->shakes.empty());
    EXPECT_TRUE(w.sounds->played.empty());
    w.target("Ahead", 2, 0);
    w.world.step();
    w.swing();
    EXPECT_EQ(w.shake->shakes, (std::vector<float>{0.5f}));
    // The hit sound stands alone because the swing sound comes with entering a combo step, and no
    // step is entered here.
    EXPECT_EQ(w.sounds->played, (std::vector<const game::SoundEffect*>{&w.hitSound}));
}

TEST(PlayerThreeStepAttack, AStruckTargetThatDiesLeavesTheOutline) {
    CombatWorld w;
    w.target("Weak", 2, 0, 60);
    w.target("Tough", 2, 20);
    w.world.step();
    // Both must be outlined beforehand, or the single entry left after the swing would prove
    // nothing.
    ASSERT_EQ(w.outline->targets.size(), 2u);
    w.enterCombo(1);
    w.swing();
    // No frame passes between the swing and this check, so the dead target has to leave the
    // outline during the swing itself. Weak, first in line, takes 100 against its health of 60.
    ASSERT_EQ(w.outline->targets.size(), 1u);
    EXPECT_EQ(w.outline->targets[0]->name(), "Tough");
}

TEST(PlayerThreeStepAttack, SwitchedOffTheSwordDealsNoDamage) {
    CombatWorld w;
    w.target("Ahead", 2, 0);
    w.world.step();
    w.attack->setEnabled(false);
    w.swing();
    EXPECT_TRUE(w.hits.empty());
    w.attack->setEnabled(true);
    w.swing();
    // Exactly one hit: the swing made while switched off was not kept for later.
    EXPECT_EQ(w.hits.size(), 1u);
}

TEST(PlayerThreeStepAttack, SwitchedOffMidComboItStillFollowsTheAnimationSteps) {
    CombatWorld w;
    w.target("Ahead", 2, 0);
    w.target("Side", 2, 20);
    w.world.step();
    w.enterCombo(3);
    w.attack->setEnabled(false);  // a stun in the third step
    w.enterCombo(0);              // the animation leaves the step meanwhile
    EXPECT_EQ(w.attack->comboState, 0);
    EXPECT_EQ(w.targeting->maxAngle, w.attack->angleCombo1);
    w.attack->setEnabled(true);
    w.swing();
    // Had step 3 stuck, the hits would be 200 and 100 with a force of 50.
    EXPECT_EQ(amounts(w.hits), (std::vector<float>{100, 50}));  // no third-step bonus left over
    EXPECT_EQ(w.hits[0].force, 5);
}

// A content folder of its own with three inactive swing trails and a hit effect.
struct SwingTemplates {
    // The process id keeps test runs at the same time out of each other's folders.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("kestrel-swing-" + std::to_string(::getpid())) / "content";
    engine::TypeRegistry types;
    // Declared last, so it is destroyed before the type registry it was built with.
    std::unique_ptr<engine::AssetDatabase> database;

    SwingTemplates() {
        std::filesystem::create_directories(root / "templates" / "player");
        // The files are inactive and have a position of their own, so a test can tell what the
        // attack changes on a copy (activation, placement) from what it leaves as loaded.
        for (const char* name : {"Swing1", "Swing2", "Swing3", "HitFlash"}) {
            std::ofstream(root / "templates" / "player" / (std::string(name) + ".json"))
                << R"({"name": ")" << name << R"(", "active": false, "position": [1, 2, 3]})";
        }
        game::registerPlayerTypes(types);
        database = std::make_unique<engine::AssetDatabase>(root, types);
    }
    // Removes the parent too, since `root` is only the "content" folder inside the one made for
    // this process.
    ~SwingTemplates() { std::filesystem::remove_all(root.parent_path()); }
    const engine::Template* get(const char* name) { return database->loadTemplate(std::string("player/") + name); }
};

// Looks at the top level of the scene only and returns the first root with exactly this name, or
// null. Copies of a template carry "(Clone)" after its name.
engine::GameObject* findRoot(engine::Scene& scene, const std::string& name) {
    for (const auto& root : scene.roots()) {
        if (root->name() == name) return root.get();
    }
    return nullptr;
}

TEST(PlayerThreeStepAttack, SwingsShowTheirTrailsAndTheThirdWaitsForItsWindUp) {
    // Declared before the world, so the templates that the attack points to outlive it.
    SwingTemplates content;
    CombatWorld w;
    w.attack->swingEffect1 = content.get("Swing1");
    w.attack->swingEffect3 = content.get("Swing3");
    ASSERT_NE(w.attack->swingEffect1, nullptr);
    w.enterCombo(1);
    engine::GameObject* first = findRoot(w.world.scene(), "Swing1(Clone)");
    ASSERT_NE(first, nullptr);
    // The template is inactive, so the attack itself must have switched the copy on.
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->transform().position(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(w.sounds->played, (std::vector<const game::SoundEffect*>{&w.swingSound}));

    w.enterCombo(2);  // no trail set: the sound alone
    EXPECT_EQ(w.sounds->played.size(), 2u);

    w.enterCombo(3);
    engine::GameObject* third = findRoot(w.world.scene(), "Swing3(Clone)");
    ASSERT_NE(third, nullptr);
    // The third trail is created on entering the step but stays hidden. Nothing shows or sounds
    // after 0.25 s, and both have come by 0.35 s, so the wind-up ends between the two.
    EXPECT_FALSE(third->activeSelf());
    w.world.runFor(0.25);
    EXPECT_FALSE(third->activeSelf());
    EXPECT_EQ(w.sounds->played.size(), 2u);
    w.world.runFor(0.1);
    EXPECT_TRUE(third->activeSelf());
    EXPECT_EQ(w.sounds->played.size(), 3u);
}

TEST(PlayerThreeStepAttack, WithoutItsTrailTheThirdSwingIsSilent) {
    CombatWorld w;
    w.enterCombo(3);
    // Longer than the 0.35 s by which a third swing with a trail has been heard. Unlike step 2,
    // which plays its sound without a trail, this step stays silent.
    w.world.runFor(0.5);
    EXPECT_TRUE(w.sounds->played.empty());
}

TEST(PlayerThreeStepAttack, AHitShowsItsEffectHalfwayToTheTargetUnturned) {
    SwingTemplates content;
    CombatWorld w;
    w.attack->hitEffect = content.get("HitFlash");
    w.target("Ahead", 2, 0);
    w.world.step();
    w.swing();
    engine::GameObject* flash = findRoot(w.world.scene(), "HitFlash(Clone)");
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flash->activeSelf());
    // The target is 2 ahead along z, so halfway is 1. The template's own z of 3 must have been
    // replaced.
    EXPECT_NEAR(flash->transform().position().z, 1, 1e-5f);
    EXPECT_EQ(flash->transform().rotation(), engine::Quaternion::identity());
}

}  // namespace
