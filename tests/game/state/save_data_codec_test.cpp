// Writing the save file and reading back what was written.
#include "game/state/save_data_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/state/nrbf_format.h"
#include "game/state/nrbf_message.h"
#include "game/state/nrbf_reader.h"
#include "tests/game/state/byte_builder.h"
#include "tests/game/state/save_data_samples.h"

namespace game {
namespace {

using test::ByteBuilder;
using test::TypeCode;

// Checks the save file writer from three sides: decoding its output back to an equal record,
// comparing its bytes with a message built by hand, and inspecting its records through the generic
// reader. The byte comparisons fix record order, object ids and padding, so a change to the
// writer's layout fails here even if the file still decodes. WrittenMessage encodes a record,
// parses the result and lets tests follow references from the root object. The last tests cover
// runs of nulls, text that is not valid UTF-8 and data too large to be read back.
constexpr const char* kKeyValueList =
    "System.Collections.Generic.List`1[[SaveData+KeyValue, GameCode, Version=0.0.0.0, Culture=neutral, "
    "PublicKeyToken=null]]";
// Compared in full with the class name the writer gives a level's secretsFound list, so version
// and token are part of the match.
constexpr const char* kInt32List =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

// Bytes up to and including the message end record (the rest of the file is padding).
std::size_t messageLength(const std::vector<std::uint8_t>& file) {
    // Searches backwards for the last byte that isn't zero, which works because the message ends
    // in 0x0B and the padding is zeros. For {5, 11, 0, 0} it stops at 11 and the distance to
    // rend() is 2. A file of zeros gives 0.
    const auto last = std::find_if(file.rbegin(), file.rend(), [](std::uint8_t b) { return b != 0; });
    return static_cast<std::size_t>(file.rend() - last);
}

TEST(SaveDataCodec, RoundTripsNewGameAndFullRecords) {
    for (const SaveData& save : {SaveData{}, test::fullSaveData()}) {
        const std::vector<std::uint8_t> file = encodeSaveData(save);
        const DecodeResult<SaveData> decoded = decodeSaveData(file);
        ASSERT_TRUE(decoded.ok()) << decoded.error().message;
        EXPECT_EQ(decoded.value(), save);
    }
}

TEST(SaveDataCodec, BufferCapacityStartsAtTenThousandAndDoubles) {
    // The capacity doubles until the message fits, and an exact fit doesn't grow: 10,000 stays,
    // 10,001 needs 20,000, and 80,001 goes through 20,000, 40,000 and 80,000 to 160,000.
    const std::vector<std::pair<std::size_t, std::size_t>> cases = {
        {0, 10'000},      {1, 10'000},      {10'000, 10'000},  {10'001, 20'000},
        {20'000, 20'000}, {20'001, 40'000}, {80'001, 160'000},
    };
    for (const auto& [message, capacity] : cases) EXPECT_EQ(saveBufferCapacity(message), capacity) << message;
}

TEST(SaveDataCodec, FileIsTheMessagePaddedWithZerosToTheCapacity) {
    const auto withScene = [](std::size_t length) {
        SaveData save;
        save.currentScene = std::string(length, 's');
        return save;
    };
    // Find the scene length that makes the message exactly 10,000 bytes.
    const std::size_t base = messageLength(encodeSaveData(withScene(0)));
    // The text's length prefix takes one byte for an empty scene and two at the length needed
    // here, so the answer isn't simply 10,000 minus base. The loop tries the eight lengths around
    // that value.
    std::size_t exact = 0;
    for (std::size_t length = 10'000 - base - 4; length < 10'000 - base + 4; ++length) {
        if (messageLength(encodeSaveData(withScene(length))) == 10'000) exact = length;
    }
    // Zero means no length in the window hit 10,000, which would make the boundary cases below
    // meaningless.
    ASSERT_NE(exact, 0u);

    // One more character makes the message 10,001 bytes and doubles the file. A scene of 45,000
    // characters is already past 40,000, so that file takes 80,000.
    const std::vector<std::pair<std::size_t, std::size_t>> cases = {
        {exact, 10'000}, {exact + 1, 20'000}, {45'000, 80'000}};
    for (const auto& [sceneLength, fileLength] : cases) {
        const SaveData save = withScene(sceneLength);
        const std::vector<std::uint8_t> file = encodeSaveData(save);
        EXPECT_EQ(file.size(), fileLength) << sceneLength;
        const std::size_t message = messageLength(file);
        EXPECT_EQ(file[message - 1], 0x0B) << "message end record last";
        EXPECT_TRUE(std::all_of(file.begin() + static_cast<std::ptrdiff_t>(message), file.end(),
                                [](std::uint8_t b) { return b == 0; }));
        const DecodeResult<SaveData> decoded = decodeSaveData(file);
        ASSERT_TRUE(decoded.ok()) << decoded.error().message;
        EXPECT_EQ(decoded.value(), save);
    }
}

TEST(SaveDataCodec, WriterStartsWithHeaderLibraryAndSaveDataClass) {
    const std::vector<std::uint8_t> file = encodeSaveData(SaveData{});
    // Integers are little-endian: after the record type come root id 1, header id -1 and version
    // 1.0, four bytes each. The library name's length, 0x3F, fits in a single byte.
    std::vector<std::uint8_t> expected = {
        0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // header
        0x0C, 0x02, 0x00, 0x00, 0x00, 0x3F,  // library 2, 63-byte name
    };
    const std::string library = "GameCode, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    expected.insert(expected.end(), library.begin(), library.end());
    // ClassWithMembersAndTypes, object 1, "SaveData", 15 members, the first three names.
    for (std::uint8_t b : {0x05, 0x01, 0x00, 0x00, 0x00, 0x08}) expected.push_back(b);
    for (const char c : std::string("SaveData")) expected.push_back(static_cast<std::uint8_t>(c));
    // The first four bytes are the member count 15. The fifth, also 0x0F, is the length of the
    // name that follows.
    for (std::uint8_t b : {0x0F, 0x00, 0x00, 0x00, 0x0F}) expected.push_back(b);
    for (const char c : std::string("playerInventory")) expected.push_back(static_cast<std::uint8_t>(c));
    // Here 0x0B is the length of the next name, 11, and not the message end record.
    expected.push_back(0x0B);
    for (const char c : std::string("playerStash")) expected.push_back(static_cast<std::uint8_t>(c));
    expected.push_back(0x14);
    for (const char c : std::string("playerEquipmentItems")) expected.push_back(static_cast<std::uint8_t>(c));

    // Stops the test on a file that is too short, since the range built next would otherwise run
    // past its end.
    ASSERT_GE(file.size(), expected.size());
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(expected.size())),
              expected);
}

TEST(SaveDataCodec, NewGameMessageIsLaidOutAsTheFormatterLaysItOut) {
    const std::int32_t lib = 2;
    ByteBuilder b;
    // The root takes id 1 and the library id 2, so the objects the root refers to are numbered
    // from 3.
    b.header().library(lib, kSaveDataLibrary);
    b.typedClass(1, "SaveData",
                 {
                     {"playerInventory", TypeCode::userClass("SaveData+ResourceIDAndCount[]", lib)},
                     {"playerStash", TypeCode::userClass("SaveData+ResourceIDAndCount[]", lib)},
                     {"playerEquipmentItems", TypeCode::stringArray()},
                     {"currentStoryPoint", TypeCode::int32()},
                     {"storyPointsDone", TypeCode::int32Array()},
                     {"levelsData", TypeCode::userClass("SaveData+LevelData[]", lib)},
                     {"equippedWeapon", TypeCode::string()},
                     {"weaponsUnlocked", TypeCode::stringArray()},
                     {"weaponsBought", TypeCode::stringArray()},
                     {"weaponUpgrades", TypeCode::userClass("SaveData+WeaponIDAndUpgrade[]", lib)},
                     {"currentScene", TypeCode::string()},
                     {"previousScene", TypeCode::string()},
                     {"lastLevelId", TypeCode::string()},
                     {"unlockedLocations", TypeCode::userClass("SaveData+locationID[]", lib)},
                     {"savedValues", TypeCode::systemClass(kKeyValueList)},
                 },
                 lib);
    // One value per member, in the declared order. Arrays and the list are only referenced here, a
    // string is written in place, and an Int32 is bare because its type was declared above. Ids
    // are handed out in this order, so the empty equippedWeapon takes 7 between levelsData at 6
    // and weaponsUnlocked at 8.
    b.reference(3).reference(4).null().i32(0).reference(5).reference(6).string(7, "");
    b.reference(8).reference(9).reference(10).null().null().null().reference(11).reference(12);
    // The referenced objects follow in id order. 7 is absent because that string was already
    // written inside the root.
    b.binaryArray(3, 0, TypeCode::userClass("SaveData+ResourceIDAndCount", lib));
    b.binaryArray(4, 0, TypeCode::userClass("SaveData+ResourceIDAndCount", lib));
    b.int32Array(5, {});
    b.binaryArray(6, 0, TypeCode::userClass("SaveData+LevelData", lib));
    b.stringArray(8, 0);
    b.stringArray(9, 0);
    b.binaryArray(10, 0, TypeCode::userClass("SaveData+WeaponIDAndUpgrade", lib));
    b.binaryArray(11, 0, TypeCode::userClass("SaveData+locationID", lib));
    b.typedClass(12, kKeyValueList,
                 {{"_items", TypeCode::userClass("SaveData+KeyValue[]", lib)},
                  {"_size", TypeCode::int32()},
                  {"_version", TypeCode::int32()}},
                 0);
    // The list's own array gets the next id, 13, and is written after the list that refers to it.
    b.reference(13).i32(0).i32(0);
    b.binaryArray(13, 0, TypeCode::userClass("SaveData+KeyValue", lib));
    b.messageEnd();
    b.zeros(10'000 - b.size());

    EXPECT_EQ(encodeSaveData(SaveData{}), b.bytes());
}

// Looks into what the writer produced through the generic reader.
class WrittenMessage {
public:
    // Parses the encoded bytes at once, so the accessors can rely on a complete message. If
    // reading fails, the exception makes gtest fail the test with the reader's message.
    explicit WrittenMessage(const SaveData& save) : file_(encodeSaveData(save)) {
        DecodeResult<nrbf::Message> read = nrbf::readMessage(file_);
        if (!read.ok()) throw std::runtime_error(read.error().message);
        message_ = std::move(read).value();
    }

    const nrbf::Message& message() const { return message_; }
    const std::vector<std::uint8_t>& file() const { return file_; }

    // Follows a reference to its object. The expectation only records a failure and carries on, so
    // a value of another kind still reaches the lookup, where an id not in the message throws.
    const nrbf::Object& at(const nrbf::Value& value) const {
        EXPECT_EQ(value.kind, nrbf::Value::Kind::Reference);
        return message_.objects.at(value.objectId);
    }
    // Finds a value by name through the class metadata, because a record that reuses a class
    // carries only values and no names. Passing an array object throws from std::get.
    const nrbf::Value& member(const nrbf::Object& object, std::string_view name) const {
        const auto& body = std::get<nrbf::ClassObject>(object.body);
        return body.members.at(message_.classInfo(body).memberIndex(name).value());
    }
    const nrbf::Object& root() const { return message_.objects.at(message_.rootId); }
    const nrbf::ArrayObject& array(const nrbf::Object& object) const {
        return std::get<nrbf::ArrayObject>(object.body);
    }
    std::string className(const nrbf::Object& object) const {
        return message_.classInfo(std::get<nrbf::ClassObject>(object.body)).name;
    }

private:
    // Kept beside the parsed message so that a test can compare raw bytes at an object's offset.
    std::vector<std::uint8_t> file_;
    nrbf::Message message_;
};

TEST(SaveDataCodec, WriterReusesClassMetadataAndWritesNestedRecordsInline) {
    const WrittenMessage written(test::fullSaveData());
    const nrbf::Object& root = written.root();
    EXPECT_EQ(root.id, 1);
    EXPECT_EQ(root.record, nrbf::RecordType::ClassWithMembersAndTypes);
    // Comparing the whole map also shows that no second library is written for the system list
    // types.
    EXPECT_EQ(written.message().libraries, (std::map<std::int32_t, std::string>{{2, kSaveDataLibrary}}));

    const nrbf::Object& inventory = written.at(written.member(root, "playerInventory"));
    EXPECT_EQ(inventory.record, nrbf::RecordType::BinaryArray);
    const nrbf::ArrayObject& items = written.array(inventory);
    EXPECT_EQ(items.elementType, nrbf::BinaryType::Class);
    EXPECT_EQ(items.elementClassName, "SaveData+ResourceIDAndCount");
    ASSERT_EQ(items.items.size(), 3u);
    // The first element spells out the class with its member names and types; the next two only
    // point back to that definition.
    const std::vector<nrbf::RecordType> kinds = {nrbf::RecordType::ClassWithMembersAndTypes,
                                                 nrbf::RecordType::ClassWithId, nrbf::RecordType::ClassWithId};
    for (std::size_t i = 0; i < 3; ++i) {
        const nrbf::Object& element = written.at(items.items[i].value);
        EXPECT_EQ(element.record, kinds[i]) << i;
        EXPECT_LT(element.id, 0) << "value-type records carry negated ids";
        EXPECT_GT(element.offset, inventory.offset) << "written inside the array";
    }
    // Already the first stash element refers back to the class defined in playerInventory, so the
    // writer has to remember classes for the whole message, not per array.
    const nrbf::Object& stash =
        written.at(written.array(written.at(written.member(root, "playerStash"))).items.at(0).value);
    EXPECT_EQ(stash.record, nrbf::RecordType::ClassWithId) << "metadata is reused across arrays";

    EXPECT_EQ(written.at(written.member(root, "storyPointsDone")).record, nrbf::RecordType::ArraySinglePrimitive);
    EXPECT_EQ(written.at(written.member(root, "weaponsUnlocked")).record, nrbf::RecordType::ArraySingleString);
    EXPECT_EQ(written.at(written.member(root, "equippedWeapon")).record, nrbf::RecordType::BinaryObjectString);

    const nrbf::Object& savedValues = written.at(written.member(root, "savedValues"));
    EXPECT_EQ(savedValues.record, nrbf::RecordType::SystemClassWithMembersAndTypes);
    EXPECT_EQ(written.className(savedValues), kKeyValueList);
    EXPECT_EQ(written.at(written.member(savedValues, "_items")).record, nrbf::RecordType::BinaryArray);
    EXPECT_EQ(written.member(savedValues, "_size").int32(), 5);

    const nrbf::ArrayObject& levels = written.array(written.at(written.member(root, "levelsData")));
    // The first level's list carries the full class definition and the third level's list reuses
    // it, so the order in which lists are written decides which record type each one gets.
    const nrbf::Object& firstSecrets = written.at(written.member(written.at(levels.items.at(0).value), "secretsFound"));
    const nrbf::Object& thirdSecrets = written.at(written.member(written.at(levels.items.at(2).value), "secretsFound"));
    EXPECT_EQ(firstSecrets.record, nrbf::RecordType::SystemClassWithMembersAndTypes);
    EXPECT_EQ(written.className(firstSecrets), kInt32List);
    EXPECT_EQ(thirdSecrets.record, nrbf::RecordType::ClassWithId);
    EXPECT_GT(firstSecrets.offset, written.at(written.member(root, "levelsData")).offset)
        << "referenced records follow the record that references them";
}

TEST(SaveDataCodec, NullsInArraysAreWrittenAsRuns) {
    SaveData save;
    // The array has 300 nulls, x, one null, y and two nulls, 305 elements in all, which gives
    // three runs of different lengths.
    std::vector<NullableString> items(300, std::nullopt);
    items.push_back("x");
    items.push_back(std::nullopt);
    items.push_back("y");
    items.push_back(std::nullopt);
    items.push_back(std::nullopt);
    save.playerEquipmentItems = items;
    const WrittenMessage written(save);
    const nrbf::Object& array = written.at(written.member(written.root(), "playerEquipmentItems"));

    const nrbf::ArrayObject& body = written.array(array);
    // The parsed array keeps entries for the two strings only; the nulls show up in the raw bytes
    // compared below.
    ASSERT_EQ(body.items.size(), 2u);
    // The id of x is taken from the message, so the test doesn't depend on how many objects come
    // before it. y is the next object written and must have the id after it.
    const std::int32_t xId = written.at(body.items[0].value).id;
    ByteBuilder expected;
    // The record used depends on the run's length: a single null has its own record, two use the
    // form with a one-byte count, and 300 doesn't fit in a byte and needs the wider count. The
    // declared length, 305, still includes the nulls.
    expected.stringArray(array.id, 305).nulls(300).string(xId, "x").null().string(xId + 1, "y").nulls256(2);
    const auto begin = written.file().begin() + static_cast<std::ptrdiff_t>(array.offset);
    EXPECT_EQ(std::vector<std::uint8_t>(begin, begin + static_cast<std::ptrdiff_t>(expected.size())), expected.bytes());

    // Decoding must put the nulls back in their places, so the runs are also checked against the
    // original vector.
    const DecodeResult<SaveData> decoded = decodeSaveData(written.file());
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    EXPECT_EQ(decoded.value().playerEquipmentItems, items);
}

TEST(SaveDataCodec, TextThatIsNotUtf8IsWrittenReadably) {
    SaveData save;
    // 0xFF can't occur in UTF-8, and 0xC3 starts a two-byte character that never finishes. Each
    // becomes one replacement character, EF BF BD, and the text around them stays.
    save.currentScene.emplace("Robot\xFF Hub\xC3");
    // After 0xE0 the next byte must be at least 0xA0, so 0x80 doesn't continue it. The two bytes
    // are replaced separately, giving two replacement characters rather than one.
    save.savedValues = {{"k\xE0\x80", "ok"}};
    const DecodeResult<SaveData> decoded = decodeSaveData(encodeSaveData(save));
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    EXPECT_EQ(decoded.value().currentScene, "Robot\xEF\xBF\xBD Hub\xEF\xBF\xBD");
    EXPECT_EQ(decoded.value().savedValues.at(0).key, "k\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(SaveDataCodec, WritingWhatCouldNotBeReadBackIsRefused) {
    SaveData longString;
    // One byte over the limit on strings. The writer has to throw here, because otherwise the
    // player would be left with a save file that can't be loaded.
    longString.currentScene = std::string(nrbf::kMaxStringBytes + 1, 's');
    EXPECT_THROW(encodeSaveData(longString), std::length_error);
    SaveData longArray;
    // The limit is widened before one is added, so the sum is formed in std::size_t and not in the
    // constant's own type.
    longArray.storyPointsDone.assign(static_cast<std::size_t>(nrbf::kMaxArrayLength) + 1, 1);
    EXPECT_THROW(encodeSaveData(longArray), std::length_error);
}

}  // namespace
}  // namespace game
