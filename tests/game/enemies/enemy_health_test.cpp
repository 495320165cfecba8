/*
 * Strikes an enemy of health 1000 and checks what its health component does with the blow: pushing
 * it, playing the big hit, borrowing a bar from the shared panel and removing the enemy at death.
 * Damage, bar changes and the detaching of the model take effect within the call, while movement,
 * the bar's place on the canvas and the removal of objects need a step. Bars belong to the panel,
 * so tests hold on to a bar pointer to see it returned and lent again.
 */
#include "game/enemies/enemy_health.h"

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/ui/rect_transform.h"
#include "game/enemies/enemy_health_bar_ui.h"
#include "game/enemies/health_bars_panel_ui.h"
#include "game/player/revive_hooks.h"
#include "game/ui/floating_ui.h"
#include "tests/game/enemies/enemy_combat_world.h"

namespace {

using engine::Vector3;
using enemy_tests::EnemyCombatWorld;
using enemy_tests::EnemyParts;
using game::EnemyHealth;

class EnemyHealthTest : public ::testing::Test {
protected:
    void SetUp() override {
        combat.makePanel();
        parts = combat.spawn({0, 0, 0});
        // The enemy must not walk by itself, or the distances measured after a push would include
        // its own steps.
        parts.movement->enableDefaultBehavior = false;
        health = combat.addHealth(parts, 1000);
        health->healthBarOffset = 2.5f;
        combat.placeBoy({0, EnemyCombatWorld::kHover, 40});
        combat.step();
    }

    game::Damageable& damageable() { return *parts.enemy->damagable; }
    // Reads the trigger without using it up, so a test that strikes several times has to reset it
    // in between.
    bool bigHitTriggered() const { return parts.animator->isTriggerSet(engine::Animator::stringToHash("Hit")); }

    EnemyCombatWorld combat;
    EnemyParts parts;
    EnemyHealth* health = nullptr;
};

TEST_F(EnemyHealthTest, WithoutMovementOnlyKnockbacksAboveFortyPlayTheBigHit) {
    parts.enemy->movement = nullptr;
    struct Case {
        float force;
        float factor;
        bool knockback;
        bool bigHit;
    };
    // Force times factor must be more than 40: 30 * 2 = 60 and 1.5 * 30 = 45 play it, exactly 40
    // does not. The force alone must also be above 1, so 1 * 100 fails.
    const Case cases[] = {{41, 1, true, true},  {40, 1, true, false}, {41, 1, false, false},
                          {30, 2, true, true},  {1, 100, true, false},  // 1 or less pushes nobody
                          {1.5f, 30, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "force " << c.force << " factor " << c.factor);
        // A trigger set by an earlier case would still be set here and make a case that expects
        // none fail.
        parts.animator->resetTrigger(engine::Animator::stringToHash("Hit"));
        health->knockbackFactor = c.factor;
        health->knockbackFromBigHits = c.knockback;
        damageable().takeDamage(1, game::Pushback{{0, 0, -5}, c.force});
        EXPECT_EQ(bigHitTriggered(), c.bigHit);
    }
}

TEST_F(EnemyHealthTest, APushOfOneOrLessLeavesTheEnemyWhereItStands) {
    struct Case {
        float force;
        bool moves;
    };
    for (const Case c : {Case{1, false}, Case{0.5f, false}, Case{30, true}}) {
        SCOPED_TRACE(testing::Message() << "force " << c.force);
        // Measured anew for each case, because a push that worked leaves the enemy somewhere else.
        const Vector3 before = parts.root->transform().position();
        // The push starts one unit behind the enemy on z, so a positive change in z means it was
        // driven away from there.
        damageable().takeDamage(1, game::Pushback{before - Vector3{0, 0, 1}, c.force});
        combat.step(10);
        const float moved = parts.root->transform().position().z - before.z;
        if (c.moves) {
            EXPECT_GT(moved, 0.05f);  // away from the origin of the push
        } else {
            EXPECT_NEAR(moved, 0.0f, 1e-3f);
        }
    }
}

TEST_F(EnemyHealthTest, TheFirstHitBorrowsABarThatFloatsOverTheEnemyAndShowsWhatIsLeft) {
    EXPECT_EQ(health->healthBar.get(), nullptr);  // hidden until hurt
    damageable().takeDamage(250);
    game::EnemyHealthBarUI* bar = health->healthBar.get();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isAttached());
    EXPECT_EQ(bar->floatingUI->attachedTo.get(), parts.root);
    EXPECT_EQ(bar->floatingUI->offset, Vector3(0, 2.5f, 0));
    EXPECT_FLOAT_EQ(bar->filled, 0.75f);
    // A quarter of the health is lost, so the right edge of the fill moves inwards by 100 * 0.9 *
    // 0.25 = 22.5.
    EXPECT_NEAR(bar->fillRect->offsetMax().x, -100 * 0.9f * 0.25f, 1e-3f);
    EXPECT_TRUE(bar->gameObject().activeSelf());

