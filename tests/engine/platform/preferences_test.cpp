/*
 * Checks that integer preferences pass from one engine::Preferences object to the next through a
 * JSON file, and how the store behaves when that file is missing, damaged or can't be written. A
 * restart is played by letting one store go out of scope and opening another on the same folder. A
 * log capture is set up before the store it watches, because opening a store can already log. The
 * last tests cover a store without a file and the store that is current for a scope.
 */
#include "engine/platform/preferences.h"

#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "temp_folder.h"

namespace {

using platform_test::readText;
using platform_test::TempFolder;
using platform_test::writeText;

// Counts by prefix because the rest of such a line varies, for example with the path.
size_t linesStartingWith(const engine::log::Capture& log, const std::string& prefix) {
    size_t count = 0;
    for (const engine::LogMessage& message : log.messages()) {
        if (message.text.rfind(prefix, 0) == 0) ++count;
    }
    return count;
}

TEST(Preferences, ValuesSurviveARestart) {
    TempFolder folder;
    // The keys need JSON escaping, go beyond ASCII or are empty, and the values include both ends
    // of a 32-bit int. The lowest is written as a subtraction because 2147483648 on its own
    // doesn't fit an int.
    const std::vector<std::pair<std::string, int>> values = {
        {"enable_sounds", 0},
        {"enable_music", 1},
        {"didSeeSplashScreen", 1},
        {"quote \" back \\ slash", -7},
        {"line\nbreak\ttab", 2147483647},
        {"über", -2147483647 - 1},
        {"", 42},
    };
    {
        engine::Preferences preferences(folder.path());
        for (const auto& [key, value] : values) preferences.setInt(key, value);
        preferences.setInt("gone", 5);
        preferences.deleteKey("gone");
        // Nobody called save(): changing or deleting a key has already brought the file up to
        // date.
        EXPECT_FALSE(preferences.hasUnsavedChanges());
    }
    // The file is plain JSON: one member per key.
    auto json = nlohmann::json::parse(readText(folder / engine::Preferences::kFileName));
    // Seven members: the empty key has one of its own, and the deleted key has left none.
    EXPECT_EQ(json.size(), values.size());

    engine::log::Capture log;
    engine::Preferences reread(folder.path());
    for (const auto& [key, value] : values) {
        EXPECT_TRUE(reread.hasKey(key)) << key;
        // 99 is not among the stored values, so a fallback can't pass for a value that was read.
        EXPECT_EQ(reread.getInt(key, 99), value) << key;
    }
    EXPECT_FALSE(reread.hasKey("gone"));
    EXPECT_EQ(reread.getInt("gone", 99), 99);
    EXPECT_TRUE(log.messages().empty());
}

TEST(Preferences, AKeyThatIsNotUtf8StaysInMemoryAndSpoilsNothing) {
    TempFolder folder;
    // The byte 0xff never occurs in valid UTF-8. The space after it also ends the hex escape.
    const std::string badKey = "bad \xff key";
    {
        engine::log::Capture log;
        engine::Preferences preferences(folder.path());
        preferences.setInt(badKey, 3);
        // This second change has to reach the file although the store still holds a key that can't
        // be written.
        preferences.setInt("enable_music", 0);
        EXPECT_EQ(preferences.getInt(badKey, 0), 3);
        // The key that can't be written doesn't count as unsaved; otherwise the store could never
        // become clean again.
        EXPECT_FALSE(preferences.hasUnsavedChanges());
        // Logged once, even though a second change followed while the key was still held.
        EXPECT_EQ(log.count("Preference key is not valid UTF-8 and is kept for this run only"), 1u);
    }
    engine::log::Capture log;
    engine::Preferences reread(folder.path());
    EXPECT_EQ(reread.getInt("enable_music", 1), 0);
    EXPECT_FALSE(reread.hasKey(badKey));
    EXPECT_TRUE(log.messages().empty());
}

TEST(Preferences, FirstRunHasNoFileAndLogsNothing) {
    TempFolder folder;
    engine::log::Capture log;
    engine::Preferences preferences(folder.path());
    EXPECT_EQ(preferences.getInt("enable_sounds", 1), 1);
    // Asking with a default above hasn't stored that default as a value.
    EXPECT_FALSE(preferences.hasKey("enable_sounds"));
    EXPECT_TRUE(log.messages().empty());
}

struct DamagedCase {
    const char* name;
    // Puts the bad contents, or something else, at the file's path before a store is opened on it.
    std::function<void(const std::filesystem::path& file)> damage;
};

class DamagedPreferences : public testing::TestWithParam<DamagedCase> {};

// One bad member spoils the whole file. In TextValue, enable_sounds is a valid 0 and only the
// other member is wrong, yet neither key may be there afterwards.
TEST_P(DamagedPreferences, ReadAsDefaultsWithOneLogLine) {
    TempFolder folder;
    const std::filesystem::path file = folder / engine::Preferences::kFileName;
    GetParam().damage(file);

    engine::log::Capture log;
    engine::Preferences preferences(folder.path());
    EXPECT_FALSE(preferences.hasKey("enable_sounds"));
    EXPECT_FALSE(preferences.hasKey("didSeeSplashScreen"));
    // Several of the files hold 0 for this key, so getting the default 1 shows that nothing was
    // taken over.
    EXPECT_EQ(preferences.getInt("enable_sounds", 1), 1);
    // Has to stop the test on failure, since the next line indexes the first message.
    ASSERT_EQ(log.messages().size(), 1u);
    EXPECT_NE(log.messages()[0].text.find(file.string()), std::string::npos) << log.messages()[0].text;
}

void writes(const std::filesystem::path& file, const std::string& text) { writeText(file, text); }

// The two out-of-range cases go past the int range of -2147483648 to 2147483647, so they must be
// refused rather than wrapped. Binary gives its length because its first byte is zero, which would
// otherwise end the text at once.
INSTANTIATE_TEST_SUITE_P(
    Preferences, DamagedPreferences,
    testing::Values(
        DamagedCase{"Garbage", [](const auto& f) { writes(f, "this is not JSON at all"); }},
        DamagedCase{"Binary", [](const auto& f) { writes(f, std::string("\x00\xff\x13\x37", 4)); }},
        DamagedCase{"Empty", [](const auto& f) { writes(f, ""); }},
        DamagedCase{"Truncated", [](const auto& f) { writes(f, "{\"enable_sounds\": 0, \"didSeeSpl"); }},
        DamagedCase{"NotAnObject", [](const auto& f) { writes(f, "[1, 2, 3]"); }},
        DamagedCase{"TextValue", [](const auto& f) { writes(f, "{\"enable_sounds\": 0, \"didSeeSplashScreen\": \"1\"}"); }},
        DamagedCase{"FractionValue", [](const auto& f) { writes(f, "{\"enable_sounds\": 0.5}"); }},
        DamagedCase{"BooleanValue", [](const auto& f) { writes(f, "{\"enable_sounds\": true}"); }},
        DamagedCase{"NullValue", [](const auto& f) { writes(f, "{\"enable_sounds\": null}"); }},
        DamagedCase{"ValueTooLarge", [](const auto& f) { writes(f, "{\"enable_sounds\": 3000000000}"); }},
        DamagedCase{"ValueTooSmall", [](const auto& f) { writes(f, "{\"enable_sounds\": -3000000000}"); }},
        DamagedCase{"NestedValue", [](const auto& f) { writes(f, "{\"enable_sounds\": {\"on\": 1}}"); }},
        DamagedCase{"Unreadable", [](const auto& f) {
                        std::filesystem::create_directory(f);  // a folder where the file should be
                    }}),
    [](const testing::TestParamInfo<DamagedCase>& param) { return std::string(param.param.name); });

TEST(Preferences, ADamagedFileIsReplacedAtTheNextChange) {
    TempFolder folder;
    writeText(folder / engine::Preferences::kFileName, "{ broken");
    {
        engine::log::Capture log;
        engine::Preferences preferences(folder.path());
        // One change is enough to write a whole new file over the broken one.
        preferences.setInt("enable_music", 0);
    }
    engine::log::Capture log;
    engine::Preferences reread(folder.path());
    EXPECT_EQ(reread.getInt("enable_music", 1), 0);
    EXPECT_TRUE(log.messages().empty());
}

// The data folder sits below a regular file, which no one (root included) can create folders in.
class UnwritableFolder : public testing::Test {
protected:
    UnwritableFolder() { writeText(blocker(), "in the way"); }
    std::filesystem::path blocker() const { return temp_ / "blocker"; }
    std::filesystem::path dataFolder() const { return blocker() / "data"; }
    // Removing the file is enough: the next save creates both "blocker" and "data" as folders.
    void makeWritable() { std::filesystem::remove(blocker()); }

