// The demo level's weapons: the boy starts with the wooden sword; once the arena is won its shop
// sells the cerulean bolt for what the arena's reward ring gives, he buys it with a swing of his
// sword, feels it in his swings and his stride, and puts it away again for exactly what he had.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/physics/damageable.h"
#include "game/player/boy.h"
#include "game/player/player_animation.h"
#include "game/player/player_swipe_movement.h"
#include "game/player/player_three_step_attack.h"
#include "game/dialogue/ui_small_speech_bubble.h"
#include "game/foundation/ui_alpha_animation.h"
#include "game/player/weapon_modifier.h"
#include "game/state/game_state.h"
#include "game/state/game_state_player.h"
#include "game/state/pickup_type.h"
#include "game/state/weapon.h"
#include "game/world/interaction_point.h"
#include "game/world/interaction_point_bubble.h"
#include "game/world/inventory_controller.h"
#include "game/ui/game_canvas.h"
#include "game/ui/showing_screen.h"
#include "game/world/pickup.h"
#include "tests/scenarios/scenario_content.h"

namespace scenario_test {
namespace {

using State = game::InteractionPoint::State;

// A conversation's big bubble, as the game canvas asks it.
struct Conversation : engine::Component, game::ShowingScreen {
    // The test flips this flag by hand to start and end a conversation, so no real dialogue has to
    // be played.
    bool showing = false;
    bool isShowing() const override { return showing; }
};

// Each test gets its own freshly loaded level. The pointers are borrowed from that level's
// objects, so they hold only as long as content does, and a failed assertion in SetUp keeps the
// test body from running with null ones.
struct WeaponShop : ::testing::Test {
    ContentWorld content;
    engine::GameObject* boy = nullptr;
    game::WeaponModifier* weapons = nullptr;
    game::GameState* store = nullptr;

    void SetUp() override {
        ASSERT_TRUE(content.load("Platformer Level"));
        boy = content.find("Boy");
        ASSERT_NE(boy, nullptr);
        weapons = boy->getComponent<game::WeaponModifier>();
        ASSERT_NE(weapons, nullptr);
        store = weapons->progressStore();
        ASSERT_NE(store, nullptr);
        // These frames run before any test reads state. The first test relies on it: by then the
        // starting sword must already be applied and its use reported.
        content.world().step(10);
    }

