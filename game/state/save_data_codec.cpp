/*
 * Turns a SaveData record into the bytes of a save file and back. Encoding is handed to the
 * writer. Decoding tries the quick layout reader first and otherwise parses the bytes into a
 * message of linked objects, which SaveDataReader maps onto the record by member name. Inside that
 * mapping a fault is thrown as a MappingFailure carrying path and offset, and
 * decodeSaveDataThroughMessage turns it into the error result. One memory budget runs through the
 * whole mapping and is charged before data is copied out.
 */
#include "game/state/save_data_codec.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "game/state/nrbf_message.h"
#include "game/state/nrbf_reader.h"
#include "game/state/save_data_layout_reader.h"
#include "game/state/save_data_names.h"
#include "game/state/save_data_writer.h"

namespace game {

namespace {

using namespace save_names;

// ---- Reading ----

using nrbf::Value;

// Where in the record a value sits, for error texts; built into a string only on failure.
struct Path {
    // Parent and name are borrowed, so a path is valid only while its parent path and the text
    // behind its name live. The reader keeps paths on the stack, each below the call that made its
    // parent.
    const Path* parent = nullptr;
    std::string_view name;
    // A value of 0 or more marks an array element, for which the name is unused; -1 marks a named
    // member.
    std::int64_t index = -1;

    Path member(std::string_view memberName) const { return Path{this, memberName, -1}; }
    Path element(std::int64_t i) const { return Path{this, {}, i}; }

    // Builds from the outermost parent inwards. An element adds its index without a dot, so the
    // third level's id ends in levelsData[2].levelId.
    std::string text() const {
        std::string result = parent ? parent->text() : std::string();
        if (index >= 0) return result + "[" + std::to_string(index) + "]";
        if (!result.empty()) result += '.';
        return result + std::string(name);
    }
};

// Carries a fault from any depth of the mapping to decodeSaveDataThroughMessage, which catches it.
// The text already includes the path.
struct MappingFailure {
    std::size_t offset;
    std::string what;
};

// Use one reader for one read: the budget runs down and is not reset. The message is held by
// reference and must outlive the reader, but the finished SaveData owns copies of its strings and
// does not need it.
class SaveDataReader {
public:
    explicit SaveDataReader(const nrbf::Message& message) : message_(message) {}

    SaveData read() {
        const Path path{nullptr, kRootClass};
        const nrbf::Object* root = message_.find(message_.rootId);
        const auto* rootClass = root ? std::get_if<nrbf::ClassObject>(&root->body) : nullptr;
        // An absent root object has no offset of its own, so 0 is reported. Since fail does not
        // return, root and rootClass are non-null from here on.
        if (!rootClass) fail(path, root ? root->offset : 0, "the root object is not a class record");
        const std::string& rootName = message_.classInfo(*rootClass).name;
        if (rootName != kRootClass) {
            fail(path, root->offset, "the root class is '" + rootName + "', not '" + std::string(kRootClass) + "'");
        }

        const Record r{*root, *rootClass, path};
        // Null comes through as nullopt, which playerEquipmentItems keeps; the weapon lists below
        // turn it into an empty vector.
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
    // A view made of references, passed down to the functions that read one record. It must not be
    // kept after the call, because the path usually belongs to the caller's stack frame.
    struct Record {
        const nrbf::Object& object;
        const nrbf::ClassObject& body;
        const Path& path;
    };

    // Being noreturn lets callers use a checked pointer straight after the test. The path text is
    // put together only here, so a successful read does not pay for it.
    [[noreturn]] static void fail(const Path& path, std::size_t offset, std::string_view what) {
        throw MappingFailure{offset, path.text() + ": " + std::string(what)};
    }

    void charge(std::size_t bytes, const Path& path, std::size_t offset) {
        // Compared before subtracting, because the unsigned budget would otherwise wrap to a huge
        // value. Each reference to a shared string is charged again: a 1 MiB string referenced 100
        // times is refused by the 64th reference, as the string objects themselves count too.
        if (bytes > budget_) {
            fail(path, offset,
                 "the record would take more than " + std::to_string(kMaxDecodedSaveBytes >> 20) +
                     " MiB once decoded (too many shared references)");
        }
        budget_ -= bytes;
    }

    // Names what was found, for error texts. Null and primitives are answered from the value
    // itself; a reference is followed to its object, and what is neither string nor class record
    // is reported as an array.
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

    // Gives nullptr for null and for primitives alike, so callers that accept null must test for
    // it before calling this.
    const nrbf::Object* target(const Value& value) const {
        return value.kind == Value::Kind::Reference ? &message_.objects.at(value.objectId) : nullptr;
    }

    // The index comes from the class description and is applied to the record's values, so the two
    // must run in the same order. The result refers into the message and is not a copy.
    const Value& member(const Record& record, std::string_view name) const {
        const auto index = message_.classInfo(record.body).memberIndex(name);
        if (!index) fail(record.path, record.object.offset, "member '" + std::string(name) + "' is missing");
        return record.body.members[*index];
    }

    // No conversion takes place: a primitive of another type is refused even if its number would
    // fit.
    std::int32_t int32(const Value& value, const Path& path) const {
        if (!value.isInt32()) fail(path, value.offset, "expected an Int32, found " + describe(value));
        return value.int32();
    }
    std::int32_t int32(const Record& record, std::string_view name) const {
        return int32(member(record, name), record.path.member(name));
    }

    NullableString string(const Value& value, const Path& path) {
        // Null and the empty string stay distinct: null becomes nullopt, while an empty string
        // object becomes a present, empty string.
        if (value.kind == Value::Kind::Null) return std::nullopt;
        const nrbf::Object* object = target(value);
        const auto* text = object ? std::get_if<nrbf::StringObject>(&object->body) : nullptr;
        if (!text) fail(path, value.offset, "expected a string, found " + describe(value));
        // Charged ahead of the copy, so the copy that would exceed the budget is not made.
        charge(sizeof(std::string) + text->value.size(), path, value.offset);
        return text->value;
    }
    NullableString string(const Record& record, std::string_view name) {
        return string(member(record, name), record.path.member(name));
    }

    // Null reads as nullptr.
    const nrbf::ArrayObject* array(const Value& value, const Path& path) const {
        // Must precede the lookup, which would give no object for null and so report it as a wrong
        // type.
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
        // The body test comes first because classInfo needs an actual record. Null has no body and
        // is refused here too, so callers that allow null handle it beforehand.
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
        // The length is a number from the file and may far exceed the items present, so the space
        // is charged before the vector is allocated. The texts are charged separately as they are
        // read.
        charge(sizeof(NullableString) * static_cast<std::size_t>(items->length), path, value.offset);
        // Starts with every element null; the loop fills in the positions that have an item. A
        // length of 3 with one item at index 1 gives null, text, null.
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
            // Items past the count are a list's spare capacity and are left unread, whatever they
            // hold. Stopping at the first one relies on items coming in ascending index order.
            if (item.index >= count) break;
            // A gap means a null element. With a count of 3 and items at 0 and 2, one value is
            // stored when index 2 arrives, so the loop stops and the size check below reports
            // element 1.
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
        // Not reserved from the count, which may include nulls; each element present is charged on
        // its own. Indexes in error paths are those of the file, so they can differ from positions
        // in the result once a null has been skipped.
        std::vector<T> result;
        for (const nrbf::ArrayItem& item : items.items) {
            if (item.index >= count) break;
            const Path elementPath = path.element(item.index);
            charge(sizeof(T), elementPath, item.value.offset);
            // The Record refers to elementPath, which lives until the end of this pass, long
            // enough for readOne to finish with it.
            result.push_back((this->*readOne)(classRecord(item.value, elementPath, className)));
        }
        return result;
    }

    // Reads a plain array member, as opposed to a list object, whose count is stored apart from
    // its element array. A null array gives an empty vector.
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
        // Can be null for a list that is present but has no element array; its size is then 0.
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
        // A missing element array counts as length 0. With 4 items, sizes 0 to 4 pass and 5 is
        // refused; ruling out negatives here also protects the later casts to size_t.
        if (size < 0 || size > length) {
            fail(path.member("_size"), member(record, "_size").offset,
                 "_size " + std::to_string(size) + " is outside the " + std::to_string(length) + " items");
        }
        return ListItems{items, size, itemsValue.offset};
    }

