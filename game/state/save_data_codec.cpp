#include "game/state/save_data_codec.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "game/state/nrbf_message.h"
#include "game/state/nrbf_reader.h"
#include "game/state/nrbf_writer.h"

namespace game {

namespace {

// ---- Names the file uses ----

constexpr std::string_view kRootClass = "SaveData";
constexpr std::string_view kResourceClass = "SaveData+ResourceIDAndCount";
constexpr std::string_view kLevelClass = "SaveData+LevelData";
constexpr std::string_view kLocationClass = "SaveData+locationID";
constexpr std::string_view kUpgradeClass = "SaveData+WeaponIDAndUpgrade";
constexpr std::string_view kKeyValueClass = "SaveData+KeyValue";
constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
constexpr std::string_view kInt32Name = "System.Int32";
constexpr std::string_view kCoreLibrary = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

std::string listOf(std::string_view elementName, std::string_view library) {
    return std::string(kListPrefix) + std::string(elementName) + ", " + std::string(library) + "]]";
}

// Any library (and version) is accepted in the element's qualified name.
bool isListOf(std::string_view className, std::string_view elementName) {
    if (!className.starts_with(kListPrefix)) return false;
    const std::string_view rest = className.substr(kListPrefix.size());
    return rest.starts_with(elementName) && rest.size() > elementName.size() &&
           (rest[elementName.size()] == ',' || rest[elementName.size()] == ']');
}

// ---- Writing ----

using nrbf::OutArray;
using nrbf::OutClass;
using nrbf::OutLayout;
using nrbf::OutNull;
using nrbf::OutType;
using nrbf::OutValue;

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

OutType arrayOf(std::string_view className) {
    return OutType::userClass(std::string(className) + "[]", kSaveDataLibrary);
}

struct Layouts {
    std::shared_ptr<const OutLayout> root, resource, level, location, upgrade, keyValue, keyValueList, int32List;