    // It follows the enemy about on the canvas.
    combat.step();
    const engine::Vector2 first = bar->rectTransform->anchoredPosition();
    // Moved sideways by hand; the bar catches up in the next step, so its position is read after
    // each one.
    parts.root->transform().setPosition(parts.root->transform().position() + Vector3{3, 0, 0});
    combat.step();
    const engine::Vector2 second = bar->rectTransform->anchoredPosition();
    EXPECT_GT(second.x, first.x + 1);
    EXPECT_NEAR(second.x, bar->floatingUI->targetCanvasPosition().x, 1e-3f);

    health->setDamageEnabled(false);  // a burrowed enemy shows no bar
    health->updateHealthBar();
    EXPECT_FALSE(bar->gameObject().activeSelf());
    // Hiding is not returning: the enemy keeps the same bar on loan and can show it again.
    EXPECT_EQ(health->healthBar.get(), bar);
}

TEST_F(EnemyHealthTest, AnAlwaysVisibleBarShowsFromTheStart) {
    EnemyParts boss = combat.spawn({10, 0, 0}, "Boss");
    EnemyHealth* bossHealth = combat.addHealth(boss, 5000);
    // Set before the boss's first step, so the bar is there without any damage having been dealt.
    // The title is what makes the description visible.
    bossHealth->alwaysVisible = true;
    bossHealth->enemyTitle = "Warden";
    combat.step();
    ASSERT_NE(bossHealth->healthBar.get(), nullptr);
    EXPECT_TRUE(bossHealth->healthBar->descriptionObject->activeSelf());
    EXPECT_FLOAT_EQ(bossHealth->healthBar->filled, 1.0f);
}

TEST_F(EnemyHealthTest, DeathDetachesTheDyingModelReturnsTheBarAndRemovesTheEnemyOnce) {
    damageable().takeDamage(100);
    game::EnemyHealthBarUI* bar = health->healthBar.get();
    ASSERT_NE(bar, nullptr);
    // Moved after the bar was lent and just before death, to show that the model is detached at
    // the enemy's present place.
    parts.root->transform().setPosition({3, EnemyCombatWorld::kHover, 4});
    const Vector3 modelAt = parts.model->transform().position();

    // Refs, since the root is destroyed in the next step while the bar has to survive it.
    engine::Ref<engine::GameObject> root(parts.root);
    engine::Ref<game::EnemyHealthBarUI> lent(bar);
    damageable().takeDamage(5000);
    // The health component can still be asked here, because the enemy is removed in the step below
    // and not inside takeDamage.
    EXPECT_TRUE(health->isDead());
    EXPECT_EQ(parts.model->transform().parent(), nullptr);
    EXPECT_EQ(parts.model->transform().position(), modelAt);
    EXPECT_TRUE(parts.animator->getBool(engine::Animator::stringToHash("Dead")));
    EXPECT_FALSE(bar->isAttached());
    // A returned bar is parked at this position so that it does not stay where the enemy died.
    EXPECT_EQ(bar->rectTransform->anchoredPosition(), engine::Vector2(-1000, -1000));
    combat.step();
    EXPECT_FALSE(root);
    ASSERT_TRUE(lent);  // the pool's bar outlives the enemy

    // The next enemy hurt gets the same bar.
    EnemyParts next = combat.spawn({5, 0, 0}, "Next");
    EnemyHealth* nextHealth = combat.addHealth(next);
    combat.step();
    next.enemy->damagable->takeDamage(10);
    EXPECT_EQ(nextHealth->healthBar.get(), bar);
}

