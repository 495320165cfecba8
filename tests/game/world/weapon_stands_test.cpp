// Weapon stands and the upgrade station: what they offer by what the player owns, and what
// striking their orbs buys, equips, upgrades and writes to the save file.
#include "game/world/weapon_interaction_point.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/state/weapon.h"
#include "game/world/interaction_point.h"
#include "game/world/smith_hammer.h"
#include "game/world/upgrade_interaction_point.h"
#include "tests/game/world/inventory_world.h"

using world_test::InventoryWorld;
using State = game::InteractionPoint::State;

namespace {

// Strikes the orbs of weapon stands and of the upgrade station, then compares what they show with
// the store, the gems carried and the save file. StandWorld builds the store, the modifier and the
// points; strike() damages an orb, and the client on that point buys, equips or upgrades.
// Equipping at one point also changes what the others offer, so some tests watch two at once.
// Ownership and gems are set before the first step, after which the offers are read.
struct HammerLog : engine::Component, game::SmithHammer {
    int swings = 0;
    void triggerHammer() override { ++swings; }
};

game::Weapon weapon(const char* id, const char* name) {
    game::Weapon made;
    made.id = id;
    made.weaponName = name;
    return made;
}

// The progress store knows three weapons: the free wooden sword, the cerulean bolt on sale from
// the start, and an ember blade that waits for its blueprint. The boy's weapon holder has no
// boy: the stands only need it to equip.
struct StandWorld : InventoryWorld {
    // The store and the stands hold pointers to these weapons, so they are members and live as
    // long as the world's other parts need them.
    game::Weapon wooden = weapon("wooden_sword", "Wooden Sword");
    game::Weapon bolt = weapon("cerulean_bolt", "Cerulean Bolt");
    game::Weapon ember = weapon("ember_blade", "Ember Blade");
    game::WeaponModifier* modifier = nullptr;

    StandWorld() {
        bolt.buyPrice.elements = {{gems, 5}};
        ember.buyPrice.elements = {{gems, 3}};
        wooden.buyPrice.elements = {{gems, 10}};  // what its upgrades are reckoned from
        store->weapons = {&wooden, &bolt, &ember};
        // The start weapon is in hand without being bought, so a test that equips nothing begins
        // with the wooden sword equipped.
        store->startWeapon = &wooden;
        modifier = world.create("Boy")->addComponent<game::WeaponModifier>();
        modifier->gameState = store.get();
    }

    void carry(int gemCount) { controller->addCollectedResource(gems, gemCount); }

    // Makes a point without a client; stand() and station() add theirs to the same object. The orb
    // is a child with the Damageable that strike() hits. Only the station passes true for
    // reUsable, as it opens again after a use.
    game::InteractionPoint* point(const std::string& name, bool reUsable = false) {
        engine::GameObject* root = world.create(name);
        auto* made = root->addComponent<game::InteractionPoint>();
        made->inventoryController = controller;
        made->reUsable = reUsable;
        made->orb = world.create("Orb", root)->addComponent<game::Damageable>();
        return made;
    }

    game::WeaponInteractionPoint* stand(game::Weapon& sold) {
        game::InteractionPoint* made = point(sold.weaponName + " Stand");
        auto* client = made->gameObject().addComponent<game::WeaponInteractionPoint>();
        client->weapon = &sold;
        client->interactionPoint = made;
        client->weaponModifier = modifier;
        return client;
    }

    game::UpgradeInteractionPoint* station(HammerLog* smith = nullptr) {
        game::InteractionPoint* made = point("Upgrade Station", true);
        auto* client = made->gameObject().addComponent<game::UpgradeInteractionPoint>();
        client->interactionPoint = made;
        client->weaponModifier = modifier;
        // As bytes these are 51, 204 and 102, which the texts below show as #33CC66.
        client->upgradeTextColour = {0.2f, 0.8f, 0.4f, 1};
        client->hammerBot = smith;
        return client;
    }

    static void strike(game::InteractionPoint& target) { target.orb->takeDamage(10); }

