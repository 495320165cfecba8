/*
 * Checks how enemies enter a level: a placeholder swaps itself for an enemy, a draw picks which
 * placeholders yield special ones, and a spawner drops enemies at random inside a box. The draw
 * only sets a flag on placeholders of the `sometimes` kind; waking a placeholder later reads that
 * flag together with its kind to decide whether the special is activated. So the draw has to run
 * before the placeholders are woken. The random parts are repeated over many fixed seeds or many
 * spawns, which lets the tests check limits and spread.
 */
#include "game/enemies/enemy_placeholder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_spawner.h"
#include "game/enemies/special_enemy_draw.h"
#include "tests/game/enemies/group_world.h"

namespace {

using engine::Vector3;
using enemy_tests::GroupWorld;
using enemy_tests::TestSpecial;
using game::EnemyPlaceholder;
using MakeSpecial = game::EnemyPlaceholder::MakeSpecial;

TEST(EnemyPlaceholder, WakesItsEnemyOneUnitAboveUnrotatedUnderItsParentAndGoes) {
    GroupWorld w;
    engine::GameObject* camp = w.world.create("Camp");
    // The parent is moved and turned, so a position or rotation wrongly taken as local would show:
    // the enemy must stand at (7, 3, 9) in the world, one above the marker's (7, 2, 9), with no
    // world rotation.
    camp->transform().setPosition({5, 0, 5});
    camp->transform().setEulerAngles({0, 30, 0});
    engine::GameObject* marker = w.world.create("Spot", camp);
    marker->transform().setPosition({7, 2, 9});
    marker->transform().setEulerAngles({0, 80, 0});
    auto* placeholder = marker->addComponent<EnemyPlaceholder>();
    placeholder->enemyTemplate = w.imp;  // the template's own root is high up and turned
    // A Ref turns false once its object is destroyed, which makes it the way to ask whether the
    // marker is gone. The raw pointer must not be used after the waking.
    const engine::Ref<engine::GameObject> kept(marker);

    game::Enemy* enemy = placeholder->awakeEnemy();
    ASSERT_NE(enemy, nullptr);
    EXPECT_FALSE(kept);
    EXPECT_EQ(enemy->transform().parent(), &camp->transform());
    const Vector3 at = enemy->transform().position();
    EXPECT_NEAR(at.x, 7, 1e-4f);
    EXPECT_NEAR(at.y, 3, 1e-4f);
    EXPECT_NEAR(at.z, 9, 1e-4f);
    EXPECT_NEAR(engine::Quaternion::angle(enemy->transform().rotation(), engine::Quaternion::identity()), 0, 0.01f);
}

TEST(EnemyPlaceholder, WithoutATemplateNothingIsMadeAndThePlaceholderStillGoes) {
    GroupWorld w;
    engine::GameObject* marker = w.world.create("Empty Spot");
    const engine::Ref<engine::GameObject> kept(marker);
    // A missing template is reported with the object's name and yields null, but the marker is
    // still removed, so an empty spot does not linger in the level.
    EXPECT_EQ(marker->addComponent<EnemyPlaceholder>()->awakeEnemy(), nullptr);
    EXPECT_TRUE(w.world.log().contains("Enemy placeholder 'Empty Spot' has no template"));
    EXPECT_FALSE(kept);
}

// One row of the table: the placeholder's kind, the flag as the draw would have left it, and
// whether the special must then be activated.
struct SpecialCase {
    const char* name;
    MakeSpecial kind;
    bool drawn;
    bool activated;
};

class PlaceholderSpecial : public ::testing::TestWithParam<SpecialCase> {};

TEST_P(PlaceholderSpecial, TheEnemyIsMadeSpecialWhenAlwaysOrDrawn) {
    const SpecialCase& c = GetParam();
    GroupWorld w;
    auto* placeholder = w.world.create("Spot")->addComponent<EnemyPlaceholder>();
    placeholder->enemyTemplate = w.specialImp;
    placeholder->makeSpecialEnemy = c.kind;
    // Set by hand in place of the draw. The rows cross it with the kind on purpose: `never` wins
    // over a set flag, and `always` needs none.
    placeholder->setSpecial = c.drawn;
    game::Enemy* enemy = placeholder->awakeEnemy();
    ASSERT_NE(enemy, nullptr);
    auto* special = enemy->getComponent<TestSpecial>();
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(special->activations, c.activated ? 1 : 0);
}

// The generator at the end turns each row's name into the test's name, so names must be unique and
// made of letters and digits, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(EnemyPlaceholder, PlaceholderSpecial,
                         ::testing::Values(SpecialCase{"Never", MakeSpecial::never, true, false},
                                           SpecialCase{"SometimesNotDrawn", MakeSpecial::sometimes, false, false},
                                           SpecialCase{"SometimesDrawn", MakeSpecial::sometimes, true, true},
                                           SpecialCase{"Always", MakeSpecial::always, false, true}),
                         [](const ::testing::TestParamInfo<SpecialCase>& param) { return std::string(param.param.name); });

