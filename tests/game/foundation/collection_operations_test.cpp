/*
 * Checks the collection helpers: random picks with and without removal, shuffling, swapping,
 * membership and the pruning of dead entries. Tests that draw from filled collections seed the
 * shared generator first, so their results repeat from run to run. Tests on game objects build
 * them in a FoundationWorld and hold them through Ref, which reads as empty once its target is
 * destroyed; the membership and pruning checks depend on that.
 */
#include "game/foundation/collection_operations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/game/foundation/foundation_world.h"

using foundation_tests::FoundationWorld;

namespace {

class Marker : public engine::Component {};

TEST(CollectionOperations, RandomPicksEveryIndex) {
    engine::sharedRandom().seed(21);
    const std::vector<int> list{10, 20, 30};
    const std::array<std::string, 2> array{"a", "b"};
    std::set<int> fromList;
    std::set<std::string> fromArray;
    // With three values the chance that 200 draws miss a given one is (2/3)^200, so a missing
    // value means an index that cannot be picked.
    for (int i = 0; i < 200; ++i) {
        fromList.insert(game::random(list));
        fromArray.insert(game::random(array));
    }
    EXPECT_EQ(fromList, (std::set<int>{10, 20, 30}));
    EXPECT_EQ(fromArray, (std::set<std::string>{"a", "b"}));
}

TEST(CollectionOperations, RandomFromAnEmptyCollectionAnswersNothingAndWarns) {
    engine::log::Capture log;
    const std::vector<const Marker*> none;
    EXPECT_EQ(game::random(none), nullptr);
    std::vector<int> empty;
    // With nothing to return the answer is a value-initialised element: null for the pointers
    // above, 0 here. Both forms warn, hence the count of 2.
    EXPECT_EQ(game::random(empty, true), 0);
    EXPECT_EQ(log.count("Random pick from an empty collection"), 2u);
}

TEST(CollectionOperations, RandomWithRemoveTakesThePickOut) {
    engine::sharedRandom().seed(4);
    std::vector<int> list{1, 2, 3, 4, 5};
    std::vector<int> picked;
    // The loop ends only because each pick shortens the list by one.
    while (!list.empty()) {
        const int value = game::random(list, true);
        EXPECT_EQ(std::count(list.begin(), list.end(), value), 0);
        // Filling the hole with the last element would fail here: taking 2 out of 1 to 5 that way
        // leaves 1, 5, 3, 4.
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end())) << "the others keep their order";
        picked.push_back(value);
    }
    std::sort(picked.begin(), picked.end());
    EXPECT_EQ(picked, (std::vector<int>{1, 2, 3, 4, 5}));

    std::vector<int> kept{7, 8};
    const int value = game::random(kept, false);
    EXPECT_TRUE(value == 7 || value == 8);
    EXPECT_EQ(kept, (std::vector<int>{7, 8}));
}

TEST(CollectionOperations, RandomizeOrderSwapsWithAnyIndexOfTheWholeArray) {
    // Swapping each element with any index (not only the unvisited ones) makes three elements
    // come out in 27 equally likely ways over 6 orders: 4, 5, 5, 5, 4, 4 ways each.
    const std::map<std::array<int, 3>, int> ways{
        {{1, 2, 3}, 4}, {{1, 3, 2}, 5}, {{2, 1, 3}, 5}, {{2, 3, 1}, 5}, {{3, 1, 2}, 4}, {{3, 2, 1}, 4},
    };
    constexpr int kRuns = 27000;
    engine::sharedRandom().seed(8);
    std::map<std::array<int, 3>, int> seen;
    for (int i = 0; i < kRuns; ++i) {
        std::array<int, 3> items{1, 2, 3};
        game::randomizeOrder(items);
        ++seen[items];
    }
    // All six orders have to turn up; a missing one would otherwise be added with count 0 by the
    // lookup below.
    ASSERT_EQ(seen.size(), ways.size());
    for (const auto& [order, count] : ways) {
        // 1000 runs per way expected; the spread of these counts is about 65.
        EXPECT_NEAR(seen[order], count * kRuns / 27, 300) << order[0] << order[1] << order[2];
    }
}

TEST(CollectionOperations, RandomizeOrderKeepsTheElements) {
    engine::sharedRandom().seed(2);
    // The repeated 1 shows that duplicates survive: the sorted result must hold it twice.
    std::vector<int> items{5, 1, 4, 1, 3};
    game::randomizeOrder(items);
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<int>{1, 1, 3, 4, 5}));
    std::vector<int> empty;
    game::randomizeOrder(empty);
    EXPECT_TRUE(empty.empty());
}

