// Conditions over constants, enemy groups and the scene's inventory, with stand-ins for the
// enemy group and level manager components.
#include "game/state/condition.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/state/inventory_counts.h"
#include "game/state/level_inventory.h"
#include "game/state/resource_list.h"
#include "game/state/resource_type.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

// The three counts are fixed at creation and independent of each other, so a result shows which
// one was read. Being a component, the group can also be destroyed along with its object.
class FakeGroup : public engine::Component, public EnemyGroupCounts {
public:
    FakeGroup(std::int32_t active, std::int32_t defeated, std::int32_t initial)
        : active_(active), defeated_(defeated), initial_(initial) {}
    std::int32_t activeEnemyCount() const override { return active_; }
    std::int32_t defeatedEnemyCount() const override { return defeated_; }
    std::int32_t initialEnemyCount() const override { return initial_; }

private:
    std::int32_t active_, defeated_, initial_;
};

// Stash counts come from collected and inventory counts from inventory, so a type with different
// amounts in the two lists shows which one was asked.
class FakeInventory : public InventoryCounts {
public:
    ResourceList inventory, collected;
    std::int32_t inventoryCount(const ResourceType* type) const override { return inventory.countResource(type); }
    std::int32_t stashCount(const ResourceType* type) const override { return collected.countResource(type); }
};

class FakeLevelManager : public engine::Component, public LevelInventory {
public:
    // Borrowed from the test, which keeps the inventory alive. Null until set, which serves as a
    // level manager without an inventory.
    const FakeInventory* counts = nullptr;
    const InventoryCounts* inventoryCounts() const override { return counts; }
};

// Leaves the type alone, so the tests rely on a new variable being a constant by default.
ConditionVariable constant(std::int32_t value) {
    ConditionVariable variable;
    variable.constantValue = value;
    return variable;
}

// Takes its own copy of the list, so a test can pass the same one for several kinds of count.
ConditionVariable groups(ConditionVariableType type, std::vector<engine::Ref<EnemyGroupCounts>> list) {
    ConditionVariable variable;
    variable.type = type;
    variable.enemyGroupsValue = std::move(list);
    return variable;
}

ConditionVariable items(ConditionVariableType type, const ResourceType* kind) {
    ConditionVariable variable;
    variable.type = type;
    // Held as a pointer, so the resource type has to outlive the variable.
    variable.itemValue = kind;
    return variable;
}

TEST(Condition, ComparesBothSidesAsTheComparisonSays) {
    using C = ConditionComparison;
    struct Case {
        std::int32_t left;
        C comparison;
        std::int32_t right;
        bool result;
    };
    // Each comparison has a true and a false case. The strict ones fail on 4 against 4 and their
    // or-equals partners pass on it, so mixing up the two would show.
    const std::vector<Case> cases = {
        {3, C::equals, 3, true},           {3, C::equals, 4, false},
        {3, C::lessThan, 4, true},         {4, C::lessThan, 4, false},
        {4, C::lessThanOrEquals, 4, true}, {5, C::lessThanOrEquals, 4, false},
        {5, C::greaterThan, 4, true},      {4, C::greaterThan, 4, false},
        {4, C::greaterThanOrEquals, 4, true}, {3, C::greaterThanOrEquals, 4, false},
    };
    for (const Case& c : cases) {
        const Condition condition{constant(c.left), c.comparison, constant(c.right)};
        EXPECT_EQ(condition.valueOfCondition(), c.result) << c.left << " " << static_cast<int>(c.comparison) << " " << c.right;
    }
}

TEST(Condition, UnknownCasesAreRefused) {
    const Condition badComparison{constant(1), static_cast<ConditionComparison>(17), constant(1)};
    // EXPECT_THROW looks at the type alone, so the message is checked in an inner catch and the
    // exception is thrown on to it.
    EXPECT_THROW(
        {
            try {
                badComparison.valueOfCondition();
            } catch (const std::invalid_argument& error) {
                EXPECT_STREQ(error.what(), "Unknown case");
                throw;
            }
        },
        std::invalid_argument);
    // Begins as a valid constant, so the type is the one thing wrong with it.
    ConditionVariable badType = constant(1);
    badType.type = static_cast<ConditionVariableType>(42);
    EXPECT_THROW(badType.valueOfVariable(), std::invalid_argument);
}