    TempFolder temp_;
    engine::log::Capture log_;
};

TEST_F(UnwritableFolder, KeepsValuesInMemoryLogsOnceAndSavesWhenItCan) {
    engine::Preferences preferences(dataFolder());
    preferences.setInt("enable_sounds", 0);
    preferences.setInt("enable_music", 0);
    preferences.setInt("didSeeSplashScreen", 1);
    preferences.setInt("enable_music", 1);

    // Four changes have failed to save by now, but only the first one logs.
    EXPECT_EQ(linesStartingWith(log_, "Couldn't save preferences file: "), 1u);
    EXPECT_EQ(log_.messages().size(), 1u);
    EXPECT_EQ(preferences.getInt("enable_sounds", 1), 0);
    EXPECT_EQ(preferences.getInt("enable_music", 0), 1);
    EXPECT_EQ(preferences.getInt("didSeeSplashScreen", 0), 1);
    EXPECT_TRUE(preferences.hasUnsavedChanges());
    EXPECT_FALSE(preferences.save());
    EXPECT_EQ(log_.messages().size(), 1u) << "a retry that fails again stays quiet";

    makeWritable();
    // The change that gets through carries the earlier ones with it: the reread store below also
    // finds the two keys that were not touched again.
    preferences.setInt("enable_sounds", 1);
    EXPECT_FALSE(preferences.hasUnsavedChanges());

    engine::Preferences reread(dataFolder());
    EXPECT_EQ(reread.getInt("enable_sounds", 0), 1);
    EXPECT_EQ(reread.getInt("enable_music", 0), 1);
    EXPECT_EQ(reread.getInt("didSeeSplashScreen", 0), 1);
}

TEST_F(UnwritableFolder, ValuesLandThroughSaveOrAtTheEnd) {
    for (bool explicitSave : {true, false}) {
        SCOPED_TRACE(explicitSave ? "save()" : "destructor");
        // Needed again for the second round, because the first one ends by removing whatever is at
        // this path.
        writeText(blocker(), "in the way");
        {
            engine::Preferences preferences(dataFolder());
            // This first attempt fails. The value differs between the rounds, so one round's
            // result can't stand in for the other's.
            preferences.setInt("didSeeSplashScreen", explicitSave ? 1 : 2);
            // From here saving would work, but nothing is written until save() is called or the
            // store is destroyed at the end of this block.
            makeWritable();
            if (explicitSave) {
                EXPECT_TRUE(preferences.save());
            }
        }
        engine::Preferences reread(dataFolder());
        EXPECT_EQ(reread.getInt("didSeeSplashScreen", 0), explicitSave ? 1 : 2);
        // By now this is a folder with the saved file in it, so a plain remove would fail, and the
        // next round couldn't write its blocking file.
        std::filesystem::remove_all(blocker());
    }
}

TEST(Preferences, MemoryOnlyStoreNeverWrites) {
    engine::Preferences memory;
    memory.setInt("enable_music", 0);
    EXPECT_EQ(memory.getInt("enable_music", 1), 0);
    EXPECT_FALSE(memory.filePath().has_value());
    // With no file to write, save() reports success rather than an error.
    EXPECT_TRUE(memory.save());
}

TEST(Preferences, TheCurrentStoreCanBeSwappedForAScope) {
    engine::Preferences installed;
    installed.setInt("enable_sounds", 0);
    {
        engine::ScopedPreferences scope(installed);
        EXPECT_EQ(&engine::preferences(), &installed);
        EXPECT_EQ(engine::preferences().getInt("enable_sounds", 1), 0);
    }
    // The scope has ended and no store was installed before it, so asking for the current one ends
    // the process. EXPECT_DEATH runs that in a child process and matches the message.
    EXPECT_DEATH(engine::preferences(), "no preferences is installed");
}

}  // namespace
