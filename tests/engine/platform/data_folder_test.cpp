/*
 * Checks how the data folder is chosen, created and tidied at startup. An override comes first,
 * then XDG_DATA_HOME, then the default below HOME, with empty and relative values treated as the
 * table of cases shows. The other tests resolve real folders below a temporary one, so they can
 * check creation, the removal of leftovers from killed writes, and the error result. Environment
 * variables belong to the whole process, so a guard object changes them and restores them when
 * each test ends.
 */
#include "engine/platform/data_folder.h"

#include <csignal>
#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "temp_folder.h"

namespace {

// Sets (or unsets, with nullopt) an environment variable and puts the old value back afterwards.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string before the change, because setenv may invalidate the pointer getenv
        // returned. A variable that was not set leaves old_ empty, and the destructor then unsets
        // it instead of leaving an empty value behind.
        if (const char* old = std::getenv(name)) old_ = old;
        set(value);
    }
    ~EnvironmentVariable() { set(old_); }
    // A copy would restore the old value a second time, possibly over a later change.
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    void set(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

// For the optional members nullopt means not given or unset, while an empty string means given but
// empty. The cases cover both, since an empty value must be passed over as well.
struct ResolutionCase {
    const char* name;
    std::optional<std::string> overrideDir;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::string expected;  // "CWD" stands for the working folder
};

class DataFolderResolution : public testing::TestWithParam<ResolutionCase> {};

TEST_P(DataFolderResolution, FollowsTheOrderOfPlaces) {
    const ResolutionCase& c = GetParam();
    EnvironmentVariable xdg("XDG_DATA_HOME", c.xdgDataHome);
    EnvironmentVariable home("HOME", c.home);

    std::string expected = c.expected;
    // The working folder isn't known when the table is written, so it is filled in here:
    // "CWD/saves/one" becomes the current path followed by "/saves/one".
    if (expected.rfind("CWD", 0) == 0) expected = std::filesystem::current_path().string() + expected.substr(3);
    // Paths are compared part by part, and a "." counts as a part, so "saves/./one" passes only if
    // the result was normalised.
    EXPECT_EQ(engine::dataFolderPath(c.overrideDir), std::filesystem::path(expected));
}

// The first text in each case becomes the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    DataFolder, DataFolderResolution,
    testing::Values(
        ResolutionCase{"OverrideWins", "/srv/kestrel-data", "/xdg", "/home/player", "/srv/kestrel-data"},
        ResolutionCase{"RelativeOverrideBecomesAbsolute", "saves/./one", "/xdg", "/home/player", "CWD/saves/one"},
        ResolutionCase{"EmptyOverrideIsIgnored", "", "/xdg", "/home/player", "/xdg/kestrel"},
        ResolutionCase{"XdgDataHome", std::nullopt, "/xdg", "/home/player", "/xdg/kestrel"},
        ResolutionCase{"RelativeXdgDataHomeIsIgnored", std::nullopt, "relative/xdg", "/home/player",
                       "/home/player/.local/share/kestrel"},
        ResolutionCase{"EmptyXdgDataHomeIsIgnored", std::nullopt, "", "/home/player",
                       "/home/player/.local/share/kestrel"},
        ResolutionCase{"Home", std::nullopt, std::nullopt, "/home/player", "/home/player/.local/share/kestrel"}),
    [](const testing::TestParamInfo<ResolutionCase>& param) { return std::string(param.param.name); });

TEST(DataFolder, ResolvingCreatesTheFolder) {
    platform_test::TempFolder temp;
    // Keeps the test out of the user's real data folder. The share folder doesn't exist yet
    // either, so its parents have to be created too.
    EnvironmentVariable xdg("XDG_DATA_HOME", (temp / "share").string());

    engine::DataFolder folder = engine::resolveDataFolder(std::nullopt);
    EXPECT_TRUE(folder.ok()) << folder.error;
    EXPECT_EQ(folder.path, temp / "share" / "kestrel");
    EXPECT_TRUE(std::filesystem::is_directory(folder.path));
}

// A write killed half-way leaves its temporary; the next start removes it (and says so), and
// leaves everything else alone.
TEST(DataFolder, ResolvingRemovesTemporariesOfKilledWrites) {
    platform_test::TempFolder temp;
    const std::filesystem::path data = temp / "data";
    std::filesystem::create_directory(data);
    // A real child process supplies an id that is in use while the file is written and free
    // afterwards. It must be waited for as well as killed, because a dead child keeps its id until
    // then.
    const pid_t killed = ::fork();
    // The child must never return into the test code, or it would run the rest of the tests a
    // second time; _exit also skips the cleanup it inherited from the parent.
    if (killed == 0) {
        ::pause();  // killed below, as mid-write
        ::_exit(0);
    }
    // The writer's process id is part of the name, which ties the leftover to a process that is
    // gone by the time the folder is resolved.
    const std::string stale = ".kestrel.save.tmp." + std::to_string(killed) + ".0";
    platform_test::writeText(data / stale, "half a save");
    ::kill(killed, SIGKILL);
    ::waitpid(killed, nullptr, 0);
    platform_test::writeText(data / "kestrel.save", "the save");
    engine::log::Capture log;

    engine::DataFolder folder = engine::resolveDataFolder(data.string());
    ASSERT_TRUE(folder.ok()) << folder.error;
    EXPECT_FALSE(std::filesystem::exists(data / stale));
    EXPECT_EQ(platform_test::readText(data / "kestrel.save"), "the save");
    EXPECT_TRUE(log.contains("Removed 1 unfinished temporary file from the data folder " + data.string()));

    // Clears the first message so that the check below sees only what the second call logs.
    log.clear();
    engine::resolveDataFolder(data.string());
    EXPECT_TRUE(log.messages().empty()) << "nothing to say when nothing was removed";
}

TEST(DataFolder, AFolderThatCannotBeCreatedIsReportedNotFatal) {
    platform_test::TempFolder temp;
    platform_test::writeText(temp / "blocker", "a file where a folder should be");
    engine::log::Capture log;

    engine::DataFolder folder = engine::resolveDataFolder((temp / "blocker" / "data").string());
    EXPECT_FALSE(folder.ok());
    // The path is filled in even on failure, so the caller can still tell which folder was meant.
    EXPECT_EQ(folder.path, temp / "blocker" / "data");
    ASSERT_EQ(log.messages().size(), 1u);
    EXPECT_TRUE(log.containsPrefix("Couldn't create data folder: " + (temp / "blocker" / "data").string()));
}

}  // namespace
