// Level availability, saved-value conditions, weapon abilities and their texts.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/state/general_number_format.h"
#include "game/state/key_value_condition.h"
#include "game/state/save_data_key.h"
#include "game/state/weapon_ability.h"
#include "game/state/weapon_ability_type.h"
#include "tests/game/state/state_fixture.h"

namespace game {
namespace {

using test::StateTest;

// Sets up two levels for the tests below: done points at the cave, which the constructor marks
// done in the store, and notDone points at the tower, which stays undone.
class LevelInfoTest : public StateTest {
protected:
    LevelInfoTest() {
        done.storyPoint = &content.cave;
        notDone.storyPoint = &content.tower;
        store().setStoryPointDone(&content.cave, true);
    }

    // Builds a level from only its mode and its dependencies, so a result depends on those two
    // alone. The pointers are borrowed: the cases point at the fixture's own members, which
    // outlive the level.
    LevelInfo level(bool all, std::vector<const LevelInfo*> dependencies) const {
        LevelInfo result;
        result.allDependeciesRequired = all;
        result.dependencies = std::move(dependencies);
        return result;
    }

    LevelInfo done, notDone;
};

TEST_F(LevelInfoTest, CompletedWhenItsStoryPointIsDone) {
    EXPECT_TRUE(done.isCompleted(store()));
    EXPECT_FALSE(notDone.isCompleted(store()));
}

TEST_F(LevelInfoTest, AvailabilityInBothModes) {
    struct Case {
        const char* name;
        bool all;
        std::vector<const LevelInfo*> dependencies;
        bool available;
    };
    // An empty list makes a level available in both modes, but a null entry counts differently. In
    // "any" mode it satisfies nothing, so {nullptr} alone blocks the level; in "all" mode it is
    // passed over, so {nullptr} leaves the level open.
    const std::vector<Case> cases = {
        {"any: none", false, {}, true},
        {"any: empty and completed", false, {nullptr, &done}, true},
        {"any: only empty", false, {nullptr}, false},
        {"any: not completed", false, {&notDone}, false},
        {"any: one of two", false, {&notDone, &done}, true},
        {"all: none", true, {}, true},
        {"all: only empty", true, {nullptr}, true},
        {"all: completed and empty", true, {&done, nullptr}, true},
        {"all: one not completed", true, {&done, &notDone}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(level(c.all, c.dependencies).isAvailable(store()), c.available) << c.name;
}

TEST_F(LevelInfoTest, ALevelWithoutStoryPointIsNotCompletedAndReported) {
    // With no story point set, the question still reaches the store with a null pointer, which is
    // why the expected report carries the store's message.
    const LevelInfo broken;
    EXPECT_FALSE(broken.isCompleted(store()));
    EXPECT_NE(world.analytics().findError("isStoryPointDone null"), nullptr);
}

class KeyValueConditionTest : public StateTest {
protected:
    KeyValueCondition condition(KeyValueCondition::Condition kind, std::string value) const {
        KeyValueCondition result;
        result.key = &key;
        result.condition = kind;
        result.value = std::move(value);
        return result;
    }

    // Only the id is filled in; the key's default keeps its initial value, which the next test
    // reads as "false".
    SaveDataKey key = [] {
        SaveDataKey k;
        k.id = "door";
        return k;
    }();
};

TEST_F(KeyValueConditionTest, UnsavedKeysReadAsTheirDefault) {
    using C = KeyValueCondition::Condition;
    // Nothing is saved under "door", so the default "false" takes part in the comparison as if it
    // had been saved.
    EXPECT_FALSE(condition(C::equals, "true").satisfiedBy(store()));
    EXPECT_TRUE(condition(C::notEquals, "true").satisfiedBy(store()));
    EXPECT_TRUE(condition(C::equals, "false").satisfiedBy(store()));
}

TEST_F(KeyValueConditionTest, SavedValuesCompareExactly) {
    using C = KeyValueCondition::Condition;
    // The value comes first and the key's id second.
    store().setValue("Open", "door");
    EXPECT_TRUE(condition(C::equals, "Open").satisfiedBy(store()));
    EXPECT_FALSE(condition(C::equals, "open").satisfiedBy(store())) << "case-sensitive";
    EXPECT_TRUE(condition(C::notEquals, "open").satisfiedBy(store()));
}

TEST_F(KeyValueConditionTest, NullValuesAndUnknownConditions) {
    using C = KeyValueCondition::Condition;
    EXPECT_FALSE(condition(C::equals, "").satisfiedBy(NullableString{})) << "null never equals";
    EXPECT_TRUE(condition(C::notEquals, "").satisfiedBy(NullableString{}));
    // A condition outside the enumeration is unsatisfied both for equal and for different texts,
    // so it doesn't act as a negated comparison.
    EXPECT_FALSE(condition(static_cast<C>(7), "x").satisfiedBy(NullableString{"x"}));
    EXPECT_FALSE(condition(static_cast<C>(7), "x").satisfiedBy(NullableString{"y"}));
    // Without a key there is no id to look up, so asking the store throws instead of answering
    // false.
    KeyValueCondition keyless;
    EXPECT_THROW(keyless.satisfiedBy(store()), std::invalid_argument);
}

TEST(WeaponAbility, ValueGrowsEveryWholeStepOfLevels) {
    struct Case {
        float base, amount;
        std::int32_t every, level;
        float value;
    };
    // The value is base + amount * (level / every), with the division cut to whole steps: level 7
    // with a step every 3 levels gives 2 steps, so 2.0 + 2 * 0.5 = 3.0. A step of 0 leaves the
    // base alone instead of dividing by zero. In the last case the quotient is 2147483648, one
    // more than a 32-bit integer holds, so the division needs a wider type.
    const std::vector<Case> cases = {
        {2.0f, 0.5f, 3, 0, 2.0f},   {2.0f, 0.5f, 3, 2, 2.0f},  {2.0f, 0.5f, 3, 3, 2.5f},
        {2.0f, 0.5f, 3, 7, 3.0f},   {2.0f, 0.0f, 3, 9, 2.0f},  {2.0f, 0.5f, 0, 9, 2.0f},
        {1.0f, 1.0f, 2, -3, 0.0f},  // toward zero: -3 / 2 is -1
        {0.0f, 1.0f, -1, std::numeric_limits<std::int32_t>::min(), 2147483648.0f},
    };
    for (const Case& c : cases) {
        const WeaponAbility ability{nullptr, c.base, c.amount, c.every};
        EXPECT_FLOAT_EQ(ability.valueAtUpgradeLevel(c.level), c.value) << c.every << " " << c.level;
    }
}

TEST(WeaponAbilityType, DescriptionsByValueType) {
    using V = WeaponAbilityType::ValueType;
    struct Case {
        V valueType;
        float value;
        const char* text;
    };
    // Only Absolute appends the unit. Change puts a plus sign before zero and positive values, and
    // Percentage multiplies by 100, so 0.125 reads as 12.5%. An unknown value type leaves just the
    // name and the space after it.
    const std::vector<Case> cases = {
        {V::Absolute, 1.5f, "Range 1.5m"},
        {V::Absolute, 3.0f, "Range 3m"},
        {V::Change, 0.0f, "Range +0"},
        {V::Change, 2.25f, "Range +2.25"},
        {V::Change, -2.0f, "Range -2"},
        {V::Percentage, 0.25f, "Range 25%"},
        {V::Percentage, 0.125f, "Range 12.5%"},
        {static_cast<V>(9), 4.0f, "Range "},
    };
    // One object serves all cases, so the unit "m" stays set for Change and Percentage too and
    // must not show up in their texts.
    WeaponAbilityType type;
    type.typeName = "Range";
    type.unitText = "m";
    for (const Case& c : cases) {
        type.valueType = c.valueType;
        EXPECT_EQ(type.getDescription(c.value), c.text);
    }
}

TEST(GeneralNumberFormat, SevenSignificantDigitsWithoutTrailingZeros) {
    struct Case {
        float value;
        const char* text;
    };
    // 12345678 has eight digits, so it is rounded to seven and takes an exponent, while 1234567
    // still fits. On the small side 0.0001 stays in plain notation and 0.00001 switches to an
    // exponent. Negative zero loses its sign.
    const std::vector<Case> cases = {
        {0.0f, "0"},
        {-0.0f, "0"},
        {25.0f, "25"},
        {-1.5f, "-1.5"},
        {1.0f / 3.0f, "0.3333333"},
        {2.0f / 3.0f, "0.6666667"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {100.25f, "100.25"},
        {0.1f, "0.1"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatGeneral(c.value), c.text) << c.text;
}

}  // namespace
}  // namespace game
