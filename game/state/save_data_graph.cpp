/*
 * Builds the tree of output objects that describes a SaveData record in its serialised form. Class
 * layouts, holding member names and types, are made once and shared, while each record node holds
 * only its values. Names and values are paired by position, so every list of values must follow
 * the order of its layout. Object identity matters as well: an array node reached from several
 * places stands for one shared array.
 */
#include "game/state/save_data_graph.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/state/save_data_codec.h"
#include "game/state/save_data_names.h"

namespace game {

namespace {

using namespace save_names;
using nrbf::OutArray;
using nrbf::OutClass;
using nrbf::OutLayout;
using nrbf::OutNull;
using nrbf::OutType;
using nrbf::OutValue;

// Splits the pairs into two parallel vectors, so that entry i of both describes the same member
// and callers cannot give one without the other.
std::shared_ptr<const OutLayout> layout(std::string_view name, std::string_view library,
                                        std::vector<std::pair<std::string, OutType>> members) {
    auto result = std::make_shared<OutLayout>();
    result->name = name;
    result->library = library;
    for (auto& [memberName, type] : members) {
        result->memberNames.push_back(memberName);
        result->memberTypes.push_back(std::move(type));
    }
    return result;
}

// The qualified call reaches the function that builds the array's class name; unqualified, the
// name would find this function itself.
OutType arrayOf(std::string_view className) { return OutType::userClass(save_names::arrayOf(className), kSaveDataLibrary); }

// One layout for each kind of record or list in the file. The order of members given here is the
// order in which the functions below must supply the values.
struct Layouts {
    std::shared_ptr<const OutLayout> root, resource, level, location, upgrade, keyValue, keyValueList, int32List;

