/*
 * Converts a save between the game's binary record and JSON text. `show` decodes the file as the
 * game does to reject what it would reject, then reads the raw message and walks it with the Shape
 * tables. `write` parses the JSON, checks it against the same tables, fills a SaveData and hands
 * it to the game's own writer. Faults travel as exceptions: the converters say where in the record
 * the fault is, showSave and writeSave put the file name in front, and runSaveTool prints one line
 * and returns the exit code.
 */
#include "app/save_tool.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <iostream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/platform/files.h"
#include "game/state/nrbf_message.h"
#include "game/state/nrbf_reader.h"
#include "game/state/save_data.h"
#include "game/state/save_data_codec.h"
#include "app/output_folder.h"
#include "game/state/save_file.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;
using game::NullableString;
using game::SaveData;

constexpr const char* kUsage = "usage: kestrel save show FILE | kestrel save write FROM.json FILE";
constexpr int kMaxJsonDepth = 32;  // the record nests four deep; deeper input is not a save

// A fault in the input, reported as the tool's one error line.
struct InputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// ---- The record's shape, shared by both directions ----

enum class Kind { Int32, String, StringArray, Int32Array, Records, Int32List, RecordList };

// Declared ahead because a Member points to a Shape and a Shape holds Members.
struct Shape;

struct Member {
    const char* name;
    Kind kind;
    // Null for the other kinds. A Records or RecordList entry without it would crash in `single`,
    // which dereferences it for record elements.
    const Shape* record = nullptr;  // Records, RecordList
};

// The order of `members` is the order of the keys that `show` prints; `write` accepts them in any
// order.
struct Shape {
    const char* name;
    std::vector<Member> members;
};

// The small shapes come before kSaveData, which keeps their addresses, and live as long as the
// program.
const Shape kResource{"ResourceIDAndCount", {{"resourceID", Kind::String}, {"count", Kind::Int32}}};
const Shape kLevel{"LevelData",
                   {{"levelId", Kind::String},
                    {"highscore", Kind::Int32},
                    {"secretsFound", Kind::Int32List},
                    {"lastCheckpointIndex", Kind::Int32}}};
const Shape kLocation{"locationID", {{"ID", Kind::String}}};
const Shape kUpgrade{"WeaponIDAndUpgrade", {{"weaponID", Kind::String}, {"upgradeLevel", Kind::Int32}}};
const Shape kKeyValue{"KeyValue", {{"key", Kind::String}, {"value", Kind::String}}};
// This table has to agree with JsonToSave::save. A member added here alone is demanded from the
// JSON and then ignored; one read there alone makes the lookup throw, because the table check
// refuses the key as unknown when it is given and does not ask for it when it is absent.
const Shape kSaveData{"SaveData",
                      {
                          {"playerInventory", Kind::Records, &kResource},
                          {"playerStash", Kind::Records, &kResource},
                          {"playerEquipmentItems", Kind::StringArray},
                          {"currentStoryPoint", Kind::Int32},
                          {"storyPointsDone", Kind::Int32Array},
                          {"levelsData", Kind::Records, &kLevel},
                          {"equippedWeapon", Kind::String},
                          {"weaponsUnlocked", Kind::StringArray},
                          {"weaponsBought", Kind::StringArray},
                          {"weaponUpgrades", Kind::Records, &kUpgrade},
                          {"currentScene", Kind::String},
                          {"previousScene", Kind::String},
                          {"lastLevelId", Kind::String},
                          {"unlockedLocations", Kind::Records, &kLocation},
                          {"savedValues", Kind::RecordList, &kKeyValue},
                      }};

// ---- show: the message, as the file holds it ----

class MessageToJson {
public:
    // Keeps a reference, so the message must outlive this object.
    explicit MessageToJson(const game::nrbf::Message& message) : message_(message) {}

    Json root() const {
        const game::nrbf::Object* root = message_.find(message_.rootId);
        if (!root) throw InputError("the message has no root object");
        return record(*root, kSaveData);
    }

private:
    // Follows a reference to the object it names. Anything else, a null or a number included, and
    // an id the message does not hold end in the same error, so callers deal with permitted nulls
    // before they come here.
    const game::nrbf::Object& object(const game::nrbf::Value& value) const {
        const game::nrbf::Object* found =
            value.kind == game::nrbf::Value::Kind::Reference ? message_.find(value.objectId) : nullptr;
        if (!found) throw InputError("a value is not where the record says");
        return *found;
    }