    // Answers null both when the object is missing and when it has no InteractionPoint, so callers
    // assert the result before using it.
    game::InteractionPoint* point(const std::string& name) {
        engine::GameObject* found = content.find(name);
        return found ? found->getComponent<game::InteractionPoint>() : nullptr;
    }
    // Reads the value the animator actually holds, through the same key the animation code uses,
    // so it shows that a weapon's speed reached the animator and not just the weapon's data.
    float swingSpeed() {
        const game::PlayerAnimation* animation = boy->getComponent<game::Boy>()->animation.get();
        return animation->animator->getFloat(animation->attackSpeedAnimatorKey);
    }
};

TEST_F(WeaponShop, TheBoyStartsWithTheWoodenSwordAndTheArenasRewardBuysTheBolt) {
    ASSERT_NE(weapons->appliedWeapon(), nullptr);
    EXPECT_EQ(weapons->appliedWeapon()->id, "wooden_sword");
    // Exactly one: applying the same sword again during start-up would count its use twice.
    EXPECT_EQ(content.world().analytics().count(engine::CapturingAnalytics::Kind::Design, "Weapon:Used:Wooden Sword"), 1u);

    const game::Weapon* bolt = store->weaponForID("cerulean_bolt");
    ASSERT_NE(bolt, nullptr);
    ASSERT_EQ(bolt->buyPrice.elements.size(), 1u);
    const game::ResourceType* gem = store->resourceForID("gem");
    EXPECT_EQ(bolt->buyPrice.elements[0].type, gem);
    // Adds up only pickups whose type gives gems, by their count and not by their number. The sum
    // must cover the price, or a player who wins the arena with no other gems could not buy the
    // bolt. The next test shows that price to be 5, as 5 collected gems drop to 0.
    int rewardGems = 0;
    for (game::Pickup* pickup : content.find("Arena Reward")->getComponentsInChildren<game::Pickup>(true)) {
        if (pickup->type && pickup->type->hasResource == gem) rewardGems += pickup->count();
    }
    EXPECT_GE(rewardGems, bolt->buyPrice.elements[0].count);

    // The shop waits for the arena's last wave.
    EXPECT_FALSE(content.find("Weapon Shop")->activeSelf());
}

TEST_F(WeaponShop, ASwingAtTheBoltsOrbBuysAndEquipsItAndTheWoodenSwordGivesBackTheBoysOwnSettings) {
    auto* attack = boy->getComponent<game::PlayerThreeStepAttack>();
    auto* swipe = boy->getComponent<game::PlayerSwipeMovement>();
    engine::SphereCollider* pickupVolume = weapons->pickupCollider.get();
    ASSERT_TRUE(attack && swipe && pickupVolume);
    // Taken before any weapon changes hands, as every later check compares with these. The bolt's
    // values are expected as these times a factor, and the wooden sword's as these unchanged.
    const float walk = swipe->movementSpeed, radius = pickupVolume->radius(), knock = attack->knockbackAmount;

    content.find("Weapon Shop")->setActive(true);  // as beating the arena's last wave does
    content.world().step();
    game::InteractionPoint* wooden = point("Wooden Sword Stand");
    game::InteractionPoint* bolt = point("Cerulean Bolt Stand");
    game::InteractionPoint* upgrade = point("Upgrade Station");
    ASSERT_TRUE(wooden && bolt && upgrade);
    EXPECT_EQ(wooden->getCurrentState(), State::OpenEmpty);  // in his hand
    EXPECT_EQ(bolt->getCurrentState(), State::Unaffordable);
    // The station offers an upgrade for the weapon in hand, so its title names the wooden sword
    // here and the bolt once that is equipped.
    EXPECT_EQ(upgrade->titleText, "Wooden Sword<color=#E18600> Lvl 1</color><color=#59D966> (+1)</color>");

    auto* inventory = content.find("Inventory")->getComponent<game::InventoryController>();
    // No frame runs between this call and the check below, so the stand has to update its state
    // during the call itself.
    inventory->didCollectResources(store->resourceForID("gem"), 5, false, {});
    EXPECT_EQ(bolt->getCurrentState(), State::Affordable);

    // He steps up to the bolt's stand, reads its bubble and swings.
    const engine::Vector3 orb = bolt->orb->transform().position();
    // Puts him 1.6 units from the orb along z, at his own height: near enough for the bubble to
    // open and for his sword to reach the orb.
    boy->transform().setPosition({orb.x, boy->transform().position().y, orb.z - 1.6f});
    content.world().step(5);
    game::InteractionPointBubble* bubble = bolt->iPointBubble();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->titleLabel->text(), "Cerulean Bolt<color=#E18600> Lvl 1</color>");
    // The tap is set 0.1 s ahead of the current time, so it arrives in a later frame like a real
    // press. The second that follows leaves room for the press, the swing and its hit on the orb.
    content.world().script().tap(content.world().time().unscaledTime + 0.1, {960, 540}, 0, 0.05);
    content.world().runFor(1.0);

    EXPECT_EQ(bolt->getCurrentState(), State::OpenEmpty);
    EXPECT_EQ(wooden->getCurrentState(), State::Usable);
    EXPECT_EQ(inventory->countCollectedResources(store->resourceForID("gem")), 0);
    EXPECT_EQ(content.world().analytics().count(engine::CapturingAnalytics::Kind::Design, "Weapon:Bought:Cerulean Bolt"), 1u);
    // With the copy in memory dropped, the two checks below must read the save again. A purchase
    // or an equipped weapon that was never written would fail here.
    game::GameState::dropCurrentSaveData();  // what the file holds
    EXPECT_TRUE(store->player().isWeaponBought(*store->weaponForID("cerulean_bolt")));
    EXPECT_EQ(store->getEquippedWeapon()->id, "cerulean_bolt");