TEST(ConditionVariable, SumsTheGroupsThatAreThere) {
    testing_support::TestWorld world;
    auto* first = world.create("Wave 1")->addComponent<FakeGroup>(2, 5, 7);
    auto* second = world.create("Wave 2")->addComponent<FakeGroup>(1, 0, 1);
    auto* gone = world.create("Wave 3")->addComponent<FakeGroup>(100, 100, 100);
    // Filled while the third group still exists, so its entry has to notice later that the group
    // is gone. The null entry is like a slot left empty.
    const std::vector<engine::Ref<EnemyGroupCounts>> list = {first, nullptr, second, gone};
    // A frame runs after the destroy so that the counting happens with the group gone. Its counts
    // of 100 would stand out in any sum that still included them.
    engine::destroy(&gone->gameObject());
    world.step();

    // The sums are 2 + 1 = 3 active, 5 + 0 = 5 defeated and 7 + 1 = 8 initial; the null and
    // destroyed entries add nothing and raise no error.
    EXPECT_EQ(groups(ConditionVariableType::activeEnemiesInGroups, list).valueOfVariable(), 3);
    EXPECT_EQ(groups(ConditionVariableType::defeatedEnemiesInGroups, list).valueOfVariable(), 5);
    EXPECT_EQ(groups(ConditionVariableType::initialEnemiesInGroups, list).valueOfVariable(), 8);
    // An empty list is valid and sums to 0.
    EXPECT_EQ(groups(ConditionVariableType::activeEnemiesInGroups, {}).valueOfVariable(), 0);
}

TEST(ConditionVariable, CountsItemsThroughTheFirstLevelManager) {
    testing_support::TestWorld world;
    // Both are built alike, so the counts have to tell them apart by identity and not by a
    // setting.
    ResourceType gear, coin;
    FakeInventory counts;
    counts.inventory.addResource(&gear, 4);
    counts.collected.addResource(&gear, 9);
    counts.collected.addResource(&coin, 2);
    auto* manager = world.create("Level")->addComponent<FakeLevelManager>();
    manager->counts = &counts;
    // Holds 50 gears under a second manager: a result of 4 shows that the first manager answers,
    // where adding both would give 54.
    FakeInventory other;
    other.inventory.addResource(&gear, 50);
    world.create("Second level manager")->addComponent<FakeLevelManager>()->counts = &other;

    EXPECT_EQ(items(ConditionVariableType::itemsInInventory, &gear).valueOfVariable(), 4);
    EXPECT_EQ(items(ConditionVariableType::itemsInStash, &gear).valueOfVariable(), 9);
    // The coin is in the stash alone, so the inventory gives 0 and does not throw.
    EXPECT_EQ(items(ConditionVariableType::itemsInInventory, &coin).valueOfVariable(), 0);

    // The stash holds exactly 2 coins, so the condition passes on the boundary, 2 >= 2.
    const Condition enough{items(ConditionVariableType::itemsInStash, &coin), ConditionComparison::greaterThanOrEquals,
                           constant(2)};
    EXPECT_TRUE(enough.valueOfCondition());
}

// Throwing keeps a missing inventory distinct from an empty one, which would count as 0 and could
// satisfy a condition by accident.
TEST(ConditionVariable, ItemCountsWithoutAnInventoryAreRefused) {
    testing_support::TestWorld world;
    ResourceType gear;
    // Made before any manager exists and used again after one is added, so it holds no manager of
    // its own.
    const ConditionVariable variable = items(ConditionVariableType::itemsInInventory, &gear);
    EXPECT_THROW(variable.valueOfVariable(), std::runtime_error) << "no level manager";
    // This manager's counts stay null, so the second refusal comes from the missing inventory and
    // not from a missing manager.
    world.create("Level")->addComponent<FakeLevelManager>();
    EXPECT_THROW(variable.valueOfVariable(), std::runtime_error) << "no inventory controller";
}

}  // namespace
}  // namespace game
