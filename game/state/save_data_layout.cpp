/*
 * Encodes the parts of a saved record that are the same in every message, so that reading and
 * writing can handle them as whole runs of bytes. A small append-only buffer does the encoding,
 * one function turns a list of members into a class's metadata, and a constructor applies both to
 * each class of the record. The result is built once, on first use, and not changed afterwards.
 * The functions at the end return views into that one instance, so a call copies nothing.
 */
#include "game/state/save_data_layout.h"

#include <string>
#include <string_view>
#include <vector>

#include "game/state/nrbf_format.h"
#include "game/state/save_data_codec.h"
#include "game/state/save_data_names.h"

namespace game::save_layout {
namespace {

using nrbf::BinaryType;
using nrbf::RecordType;
using namespace save_names;
using Bytes = std::vector<std::uint8_t>;

// Each call returns the same object, so calls chain in the order the bytes go out. Ending a chain
// with `.bytes` copies the vector out before a temporary Blob dies.
class Blob {
public:
    Blob& u8(std::uint8_t byte) {
        bytes.push_back(byte);
        return *this;
    }
    Blob& u8(RecordType type) { return u8(static_cast<std::uint8_t>(type)); }
    Blob& u8(BinaryType type) { return u8(static_cast<std::uint8_t>(type)); }
    Blob& i32(std::int32_t value) {
        // Low byte first whatever the host's byte order. The unsigned cast makes the shifts plain
        // for negative values: -1 gives FF FF FF FF.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
        return *this;
    }
    Blob& text(std::string_view value) {  // only short, valid texts here
        auto length = static_cast<std::uint32_t>(value.size());
        // Seven bits per byte, lowest first, with the high bit set while more follow: length 200
        // becomes C8 01. Testing at the end makes an empty text still write its single 00.
        do {
            const auto low = static_cast<std::uint8_t>(length & 0x7F);
            length >>= 7;
            bytes.push_back(static_cast<std::uint8_t>(length != 0 ? low | 0x80 : low));
        } while (length != 0);
        bytes.insert(bytes.end(), value.begin(), value.end());
        return *this;
    }
    Blob& append(const Bytes& more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    Bytes bytes;
};

// `className` owns its text because array and list names are put together at run time; it stays
// empty for the other types.
struct Member {
    std::string_view name;
    BinaryType type;
    std::string className;  // SystemClass, Class
};

// Names, type codes and extra type details go out as three separate runs, each in member order, so
// the loops can't be merged. Strings and string arrays have no detail and add nothing to the third
// run.
Bytes classMetadata(std::string_view name, const std::vector<Member>& members, bool system) {
    Blob out;
    out.text(name).i32(static_cast<std::int32_t>(members.size()));
    for (const Member& m : members) out.text(m.name);
    for (const Member& m : members) out.u8(m.type);
    for (const Member& m : members) {
        switch (m.type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: out.u8(static_cast<std::uint8_t>(nrbf::PrimitiveType::Int32)); break;
            case BinaryType::SystemClass: out.text(m.className); break;
            case BinaryType::Class: out.text(m.className).i32(kLibraryId); break;
            default: break;
        }
    }
    // `system` has to agree with isSystem() for the class, since the reader picks the record type
    // it expects from that.
    if (!system) out.i32(kLibraryId);
    return out.bytes;
}

struct Pieces {
    Bytes preamble, start;
    Bytes metadata[ClassCount];
    Bytes arrayTypes[ClassCount];

    Pieces() {
        const auto int32 = [](std::string_view n) { return Member{n, BinaryType::Primitive, {}}; };
        const auto text = [](std::string_view n) { return Member{n, BinaryType::String, {}}; };
        const auto strings = [](std::string_view n) { return Member{n, BinaryType::StringArray, {}}; };
        const auto records = [](std::string_view n, std::string_view c) { return Member{n, BinaryType::Class, arrayOf(c)}; };
        const std::string keyValueList = listOf(kKeyValueClass, kSaveDataLibrary);
        const std::string int32List = listOf(kInt32Name, kCoreLibrary);

        // Member order here is the order in which the values follow, and the reader's root() takes
        // them in the same order; change both together.
        metadata[Root] = classMetadata(kRootClass,
                                       {records("playerInventory", kResourceClass), records("playerStash", kResourceClass),
                                        strings("playerEquipmentItems"), int32("currentStoryPoint"),
                                        {"storyPointsDone", BinaryType::PrimitiveArray, {}},
                                        records("levelsData", kLevelClass), text("equippedWeapon"),
                                        strings("weaponsUnlocked"), strings("weaponsBought"),
                                        records("weaponUpgrades", kUpgradeClass), text("currentScene"),
                                        text("previousScene"), text("lastLevelId"),
                                        records("unlockedLocations", kLocationClass),
                                        {"savedValues", BinaryType::SystemClass, keyValueList}},
                                       false);
        metadata[Resource] = classMetadata(kResourceClass, {text("resourceID"), int32("count")}, false);
        metadata[Level] = classMetadata(kLevelClass,
                                        {text("levelId"), int32("highscore"),
                                         {"secretsFound", BinaryType::SystemClass, int32List}, int32("lastCheckpointIndex")},
                                        false);
        metadata[Location] = classMetadata(kLocationClass, {text("ID")}, false);
        metadata[Upgrade] = classMetadata(kUpgradeClass, {text("weaponID"), int32("upgradeLevel")}, false);
        metadata[KeyValue] = classMetadata(kKeyValueClass, {text("key"), text("value")}, false);
        // The list itself ends without a library id, but its `_items` member still carries one, as
        // its elements are the game's class.
        metadata[KeyValueList] =
            classMetadata(keyValueList, {records("_items", kKeyValueClass), int32("_size"), int32("_version")}, true);
        metadata[Int32List] = classMetadata(
            int32List, {{"_items", BinaryType::PrimitiveArray, {}}, int32("_size"), int32("_version")}, true);

        // Only these classes are stored as arrays of records; the other entries of arrayTypes stay
        // empty. The bare class name is used here, while a member's type uses the arrayOf() name.
        const std::pair<Class, std::string_view> elements[] = {{Resource, kResourceClass}, {Level, kLevelClass},
                                                               {Location, kLocationClass}, {Upgrade, kUpgradeClass},
                                                               {KeyValue, kKeyValueClass}};
        for (const auto& [c, name] : elements) arrayTypes[c] = Blob().u8(BinaryType::Class).text(name).i32(kLibraryId).bytes;

        preamble = Blob()
                       .u8(RecordType::SerializedStreamHeader)
                       .i32(1)    // root id
                       .i32(-1)   // header id
                       .i32(1)    // major version
                       .i32(0)    // minor version
                       .u8(RecordType::BinaryLibrary)
                       .i32(kLibraryId)
                       .text(kSaveDataLibrary)
                       .bytes;
        // Needs metadata[Root] and the preamble already built. The object id 1 matches the root id
        // in the header.
        start = Blob().append(preamble).u8(RecordType::ClassWithMembersAndTypes).i32(1).append(metadata[Root]).bytes;
    }
};

const Pieces& pieces() {
    // Initialised once even if several threads arrive together.
    static const Pieces instance;
    return instance;
}

}  // namespace

std::span<const std::uint8_t> preamble() { return pieces().preamble; }
std::span<const std::uint8_t> start() { return pieces().start; }
// `c` indexes the array unchecked, so it must be below ClassCount.
std::span<const std::uint8_t> metadata(Class c) { return pieces().metadata[c]; }
std::span<const std::uint8_t> arrayElementType(Class c) { return pieces().arrayTypes[c]; }

}  // namespace game::save_layout
