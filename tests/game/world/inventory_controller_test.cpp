// The resources the boy carries through a level: how they are counted, ordered, capped, spent,
// shown, announced and kept in the save file.
#include "game/world/inventory_controller.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/game/world/inventory_world.h"

using world_test::InventoryWorld;
using world_test::RecordingDisplay;

namespace {

// Kinds made for one test: a priority and a cap.
game::ResourceType kind(const char* id, int priority, int maxAmount = -1) {
    // Returned by value, while the controller keeps pointers to kinds. A test has to hold the
    // result in a local that lives as long as the controller uses it.
    game::ResourceType made;
    made.id = id;
    made.typeName = id;
    made.inventoryPriority = priority;
    // The default of -1 sets no cap: a kind made with it can be carried in any number, down to the
    // limits of the integer.
    made.maxAmount = maxAmount;
    return made;
}

std::vector<const game::ResourceType*> order(const game::InventoryController& controller) {
    std::vector<const game::ResourceType*> kinds;
    // Kinds are compared by address, so two kinds of equal priority can still be told apart in the
    // expected order.
    for (const auto& element : controller.collectedResources.elements) kinds.push_back(element.type);
    return kinds;
}

TEST(InventoryCollecting, ACappedKindStaysAtItsCapWhileTheImaginationTotalCountsEverything) {
    InventoryWorld w;
    game::ResourceType capped = kind("stars", 0, 3);
    // The capped kind also plays the imagination, so a single call feeds both the carried count
    // and the running total.
    w.controller->imaginationResource = &capped;
    // Five arrive and three fit. The count stops at 3 while the total takes all 5, and the next
    // two raise it to 7 with the count unchanged.
    w.controller->didCollectResources(&capped, 5, false, {});
    EXPECT_EQ(w.controller->countCollectedResources(&capped), 3);
    EXPECT_EQ(w.controller->totalImaginationCollected, 5);
    w.controller->didCollectResources(&capped, 2, false, {});
    EXPECT_EQ(w.controller->countCollectedResources(&capped), 3);
    EXPECT_EQ(w.controller->totalImaginationCollected, 7);
    // Stops here when no meter was shown, because back() on an empty list is undefined.
    ASSERT_FALSE(w.manager->display.meters.empty());
    EXPECT_EQ(w.manager->display.meters.back(), std::make_pair(3, 100));  // against the level's cap
    // Another kind counts nothing towards the total.
    w.controller->didCollectResources(w.gems, 4, false, {});
    EXPECT_EQ(w.controller->totalImaginationCollected, 7);
}

TEST(InventoryCollecting, ANewKindGoesBeforeTheFirstOfEqualOrHigherPriority) {
    InventoryWorld w;
    game::ResourceType one = kind("one", 1), two = kind("two", 2), three = kind("three", 3), twoAgain = kind("two again", 2);
    w.controller->addCollectedResource(&one, 1);
    w.controller->addCollectedResource(&three, 1);
    // Added last but placed second: three is the first element whose priority is at least 2.
    w.controller->addCollectedResource(&two, 1);
    EXPECT_EQ(order(*w.controller), (std::vector<const game::ResourceType*>{&one, &two, &three}));
    // The search stops at an equal priority too, so the newer of two equals goes in front of the
    // older one.
    w.controller->addCollectedResource(&twoAgain, 1);
    EXPECT_EQ(order(*w.controller), (std::vector<const game::ResourceType*>{&one, &twoAgain, &two, &three}));
    // A kind already carried stays where it is.
    w.controller->addCollectedResource(&three, 4);
    EXPECT_EQ(order(*w.controller).back(), &three);
    EXPECT_EQ(w.controller->countCollectedResources(&three), 5);
}

TEST(InventoryCollecting, CountsSaturateInsteadOfWrapping) {
    InventoryWorld w;
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
    w.controller->addCollectedResource(w.gems, kMost - 1);
    // The plain sum would be 4 past the largest value and wrap to a negative count.
    w.controller->addCollectedResource(w.gems, 5);
    EXPECT_EQ(w.controller->countCollectedResources(w.gems), kMost);
    w.controller->imaginationResource = w.gems;
    // Set by hand close to the limit: adding 10 would overshoot by 8, so the total has to stop at
    // the largest value too.
    w.controller->totalImaginationCollected = kMost - 2;
    w.controller->didCollectResources(w.gems, 10, false, {});
    EXPECT_EQ(w.controller->totalImaginationCollected, kMost);
    // Going down saturates as well, and spending never goes below 0.
    game::ResourceType debt = kind("debt", 0);
    w.controller->addCollectedResource(&debt, kLeast + 1);
    // The plain sum would be 4 below the smallest value. Adding takes negative amounts, unlike
    // spending.
    w.controller->addCollectedResource(&debt, -5);
    EXPECT_EQ(w.controller->countCollectedResources(&debt), kLeast);
    // The floor at 0 applies to the result, so spending from a negative count lifts it to 0
    // instead of pushing it past the smallest value.
    w.controller->removeResource(&debt, kMost);
    EXPECT_EQ(w.controller->countCollectedResources(&debt), 0);
}

TEST(InventorySpending, OverSpendingKeepsTheElementAtZeroAndTheStashHoldsZero) {
    InventoryWorld w;
    w.controller->addCollectedResource(w.gems, 3);
    game::ResourceList price;
    // One gem more than is carried. Nothing is refused here: whether a price is covered has to be
    // asked before spending.
    price.elements = {{w.gems, 4}};
    w.controller->removeResources(price, false, {});
    ASSERT_EQ(w.controller->collectedResources.elements.size(), 1u);
    EXPECT_EQ(w.controller->countCollectedResources(w.gems), 0);
    EXPECT_EQ(w.stashOnDisk("gem"), 0);
    EXPECT_EQ(w.store->player().stash().countResource(w.gems), 0);
    // A count of 0 reads the same for a kind that is missing, so the entry itself is checked as
    // well.
    EXPECT_TRUE(w.store->player().stash().containsResource(w.gems));
}

TEST(InventorySpending, KindsNotCarriedAreSkippedAndNegativeAmountsAddNothing) {
    InventoryWorld w;
    w.controller->addCollectedResource(w.gems, 6);
    game::ResourceList price;
    // Worked through in order: the imagination is not carried and is skipped, 6 - 2 leaves 4 gems,
    // and the -10 is ignored, where subtracting it would have given 14.
    price.elements = {{w.imagination, 2}, {w.gems, 2}, {w.gems, -10}};
    w.controller->removeResources(price, false, {});
    EXPECT_EQ(w.controller->countCollectedResources(w.gems), 4);
    EXPECT_FALSE(w.controller->collectedResources.containsResource(w.imagination));
    w.controller->removeResource(w.gems, -3);
    EXPECT_EQ(w.controller->countCollectedResources(w.gems), 4);
    w.controller->removeResource(w.imagination, 1);
    // Spending a kind that is not carried must not leave an empty element behind.
    EXPECT_FALSE(w.controller->collectedResources.containsResource(w.imagination));
    // Spending one's own list at once empties every count.
    w.controller->removeResources(w.controller->collectedResources, false, {});
    EXPECT_EQ(w.controller->countCollectedResources(w.gems), 0);
}

TEST(InventoryStash, LeavingTheLevelStoresEtherealKindsAtZero) {
    InventoryWorld w;
    w.controller->didCollectResources(w.imagination, 12, false, {});
    w.controller->didCollectResources(w.gems, 3, false, {});
    // Leaving the level is played by destroying the controller, with one frame for it to go.
    engine::destroy(&w.controller->gameObject());
    w.world.step();
    // The entry is written as 0 although 12 were carried; gems are not ethereal and keep their 3.
    EXPECT_EQ(w.stashOnDisk("imagination"), 0);
    EXPECT_EQ(w.stashOnDisk("gem"), 3);
    // The next visit starts with the gems and no imagination.
    game::InventoryController* next = w.makeController();
    EXPECT_EQ(next->countCollectedResources(w.gems), 3);
    EXPECT_EQ(next->countCollectedResources(w.imagination), 0);
    // The running total belongs to one visit and is not read back from the stash.
    EXPECT_EQ(next->totalImaginationCollected, 0);
}

TEST(InventoryStash, APickupReachesTheFileAtOnceSoAKilledRunKeepsIt) {
    InventoryWorld w;
    w.controller->didCollectResources(w.gems, 2, true, {1, 2, 3});
    // The controller lives on (no leaving, no spending): the app is killed here. What the file
    // holds is what a fresh progress store reads.
    EXPECT_EQ(w.stashOnDisk("gem"), 2);
    // Dropped before the new store is made, so that its answer has to come from the file and not
    // from what this run still holds.
    game::GameState::dropCurrentSaveData();
    game::GameState fresh;
    w.configure(fresh);
    EXPECT_EQ(fresh.player().stash().countResource(w.gems), 2);
    ASSERT_NE(w.controller, nullptr);
    // The controller is still alive, so the file cannot have been written by its leaving.
    EXPECT_TRUE(w.controller->gameObject().alive());
}

TEST(InventoryStash, EveryCollectionWritesTheSaveFileOnce) {
    InventoryWorld w;
    // Setting up the world may have written already, so the counting starts here.
    w.world.log().clear();
    w.controller->didCollectResources(w.gems, 1, false, {});
    EXPECT_EQ(w.world.log().count("Writing save data"), 1u);
    // Spending a single kind changes the count without a write, whereas removeResources with a
    // list does reach the file.
    w.controller->removeResource(w.gems, 1);  // a loss on death is written when the stash next is
    EXPECT_EQ(w.world.log().count("Writing save data"), 1u);
}

TEST(InventoryStore, WithoutAStoreNothingIsReadOrWrittenAndTheControllerStillCounts) {
    InventoryWorld w;
    // Taken away before the controller is made, so that this one never finds a store.
    w.manager->store = nullptr;
    game::InventoryController* lone = w.makeController();
    w.world.log().clear();
    lone->didCollectResources(w.gems, 4, false, {});
    EXPECT_EQ(lone->countCollectedResources(w.gems), 4);
    // The permanent inventory lives in the store, so without one its count reads as 0 while the
    // carried gems still count.
    EXPECT_EQ(lone->inventoryCount(w.gems), 0);
    EXPECT_EQ(w.world.log().count("Writing save data"), 0u);
    // Its own store wins over the level manager's.
    lone->gameState = w.store.get();
    EXPECT_EQ(lone->getGameState(), w.store.get());
}

TEST(InventoryStore, AControllerWithItsOwnStoreButNoLevelManagerKeepsTheStash) {
    InventoryWorld w;
    // This controller leaves with 9 gems, which puts them in the stash for the next one to find.
    w.controller->addCollectedResource(w.gems, 9);
    engine::destroy(&w.controller->gameObject());
    w.world.step();
    // Loading only with a level manager would make this one write its own few gems over the nine.
    auto* lone = w.world.create("Lone Inventory")->addComponent<game::InventoryController>();
    // The store is given after the component exists, so the stash is loaded by an explicit call
    // once it is there.
    lone->gameState = w.store.get();
    lone->loadStash();
    EXPECT_EQ(lone->countCollectedResources(w.gems), 9);
    lone->didCollectResources(w.gems, 1, true, {});  // no display: nothing shown, nothing flies
    // 9 loaded and 1 collected. A controller that had skipped the loading would have written 1
    // here.
    EXPECT_EQ(w.stashOnDisk("gem"), 10);
}

TEST(InventoryStore, ThePermanentInventoryIsReadAndSetThroughTheStore) {
    InventoryWorld w;
    game::ResourceList held;
    held.elements = {{w.gems, 40}};
    w.controller->setInventory(held);
    EXPECT_EQ(w.controller->inventoryCount(w.gems), 40);
    // The inventory comes back whole and equal to what was set, not just with the right count for
    // one kind.
    EXPECT_EQ(w.controller->loadInventory(), held);
    EXPECT_EQ(w.manager->display.panels.back(), held);
    EXPECT_EQ(w.onDisk().playerInventory.size(), 1u);
    w.controller->addCollectedResource(w.gems, 2);
    // The 2 carried gems are counted apart from the 40 owned; the two lists are not added
    // together.
    EXPECT_EQ(w.controller->stashCount(w.gems), 2);
    EXPECT_EQ(w.controller->getCollectedResources(false).elements.size(), 1u);
}

TEST(InventoryDisplayTest, TheItemPanelShowsTheInventoryThenTheCarriedResources) {
    InventoryWorld w;
    game::ResourceList held;
    held.elements = {{w.gems, 7}};
    // Set on the player directly, past the controller, so the panel has not shown it yet.
    w.store->player().setInventory(held);
    w.controller->addCollectedResource(w.imagination, 2);
    w.controller->addCollectedResource(w.gems, 1);
    // Cleared so that the two panels counted below are those of the start alone.
    w.manager->display.panels.clear();
    w.world.step();  // started
    ASSERT_EQ(w.manager->display.panels.size(), 2u);
    EXPECT_EQ(w.manager->display.panels[0], held);
    EXPECT_EQ(w.manager->display.panels[1], w.controller->collectedResources);
    // The true leaves ethereal kinds out: of the two kinds carried, only the gems remain.
    EXPECT_EQ(w.controller->getCollectedResources(true).elements.size(), 1u);  // no imagination
}

TEST(InventoryFlights, TwentyFiveItemsFlyTenTimesAboutFourHundredthsApart) {
    // A wait ends on a frame, so coarse frames would blur the gaps measured below; here a frame is
    // one millisecond.
    InventoryWorld w(0.001f);  // fine frames, so the gaps show the waits themselves
    w.controller->didCollectResources(w.gems, 25, true, {4, 0, 2});
    w.world.runFor(1.0);
    const auto& flights = w.manager->display.flights;
    // A large pickup is shown by ten flights at most, whatever its size. The nine gaps come to
    // about 0.83 seconds at their longest, so the one second run sees them all.
    ASSERT_EQ(flights.size(), 10u);
    for (size_t i = 0; i < flights.size(); ++i) {
        EXPECT_EQ(flights[i].resource, w.gems);
        EXPECT_EQ(flights[i].target, RecordingDisplay::FlightTarget::itemPanel);
        EXPECT_EQ(flights[i].offset, engine::Vector2(0, 0));
        EXPECT_EQ(flights[i].worldPoint, engine::Vector3(4, 0, 2));
        EXPECT_FALSE(flights[i].back);
        // The first flight has none before it to measure from.
        if (i == 0) continue;
        const double gap = flights[i].time - flights[i - 1].time;
        // A wait is 0.04 seconds plus between 0.01 and 0.05 more, so a gap lies between 0.05 and
        // 0.09. The tiny allowance is for rounding.
        EXPECT_GE(gap, 0.04 + 0.01 - 1e-6) << i;
        EXPECT_LE(gap, 0.04 + 0.05 + 0.0021) << i;  // plus the frame the wait ends in
    }
}

TEST(InventoryFlights, ImaginationFliesToTheMeterAndSpendingFliesBack) {
    InventoryWorld w(0.001f);
    w.controller->didCollectResources(w.imagination, 3, true, {});
    w.world.runFor(0.5);
    game::ResourceList price;
    price.elements = {{w.imagination, 2}};
    w.controller->removeResources(price, true, {5, 5, 5});
    w.world.runFor(0.5);
    const auto& flights = w.manager->display.flights;
    // Below ten there is one flight per item: 3 to the meter and then 2 back.
    ASSERT_EQ(flights.size(), 5u);
    for (size_t i = 0; i < flights.size(); ++i) {
        EXPECT_EQ(flights[i].target, RecordingDisplay::FlightTarget::imaginationMeter);
        EXPECT_EQ(flights[i].offset, engine::Vector2(32, -32));
        EXPECT_EQ(flights[i].back, i >= 3);
    }
    // No flights without the panel's animation, nor without a display.
    w.manager->display.pickupAnimation = false;
    w.controller->didCollectResources(w.gems, 3, true, {});
    // Switched off after the first pickup, so that the two reasons for not flying are tried one
    // after the other.
    w.manager->showsDisplay = false;
    w.controller->didCollectResources(w.gems, 3, true, {});
    w.world.runFor(0.5);
    // The name refers to the display's own list, so flights added since would be seen here.
    EXPECT_EQ(flights.size(), 5u);
    // Showing and counting are separate: both pickups of 3 were counted although nothing flew.
    EXPECT_EQ(w.controller->countCollectedResources(w.gems), 6);
}

// A listener that counts its calls and, once, does something to the list it is on.
class Listener : public engine::Component, public game::InventoryController::Callback {
public:
    int calls = 0;
    // Has to be set before the first delivery, as the callback both compares with it and calls
    // through it.
    game::InventoryController* controller = nullptr;
    bool removeSelf = false;
    Listener* addOther = nullptr;
    void collectedResourcesUpdated(game::InventoryController& reporter) override {
        EXPECT_EQ(&reporter, controller);
        // Counted before the listener takes itself off the list, so its last delivery is included.
        ++calls;
        if (removeSelf) controller->removeCallback(this);
        if (addOther) {
            controller->registerCallback(addOther);
            // Cleared after use, so that later deliveries do not register the same listener again.
            addOther = nullptr;
        }
    }
};

TEST(InventoryListeners, AreToldInOrderAndMayLeaveOrBringOthersDuringADelivery) {
    InventoryWorld w;
    auto listener = [&](const char* name) {
        // Each listener gets an object of its own, so that one can be destroyed without touching
        // the others.
        auto* made = w.world.create(name)->addComponent<Listener>();
        made->controller = w.controller;
        return made;
    };
    Listener* leaving = listener("Leaving");
    Listener* staying = listener("Staying");
    Listener* late = listener("Late");
    Listener* gone = listener("Gone");
    leaving->removeSelf = true;
    staying->addOther = late;
    w.controller->registerCallback(leaving);
    w.controller->registerCallback(staying);
    w.controller->registerCallback(gone);
    // Destroyed while still registered, so the deliveries below run with a dead listener on the
    // list and must pass over it.
    engine::destroy(&gone->gameObject());
    w.controller->addCollectedResource(w.gems, 1);
    EXPECT_EQ(leaving->calls, 1);
    // Leaving removed itself from the list just before this one's turn. A plain walk by index
    // would have skipped Staying here.
    EXPECT_EQ(staying->calls, 1);
    EXPECT_EQ(late->calls, 0);  // registered meanwhile: from the next delivery on
    // Spending tells the listeners too, which makes this the second delivery.
    w.controller->removeResource(w.gems, 1);
    EXPECT_EQ(leaving->calls, 1);
    EXPECT_EQ(staying->calls, 2);
    EXPECT_EQ(late->calls, 1);
    // A listener registered twice hears each delivery twice; removing takes one registration.
    w.controller->registerCallback(late);
    w.controller->sendResourcesUpdatedCallback();
    // One call from before and two from this delivery; the next one, with a single registration
    // left, adds 1 and makes it 4.
    EXPECT_EQ(late->calls, 3);
    w.controller->removeCallback(late);
    w.controller->sendResourcesUpdatedCallback();
    EXPECT_EQ(late->calls, 4);
}

}  // namespace