    // Resolves the reference and insists on one kind of body, so a text where an array belongs
    // becomes an error and not a misread.
    template <typename Body>
    const Body& body(const game::nrbf::Value& value) const {
        const Body* found = std::get_if<Body>(&object(value).body);
        if (!found) throw InputError("a value is not of the kind the record says");
        return *found;
    }

    // Finds a member by name through the record's class information, so the order of members in
    // the file does not matter. The index found there is also the place of the value in `members`.
    const game::nrbf::Value& member(const game::nrbf::Object& owner, std::string_view name) const {
        const auto* record = std::get_if<game::nrbf::ClassObject>(&owner.body);
        if (!record) throw InputError("a record is not a class record");
        const auto index = message_.classInfo(*record).memberIndex(name);
        if (!index) throw InputError("member '" + std::string(name) + "' is missing");
        return record->members[*index];
    }

    Json record(const game::nrbf::Object& owner, const Shape& shape) const {
        Json out = Json::object();
        for (const Member& m : shape.members) out[m.name] = value(member(owner, m.name), m);
        return out;
    }

    // The first `count` elements, null where the array has none.
    Json elements(const game::nrbf::ArrayObject& array, std::int32_t count, Kind element,
                  const Shape* shape) const {
        // `next` is the first position not yet written. With items at 0 and 3 and a count of 5,
        // the result is [a, null, null, b, null]: the inner loop fills the gap and the last loop
        // fills the tail. This relies on the items being in rising order of index.
        Json out = Json::array();
        std::int32_t next = 0;
        for (const game::nrbf::ArrayItem& item : array.items) {
            // Items from here on lie past the wanted count, as in a list whose backing array has
            // spare room.
            if (item.index >= count) break;
            for (; next < item.index; ++next) out.push_back(nullptr);
            out.push_back(single(item.value, element, shape));
            next = item.index + 1;
        }
        for (; next < count; ++next) out.push_back(nullptr);
        return out;
    }

    // Converts one value that is not an array or a list. The default branch is for record elements
    // and needs `shape`; the Int32 and String branches do not use it, which is why `value` may
    // pass null for them.
    Json single(const game::nrbf::Value& v, Kind kind, const Shape* shape) const {
        if (v.kind == game::nrbf::Value::Kind::Null) return nullptr;
        switch (kind) {
            case Kind::Int32:
                if (!v.isInt32()) throw InputError("an Int32 is not an Int32");
                return v.int32();
            case Kind::String: return body<game::nrbf::StringObject>(v).value;
            default: return record(object(v), *shape);
        }
    }

    Json value(const game::nrbf::Value& v, const Member& m) const {
        // A null member stays null whatever its kind, so a null array and an empty one look
        // different in the output.
        if (v.kind == game::nrbf::Value::Kind::Null) return nullptr;
        switch (m.kind) {
            case Kind::Int32:
            case Kind::String: return single(v, m.kind, nullptr);
            case Kind::StringArray:
            case Kind::Int32Array:
            case Kind::Records: {
                const auto& array = body<game::nrbf::ArrayObject>(v);
                // Translates the kind of the array into the kind of its elements; Records stands
                // for one record when it is passed on to `single`.
                const Kind element =
                    m.kind == Kind::StringArray ? Kind::String : (m.kind == Kind::Int32Array ? Kind::Int32 : Kind::Records);
                return elements(array, array.length, element, m.record);
            }
            case Kind::Int32List:
            case Kind::RecordList: {
                // A list is stored as a class record with a backing array in _items and the used
                // length in _size. The array may be longer than that: with four slots and a _size
                // of 2, just the first two elements are shown.
                const game::nrbf::Object& list = object(v);
                const game::nrbf::Value& size = member(list, "_size");
                if (!size.isInt32()) throw InputError("a list's _size is not an Int32");
                const game::nrbf::Value& items = member(list, "_items");
                // With no backing array there is nothing to read, so the list shows as empty
                // whatever _size says.
                if (items.kind == game::nrbf::Value::Kind::Null) return Json::array();
                return elements(body<game::nrbf::ArrayObject>(items), size.int32(),
                                m.kind == Kind::Int32List ? Kind::Int32 : Kind::Records, m.record);
            }
        }
        // Each Kind returns above. A new one needs its own case there, or it ends here at run
        // time.
        throw InputError("unknown member kind");
    }

