// The currency of prices, drops and inventories.
#include "game/state/resource_list.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "game/state/resource_and_count_inventory_comparer.h"
#include "game/state/resource_type.h"

namespace game {
namespace {

// Exercises a list of kind-and-count elements through lookups, adding, removing, paying, clearing
// and printing, then the comparer that picks where a new kind goes in a sorted inventory. Most
// tests change a list and compare it whole with one built by list(), so element order and elements
// left at zero count as part of the result. The elements hold pointers to the fixture's own kinds,
// so a list must not outlive its test. gtest builds a new fixture for each test, so priorities set
// in one test don't reach another.
class ResourceListTest : public ::testing::Test {
protected:
    ResourceListTest() {
        a.typeName = "A";
        b.typeName = "B";
        ethereal.typeName = "Imagination";
        ethereal.isEthereal = true;
    }

    ResourceList list(std::vector<ResourceAndCount> elements) const { return ResourceList{std::move(elements)}; }

    ResourceType a, b, ethereal;
};

TEST_F(ResourceListTest, LookupsUseTheFirstElementOfAKind) {
    // Kind a appears at positions 1 and 2. Lookups stop at the first, so the count is 4, not 9 and
    // not the sum 13.
    const ResourceList twice = list({{&b, 1}, {&a, 4}, {&a, 9}});
    EXPECT_EQ(twice.indexOfResource(&a), 1u);
    EXPECT_EQ(twice.countResource(&a), 4);
    EXPECT_FALSE(twice.indexOfResource(&ethereal).has_value());
    EXPECT_EQ(twice.countResource(&ethereal), 0);
    EXPECT_FALSE(twice.containsResource(&ethereal));
    EXPECT_TRUE(ResourceList::emptyList().elements.empty());
}

TEST_F(ResourceListTest, RemovingAllOfAKindKeepsItsElementAtZero) {
    ResourceList held = list({{&a, 5}});
    EXPECT_TRUE(held.removeResource(&a, 5));
    EXPECT_TRUE(held.containsResource(&a));
    EXPECT_EQ(held.countResource(&a), 0);
    EXPECT_EQ(held, list({{&a, 0}}));

    EXPECT_FALSE(held.removeResource(&a, 1)) << "too few";
    // Removing zero still fails for b, because the list has no element for it; a kind held at zero
    // and a kind not held are different states.
    EXPECT_FALSE(held.removeResource(&b, 0)) << "no such kind";
    EXPECT_EQ(held, list({{&a, 0}}));
}

TEST_F(ResourceListTest, AddingKeepsPositionsAndAppendsNewKinds) {
    ResourceList held = list({{&a, 1}, {&b, 2}});
    held.addResource(&a, 3);
    held.addResource(&ethereal, 7);
    EXPECT_EQ(held, list({{&a, 4}, {&b, 2}, {&ethereal, 7}}));

    // The argument is the list being changed, so addResources has to cope with reading elements it
    // is also updating: 4, 2 and 7 become 8, 4 and 14, with nothing appended.
    held.addResources(held);  // a list added to itself doubles
    EXPECT_EQ(held, list({{&a, 8}, {&b, 4}, {&ethereal, 14}}));
}

TEST_F(ResourceListTest, CountsWrapInsteadOfOverflowing) {
    // Signed overflow is undefined in C++, so the sum has to be formed in a way that wraps:
    // 2147483647 + 1 gives -2147483648.
    ResourceList held = list({{&a, std::numeric_limits<std::int32_t>::max()}});
    held.addResource(&a, 1);
    EXPECT_EQ(held.countResource(&a), std::numeric_limits<std::int32_t>::min());
}

TEST_F(ResourceListTest, HasResourcesChecksEachElementOnItsOwn) {
    const ResourceList held = list({{&a, 3}, {&b, 1}});
    EXPECT_TRUE(held.hasResources(ResourceList{}));
    // Two demands of 3 pass against 3 held, although together they ask for 6. A true answer here
    // therefore doesn't promise that removeResources can pay the same list.
    EXPECT_TRUE(held.hasResources(list({{&a, 3}, {&a, 3}}))) << "each element covered on its own";
    EXPECT_TRUE(held.hasResources(list({{&b, 1}, {&a, 2}})));
    EXPECT_FALSE(held.hasResources(list({{&a, 4}})));
    EXPECT_FALSE(held.hasResources(list({{&ethereal, 1}})));
}

TEST_F(ResourceListTest, RemoveResourcesPaysAllOrNothing) {
    struct Case {
        const char* name;
        ResourceList price;
        bool paid;
        ResourceList after;
    };
    const ResourceList held = list({{&a, 3}, {&b, 1}});
    // Payment adds up repeated kinds, unlike hasResources: 2 + 1 of a uses up the 3 held, while 3
    // + 3 is refused. A refused price must leave the list as it was, even when an earlier element
    // could have been paid.
    const std::vector<Case> cases = {
        {"pays every element", list({{&a, 2}, {&b, 1}}), true, list({{&a, 1}, {&b, 0}})},
        {"second element unpayable", list({{&a, 2}, {&b, 2}}), false, held},
        {"a kind named twice costs both counts", list({{&a, 2}, {&a, 1}}), true, list({{&a, 0}, {&b, 1}})},
        {"a kind named twice over the held count", list({{&a, 3}, {&a, 3}}), false, held},
        {"a kind not held", list({{&ethereal, 1}}), false, held},
        {"nothing to pay", ResourceList{}, true, held},
    };
    for (const Case& c : cases) {
        // Each case pays from a new copy, so one payment can't affect the next.
        ResourceList paying = held;
        EXPECT_EQ(paying.removeResources(c.price), c.paid) << c.name;
        EXPECT_EQ(paying, c.after) << c.name;
    }
}

TEST_F(ResourceListTest, ClearingEtherealKindsKeepsTheirElements) {
    ResourceList held = list({{&ethereal, 7}, {&a, 2}});
    held.clearEtherealResources();
    EXPECT_EQ(held, list({{&ethereal, 0}, {&a, 2}}));
}

TEST_F(ResourceListTest, TextNamesEachKindAndCount) {
    EXPECT_EQ(ResourceList{}.toString(), "(Empty resourcelist)");
    EXPECT_EQ(list({{&a, 3}, {&b, 0}}).toString(), "(A: 3, B: 0)");
    EXPECT_EQ(list({{&a, -12}}).toString(), "(A: -12)");
    // An element without a kind has no name to print, so the whole call throws, even though the
    // first element is valid.
    EXPECT_THROW(list({{&a, 1}, {nullptr, 2}}).toString(), std::invalid_argument);
}

TEST_F(ResourceListTest, CopiesAreIndependent) {
    const ResourceList original = list({{&a, 3}});
    ResourceList copy = original;
    copy.removeResource(&a, 3);
    copy.addResource(&b, 1);
    EXPECT_EQ(original, list({{&a, 3}}));
}

TEST_F(ResourceListTest, ComparerPlacesNewKindsBeforeEqualPriorities) {
    const ResourceAndCountInventoryComparer comparer;
    a.inventoryPriority = 1;
    b.inventoryPriority = 1;
    ethereal.inventoryPriority = 5;
    EXPECT_EQ(comparer.compare({&a, 0}, {&ethereal, 0}), -1);
    EXPECT_EQ(comparer.compare({&ethereal, 0}, {&a, 0}), 1);
    // A tie gives 1 whichever way round the two are passed, and even for a kind against itself.
    // That is not a consistent ordering, so the comparer doesn't meet what std::sort requires.
    EXPECT_EQ(comparer.compare({&a, 0}, {&b, 0}), 1) << "equal priorities are never reported equal";
    EXPECT_EQ(comparer.compare({&a, 0}, {&a, 0}), 1);

    ResourceType low, middle, high;
    low.inventoryPriority = 0;
    middle.inventoryPriority = 1;
    high.inventoryPriority = 9;
    // The priorities here are 0, 1, 1, 5. A new kind of priority 1 goes to index 1, ahead of a and
    // b, and one of priority 9 goes past the end at index 4.
    const std::vector<ResourceAndCount> sorted = {{&low, 1}, {&a, 1}, {&b, 1}, {&ethereal, 1}};
    EXPECT_EQ(comparer.insertionIndex(sorted, {&middle, 1}), 1u) << "before the kinds of equal priority";
    EXPECT_EQ(comparer.insertionIndex(sorted, {&high, 1}), 4u);
    EXPECT_EQ(comparer.insertionIndex({}, {&high, 1}), 0u);
    EXPECT_THROW(comparer.compare({nullptr, 0}, {&a, 0}), std::invalid_argument);
}

}  // namespace
}  // namespace game