    Layouts() {
        // Each list name is built once and used twice, as the declared type of the member and as
        // the class name of the list object, so the two cannot drift apart.
        const std::string keyValueListName = listOf(kKeyValueClass, kSaveDataLibrary);
        const std::string int32ListName = listOf(kInt32Name, kCoreLibrary);
        root = layout(kRootClass, kSaveDataLibrary,
                      {
                          {"playerInventory", arrayOf(kResourceClass)},
                          {"playerStash", arrayOf(kResourceClass)},
                          {"playerEquipmentItems", OutType::stringArray()},
                          {"currentStoryPoint", OutType::int32()},
                          {"storyPointsDone", OutType::int32Array()},
                          {"levelsData", arrayOf(kLevelClass)},
                          {"equippedWeapon", OutType::string()},
                          {"weaponsUnlocked", OutType::stringArray()},
                          {"weaponsBought", OutType::stringArray()},
                          {"weaponUpgrades", arrayOf(kUpgradeClass)},
                          {"currentScene", OutType::string()},
                          {"previousScene", OutType::string()},
                          {"lastLevelId", OutType::string()},
                          {"unlockedLocations", arrayOf(kLocationClass)},
                          {"savedValues", OutType::systemClass(keyValueListName)},
                      });
        resource =
            layout(kResourceClass, kSaveDataLibrary, {{"resourceID", OutType::string()}, {"count", OutType::int32()}});
        level = layout(kLevelClass, kSaveDataLibrary,
                       {
                           {"levelId", OutType::string()},
                           {"highscore", OutType::int32()},
                           {"secretsFound", OutType::systemClass(int32ListName)},
                           {"lastCheckpointIndex", OutType::int32()},
                       });
        location = layout(kLocationClass, kSaveDataLibrary, {{"ID", OutType::string()}});
        upgrade = layout(kUpgradeClass, kSaveDataLibrary,
                         {{"weaponID", OutType::string()}, {"upgradeLevel", OutType::int32()}});
        keyValue = layout(kKeyValueClass, kSaveDataLibrary, {{"key", OutType::string()}, {"value", OutType::string()}});
        // Lists get an empty library, in keeping with their members being declared through
        // systemClass, which takes a name alone.
        keyValueList =
            layout(keyValueListName, "",
                   {{"_items", arrayOf(kKeyValueClass)}, {"_size", OutType::int32()}, {"_version", OutType::int32()}});
        int32List =
            layout(int32ListName, "",
                   {{"_items", OutType::int32Array()}, {"_size", OutType::int32()}, {"_version", OutType::int32()}});
    }
};

// Built on the first call and unchanged afterwards; the language makes that first initialisation
// happen once even with several threads. Nodes share ownership of the layout they use.
const Layouts& layouts() {
    static const Layouts instance;
    return instance;
}

// Keeps null apart from the empty string, so that a null id does not come back as an empty one.
OutValue stringValue(const NullableString& value) { return value ? OutValue{*value} : OutValue{OutNull{}}; }

// The values must match layoutOf in number and order; nothing here compares them. With valueType
// false the node is a separate object, as for lists.
std::shared_ptr<const OutClass> record(const std::shared_ptr<const OutLayout>& layoutOf, bool valueType,
                                       std::vector<OutValue> members) {
    return std::make_shared<const OutClass>(OutClass{layoutOf, valueType, std::move(members)});
}

std::shared_ptr<const OutArray> array(OutType elementType, std::vector<OutValue> elements) {
    return std::make_shared<const OutArray>(OutArray{std::move(elementType), std::move(elements)});
}

OutValue int32Array(const std::vector<std::int32_t>& values) {
    // The range constructor turns each number into an OutValue of its own, in order.
    return array(OutType::int32(), std::vector<OutValue>(values.begin(), values.end()));
}

OutValue stringArray(const std::vector<NullableString>& values) {
    std::vector<OutValue> elements;
    elements.reserve(values.size());
    // Null entries are written as null elements and not dropped, so the later ones keep their
    // index.
    for (const NullableString& value : values) elements.push_back(stringValue(value));
    return array(OutType::string(), std::move(elements));
}

// Nested records are value types: written inline inside the array.
template <class T, class ToMembers>
OutValue recordArray(std::string_view className, const std::shared_ptr<const OutLayout>& layoutOf,
                     const std::vector<T>& values, ToMembers toMembers) {
    std::vector<OutValue> elements;
    elements.reserve(values.size());
    // toMembers returns one record's values in the order of layoutOf, which is why each caller
    // passes the two as a matching pair.
    for (const T& value : values) elements.push_back(record(layoutOf, true, toMembers(value)));
    return array(OutType::userClass(std::string(className), kSaveDataLibrary), std::move(elements));
}

// A list whose element array holds exactly its elements (as a list built from a collection
// has), with change counter 0.
OutValue list(const std::shared_ptr<const OutLayout>& layoutOf, OutValue items, std::size_t size) {
    // The values follow the layout's _items, _size and _version. The cast yields the Int32 that
    // _size is declared as, and callers pass the length of items, so the size check on reading
    // holds.
    return record(layoutOf, false, {std::move(items), static_cast<std::int32_t>(size), std::int32_t{0}});
}

// Every empty list of secrets shares the platform's one empty element array, so the formatter
// writes that array once and refers to it from each list.
OutValue emptyOrItems(OutValue items, std::size_t size, OutValue& sharedEmpty) {
    // The first empty array is kept and handed out again; later empty ones are dropped in its
    // favour. For levels with 0, 2 and 0 secrets, the third list refers to the array of the first,
    // and the second keeps its own.
    if (size != 0) return items;
    if (std::holds_alternative<OutNull>(sharedEmpty)) sharedEmpty = std::move(items);
    return sharedEmpty;
}

}  // namespace

// Builds the nested arrays first and puts them in file order only at the end. The result owns
// copies of the strings and numbers, so it does not depend on save afterwards.
nrbf::OutClass saveDataGraph(const SaveData& save) {
    const Layouts& l = layouts();
    // Local to the call, so the empty array is shared between the levels of one save but not
    // between saves. An empty storyPointsDone does not use it and gets its own array.
    OutValue emptyInt32Items;
    // Serves both the inventory and the stash, which have the same record type.
    const auto resources = [&](const std::vector<SaveData::ResourceIDAndCount>& values) {
        return recordArray(kResourceClass, l.resource, values, [](const SaveData::ResourceIDAndCount& v) {
            return std::vector<OutValue>{stringValue(v.resourceID), v.count};
        });
    };
    // The capture by reference lets each level see the empty array that an earlier one stored.
    // Null secrets become a null member without any list object, which reads back as nullopt.
    const auto levels = recordArray(kLevelClass, l.level, save.levelsData, [&](const SaveData::LevelData& v) {
        const OutValue secrets =
            v.secretsFound
                ? list(l.int32List, emptyOrItems(int32Array(*v.secretsFound), v.secretsFound->size(), emptyInt32Items),
                       v.secretsFound->size())
                : OutValue{OutNull{}};
        return std::vector<OutValue>{stringValue(v.levelId), v.highscore, secrets, v.lastCheckpointIndex};
    });
    const auto upgrades =
        recordArray(kUpgradeClass, l.upgrade, save.weaponUpgrades, [](const SaveData::WeaponIDAndUpgrade& v) {
            return std::vector<OutValue>{stringValue(v.weaponID), v.upgradeLevel};
        });
    const auto locations =
        recordArray(kLocationClass, l.location, save.unlockedLocations,
                    [](const SaveData::locationID& v) { return std::vector<OutValue>{stringValue(v.ID)}; });
    // Unlike the other record arrays, this one does not become a member directly: it is wrapped in
    // a list object below, whose size is the number of saved values.
    const auto keyValues = recordArray(kKeyValueClass, l.keyValue, save.savedValues, [](const SaveData::KeyValue& v) {
        return std::vector<OutValue>{stringValue(v.key), stringValue(v.value)};
    });

    // The order must be that of the root layout. Swapping two entries of the same type, such as
    // currentScene and previousScene, would compile and write each under the other's name. Of the
    // arrays, only playerEquipmentItems can be written as null; the others are plain vectors and
    // at least give an empty array.
    return OutClass{l.root,
                    false,
                    {
                        resources(save.playerInventory),
                        resources(save.playerStash),
                        save.playerEquipmentItems ? stringArray(*save.playerEquipmentItems) : OutValue{OutNull{}},
                        save.currentStoryPoint,
                        int32Array(save.storyPointsDone),
                        levels,
                        stringValue(save.equippedWeapon),
                        stringArray(save.weaponsUnlocked),
                        stringArray(save.weaponsBought),
                        upgrades,
                        stringValue(save.currentScene),
                        stringValue(save.previousScene),
                        stringValue(save.lastLevelId),
                        locations,
                        list(l.keyValueList, keyValues, save.savedValues.size()),
                    }};
}

}  // namespace game