    EXPECT_EQ(weapons->appliedWeapon()->id, "cerulean_bolt");
    // In his hand: the bolt's model.
    const game::Weapon* held = weapons->appliedWeapon();
    ASSERT_TRUE(held->mesh && held->material);
    // Compares pointers, so the boy must show the weapon's own mesh and material, not merely
    // similar ones.
    EXPECT_EQ(weapons->weaponMeshFilter->sharedMesh(), held->mesh.get());
    EXPECT_EQ(weapons->weaponMeshRenderer->sharedMaterial(), held->material.get());
    EXPECT_EQ(attack->minAttackDamage, 110);
    EXPECT_EQ(attack->maxAttackDamage, 140);
    EXPECT_EQ(swingSpeed(), 1.25f);
    EXPECT_EQ(swipe->movementSpeed, walk * 1.1f);
    EXPECT_EQ(pickupVolume->radius(), radius * 1.5f);
    EXPECT_EQ(upgrade->titleText, "Cerulean Bolt<color=#E18600> Lvl 1</color><color=#59D966> (+1)</color>");
    ASSERT_EQ(upgrade->getPrice().elements.size(), 1u);
    // With the factors of the wooden sword's price in the next test, the bolt's 5 gems give 5 ×
    // 0.5 × 1.4 = 3.5, and the fraction is dropped to leave 3.
    EXPECT_EQ(upgrade->getPrice().elements[0].count, 3);
    EXPECT_EQ(upgrade->getCurrentState(), State::Unaffordable);  // the bolt took every gem

