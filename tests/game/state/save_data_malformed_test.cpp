// Damaged or hostile save files are refused with an error that says what and where; none of
// them may crash, hang or allocate without bound.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/state/nrbf_reader.h"
#include "game/state/save_data_codec.h"
#include "tests/game/state/byte_builder.h"
#include "tests/game/state/hostile_input.h"
#include "tests/game/state/save_data_samples.h"

namespace game {
namespace {

using test::ByteBuilder;
using test::TypeCode;
using Write = std::function<void(ByteBuilder&)>;

// Library id that build() declares straight after the header. Class records and type codes name
// their library by this number, so a case that wants an undeclared library passes another one,
// such as 9.
constexpr std::int32_t kLib = 2;
// The closing "]]" ends the brackets opened by "[[", which hold the element class and the library
// it comes from. The same text serves as the declared type of savedValues and as the class name of
// the list record, so the two agree unless a case changes one.
const std::string kKeyValueList =
    std::string("System.Collections.Generic.List`1[[SaveData+KeyValue, ") + kSaveDataLibrary + "]]";

// A SaveData message whose members default to null or 0; cases change what they need.
struct SaveMessage {
    // One member of the root class. The declared type and the writer of the value are independent,
    // which lets a case declare one thing and write another. Nothing here checks that they match:
    // a value whose size does not fit its type shifts the reading of everything after it.
    struct Member {
        std::string name;
        TypeCode type;
        Write value;
    };

    // Goes into the header alone. build() gives the root class record id 1 whatever this says, so
    // another number points the header at a different object or at none.
    std::int32_t rootId = 1;
    std::int32_t major = 1;
    std::int32_t rootLibrary = kLib;
    std::string rootName = "SaveData";
    // The order here is the order in the file, because build() walks this vector once for the
    // names and types and once more for the values.
    std::vector<Member> members = defaultMembers();
    Write after = [](ByteBuilder&) {};  // top-level records after the root

    // Gives the members of a message that decodes without error, so a case that changes one thing
    // is refused for that thing. Values are nulls wherever the type allows one.
    static std::vector<Member> defaultMembers() {
        const Write null = [](ByteBuilder& b) { b.null(); };
        // An Int32 member is stored as four bare bytes with no record type in front, so a null
        // record cannot stand in for it.
        const Write zero = [](ByteBuilder& b) { b.i32(0); };
        // Builds the declared type of an array of save records: the element class name with "[]"
        // added, in the library kLib.
        const auto records = [](std::string name) { return TypeCode::userClass(name + "[]", kLib); };
        return {
            {"playerInventory", records("SaveData+ResourceIDAndCount"), null},
            {"playerStash", records("SaveData+ResourceIDAndCount"), null},
            {"playerEquipmentItems", TypeCode::stringArray(), null},
            {"currentStoryPoint", TypeCode::int32(), zero},
            {"storyPointsDone", TypeCode::int32Array(), null},
            {"levelsData", records("SaveData+LevelData"), null},
            {"equippedWeapon", TypeCode::string(), null},
            {"weaponsUnlocked", TypeCode::stringArray(), null},
            {"weaponsBought", TypeCode::stringArray(), null},
            {"weaponUpgrades", records("SaveData+WeaponIDAndUpgrade"), null},
            {"currentScene", TypeCode::string(), null},
            {"previousScene", TypeCode::string(), null},
            {"lastLevelId", TypeCode::string(), null},
            {"unlockedLocations", records("SaveData+locationID"), null},
            {"savedValues", TypeCode::systemClass(kKeyValueList), null},
        };
    }