    Layouts() {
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
        keyValueList =
            layout(keyValueListName, "",
                   {{"_items", arrayOf(kKeyValueClass)}, {"_size", OutType::int32()}, {"_version", OutType::int32()}});
        int32List =
            layout(int32ListName, "",
                   {{"_items", OutType::int32Array()}, {"_size", OutType::int32()}, {"_version", OutType::int32()}});
    }
};

const Layouts& layouts() {
    static const Layouts instance;
    return instance;
}

OutValue stringValue(const NullableString& value) { return value ? OutValue{*value} : OutValue{OutNull{}}; }

std::shared_ptr<const OutClass> record(const std::shared_ptr<const OutLayout>& layoutOf, bool valueType,
                                       std::vector<OutValue> members) {
    return std::make_shared<const OutClass>(OutClass{layoutOf, valueType, std::move(members)});
}

std::shared_ptr<const OutArray> array(OutType elementType, std::vector<OutValue> elements) {
    return std::make_shared<const OutArray>(OutArray{std::move(elementType), std::move(elements)});
}

OutValue int32Array(const std::vector<std::int32_t>& values) {
    return array(OutType::int32(), std::vector<OutValue>(values.begin(), values.end()));
}

OutValue stringArray(const std::vector<NullableString>& values) {
    std::vector<OutValue> elements;
    elements.reserve(values.size());
    for (const NullableString& value : values) elements.push_back(stringValue(value));
    return array(OutType::string(), std::move(elements));
}

// Nested records are value types: written inline inside the array.
template <class T, class ToMembers>
OutValue recordArray(std::string_view className, const std::shared_ptr<const OutLayout>& layoutOf,
                     const std::vector<T>& values, ToMembers toMembers) {
    std::vector<OutValue> elements;
    elements.reserve(values.size());
    for (const T& value : values) elements.push_back(record(layoutOf, true, toMembers(value)));
    return array(OutType::userClass(std::string(className), kSaveDataLibrary), std::move(elements));
}

// A list whose element array holds exactly its elements (as a list built from a collection
// has), with change counter 0.
OutValue list(const std::shared_ptr<const OutLayout>& layoutOf, OutValue items, std::size_t size) {
    return record(layoutOf, false, {std::move(items), static_cast<std::int32_t>(size), std::int32_t{0}});
}

OutClass toGraph(const SaveData& save) {
    const Layouts& l = layouts();
    const auto resources = [&](const std::vector<SaveData::ResourceIDAndCount>& values) {
        return recordArray(kResourceClass, l.resource, values, [](const SaveData::ResourceIDAndCount& v) {
            return std::vector<OutValue>{stringValue(v.resourceID), v.count};
        });
    };
    const auto levels = recordArray(kLevelClass, l.level, save.levelsData, [&](const SaveData::LevelData& v) {
        const OutValue secrets = v.secretsFound ? list(l.int32List, int32Array(*v.secretsFound), v.secretsFound->size())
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
    const auto keyValues = recordArray(kKeyValueClass, l.keyValue, save.savedValues, [](const SaveData::KeyValue& v) {
        return std::vector<OutValue>{stringValue(v.key), stringValue(v.value)};
    });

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

// ---- Reading ----

using nrbf::Value;

// Where in the record a value sits, for error texts; built into a string only on failure.
struct Path {
    const Path* parent = nullptr;
    std::string_view name;
    std::int64_t index = -1;

    Path member(std::string_view memberName) const { return Path{this, memberName, -1}; }
    Path element(std::int64_t i) const { return Path{this, {}, i}; }

    std::string text() const {
        std::string result = parent ? parent->text() : std::string();
        if (index >= 0) return result + "[" + std::to_string(index) + "]";
        if (!result.empty()) result += '.';
        return result + std::string(name);
    }
};

struct MappingFailure {
    std::size_t offset;
    std::string what;
};

class SaveDataReader {
public:
    explicit SaveDataReader(const nrbf::Message& message) : message_(message) {}

    SaveData read() {
        const Path path{nullptr, kRootClass};
        const nrbf::Object* root = message_.find(message_.rootId);
        const auto* rootClass = root ? std::get_if<nrbf::ClassObject>(&root->body) : nullptr;
        if (!rootClass) fail(path, root ? root->offset : 0, "the root object is not a class record");
        const std::string& rootName = message_.classInfo(*rootClass).name;
        if (rootName != kRootClass) {
            fail(path, root->offset, "the root class is '" + rootName + "', not '" + std::string(kRootClass) + "'");
        }

        const Record r{*root, *rootClass, path};
        const auto strings = [&](std::string_view name) { return stringArray(member(r, name), path.member(name)); };
        SaveData save;
        save.playerInventory = records(r, "playerInventory", kResourceClass, &SaveDataReader::resource);
        save.playerStash = records(r, "playerStash", kResourceClass, &SaveDataReader::resource);
        save.playerEquipmentItems = strings("playerEquipmentItems");
        save.currentStoryPoint = int32(r, "currentStoryPoint");
        save.storyPointsDone = int32Array(member(r, "storyPointsDone"), path.member("storyPointsDone"))
                                   .value_or(std::vector<std::int32_t>{});
        save.levelsData = records(r, "levelsData", kLevelClass, &SaveDataReader::level);
        save.equippedWeapon = string(r, "equippedWeapon");
        save.weaponsUnlocked = strings("weaponsUnlocked").value_or(std::vector<NullableString>{});
        save.weaponsBought = strings("weaponsBought").value_or(std::vector<NullableString>{});
        save.weaponUpgrades = records(r, "weaponUpgrades", kUpgradeClass, &SaveDataReader::upgrade);
        save.currentScene = string(r, "currentScene");
        save.previousScene = string(r, "previousScene");
        save.lastLevelId = string(r, "lastLevelId");
        save.unlockedLocations = records(r, "unlockedLocations", kLocationClass, &SaveDataReader::location);
        save.savedValues = keyValues(member(r, "savedValues"), path.member("savedValues"));
        return save;
    }

private:
    struct Record {
        const nrbf::Object& object;
        const nrbf::ClassObject& body;
        const Path& path;
    };

    [[noreturn]] static void fail(const Path& path, std::size_t offset, std::string_view what) {
        throw MappingFailure{offset, path.text() + ": " + std::string(what)};
    }

    void charge(std::size_t bytes, const Path& path, std::size_t offset) {
        if (bytes > budget_) {
            fail(path, offset,
                 "the record would take more than " + std::to_string(kMaxDecodedSaveBytes >> 20) +
                     " MiB once decoded (too many shared references)");
        }
        budget_ -= bytes;
    }

    std::string describe(const Value& value) const {
        switch (value.kind) {
            case Value::Kind::Null: return "null";
            case Value::Kind::Primitive: return "a value of type " + nrbf::primitiveTypeName(value.primitiveType);
            case Value::Kind::Reference: break;
        }
        const nrbf::Object& object = message_.objects.at(value.objectId);
        if (std::holds_alternative<nrbf::StringObject>(object.body)) return "a string";
        if (const auto* record = std::get_if<nrbf::ClassObject>(&object.body)) {
            return "a record of class '" + message_.classInfo(*record).name + "'";
        }
        return "an array";
    }

    const nrbf::Object* target(const Value& value) const {
        return value.kind == Value::Kind::Reference ? &message_.objects.at(value.objectId) : nullptr;
    }

    const Value& member(const Record& record, std::string_view name) const {
        const auto index = message_.classInfo(record.body).memberIndex(name);
        if (!index) fail(record.path, record.object.offset, "member '" + std::string(name) + "' is missing");
        return record.body.members[*index];
    }

    std::int32_t int32(const Value& value, const Path& path) const {
        if (!value.isInt32()) fail(path, value.offset, "expected an Int32, found " + describe(value));
        return value.int32();
    }
    std::int32_t int32(const Record& record, std::string_view name) const {
        return int32(member(record, name), record.path.member(name));
    }

    NullableString string(const Value& value, const Path& path) {
        if (value.kind == Value::Kind::Null) return std::nullopt;
        const nrbf::Object* object = target(value);
        const auto* text = object ? std::get_if<nrbf::StringObject>(&object->body) : nullptr;
        if (!text) fail(path, value.offset, "expected a string, found " + describe(value));
        charge(sizeof(std::string) + text->value.size(), path, value.offset);
        return text->value;
    }
    NullableString string(const Record& record, std::string_view name) {
        return string(member(record, name), record.path.member(name));
    }

    // Null reads as nullptr.
    const nrbf::ArrayObject* array(const Value& value, const Path& path) const {
        if (value.kind == Value::Kind::Null) return nullptr;
        const nrbf::Object* object = target(value);
        const auto* result = object ? std::get_if<nrbf::ArrayObject>(&object->body) : nullptr;
        if (!result) fail(path, value.offset, "expected an array, found " + describe(value));
        return result;
    }

    // A class record named `className` (or, with `list`, a list of that element type).
    Record classRecord(const Value& value, const Path& path, std::string_view className, bool list = false) const {
        const nrbf::Object* object = target(value);
        const auto* body = object ? std::get_if<nrbf::ClassObject>(&object->body) : nullptr;
        const bool matches = body && (list ? isListOf(message_.classInfo(*body).name, className)
                                           : message_.classInfo(*body).name == className);
        if (!matches) {
            const std::string wanted =
                list ? "a list of " + std::string(className) : "a record of class '" + std::string(className) + "'";
            fail(path, value.offset, "expected " + wanted + ", found " + describe(value));
        }
        return Record{*object, *body, path};
    }

    std::optional<std::vector<NullableString>> stringArray(const Value& value, const Path& path) {
        const nrbf::ArrayObject* items = array(value, path);
        if (!items) return std::nullopt;
        charge(sizeof(NullableString) * static_cast<std::size_t>(items->length), path, value.offset);
        std::vector<NullableString> result(static_cast<std::size_t>(items->length));
        for (const nrbf::ArrayItem& item : items->items) {
            result[static_cast<std::size_t>(item.index)] = string(item.value, path.element(item.index));
        }
        return result;
    }

    // The first `count` elements, none of them null.
    std::vector<std::int32_t> int32Elements(const nrbf::ArrayObject& items, std::int32_t count, const Path& path,
                                            std::size_t offset) {
        charge(sizeof(std::int32_t) * static_cast<std::size_t>(count), path, offset);
        std::vector<std::int32_t> result;
        result.reserve(static_cast<std::size_t>(count));
        for (const nrbf::ArrayItem& item : items.items) {
            if (item.index >= count) break;
            if (item.index != static_cast<std::int32_t>(result.size())) break;
            result.push_back(int32(item.value, path.element(item.index)));
        }
        if (result.size() != static_cast<std::size_t>(count)) {
            fail(path.element(static_cast<std::int64_t>(result.size())), offset, "expected an Int32, found null");
        }
        return result;
    }

    std::optional<std::vector<std::int32_t>> int32Array(const Value& value, const Path& path) {
        const nrbf::ArrayObject* items = array(value, path);
        if (!items) return std::nullopt;
        return int32Elements(*items, items->length, path, value.offset);
    }

    // The first `count` elements that are not null.
    template <class T>
    std::vector<T> recordElements(const nrbf::ArrayObject& items, std::int32_t count, const Path& path,
                                  std::string_view className, T (SaveDataReader::*readOne)(const Record&)) {
        std::vector<T> result;
        for (const nrbf::ArrayItem& item : items.items) {
            if (item.index >= count) break;
            const Path elementPath = path.element(item.index);
            charge(sizeof(T), elementPath, item.value.offset);
            result.push_back((this->*readOne)(classRecord(item.value, elementPath, className)));
        }
        return result;
    }

    template <class T>
    std::vector<T> records(const Record& record, std::string_view name, std::string_view className,
                           T (SaveDataReader::*readOne)(const Record&)) {
        const Value& value = member(record, name);
        const Path path = record.path.member(name);
        const nrbf::ArrayObject* items = array(value, path);
        if (!items) return {};
        return recordElements<T>(*items, items->length, path, className, readOne);
    }

    // A list's element array and its count; nullopt for a null list.
    struct ListItems {
        const nrbf::ArrayObject* items = nullptr;
        std::int32_t size = 0;
        std::size_t offset = 0;
    };

    std::optional<ListItems> list(const Value& value, const Path& path, std::string_view elementName) const {
        if (value.kind == Value::Kind::Null) return std::nullopt;
        const Record record = classRecord(value, path, elementName, true);
        const std::int32_t size = int32(record, "_size");
        const Value& itemsValue = member(record, "_items");
        const nrbf::ArrayObject* items = array(itemsValue, path.member("_items"));
        const std::int32_t length = items ? items->length : 0;
        if (size < 0 || size > length) {
            fail(path.member("_size"), member(record, "_size").offset,
                 "_size " + std::to_string(size) + " is outside the " + std::to_string(length) + " items");
        }
        return ListItems{items, size, itemsValue.offset};
    }

    std::vector<SaveData::KeyValue> keyValues(const Value& value, const Path& path) {
        const auto found = list(value, path, kKeyValueClass);
        if (!found || !found->items) return {};
        return recordElements<SaveData::KeyValue>(*found->items, found->size, path, kKeyValueClass,
                                                  &SaveDataReader::keyValue);
    }

    std::optional<std::vector<std::int32_t>> int32List(const Value& value, const Path& path) {
        const auto found = list(value, path, kInt32Name);
        if (!found) return std::nullopt;
        if (!found->items) return std::vector<std::int32_t>{};
        return int32Elements(*found->items, found->size, path, found->offset);
    }

    SaveData::ResourceIDAndCount resource(const Record& r) { return {string(r, "resourceID"), int32(r, "count")}; }

    SaveData::LevelData level(const Record& r) {
        SaveData::LevelData result;
        result.levelId = string(r, "levelId");
        result.highscore = int32(r, "highscore");
        result.secretsFound = int32List(member(r, "secretsFound"), r.path.member("secretsFound"));
        result.lastCheckpointIndex = int32(r, "lastCheckpointIndex");
        return result;
    }

    SaveData::locationID location(const Record& r) { return {string(r, "ID")}; }
    SaveData::WeaponIDAndUpgrade upgrade(const Record& r) { return {string(r, "weaponID"), int32(r, "upgradeLevel")}; }
    SaveData::KeyValue keyValue(const Record& r) { return {string(r, "key"), string(r, "value")}; }

    const nrbf::Message& message_;
    std::size_t budget_ = kMaxDecodedSaveBytes;
};

}  // namespace

std::size_t saveBufferCapacity(std::size_t messageBytes) {
    std::size_t capacity = kSaveBufferInitialCapacity;
    while (capacity < messageBytes) capacity *= 2;
    return capacity;
}

std::vector<std::uint8_t> encodeSaveData(const SaveData& save) {
    std::vector<std::uint8_t> file = nrbf::writeMessage(toGraph(save));
    file.resize(saveBufferCapacity(file.size()), 0);
    return file;
}

DecodeResult<SaveData> decodeSaveData(std::span<const std::uint8_t> file) {
    DecodeResult<nrbf::Message> message = nrbf::readMessage(file);
    if (!message) return message.error();
    try {
        return SaveDataReader(message.value()).read();
    } catch (const MappingFailure& failure) {
        return DecodeError::at(failure.offset, failure.what);
    }
}

}  // namespace game