    // Back to the wooden sword, free: his own settings to the last bit.
    wooden->orb->takeDamage(10);
    // Hitting the orb directly skips the walk and the swing, and the switch must be complete when
    // takeDamage returns, as no frame is stepped.
    EXPECT_EQ(weapons->appliedWeapon()->id, "wooden_sword");
    EXPECT_EQ(weapons->weaponMeshFilter->sharedMesh(), weapons->appliedWeapon()->mesh.get());
    // Exact equality is deliberate. Multiplying by 1.1 and dividing it out again can miss the old
    // value in the last bit, and such errors would grow with every switch.
    EXPECT_EQ(swipe->movementSpeed, walk);
    EXPECT_EQ(pickupVolume->radius(), radius);
    EXPECT_EQ(attack->knockbackAmount, knock);
    EXPECT_EQ(swingSpeed(), 1);
    EXPECT_EQ(bolt->getCurrentState(), State::Usable);
    // A weapon already bought is equipped for free, so its stand has no price left to show.
    EXPECT_TRUE(bolt->priceText().empty());
    EXPECT_FALSE(content.world().log().containsPrefix("Weapon stand"));
}

TEST_F(WeaponShop, TheUpgradeStationRaisesTheSwordInHandAndOffersTheNextLevelAgain) {
    content.find("Weapon Shop")->setActive(true);
    content.world().step();
    game::InteractionPoint* upgrade = point("Upgrade Station");
    ASSERT_NE(upgrade, nullptr);
    auto* inventory = content.find("Inventory")->getComponent<game::InventoryController>();
    const game::ResourceType* gem = store->resourceForID("gem");
    // Six gems pay for the first upgrade at 2 and leave 4, which still covers the next at 3. That
    // is why the station can be Affordable again below.
    inventory->didCollectResources(gem, 6, false, {});
    ASSERT_EQ(upgrade->getCurrentState(), State::Affordable);
    ASSERT_EQ(upgrade->getPrice().elements.size(), 1u);
    // The product is 2.8, so a price of 2 means the fraction is dropped, not rounded.
    EXPECT_EQ(upgrade->getPrice().elements[0].count, 2);  // the wooden sword's 4 × 0.5 × 1.4

    upgrade->orb->takeDamage(10);
    EXPECT_EQ(inventory->countCollectedResources(gem), 4);
    EXPECT_EQ(boy->getComponent<game::PlayerThreeStepAttack>()->minAttackDamage, 105);
    EXPECT_EQ(content.world().analytics().count(engine::CapturingAnalytics::Kind::Design, "Weapon:Upgraded:Wooden Sword"), 1u);
    // Right after a purchase the station offers nothing for kReEnableDelay seconds. The extra 0.2
    // s below carries the test safely past that moment.
    EXPECT_EQ(upgrade->getCurrentState(), State::OpenEmpty);
    content.world().runFor(game::InteractionPoint::kReEnableDelay + 0.2);
    EXPECT_EQ(upgrade->getCurrentState(), State::Affordable);
    EXPECT_EQ(upgrade->titleText, "Wooden Sword<color=#E18600> Lvl 2</color><color=#59D966> (+1)</color>");
    // A second factor of 1.4 gives 4 × 0.5 × 1.4 × 1.4 = 3.92, which drops to 3.
    EXPECT_EQ(upgrade->getPrice().elements[0].count, 3);
    game::GameState::dropCurrentSaveData();  // what the file holds
    // The save counts upgrades from zero while the title counts levels from one, so 1 here matches
    // "Lvl 2" above.
    EXPECT_EQ(store->player().getWeaponUpgrade(*store->weaponForID("wooden_sword")), 1);
}

TEST_F(WeaponShop, AStandsBubbleHangsOnTheGameCanvasAndStepsAsideForAConversation) {
    content.find("Weapon Shop")->setActive(true);
    content.world().step();
    game::InteractionPoint* bolt = point("Cerulean Bolt Stand");
    ASSERT_NE(bolt, nullptr);
    const engine::Vector3 orb = bolt->orb->transform().position();
    boy->transform().setPosition({orb.x, boy->transform().position().y, orb.z - 1.6f});
    content.world().runFor(0.5);
    game::InteractionPointBubble* shown = bolt->iPointBubble();
    ASSERT_NE(shown, nullptr);
    auto* bubble = shown->getComponent<game::UISmallSpeechBubble>();
    ASSERT_NE(bubble, nullptr);

    // Under the heads-up display, behind the rest of it, on its list.
    game::GameCanvas* canvas = game::GameCanvas::in(content.world().scene());
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(bubble->transform().parent(), &canvas->transform());
    EXPECT_EQ(&canvas->transform().child(0), &bubble->transform());
    // One entry only: the shop's other stands must not list a bubble while the boy is away from
    // them.
    ASSERT_EQ(canvas->speechBubbles.size(), 1u);
    EXPECT_EQ(canvas->speechBubbles[0].get(), bubble);

    // The canvas object owns the new component, so talk stays valid while the canvas lives. It
    // starts out not showing, which lets the full alpha be checked before the conversation begins.
    auto* talk = canvas->gameObject().addComponent<Conversation>();
    canvas->speechBubble = talk;
    // Hiding works on the object that carries hideAnimation, so the checks follow that object's
    // group and active flag.
    const auto* step = bubble->hideAnimation->getComponent<engine::CanvasGroup>();
    ASSERT_NE(step, nullptr);
    EXPECT_FLOAT_EQ(step->alpha(), 1.0f);
    talk->showing = true;
    content.world().runFor(0.5);
    EXPECT_FALSE(step->gameObject().activeSelf()) << "hidden while the conversation shows";
    // A second wait catches a bubble that hides once and then comes back while the conversation is
    // still showing.
    content.world().runFor(0.5);
    EXPECT_FALSE(step->gameObject().activeSelf()) << "and it stays hidden";
    talk->showing = false;
    content.world().runFor(0.5);
    EXPECT_TRUE(step->gameObject().activeSelf());
    // Being active is not enough: a fade that stopped halfway would leave the bubble active but
    // faint.
    EXPECT_FLOAT_EQ(step->alpha(), 1.0f);
}

}  // namespace
}  // namespace scenario_test