    std::vector<SaveData::KeyValue> keyValues(const Value& value, const Path& path) {
        const auto found = list(value, path, kKeyValueClass);
        // A null list and a list without an element array both end up empty, unlike in int32List,
        // which keeps them apart.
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

    // Braced initialisers are evaluated left to right, so when both members are wrong the error
    // names resourceID.
    SaveData::ResourceIDAndCount resource(const Record& r) { return {string(r, "resourceID"), int32(r, "count")}; }

    SaveData::LevelData level(const Record& r) {
        SaveData::LevelData result;
        result.levelId = string(r, "levelId");
        result.highscore = int32(r, "highscore");
        // Stays optional: a null list gives nullopt, an empty one a present, empty vector.
        result.secretsFound = int32List(member(r, "secretsFound"), r.path.member("secretsFound"));
        result.lastCheckpointIndex = int32(r, "lastCheckpointIndex");
        return result;
    }

    SaveData::locationID location(const Record& r) { return {string(r, "ID")}; }
    SaveData::WeaponIDAndUpgrade upgrade(const Record& r) { return {string(r, "weaponID"), int32(r, "upgradeLevel")}; }
    SaveData::KeyValue keyValue(const Record& r) { return {string(r, "key"), string(r, "value")}; }

    const nrbf::Message& message_;
    // What is left of the allowance, shared by all strings and elements of this read.
    std::size_t budget_ = kMaxDecodedSaveBytes;
};

}  // namespace

// Doubles from the initial capacity until the message fits: 10,000 bytes stay at 10,000, 10,001
// need 20,000 and 45,000 need 80,000. An empty message still gets 10,000.
std::size_t saveBufferCapacity(std::size_t messageBytes) {
    std::size_t capacity = kSaveBufferInitialCapacity;
    while (capacity < messageBytes) capacity *= 2;
    return capacity;
}

std::vector<std::uint8_t> encodeSaveData(const SaveData& save) { return writeSaveDataFile(save); }

DecodeResult<SaveData> decodeSaveData(std::span<const std::uint8_t> file) {
    // Files in our own layout (every file the game writes) are read the quick way, straight into
    // the result (one return path, so the result is not moved either).
    DecodeResult<SaveData> result{SaveData{}};
    // When the quick reader declines, the whole result is replaced, so nothing it may have filled
    // in survives. Declining is not an error in itself; the generic reader decides whether the
    // file is valid.
    if (!readSaveDataLayout(file, result.value())) result = decodeSaveDataThroughMessage(file);
    return result;
}

DecodeResult<SaveData> decodeSaveDataThroughMessage(std::span<const std::uint8_t> file) {
    DecodeResult<nrbf::Message> message = nrbf::readMessage(file);
    // Faults in the message format end here with the parser's own error; the mapping below only
    // sees a message that was parsed.
    if (!message) return message.error();
    try {
        return SaveDataReader(message.value()).read();
    } catch (const MappingFailure& failure) {
        return DecodeError::at(failure.offset, failure.what);
    }
}

}  // namespace game