TEST_F(EnemyHealthTest, SwitchedOffOrDestroyedTheEnemyGivesItsBarBack) {
    damageable().takeDamage(100);
    game::EnemyHealthBarUI* bar = health->healthBar.get();
    ASSERT_NE(bar, nullptr);
    // Switching the object off gives the bar back at once, without a step, and clears the enemy's
    // own reference to it.
    parts.root->setActive(false);  // culled
    EXPECT_FALSE(bar->isAttached());
    EXPECT_EQ(health->healthBar.get(), nullptr);

    parts.root->setActive(true);
    // Borrows the bar a second time, so that destruction is tested with a bar on loan.
    damageable().takeDamage(100);
    ASSERT_EQ(health->healthBar.get(), bar);
    engine::Ref<game::EnemyHealthBarUI> lent(bar);
    engine::destroy(parts.root);
    combat.step();
    ASSERT_TRUE(lent);
    EXPECT_FALSE(bar->isAttached());
    EXPECT_EQ(combat.panel->getHealthBar(), bar);
}

TEST_F(EnemyHealthTest, RegainingIsCappedAtTheMaximumAndTheBoysReviveHealsEveryEnemy) {
    damageable().takeDamage(600);
    // 1000 - 600 + 100 = 500, which is half, and the bar follows within the same call.
    health->regainHealth(100.0f);
    EXPECT_FLOAT_EQ(damageable().health(), 500);
    EXPECT_FALSE(health->hasMaxhealth());
    EXPECT_FLOAT_EQ(health->healthBar->filled, 0.5f);

    // Finds the enemies through the healing interface, without knowing their health class. 100000
    // is far above what is missing, so the result shows the cap at 1000.
    for (game::EnemyHealing* enemy : combat.world.scene().findObjectsOfType<game::EnemyHealing>()) {
        enemy->regainHealth(100000);
    }
    EXPECT_FLOAT_EQ(damageable().health(), 1000);
    EXPECT_TRUE(health->hasMaxhealth());
    EXPECT_FLOAT_EQ(health->healthBar->filled, 1.0f);
}

TEST_F(EnemyHealthTest, TheBurnsEndRemovesTheEnemyThroughItsHealth) {
    // Searches upwards from the model, inactive objects included, and must arrive at the health
    // component, whose removeObject then takes away the whole enemy and not just the model.
    game::RemovableObject* removable = parts.model->getComponentInParent<game::RemovableObject>(true);
    ASSERT_EQ(removable, health);
    engine::Ref<engine::GameObject> root(parts.root);
    removable->removeObject();
    combat.step();
    EXPECT_FALSE(root);
}

// Stands outside the fixture because that one makes a panel. Without one the hit must still count,
// 100 - 10 = 90, and simply show no bar.
TEST(EnemyHealthWithoutPanel, EnemiesShowNoBarWhenNoPanelIsShared) {
    EnemyCombatWorld combat;
    EnemyParts parts = combat.spawn({0, 0, 0});
    EnemyHealth* health = combat.addHealth(parts, 100);
    combat.step();
    ASSERT_EQ(game::HealthBarsPanelUI::sharedPanel(), nullptr);
    parts.enemy->damagable->takeDamage(10);
    EXPECT_EQ(health->healthBar.get(), nullptr);
    EXPECT_FLOAT_EQ(parts.enemy->damagable->health(), 90);
}

}  // namespace