    const game::nrbf::Message& message_;
};

std::string showSave(const std::string& file) {
    const engine::ReadFileResult read = engine::readFile(file, game::kMaxSaveFileBytes);
    if (!read.ok()) throw InputError(read.error);
    // Only what the game would read is shown; its error is the game's error.
    const game::DecodeResult<SaveData> save = game::decodeSaveData(read.bytes);
    if (!save.ok()) throw InputError(file + ": " + save.error().message);
    // Read a second time as a raw message because SaveData does not keep everything: null records
    // are left out when the game reads, but `show` prints them as null.
    const game::DecodeResult<game::nrbf::Message> message = game::nrbf::readMessage(read.bytes);
    if (!message.ok()) throw InputError(file + ": " + message.error().message);
    try {
        // By default dump throws on text that is not valid UTF-8; with `replace` the bad bytes
        // become the replacement character and the rest is still shown. Such text therefore does
        // not come back unchanged through `write`. Other non-ASCII characters are printed as they
        // are, not as escapes.
        return MessageToJson(message.value()).root().dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    } catch (const InputError& error) {
        throw InputError(file + ": " + error.what());
    }
}

// ---- write: JSON to the record ----

class JsonToSave {
public:
    SaveData save(const Json& json) {
        SaveData result;
        // Checks the whole set of member names first, so the lookups below find their keys and a
        // fault is reported with its path.
        const Json& r = members(json, kSaveData, "");
        result.playerInventory = records(r, "playerInventory", &JsonToSave::resource);
        result.playerStash = records(r, "playerStash", &JsonToSave::resource);
        // Stays optional: null and [] remain different in the SaveData, unlike the lists below
        // that fall back to an empty vector.
        result.playerEquipmentItems = strings(r.at("playerEquipmentItems"), "playerEquipmentItems");
        result.currentStoryPoint = int32(r.at("currentStoryPoint"), "currentStoryPoint");
        // The field has no null state, so a null in the JSON becomes an empty list.
        result.storyPointsDone = int32s(r.at("storyPointsDone"), "storyPointsDone").value_or(std::vector<std::int32_t>{});
        result.levelsData = records(r, "levelsData", &JsonToSave::level);
        result.equippedWeapon = string(r.at("equippedWeapon"), "equippedWeapon");
        result.weaponsUnlocked = strings(r.at("weaponsUnlocked"), "weaponsUnlocked").value_or(std::vector<NullableString>{});
        result.weaponsBought = strings(r.at("weaponsBought"), "weaponsBought").value_or(std::vector<NullableString>{});
        result.weaponUpgrades = records(r, "weaponUpgrades", &JsonToSave::upgrade);
        result.currentScene = string(r.at("currentScene"), "currentScene");
        result.previousScene = string(r.at("previousScene"), "previousScene");
        result.lastLevelId = string(r.at("lastLevelId"), "lastLevelId");
        result.unlockedLocations = records(r, "unlockedLocations", &JsonToSave::location);
        result.savedValues = records(r, "savedValues", &JsonToSave::keyValue);
        return result;
    }

private:
    // An empty path stands for the outermost record. Because this never returns, functions such as
    // int32 can end in a call to it without a return value.
    [[noreturn]] static void fail(const std::string& path, const std::string& what) {
        throw InputError((path.empty() ? std::string("the record") : path) + ": " + what);
    }

    // Names what was found for the "expected ..., found ..." messages. A number written as 3.0 is
    // stored as a float and counts as having a fraction; the default covers the signed and
    // unsigned integers.
    static std::string describe(const Json& json) {
        switch (json.type()) {
            case Json::value_t::null: return "null";
            case Json::value_t::boolean: return "true or false";
            case Json::value_t::string: return "a text";
            case Json::value_t::array: return "an array";
            case Json::value_t::object: return "an object";
            case Json::value_t::number_float: return "a number with a fraction";
            default: return "a number";
        }
    }