TEST(CollectionOperations, SwapPosition) {
    std::vector<char> items{'a', 'b', 'c'};
    EXPECT_TRUE(game::swapPosition(items, 0, 2));
    EXPECT_EQ(items, (std::vector<char>{'c', 'b', 'a'}));
    EXPECT_TRUE(game::swapPosition(items, 1, 1));
    // Index 3 equals the size and is one past the end, so the swap is refused and the items stay
    // as they were. Swapping an index with itself, just above, counts as a success.
    EXPECT_FALSE(game::swapPosition(items, 1, 3));
    EXPECT_EQ(items, (std::vector<char>{'c', 'b', 'a'}));
}

TEST(CollectionOperations, ContainsMatchesByValueAndNeverOnEmptySlots) {
    EXPECT_TRUE(game::contains(std::vector<std::string>{"x", "y"}, std::string("y")));
    EXPECT_FALSE(game::contains(std::vector<int>{1, 2}, 3));
    EXPECT_FALSE(game::contains(std::vector<int>{}, 0));

    const Marker* none = nullptr;
    // Even a search for null among nulls answers false, and the next line asks the same of empty
    // optionals.
    EXPECT_FALSE(game::contains(std::vector<const Marker*>{nullptr, nullptr}, none));
    EXPECT_FALSE(game::contains(std::vector<std::optional<int>>{std::nullopt}, std::optional<int>()));
    EXPECT_TRUE(game::contains(std::vector<std::optional<int>>{std::nullopt, 4}, std::optional<int>(4)));

    FoundationWorld world;
    engine::GameObject* a = world.create("a");
    engine::GameObject* b = world.create("b");
    std::vector<engine::Ref<engine::GameObject>> refs{a, engine::Ref<engine::GameObject>(), b};
    EXPECT_TRUE(game::contains(refs, engine::Ref<engine::GameObject>(b)));
    // Destroying the object empties its slot but does not shorten the vector, so the list now has
    // two empty entries.
    engine::destroy(a);
    // a's slot now reads as empty, and empty never matches.
    EXPECT_FALSE(game::contains(refs, engine::Ref<engine::GameObject>()));
}

TEST(CollectionOperations, RemoveDeadComponentsKeepsTheOrderOfTheRest) {
    FoundationWorld world;
    engine::GameObject* parent = world.create("parent");
    std::vector<engine::GameObject*> objects;
    std::vector<engine::Ref<Marker>> list;
    for (int i = 0; i < 6; ++i) {
        objects.push_back(world.create("o" + std::to_string(i), i == 5 ? parent : nullptr));
        list.emplace_back(objects.back()->addComponent<Marker>());
    }
    engine::destroy(objects[1]);               // object gone
    // Two dead entries in a row catch a loop that erases index 1 and then moves on, stepping over
    // the entry that slid into its place.
    objects[2]->setActive(false);               // object inactive, right after a dead entry
    engine::destroy(list[4].get());             // the component alone is gone
    parent->setActive(false);                   // inactive through its parent
    Marker* disabled = list[3].get();
    disabled->setEnabled(false);                // a disabled component still counts

    game::removeDeadObjects(list);
    // Only entries 0 and 3 are left, in their old order.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].get(), objects[0]->getComponent<Marker>());
    EXPECT_EQ(list[1].get(), disabled);
}

TEST(CollectionOperations, RemoveDeadObjectsForObjectsAndInterfaces) {
    // The interface knows nothing of components, so pruning a list of it has to find out through
    // the Ref whether the object behind it is still there and active.
    struct Listener {
        virtual ~Listener() = default;
    };
    struct Ear : engine::Component, Listener {};

    FoundationWorld world;
    engine::GameObject* a = world.create("a");
    engine::GameObject* b = world.create("b");
    engine::GameObject* c = world.create("c");
    engine::GameObject* d = world.create("d");
    std::vector<engine::Ref<engine::GameObject>> objects{a, b, c, d};
    std::vector<engine::Ref<Listener>> listeners{a->addComponent<Ear>(), b->addComponent<Ear>(),
                                                 c->addComponent<Ear>(), d->addComponent<Ear>()};
    // One entry is destroyed and its neighbour only made inactive; both lists must drop the two
    // and keep a and d.
    engine::destroy(b);
    c->setActive(false);

    game::removeDeadObjects(objects);
    game::removeDeadObjects(listeners);
    EXPECT_EQ(objects, (std::vector<engine::Ref<engine::GameObject>>{a, d}));
    ASSERT_EQ(listeners.size(), 2u);
    EXPECT_EQ(listeners[0].get(), a->getComponent<Listener>());
    EXPECT_EQ(listeners[1].get(), d->getComponent<Listener>());
}

}  // namespace