    // The ids the save file lists as bought.
    std::vector<std::string> boughtOnDisk() const {
        std::vector<std::string> ids;
        for (const auto& id : onDisk().weaponsBought) {
            // An entry can be empty, so it is tested before it is read.
            if (id) ids.push_back(*id);
        }
        return ids;
    }
};

TEST(WeaponStand, OffersItsWeaponByWhatThePlayerOwns) {
    struct Case {
        const char* name;
        const char* soldId;
        bool unlocked, bought, equipped;
        int gems;
        State expected;
        bool priced;
    };
    // Being in hand outweighs ownership, and a missing blueprint outweighs the gems: the ember
    // blade stays Closed with 7 gems although it costs 3. The bolt costs 5, so 7 gems make it
    // Affordable and 4 do not.
    const Case cases[] = {
        {"the wooden sword is free and never closed", "wooden_sword", false, false, false, 20, State::Usable, false},
        {"the wooden sword in hand", "wooden_sword", false, false, true, 0, State::OpenEmpty, false},
        {"the bolt on sale from the start", "cerulean_bolt", false, false, false, 7, State::Affordable, true},
        {"the bolt too dear", "cerulean_bolt", false, false, false, 4, State::Unaffordable, true},
        {"the bolt once bought", "cerulean_bolt", false, true, false, 0, State::Usable, false},
        {"a blade without its blueprint", "ember_blade", false, false, false, 7, State::Closed, false},
        {"a blade whose blueprint was found", "ember_blade", true, false, false, 7, State::Affordable, true},
        {"a blade bought and in hand", "ember_blade", true, true, true, 0, State::OpenEmpty, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandWorld w;
        game::Weapon* sold = c.soldId == w.wooden.id ? &w.wooden : c.soldId == w.bolt.id ? &w.bolt : &w.ember;
        if (c.unlocked) w.store->player().setWeaponUnlocked(*sold, true);
        if (c.bought) w.store->player().setWeaponBought(*sold, true);
        // Where the sold weapon should not be in hand, another is equipped in its place, since a
        // stand shows OpenEmpty for the weapon in hand.
        w.store->setEquippedWeapon(c.equipped ? *sold : (sold == &w.wooden ? w.bolt : w.wooden));
        w.carry(c.gems);
        game::WeaponInteractionPoint* client = w.stand(*sold);
        w.world.step();
        game::InteractionPoint& shown = *client->interactionPoint;
        EXPECT_EQ(shown.getCurrentState(), c.expected);
        EXPECT_EQ(!shown.getPrice().elements.empty(), c.priced);
        // The level shown is one more than the number of upgrades, so a weapon without upgrades
        // reads Lvl 1.
        EXPECT_EQ(shown.titleText, sold->weaponName + "<color=#E18600> Lvl 1</color>");
    }
}

TEST(WeaponStand, AUsableStandEquipsWithoutBuying) {
    StandWorld w;
    w.store->setEquippedWeapon(w.bolt);
    w.store->player().setWeaponBought(w.bolt, true);
    w.carry(7);
    game::WeaponInteractionPoint* woodenStand = w.stand(w.wooden);
    w.world.step();
    ASSERT_EQ(woodenStand->interactionPoint->getCurrentState(), State::Usable);
    w.strike(*woodenStand->interactionPoint);
    EXPECT_EQ(w.store->getEquippedWeapon(), &w.wooden);
    EXPECT_EQ(*w.onDisk().equippedWeapon, "wooden_sword");
    // Only the bolt, marked as bought above, is listed: taking the free sword must not be recorded
    // as a purchase.
    EXPECT_EQ(w.boughtOnDisk(), std::vector<std::string>{"cerulean_bolt"});
    // Nothing was spent, so the file may have no gem entry. A missing one passes as 7 and only a
    // different amount fails.
    EXPECT_EQ(w.stashOnDisk("gem").value_or(7), 7);
    EXPECT_EQ(w.controller->countCollectedResources(w.gems), 7);
    EXPECT_EQ(w.world.analytics().findDesign("Weapon:Bought:Wooden Sword"), nullptr);
    EXPECT_EQ(woodenStand->interactionPoint->getCurrentState(), State::OpenEmpty);
}

TEST(WeaponStand, AnAffordableStandBuysOnceThenEquipsAndThePutAwayWeaponsStandOpensAgain) {
    StandWorld w;
    w.carry(7);
    game::WeaponInteractionPoint* woodenStand = w.stand(w.wooden);
    game::WeaponInteractionPoint* boltStand = w.stand(w.bolt);
    w.world.step();
    ASSERT_EQ(woodenStand->interactionPoint->getCurrentState(), State::OpenEmpty);  // the start weapon is in hand
    ASSERT_EQ(boltStand->interactionPoint->getCurrentState(), State::Affordable);

    // The sword and the force field strike in the same frame: one purchase.
    w.strike(*boltStand->interactionPoint);
    // The first strike has already equipped the bolt and left its stand with no offer, so this one
    // finds nothing to buy. 7 - 5 leaves 2 gems.
    w.strike(*boltStand->interactionPoint);
    EXPECT_EQ(w.boughtOnDisk(), std::vector<std::string>{"cerulean_bolt"});
    EXPECT_EQ(w.stashOnDisk("gem"), 2);
    EXPECT_EQ(w.controller->countCollectedResources(w.gems), 2);
    // The event is counted, not just looked up, so a purchase reported twice would fail.
    EXPECT_EQ(w.world.analytics().count(engine::CapturingAnalytics::Kind::Design, "Weapon:Bought:Cerulean Bolt"), 1u);
    EXPECT_EQ(*w.onDisk().equippedWeapon, "cerulean_bolt");
    EXPECT_EQ(w.modifier->appliedWeapon(), &w.bolt);
    EXPECT_EQ(boltStand->interactionPoint->getCurrentState(), State::OpenEmpty);
    // The wooden stand was not struck; it opens because the weapon in hand changed.
    EXPECT_EQ(woodenStand->interactionPoint->getCurrentState(), State::Usable);

    // Taking the wooden sword back offers the bolt again, free.
    w.strike(*woodenStand->interactionPoint);
    EXPECT_EQ(boltStand->interactionPoint->getCurrentState(), State::Usable);
    EXPECT_TRUE(boltStand->interactionPoint->priceText().empty());
    w.strike(*boltStand->interactionPoint);
    EXPECT_EQ(w.controller->countCollectedResources(w.gems), 2);
    EXPECT_EQ(w.boughtOnDisk(), std::vector<std::string>{"cerulean_bolt"});
}

TEST(UpgradeStation, OffersTheNextLevelOfTheWeaponInHandForItsUpgradePrice) {
    StandWorld w;
    w.bolt.attackDamageUpgrade = 5;
    w.bolt.flavourText = "Quick";
    w.store->setEquippedWeapon(w.bolt);
    w.carry(20);
    auto* smith = w.world.create("Smith")->addComponent<HammerLog>();
    game::UpgradeInteractionPoint* client = w.station(smith);
    w.world.step();
    game::InteractionPoint& shown = *client->interactionPoint;
    EXPECT_EQ(shown.titleText, "Cerulean Bolt<color=#E18600> Lvl 1</color><color=#33CC66> (+1)</color>");
    // No damage was set on the weapon, so 100-100 comes from its defaults. The +5 is the
    // attackDamageUpgrade set above.
    EXPECT_EQ(shown.subtitleText, "<i>Quick</i>\n<color=white>100-100 Attack</color><color=#33CC66> (+5)</color>");
    ASSERT_EQ(shown.getCurrentState(), State::Affordable);
    ASSERT_EQ(shown.getPrice().elements.size(), 1u);
    // The 5 is the bolt's buy price. The result of 3.5 is cut down to 3, not rounded to 4.
    EXPECT_EQ(shown.getPrice().elements[0].count, 3);  // 5 × 0.5 × 1.4

    w.strike(shown);
    EXPECT_EQ(smith->swings, 1);
    EXPECT_EQ(w.store->player().getWeaponUpgrade(w.bolt), 1);
    EXPECT_EQ(w.stashOnDisk("gem"), 17);
    // One upgrade adds attackDamageUpgrade once: 100 + 5.
    EXPECT_EQ(w.modifier->minAttackDamage, 105);
    const auto* event = w.world.analytics().findDesign("Weapon:Upgraded:Cerulean Bolt");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->number, 1.0f);
    // A next level exists, yet the station shows nothing right after a use until its wait is over.
    EXPECT_EQ(shown.getCurrentState(), State::OpenEmpty);

    // The station comes back after its wait with the next level.
    w.world.runFor(game::InteractionPoint::kReEnableDelay + 0.1);
    // The extra 0.1 s carries the run just past the delay. The 17 gems left still cover the next
    // price of 4.
    EXPECT_EQ(shown.getCurrentState(), State::Affordable);
    EXPECT_EQ(shown.titleText, "Cerulean Bolt<color=#E18600> Lvl 2</color><color=#33CC66> (+1)</color>");
    EXPECT_EQ(shown.getPrice().elements[0].count, 4);  // 5 × 0.5 × 1.96, truncated
}

TEST(UpgradeStation, IsEmptyForAFullyUpgradedWeaponAndFollowsTheWeaponInHand) {
    StandWorld w;
    // Five upgrades are the limit, so the sword has none left, while the bolt at 4 has one.
    w.store->player().setWeaponUpgrade(w.wooden, 5);
    w.store->player().setWeaponBought(w.bolt, true);
    w.store->player().setWeaponUpgrade(w.bolt, 4);
    game::UpgradeInteractionPoint* client = w.station();
    game::WeaponInteractionPoint* boltStand = w.stand(w.bolt);
    w.world.step();
    game::InteractionPoint& shown = *client->interactionPoint;
    EXPECT_EQ(shown.getCurrentState(), State::OpenEmpty);
    // Striking an empty station must change nothing: the count stays at 5.
    w.strike(shown);
    EXPECT_EQ(w.store->player().getWeaponUpgrade(w.wooden), 5);

    // Equipping the bolt (at level 4, one upgrade left) opens the station for it: 5 × 0.5 × 1.4^5.
    w.strike(*boltStand->interactionPoint);
    // The station itself was not struck or stepped in between; it follows the weapon equipped at
    // the stand.
    EXPECT_EQ(shown.titleText, "Cerulean Bolt<color=#E18600> Lvl 5</color><color=#33CC66> (+1)</color>");
    ASSERT_EQ(shown.getPrice().elements.size(), 1u);
    // 1.4^5 is about 5.378, and 2.5 times that is 13.4, cut down to 13.
    EXPECT_EQ(shown.getPrice().elements[0].count, 13);
    // No gems were carried into this world, so the offer is shown but cannot be paid for.
    EXPECT_EQ(shown.getCurrentState(), State::Unaffordable);
}

}  // namespace