    // The object itself, checked to have exactly the shape's members.
    static const Json& members(const Json& json, const Shape& shape, const std::string& path) {
        if (!json.is_object()) fail(path, "expected an object (" + std::string(shape.name) + "), found " + describe(json));
        for (const Member& m : shape.members) {
            if (!json.contains(m.name)) fail(path, "member '" + std::string(m.name) + "' is missing");
        }
        // Extra members are refused too. Without this, a key that the record cannot hold would be
        // dropped without a word.
        for (const auto& item : json.items()) {
            const std::string& name = item.key();
            const bool known = std::any_of(shape.members.begin(), shape.members.end(),
                                           [&](const Member& m) { return name == m.name; });
            if (!known) fail(path, "'" + name + "' is no member of " + shape.name);
        }
        return json;
    }

    // Builds the path for messages: "levelsData[2]" and "highscore" give
    // "levelsData[2].highscore".
    static std::string join(const std::string& path, std::string_view name) {
        return path.empty() ? std::string(name) : path + "." + std::string(name);
    }

    static std::int32_t int32(const Json& json, const std::string& path) {
        if (json.is_number_integer()) {
            // The parser stores numbers without a minus sign as unsigned and negative ones as
            // signed, so each is compared in its own type before it is narrowed. 2147483647 and
            // -2147483648 pass; 2147483648 falls through to the range error, where a plain cast
            // would have changed its value.
            if (json.is_number_unsigned()) {
                if (json.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                    return static_cast<std::int32_t>(json.get<std::uint64_t>());
                }
            } else {
                const std::int64_t value = json.get<std::int64_t>();
                if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()) {
                    return static_cast<std::int32_t>(value);
                }
            }
            fail(path, json.dump() + " is outside the 32-bit range");
        }
        fail(path, "expected a whole number, found " + describe(json));
    }

    // Null and "" are kept apart: null becomes an empty optional, "" a text of length zero.
    static NullableString string(const Json& json, const std::string& path) {
        if (json.is_null()) return std::nullopt;
        if (!json.is_string()) fail(path, "expected a text or null, found " + describe(json));
        return json.get<std::string>();
    }

    // Returns null for a JSON null, which each caller turns into its own idea of "no list".
    // Otherwise the pointer is to the caller's own JSON, which must stay alive while it is used.
    static const Json* array(const Json& json, const std::string& path) {
        if (json.is_null()) return nullptr;
        if (!json.is_array()) fail(path, "expected an array or null, found " + describe(json));
        return &json;
    }

    static std::string element(const std::string& path, std::size_t index) {
        return path + "[" + std::to_string(index) + "]";
    }

    // Null has two levels here: a null in place of the array gives no vector at all, while a null
    // element stays in the vector as a missing text.
    static std::optional<std::vector<NullableString>> strings(const Json& json, const std::string& path) {
        const Json* items = array(json, path);
        if (!items) return std::nullopt;
        std::vector<NullableString> result;
        for (std::size_t i = 0; i < items->size(); ++i) result.push_back(string((*items)[i], element(path, i)));
        return result;
    }

    // Unlike in `strings`, a null element is an error, since a plain integer has no way to hold
    // it.
    static std::optional<std::vector<std::int32_t>> int32s(const Json& json, const std::string& path) {
        const Json* items = array(json, path);
        if (!items) return std::nullopt;
        std::vector<std::int32_t> result;
        for (std::size_t i = 0; i < items->size(); ++i) result.push_back(int32((*items)[i], element(path, i)));
        return result;
    }

    // Null elements are left out, as the game leaves them out when it reads.
    template <typename T>
    static std::vector<T> records(const Json& owner, const char* name,
                                  T (*one)(const Json&, const std::string&)) {
        // The name alone serves as the path, because the lists of records all sit in the outermost
        // record.
        const Json* items = array(owner.at(name), name);
        std::vector<T> result;
        if (!items) return result;
        for (std::size_t i = 0; i < items->size(); ++i) {
            // The path uses the position in the JSON, not in the result. For [null, X], a fault in
            // X is reported at [1], although X becomes the first record kept.
            if (!(*items)[i].is_null()) result.push_back(one((*items)[i], element(name, i)));
        }
        return result;
    }

    // The braces fill the struct by position, so the values must follow the order in which
    // SaveData declares its fields. The same holds for the four functions after this one.
    static SaveData::ResourceIDAndCount resource(const Json& json, const std::string& path) {
        const Json& r = members(json, kResource, path);
        return {string(r.at("resourceID"), join(path, "resourceID")), int32(r.at("count"), join(path, "count"))};
    }
    static SaveData::LevelData level(const Json& json, const std::string& path) {
        const Json& r = members(json, kLevel, path);
        // A null secretsFound is passed on as a missing list, not as an empty one.
        return {string(r.at("levelId"), join(path, "levelId")), int32(r.at("highscore"), join(path, "highscore")),
                int32s(r.at("secretsFound"), join(path, "secretsFound")),
                int32(r.at("lastCheckpointIndex"), join(path, "lastCheckpointIndex"))};
    }
    static SaveData::locationID location(const Json& json, const std::string& path) {
        const Json& r = members(json, kLocation, path);
        return {string(r.at("ID"), join(path, "ID"))};
    }
    static SaveData::WeaponIDAndUpgrade upgrade(const Json& json, const std::string& path) {
        const Json& r = members(json, kUpgrade, path);
        return {string(r.at("weaponID"), join(path, "weaponID")), int32(r.at("upgradeLevel"), join(path, "upgradeLevel"))};
    }
    static SaveData::KeyValue keyValue(const Json& json, const std::string& path) {
        const Json& r = members(json, kKeyValue, path);
        return {string(r.at("key"), join(path, "key")), string(r.at("value"), join(path, "value"))};
    }
};