TEST(EnemyPlaceholder, AnEnemyWithoutTheSpecialKindIsMadeAsItIs) {
    GroupWorld w;
    auto* placeholder = w.world.create("Spot")->addComponent<EnemyPlaceholder>();
    placeholder->enemyTemplate = w.imp;
    // Being marked as always special must not stop an enemy that has no special component from
    // being made.
    placeholder->makeSpecialEnemy = MakeSpecial::always;
    EXPECT_NE(placeholder->awakeEnemy(), nullptr);
}

// --- The level-wide draw ---------------------------------------------------------------------

struct DrawWorld {
    testing_support::TestWorld world;
    std::vector<EnemyPlaceholder*> made;
    std::vector<engine::Ref<EnemyPlaceholder>> list;

    EnemyPlaceholder* add(MakeSpecial kind) {
        auto* placeholder = world.create("Spot" + std::to_string(made.size()))->addComponent<EnemyPlaceholder>();
        placeholder->makeSpecialEnemy = kind;
        made.push_back(placeholder);
        list.emplace_back(placeholder);
        return placeholder;
    }
};

TEST(SpecialEnemyDraw, OneSpecialOfThreeWhereOnlyOneMaySometimesBeIsAlwaysThatOne) {
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        DrawWorld d;
        // The lone `sometimes` placeholder at each place in the list.
        const int where = static_cast<int>(seed % 3);
        std::vector<MakeSpecial> kinds = {MakeSpecial::never, MakeSpecial::always};
        kinds.insert(kinds.begin() + where, MakeSpecial::sometimes);
        for (MakeSpecial kind : kinds) d.add(kind);
        engine::Random random(seed);
        // The one draw must not be spent on a placeholder that can't use it. If it picked among
        // all three, many of the 300 seeds would mark nothing.
        EXPECT_EQ(game::drawSpecialEnemies({1, 1}, d.list, random), 1);
        for (EnemyPlaceholder* placeholder : d.made) {
            EXPECT_EQ(placeholder->setSpecial, placeholder->makeSpecialEnemy == MakeSpecial::sometimes);
        }
    }
}

TEST(SpecialEnemyDraw, MarksAsManySometimesPlaceholdersAsDrawnAndNeverMore) {
    struct Case {
        game::IntRange range;
        int sometimes;
        int expected;
    };
    // The later rows are the edges: asking for 3 with only 2 candidates marks 2, asking for 7 with
    // none marks 0, and a range below zero also marks 0.
    const Case cases[] = {{{0, 0}, 4, 0}, {{2, 2}, 5, 2}, {{3, 3}, 2, 2}, {{7, 7}, 0, 0}, {{-3, -1}, 3, 0}};
    for (const Case& c : cases) {
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(testing::Message() << c.range.toString() << " seed " << seed);
            DrawWorld d;
            for (int i = 0; i < c.sometimes; ++i) d.add(MakeSpecial::sometimes);
            d.add(MakeSpecial::always);
            d.add(MakeSpecial::never);
            d.list.emplace_back(nullptr);  // an empty entry is drawn like a placeholder that cannot be special
            engine::Random random(seed);
            EXPECT_EQ(game::drawSpecialEnemies(c.range, d.list, random), c.expected);
            int marked = 0;
            for (EnemyPlaceholder* placeholder : d.made) marked += placeholder->setSpecial ? 1 : 0;
            EXPECT_EQ(marked, c.expected);
            // The `sometimes` placeholders were added first, so this index is that of the `always`
            // one added right after them.
            EXPECT_FALSE(d.made[static_cast<size_t>(c.sometimes)]->setSpecial);  // always: special anyway, not drawn
        }
    }
}