    // Finds a member by name, first match first. The reference points into the vector, so adding
    // or erasing members can leave it dangling.
    Member& member(const std::string& name) {
        for (Member& m : members) {
            if (m.name == name) return m;
        }
        // A misspelt name throws, as otherwise the case would quietly run on the unchanged
        // message.
        throw std::invalid_argument(name);
    }
    // Replaces the value and leaves the declared type alone. Like the other setters it returns the
    // object itself, so calls chain on a temporary; the chain has to end in build() within the
    // same expression, before that temporary is gone.
    SaveMessage& set(const std::string& name, Write value) {
        member(name).value = std::move(value);
        return *this;
    }
    // Changes the declared type along with the value, for cases where the message is well formed
    // but the type is not the one the save record needs.
    SaveMessage& set(const std::string& name, TypeCode type, Write value) {
        member(name).type = std::move(type);
        return set(name, std::move(value));
    }
    SaveMessage& root(std::int32_t id) {
        rootId = id;
        return *this;
    }
    SaveMessage& version(std::int32_t majorVersion) {
        major = majorVersion;
        return *this;
    }
    // The library can be changed here without declaring it: build() still writes a library record
    // for kLib alone, so id 9 stays undefined.
    SaveMessage& rootClass(std::string name, std::int32_t library = kLib) {
        rootName = std::move(name);
        rootLibrary = library;
        return *this;
    }
    // Replaces the records after the root and does not add to them, so a second call drops what
    // the first one gave. Objects that a member refers to with ref() are written here.
    SaveMessage& then(Write records) {
        after = std::move(records);
        return *this;
    }

