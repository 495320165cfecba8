// The quick reader of our own layout answers what the generic reader answers.
#include "game/state/save_data_layout_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "game/state/nrbf_reader.h"
#include "game/state/save_data_codec.h"
#include "tests/game/state/random_records.h"
#include "tests/game/state/save_data_samples.h"

namespace game {
namespace {

// Both readers accept the same files and read the same record; refusals name the same fault.
void expectSameAnswer(const std::vector<std::uint8_t>& file, const std::string& what) {
    const DecodeResult<SaveData> both = decodeSaveData(file);
    const DecodeResult<SaveData> generic = decodeSaveDataThroughMessage(file);
    ASSERT_EQ(both.ok(), generic.ok()) << what;
    if (both.ok()) {
        ASSERT_EQ(both.value(), generic.value()) << what;
    } else {
        ASSERT_EQ(both.error().message, generic.error().message) << what;
    }
}

std::vector<std::uint8_t> message(const SaveData& save) {
    std::vector<std::uint8_t> file = encodeSaveData(save);
    file.resize(nrbf::readMessage(file).value().size);
    return file;
}

TEST(SaveDataLayoutReader, TakesEveryFileTheWriterWrites) {
    std::vector<SaveData> records = {SaveData{}, test::fullSaveData()};
    test::RandomRecords random(777);
    for (int i = 0; i < 300; ++i) records.push_back(random.next());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::vector<std::uint8_t> file = encodeSaveData(records[i]);
        const std::optional<SaveData> quick = readSaveDataLayout(file);
        ASSERT_TRUE(quick.has_value()) << "record " << i;
        const DecodeResult<SaveData> generic = decodeSaveDataThroughMessage(file);
        ASSERT_TRUE(generic.ok()) << generic.error().message;
        EXPECT_EQ(*quick, generic.value()) << "record " << i;
    }
}

TEST(SaveDataLayoutReader, BothReadersAgreeOnDamagedFiles) {
    test::RandomRecords records(99);
    std::mt19937 random(99);
    std::uniform_int_distribution<int> byte(0, 255);
    int quick = 0;
    for (int round = 0; round < 600; ++round) {
        std::vector<std::uint8_t> damaged = message(round % 3 == 0 ? test::fullSaveData() : records.next());
        std::uniform_int_distribution<std::size_t> position(0, damaged.size() - 1);
        if (round % 5 == 0) {
            damaged.resize(position(random));
        } else {
            for (int flips = 1 + round % 3; flips > 0; --flips) damaged[position(random)] = static_cast<std::uint8_t>(byte(random));
        }
        expectSameAnswer(damaged, "round " + std::to_string(round));
        if (readSaveDataLayout(damaged)) ++quick;
    }
    EXPECT_GT(quick, 0) << "some damaged files still fit the layout";
}

TEST(SaveDataLayoutReader, ASharedElementArrayThatIsNotEmptyIsLeftToTheGenericReader) {
    // Two lists of secrets share the writer's one empty element array; make that array hold a
    // secret and both lists count it.
    SaveData save;
    save.levelsData = {{"a", 0, std::vector<std::int32_t>{}, 0}, {"b", 0, std::vector<std::int32_t>{}, 0}};
    std::vector<std::uint8_t> file = message(save);
    // The last empty Int32 array record is the shared one (the first is storyPointsDone).
    auto at = file.end();
    for (auto i = file.begin(); i + 10 <= file.end(); ++i) {
        if (i[0] == 0x0F && i[5] == 0 && i[6] == 0 && i[7] == 0 && i[8] == 0 && i[9] == 8) at = i;
    }
    ASSERT_NE(at, file.end());
    const std::int32_t id = at[1] | at[2] << 8 | at[3] << 16 | at[4] << 24;
    at[5] = 1;                                            // one element
    file.insert(at + 10, {5, 0, 0, 0});                   // secret 5
    int lists = 0;
    for (std::size_t i = 0; i + 9 <= file.size(); ++i) {  // each list: reference to the array, then _size
        if (file[i] == 9 && (file[i + 1] | file[i + 2] << 8 | file[i + 3] << 16 | file[i + 4] << 24) == id) {
            file[i + 5] = 1;
            ++lists;
        }
    }
    ASSERT_EQ(lists, 2);
    EXPECT_FALSE(readSaveDataLayout(file).has_value());
    const DecodeResult<SaveData> decoded = decodeSaveData(file);
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    EXPECT_EQ(decoded.value().levelsData.at(1).secretsFound, std::vector<std::int32_t>{5});
}

}  // namespace
}  // namespace game