// The target is written last, after the whole input has been parsed and converted, so a fault in
// the JSON leaves an existing save as it was.
void writeSave(const std::string& from, const std::string& file) {
    // The tool writes where it is told and makes no folders (the game's own writer does).
    if (const std::string problem = outputFolderProblem(file); !problem.empty()) throw InputError(problem);
    const engine::ReadFileResult read = engine::readFile(from, game::kMaxSaveFileBytes);
    if (!read.ok()) throw InputError(read.error);
    Json json;
    try {
        // The parser calls this as it goes, so input that is too deep is stopped while being read
        // and not after it has been built in full. Returning true keeps the value just parsed.
        json = Json::parse(read.bytes.begin(), read.bytes.end(), [](int depth, Json::parse_event_t, Json&) {
            if (depth > kMaxJsonDepth) throw InputError("nested more than " + std::to_string(kMaxJsonDepth) + " deep");
            return true;
        });
    } catch (const InputError& error) {
        // Caught apart from the parser's own errors, because input that is too deep may still be
        // valid JSON and should not be reported as "not JSON".
        throw InputError(from + ": " + error.what());
    } catch (const Json::exception& error) {
        throw InputError(from + ": not JSON: " + error.what());
    }
    SaveData save;
    try {
        save = JsonToSave().save(json);
    } catch (const InputError& error) {
        throw InputError(from + ": " + error.what());
    }
    const engine::FileStatus written = game::writeSaveFile(file, save);
    if (!written.ok()) throw InputError(written.error);
}

}  // namespace

// The version for the command line; the other overload takes its streams from the caller, so its
// output can be captured.
int runSaveTool(const std::vector<std::string>& args) { return runSaveTool(args, std::cout, std::cerr); }

int runSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto usage = [&] {
        err << "kestrel save: " << kUsage << "\n";
        // Wrong arguments give 2, a command that failed gives 1 and success gives 0, so a script
        // can tell them apart.
        return 2;
    };
    try {
        if (args.size() == 2 && args[0] == "show") {
            // The whole text is made before anything is printed, so a save that cannot be shown
            // leaves `out` empty.
            out << showSave(args[1]);
            return 0;
        }
        if (args.size() == 3 && args[0] == "write") {
            writeSave(args[1], args[2]);
            return 0;
        }
        return usage();
    } catch (const std::exception& error) {
        // Also takes in exceptions that are not InputError, such as one from the JSON library or a
        // failed allocation, so these too end as one line and exit code 1.
        err << "kestrel save: " << error.what() << "\n";
    } catch (...) {
        err << "kestrel save: unexpected failure\n";
    }
    return 1;
}

}  // namespace app
