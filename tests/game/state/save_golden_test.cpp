// Golden save files written by the platform's own binary formatter (tools/save_golden/): our
// reader reads them, our writer writes the same bytes, and damaged copies are refused. The fuzz
// corpus is replayed here too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/state/nrbf_reader.h"
#include "game/state/save_data_codec.h"
#include "tests/game/state/byte_builder.h"
#include "tests/game/state/hostile_input.h"
#include "tests/game/state/save_data_samples.h"
#include "tests/game/state/state_fixture.h"
#include "tools/save_reader_check.h"

namespace game {
namespace {

using test::StateTest;

// Tests run in the repository's root; KESTREL_SOURCE_DIR says where it is otherwise.
std::filesystem::path dataFolder(const std::string& name) {
    const char* source = std::getenv("KESTREL_SOURCE_DIR");
    const std::filesystem::path root = source && *source ? std::filesystem::path(source) : std::filesystem::current_path();
    return root / "tests" / "data" / name;
}

// The records of tools/save_golden/GoldenSaves.cs, member for member.
SaveData fullRecord(std::string journal) {
    SaveData save = test::fullSaveData();
    save.levelsData.push_back({"lake", 3, std::vector<std::int32_t>{}, 1});  // a second empty list
    save.savedValues.at(2).value = std::move(journal);
    return save;
}

SaveData largeRecord() {
    SaveData save = fullRecord(std::string(20'000, 'j'));
    std::vector<NullableString> items(305);
    items[3] = "helmet";
    items[304] = "boots";
    save.playerEquipmentItems = items;
    return save;
}

struct Golden {
    const char* file;
    SaveData record;
    std::size_t size;
};

std::vector<Golden> goldens() {
    return {
        {"new_game.save", SaveData{}, 10'000},
        {"full.save", fullRecord("short"), 10'000},
        {"large.save", largeRecord(), 40'000},
    };
}

std::vector<std::uint8_t> golden(const char* name) {
    const std::filesystem::path path = dataFolder("save") / name;
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    return test::readBytes(path);
}

TEST(SaveGolden, TheFormattersFilesReadAsTheirRecords) {
    for (const Golden& g : goldens()) {
        const std::vector<std::uint8_t> file = golden(g.file);
        EXPECT_EQ(file.size(), g.size) << g.file;
        const DecodeResult<SaveData> decoded = decodeSaveData(file);
        ASSERT_TRUE(decoded.ok()) << g.file << ": " << decoded.error().message;
        EXPECT_EQ(decoded.value(), g.record) << g.file;
    }
}

TEST(SaveGolden, OurWriterWritesTheFormattersBytes) {
    for (const Golden& g : goldens()) {
        const std::vector<std::uint8_t> expected = golden(g.file);
        const std::vector<std::uint8_t> written = encodeSaveData(g.record);
        ASSERT_EQ(written.size(), expected.size()) << g.file;
        std::size_t first = 0;
        while (first < written.size() && written[first] == expected[first]) ++first;
        EXPECT_EQ(first, written.size()) << g.file << ": first difference at byte " << first;
    }
}

TEST_F(StateTest, AGoldenFileIsTheSaveTheGameResumesFrom) {
    test::writeBytes(savePath(), golden("full.save"));
    EXPECT_EQ(store().getCurrentScene(), "Tallowby Store");
    EXPECT_EQ(store().getPreviousScene(), "Tam\xE2\x80\x99s Room \xF0\x9F\x90\xA6 caf\xC3\xA9");
    EXPECT_EQ(store().getValue("door", "closed"), "open");
    EXPECT_EQ(store().getLevelData("forest").secretsFound, (std::vector<std::int32_t>{0, 3, 4}));
    EXPECT_EQ(player().inventory().elements.size(), 2u) << "gear and coin; the null id is dropped";
    store().setValue("shut", "door");
    SaveData expected = fullRecord("short");
    expected.savedValues.at(0).value = "shut";
    EXPECT_EQ(onDisk(), expected);
}

TEST(SaveGolden, EveryTruncationOfAGoldenFileIsRefused) {
    for (const Golden& g : goldens()) {
        SCOPED_TRACE(g.file);
        // The long journal of the large file makes every prefix slow to try: every 61st will do.
        test::expectEveryTruncationRefused(golden(g.file), g.record, g.size > 10'000 ? 61 : 1);
    }
}

TEST(SaveGolden, FlippedBytesOfAGoldenFileNeverBreakTheReader) {
    test::expectFlippedBytesHandled(golden("full.save"), 7'031'977, 3000);
}

TEST(SaveGolden, AMegabyteOfHostileRecordsIsRefused) {
    // The start of the new-game message, then a string array claiming a million elements whose
    // records run out before their end: all must be parsed before the fault shows.
    std::vector<std::uint8_t> file = golden("new_game.save");
    file.resize(nrbf::readMessage(file).value().size - 1);  // the message without its end record
    test::ByteBuilder b;
    b.stringArray(1'000'000, 1'000'000);
    for (int i = 0; b.size() < (1u << 20); ++i) b.string(2'000'000 + i, "x");
    file.insert(file.end(), b.bytes().begin(), b.bytes().end());
    const DecodeResult<SaveData> decoded = decodeSaveData(file);
    ASSERT_FALSE(decoded.ok());
    EXPECT_NE(decoded.error().message.find(" left"), std::string::npos) << decoded.error().message;
}

TEST(SaveGolden, TheFuzzCorpusHoldsTheReadersInvariant) {
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder("save_corpus"))) {
        if (entry.path().extension() != ".bin") continue;
        ++seeds;
        const std::vector<std::uint8_t> input = test::readBytes(entry.path());
        EXPECT_EQ(tools::saveReaderFault(input), "") << entry.path();
    }
    EXPECT_GE(seeds, 4) << "the corpus is missing";
    EXPECT_TRUE(decodeSaveData(test::readBytes(dataFolder("save_corpus") / "new_game.bin")).ok());
    EXPECT_FALSE(decodeSaveData(test::readBytes(dataFolder("save_corpus") / "huge_array_length.bin")).ok());
}

}  // namespace
}  // namespace game