    // Writes the header, the library, the root class with all its names and types, the values, the
    // extra records and the end mark. The library record comes before the class that names it, and
    // the extra records must come before the end mark to be part of the message.
    std::vector<std::uint8_t> build() const {
        ByteBuilder b;
        b.header(rootId, major).library(kLib, kSaveDataLibrary);
        std::vector<test::MemberCode> types;
        for (const Member& m : members) types.push_back({m.name, m.type});
        b.typedClass(1, rootName, types, rootLibrary);
        // The values follow as one run with no names between them, so the reader matches them to
        // the members by position alone.
        for (const Member& m : members) m.value(b);
        after(b);
        b.messageEnd();
        return b.bytes();
    }
};

SaveMessage saveMessage() { return SaveMessage{}; }
// Writes a reference to an object by id. The object may come later in the file, as it does when
// then() supplies it, or never, as with id 99.
Write ref(std::int32_t id) {
    return [id](ByteBuilder& b) { b.reference(id); };
}
// For records that the builder would not write as wanted, such as a length that does not match the
// data.
Write bytes(std::initializer_list<std::uint8_t> raw) {
    // The list's storage does not outlive the call expression, while the returned function runs
    // later in build(). It therefore captures a vector of its own.
    std::vector<std::uint8_t> copy(raw);
    return [copy](ByteBuilder& b) { b.append(copy); };
}

// A list record of KeyValue (id 3) whose element array (id 4) holds one record.
Write keyValueList(std::int32_t size) {
    return [size](ByteBuilder& b) {
        // The last argument, 0, stands where a library id would go: a list is a system class and
        // belongs to none of the declared libraries.
        b.typedClass(3, kKeyValueList,
                     {{"_items", TypeCode::userClass("SaveData+KeyValue[]", kLib)},
                      {"_size", TypeCode::int32()},
                      {"_version", TypeCode::int32()}},
                     0);
        // The three values in the order of the names above: _items refers ahead to array 4, _size
        // is the number under test and _version is 0.
        b.reference(4).i32(size).i32(0);
        b.binaryArray(4, 1, TypeCode::userClass("SaveData+KeyValue", kLib));
        // The ids -5, 6 and 7 differ from each other and from 1, 3 and 4, which are already in
        // use. A repeated id would be refused as a duplicate before the size was looked at.
        b.typedClass(-5, "SaveData+KeyValue", {{"key", TypeCode::string()}, {"value", TypeCode::string()}}, kLib);
        b.string(6, "k").string(7, "v");
    };
}

// Also the control for the cases below: the unchanged message decodes, so a refusal there comes
// from what the case changed.
TEST(SaveDataMalformed, NullMembersReadAsEmptyArraysAndNullStrings) {
    const DecodeResult<SaveData> decoded = decodeSaveData(saveMessage().build());
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    SaveData expected;
    // A new SaveData does not start with a null here, but the message holds one, and a null that
    // was read must replace the starting value. The other members are expected to equal their
    // defaults.
    expected.equippedWeapon = std::nullopt;
    EXPECT_EQ(decoded.value(), expected);
}

// A damaged file and the fault it should be refused for. The expected text is matched as a part of
// the message, so it can leave out counts that depend on the file's length.
struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
    const char* expected;  // part of the error text
};

// Builds the table afresh on each call. A case starts from the working message and alters what it
// needs, apart from the first two, which are raw input.
std::vector<Case> malformedCases() {
    // One MiB of text. The last case stores it once and refers to it 100 times, so a file of
    // little more than 1 MiB would decode to 100 MiB, over the 64 MiB limit.
    const std::string bigString(1 << 20, 'x');
    // Arrays of one element, each opened as the element of the one before it, with a null in the
    // innermost. The ids run from 100 to 299, clear of the ids used elsewhere in the message, and
    // 200 levels is well past the limit of 64.
    const auto deepNesting = [](ByteBuilder& b) {
        for (int depth = 0; depth < 200; ++depth) b.objectArray(100 + depth, 1);
        b.null();
    };
    // Copies the whole member, type and value, to the end. The message stays well formed, so the
    // repeated name is the one thing wrong with it.
    const auto withRepeatedMember = [] {
        SaveMessage s;
        s.members.push_back(s.member("currentScene"));
        return s;
    };
    // Erasing the entry takes the name, the type and the value together, so the remaining values
    // still line up with their types.
    const auto withoutMember = [](const std::string& name) {
        SaveMessage s;
        std::erase_if(s.members, [&](const SaveMessage::Member& m) { return m.name == name; });
        return s;
    };
    // Serves two cases: as a list of the wrong element type for savedValues, and as the proper
    // declared type of secretsFound in a nested record.
    const TypeCode int32List = TypeCode::systemClass("System.Collections.Generic.List`1[[System.Int32, mscorlib]]");

    // In the raw string records the length holds seven bits per byte, lowest first: E8 07 is 0x68
    // + 7 * 128 = 1000. Four FF bytes followed by 07 give 2^31 - 1, which a signed 32-bit number
    // still holds, so the cap refuses it; with 0F last the value no longer fits and is out of
    // range. Array lengths are plain little-endian numbers: FF FF FF FF is -1 and E8 03 00 00 is
    // 1000.
    return {
        {"not a message", std::vector<std::uint8_t>{5, 1, 0, 0, 0}, "not a serialisation message"},
        {"empty input", {}, "input ends inside header"},
        {"format version 2.0", saveMessage().version(2).build(), "unsupported format version 2.0"},
        {"wrong root class", saveMessage().rootClass("SaveSlot").build(), "the root class is 'SaveSlot'"},
        {"root id never defined", saveMessage().root(99).build(), "root object 99 is not in"},
        {"root is a string", saveMessage().root(9).then([](ByteBuilder& b) { b.string(9, "x"); }).build(),
         "the root object is not a class record"},
        {"unknown record type", saveMessage().set("savedValues", bytes({0x63})).build(), "unknown record type 99"},
        {"record type of a remoting call", saveMessage().set("savedValues", bytes({21})).build(), "unknown record type 21"},
        {"reference at the top level", saveMessage().then(ref(1)).build(),
         "MemberReference record where an object record was expected"},
        {"message end as a value", saveMessage().set("currentScene", bytes({11})).build(),
         "MessageEnd record where a value was expected"},
        {"string longer than the input", saveMessage().set("currentScene", bytes({6, 5, 0, 0, 0, 0xE8, 0x07})).build(),
         "string of 1000 bytes is longer than the"},
        {"string over the cap",
         saveMessage().set("currentScene", bytes({6, 5, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x07})).build(), "byte cap"},
        {"string length over 2^31",
         saveMessage().set("currentScene", bytes({6, 5, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F})).build(), "is out of range"},
        {"invalid UTF-8", saveMessage().set("currentScene", [](ByteBuilder& b) { b.string(5, "ok\xC3\x28"); }).build(),
         "invalid UTF-8 in string"},
        {"overlong UTF-8", saveMessage().set("currentScene", [](ByteBuilder& b) { b.string(5, "\xC0\xAF"); }).build(),
         "invalid UTF-8 in string"},
        {"encoded surrogate", saveMessage().set("currentScene", [](ByteBuilder& b) { b.string(5, "\xED\xA0\x80"); }).build(),
         "invalid UTF-8 in string"},
        {"negative array length",
         saveMessage().set("storyPointsDone", ref(3)).then(bytes({15, 3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 8})).build(),
         "negative array length -1"},
        {"array length over the cap",
         saveMessage().set("storyPointsDone", ref(3)).then(bytes({15, 3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 8})).build(),
         "over the cap"},
        {"primitive array longer than the input",
         saveMessage().set("storyPointsDone", ref(3)).then(bytes({15, 3, 0, 0, 0, 0xE8, 0x03, 0, 0, 8, 1, 0, 0, 0})).build(),
         "values is longer than the"},
        {"negative member count", saveMessage().then([](ByteBuilder& b) { b.u8(5).i32(20).text("X").i32(-1); }).build(),
         "negative member count -1"},
        {"member count over the cap",
         saveMessage().then([](ByteBuilder& b) { b.u8(5).i32(20).text("X").i32(100'000); }).build(), "over the cap of 4096"},
        {"member count beyond the input",
         saveMessage().then([](ByteBuilder& b) { b.u8(5).i32(20).text("X").i32(400); }).build(),
         "member count 400 is more than the"},
        {"null run overruns the array",
         saveMessage().set("weaponsBought", ref(3)).then([](ByteBuilder& b) { b.stringArray(3, 2).nulls(3); }).build(),
         "overruns the 2 elements"},
        {"empty null run",
         saveMessage().set("weaponsBought", ref(3)).then([](ByteBuilder& b) { b.stringArray(3, 2).nulls256(0); }).build(),
         "run of zero nulls"},
        {"negative null run",
         saveMessage().set("weaponsBought", ref(3)).then([](ByteBuilder& b) { b.stringArray(3, 2).nulls(-5); }).build(),
         "run of -5 nulls"},
        {"null run as a member value", saveMessage().set("currentScene", [](ByteBuilder& b) { b.nulls256(2); }).build(),
         "null run as the value of member 'currentScene'"},
        {"_size beyond the items", saveMessage().set("savedValues", ref(3)).then(keyValueList(2)).build(),
         "savedValues._size: _size 2 is outside the 1 items"},
        {"negative _size", saveMessage().set("savedValues", ref(3)).then(keyValueList(-1)).build(), "_size -1 is outside"},
        {"Int32 member holding a string",
         saveMessage().set("currentStoryPoint", TypeCode::string(), [](ByteBuilder& b) { b.string(3, "7"); }).build(),
         "SaveData.currentStoryPoint: expected an Int32, found a string"},
        {"Int32 member declared Int64",
         saveMessage().set("currentStoryPoint", TypeCode::primitiveOf(9), [](ByteBuilder& b) { b.i32(0).i32(0); }).build(),
         "expected an Int32, found a value of type Int64"},
        {"string member holding an array",
         saveMessage().set("currentScene", ref(3)).then([](ByteBuilder& b) { b.int32Array(3, {}); }).build(),
         "SaveData.currentScene: expected a string, found an array"},
        {"array member holding a string", saveMessage().set("weaponsBought", [](ByteBuilder& b) { b.string(3, "x"); }).build(),
         "SaveData.weaponsBought: expected an array, found a string"},
        {"Int32 array holding strings",
         saveMessage().set("storyPointsDone", ref(3)).then([](ByteBuilder& b) { b.stringArray(3, 1).string(4, "x"); }).build(),
         "SaveData.storyPointsDone[0]: expected an Int32, found a string"},
        {"Int32 array holding a null",
         saveMessage()
             .set("storyPointsDone", ref(3))
             .then([](ByteBuilder& b) { b.objectArray(3, 2).int32Typed(1).null(); })
             .build(),
         "SaveData.storyPointsDone[1]: expected an Int32, found null"},
        {"record array of another class",
         saveMessage()
             .set("playerInventory", ref(3))
             .then([](ByteBuilder& b) {
                 // The member still declares an array of ResourceIDAndCount, but the array itself
                 // names another class. The refusal therefore has to come from looking at the
                 // element, which is why the error names index 0.
                 b.binaryArray(3, 1, TypeCode::userClass("SaveData+KeyValue", kLib));
                 b.typedClass(-4, "SaveData+KeyValue", {{"key", TypeCode::string()}, {"value", TypeCode::string()}},
                              kLib);
                 // Nulls for key and value, so the record is complete and its class is the one
                 // fault.
                 b.null().null();
             })
             .build(),
         "SaveData.playerInventory[0]: expected a record of class 'SaveData+ResourceIDAndCount', found a record of "
         "class "
         "'SaveData+KeyValue'"},
        {"list of another element type",
         saveMessage()
             .set("savedValues", ref(3))
             .then([&](ByteBuilder& b) {
                 // Apart from its element type this is an acceptable empty list, with null items
                 // and size 0. The class name alone has to give it away, as there is no element to
                 // look at.
                 b.typedClass(3, int32List.className,
                              {{"_items", TypeCode::int32Array()}, {"_size", TypeCode::int32()}}, 0);
                 b.null().i32(0);
             })
             .build(),
         "expected a list of SaveData+KeyValue"},
        {"missing member", withoutMember("lastLevelId").build(), "SaveData: member 'lastLevelId' is missing"},
        {"missing member of a nested record",
         saveMessage()
             .set("levelsData", ref(3))
             .then([&](ByteBuilder& b) {
                 b.binaryArray(3, 1, TypeCode::userClass("SaveData+LevelData", kLib));
                 // Three members are declared and three values follow, so the nested record reads
                 // without trouble. The absence of lastCheckpointIndex shows when the record is
                 // matched against LevelData.
                 b.typedClass(
                     -4, "SaveData+LevelData",
                     {{"levelId", TypeCode::string()}, {"highscore", TypeCode::int32()}, {"secretsFound", int32List}},
                     kLib);
                 b.null().i32(0).null();
             })
             .build(),
         "SaveData.levelsData[0]: member 'lastCheckpointIndex' is missing"},
        {"dangling reference", saveMessage().set("storyPointsDone", ref(99)).build(),
         "reference to object 99, which the message never defines"},
        {"reference cycle",
         saveMessage()
             .set("savedValues", ref(3))
             .then([](ByteBuilder& b) {
                 // List 3 has array 4 as its items, and the one element of array 4 refers back to
                 // list 3. The items are declared as an object array so that an element may be a
                 // list.
                 b.typedClass(3, kKeyValueList,
                              {{"_items", TypeCode::objectArray()},
                               {"_size", TypeCode::int32()},
                               {"_version", TypeCode::int32()}},
                              0);
                 // The size is 0, so no element counts as part of the list, and the cycle still
                 // has to be refused.
                 b.reference(4).i32(0).i32(0);
                 b.objectArray(4, 1).reference(3);
             })
             .build(),
         "reference cycle through object 3"},
        {"array holding itself",
         saveMessage().set("weaponsBought", ref(3)).then([](ByteBuilder& b) { b.objectArray(3, 1).reference(3); }).build(),
         "reference cycle through object 3"},
        {"duplicate object id",
         saveMessage()
             .set("currentScene", [](ByteBuilder& b) { b.string(5, "a"); })
             .set("previousScene", [](ByteBuilder& b) { b.string(5, "b"); })
             .build(),
         "duplicate object id 5"},
        {"object id 0", saveMessage().set("currentScene", [](ByteBuilder& b) { b.string(0, "a"); }).build(),
         "object id 0 is not allowed"},
        {"metadata never defined", saveMessage().then([](ByteBuilder& b) { b.classWithId(3, 77); }).build(),
         "metadata of object 77"},
        {"library never defined", saveMessage().rootClass("SaveData", 9).build(), "library id 9 has no library record"},
        {"library defined twice", saveMessage().then([](ByteBuilder& b) { b.library(kLib, "again"); }).build(),
         "duplicate library id 2"},
        {"two-dimensional array",
         saveMessage()
             .set("weaponsBought", ref(3))
             .then(bytes({7, 3, 0, 0, 0, 2, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}))
             .build(),
         "unsupported BinaryArray (kind 2, rank 2)"},
        {"jagged array",
         saveMessage().set("weaponsBought", ref(3)).then(bytes({7, 3, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1})).build(),
         "unsupported BinaryArray (kind 1, rank 1)"},
        {"Decimal value",
         saveMessage().set("currentStoryPoint", TypeCode::object(), [](ByteBuilder& b) { b.u8(8).u8(5).text("1.5"); }).build(),
         "Decimal values are not supported"},
        {"primitive type String", saveMessage().set("currentStoryPoint", TypeCode::object(), bytes({8, 18})).build(),
         "invalid primitive type code 18"},
        {"Char that is not UTF-8", saveMessage().set("currentStoryPoint", TypeCode::object(), bytes({8, 3, 0xFF})).build(),
         "invalid UTF-8 in a Char value"},
        {"invalid member type code", saveMessage().set("currentScene", TypeCode{9, 0, {}, 0}, bytes({})).build(),
         "invalid member type code 9"},
        {"member named twice", withRepeatedMember().build(), "duplicate member name 'currentScene'"},
        {"nesting too deep", saveMessage().set("playerEquipmentItems", deepNesting).build(), "nested more than 64 deep"},
        {"one string referenced too often",
         saveMessage()
             .set("weaponsUnlocked", ref(3))
             .then([&](ByteBuilder& b) {
                 // The string is written once at the top level and the array after it holds
                 // nothing but references, so the limit has to count decoded size and not file
                 // size.
                 b.string(4, bigString).stringArray(3, 100);
                 for (int i = 0; i < 100; ++i) b.reference(4);
             })
             .build(),
         "more than 64 MiB once decoded"},
    };
}

TEST(SaveDataMalformed, EachFaultIsRefusedWithAnErrorThatNamesIt) {
    // The cases share one test, and the ASSERT ends it at the first file that is accepted, because
    // the checks after it need an error to look at. The case name in the output tells which file
    // it was.
    for (const Case& c : malformedCases()) {
        const DecodeResult<SaveData> decoded = decodeSaveData(c.file);
        ASSERT_FALSE(decoded.ok()) << c.name;
        EXPECT_NE(decoded.error().message.find(c.expected), std::string::npos)
            << c.name << ": " << decoded.error().message;
        // The offset in the text has to be the same number as the offset field, so that a log line
        // and the code point at the same byte.
        EXPECT_NE(decoded.error().message.find("(at byte " + std::to_string(decoded.error().offset) + ")"),
                  std::string::npos)
            << c.name;
        // Equal to the size is allowed, since input that ends too early can be reported at its
        // end. For the empty file 0 is the one offset that passes.
        EXPECT_LE(decoded.error().offset, c.file.size()) << c.name;
    }
}

// The full record without its longest string, so that every prefix is quick to try.
std::vector<std::uint8_t> compactFile() {
    SaveData save = test::fullSaveData();
    // Entry 2 is the text of 20,000 characters. Trying every prefix decodes the file about once
    // per byte, so the work grows with the square of its length. The index depends on the order of
    // savedValues in fullSaveData().
    save.savedValues.at(2).value = "short";
    return encodeSaveData(save);
}

TEST(SaveDataMalformed, EveryTruncationOfTheMessageIsRefused) {
    SaveData expected = test::fullSaveData();
    // Has to repeat the change made in compactFile(), or the expected record would not be the one
    // in the file.
    expected.savedValues.at(2).value = "short";
    test::expectEveryTruncationRefused(compactFile(), expected);
}

TEST(SaveDataMalformed, FlippedBytesNeverBreakTheReader) { test::expectFlippedBytesHandled(compactFile(), 20'241'222, 3000); }

}  // namespace
}  // namespace game