TEST(SpecialEnemyDraw, EachSometimesPlaceholderCanBeTheOneDrawn) {
    // With 400 seeds and four equal candidates each should come up about 100 times, with a
    // standard deviation near 9. The limits of 60 and 140 leave ample room, and fixed seeds make
    // the outcome repeatable.
    std::vector<int> times(4, 0);
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        DrawWorld d;
        for (int i = 0; i < 4; ++i) d.add(MakeSpecial::sometimes);
        engine::Random random(seed);
        game::drawSpecialEnemies({1, 1}, d.list, random);
        for (size_t i = 0; i < 4; ++i) times[i] += d.made[i]->setSpecial ? 1 : 0;
    }
    for (int count : times) {
        EXPECT_GT(count, 60);  // 100 expected of each
        EXPECT_LT(count, 140);
    }
}

// --- The spawner -----------------------------------------------------------------------------

TEST(EnemySpawner, DropsEnemiesUnrotatedAtTheRootWithinItsBox) {
    GroupWorld w;
    engine::GameObject* spot = w.world.create("Spawner");
    spot->transform().setPosition({10, 2, -5});
    // The box must ignore this turn. Turned by 45 degrees it would reach about 3.5 units along x
    // instead of 2, and some enemies would land outside the limits below.
    spot->transform().setEulerAngles({0, 45, 0});
    auto* spawner = spot->addComponent<game::EnemySpawner>();
    // The size counts from the centre to each side: 2 around x = 10 gives 8 to 12, 3 around z = -5
    // gives -8 to -2, and 0 keeps the height at exactly 2.
    spawner->size = {2, 0, 3};
    // Starting from extremes beyond any real position lets the first enemy set both corners.
    Vector3 low(1e9f, 1e9f, 1e9f);
    Vector3 high(-1e9f, -1e9f, -1e9f);
    for (int i = 0; i < 200; ++i) {
        engine::GameObject* enemy = spawner->spawnEnemy(w.imp);
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(enemy->transform().parent(), nullptr);
        EXPECT_NEAR(engine::Quaternion::angle(enemy->transform().rotation(), engine::Quaternion::identity()), 0, 0.01f);
        const Vector3 at = enemy->transform().position();
        low = Vector3(std::min(low.x, at.x), std::min(low.y, at.y), std::min(low.z, at.z));
        high = Vector3(std::max(high.x, at.x), std::max(high.y, at.y), std::max(high.z, at.z));
    }
    EXPECT_GE(low.x, 8.0f);
    EXPECT_LE(high.x, 12.0f);
    EXPECT_FLOAT_EQ(low.y, 2.0f);
    EXPECT_FLOAT_EQ(high.y, 2.0f);
    EXPECT_GE(low.z, -8.0f);
    EXPECT_LE(high.z, -2.0f);
    // Spread over the box, not bunched in its middle.
    EXPECT_LT(low.x, 8.5f);
    EXPECT_GT(high.x, 11.5f);
    EXPECT_LT(low.z, -7.5f);
    EXPECT_GT(high.z, -2.5f);
}

TEST(EnemySpawner, WithoutATemplateNothingComes) {
    GroupWorld w;
    auto* spawner = w.world.create("Spawner")->addComponent<game::EnemySpawner>();
    EXPECT_EQ(spawner->spawnEnemy(nullptr), nullptr);
    EXPECT_TRUE(w.world.log().contains("Enemy spawner 'Spawner' was given no template"));
}

}  // namespace
