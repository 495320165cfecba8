// The player's progress is never lost: damaged files are kept, failed writes leave the old file.
#include "game/state/save_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

#include "game/state/nrbf_format.h"
#include "tests/game/state/save_data_samples.h"
#include "tests/game/state/state_fixture.h"

namespace game {
namespace {

using test::readBytes;
using test::StateTest;
using test::writeBytes;

// Files grow no larger than `bytes` while it lives, as on a full disk (this works for root too,
// where permission bits would not stop a write).
class FileSizeLimit {
public:
    // The limit holds for the whole process, so the object should live just around the write under
    // test. Ignoring the signal matters because its default action ends the process.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
        rlimit limited = saved_;
        // Lowers the soft limit and leaves the hard one alone, since a process without privileges
        // may raise its soft limit again but not its hard one.
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // The limit is lifted before the handler goes back. In the other order a write in between
    // could end the process.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would put the old limit back when it was destroyed, while the first object was still
    // meant to hold it down.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

class SaveFileTest : public StateTest {
protected:
    // The path where an unreadable save is put aside. The suffix carries its own dot, as in ".1",
    // and is empty for the first name tried.
    std::filesystem::path kept(const std::string& suffix = "") const {
        return folder.path() / ("kestrel.save.unreadable" + suffix);
    }
    // A small record with one story point done. The cave's hash is the -202 that later tests
    // expect in front of the tower's 303.
    SaveData progress() const {
        SaveData save;
        save.currentStoryPoint = content.cave.idHash;
        save.storyPointsDone = {content.cave.idHash};
        return save;
    }
};

TEST_F(SaveFileTest, AnUnreadableFileIsKeptBeforeTheNewGameIsWritten) {
    std::vector<std::uint8_t> damaged = encodeSaveData(progress());
    // This cuts the file because the encoding is longer than 200 bytes; a shorter one would be
    // padded with zeros instead.
    damaged.resize(200);  // cut short
    writeBytes(savePath(), damaged);

    // Asking for the story point is enough to set off the load, the keeping of the damaged file
    // and the writing of a new game.
    EXPECT_EQ(store().getStoryPoint(), &content.start);
    EXPECT_EQ(readBytes(kept()), damaged) << "kept byte for byte";
    EXPECT_EQ(onDisk(), SaveData{});
    EXPECT_TRUE(world.log().containsPrefix("Couldn't read file: " + savePath().string() + ": "));
    EXPECT_TRUE(world.log().contains("Kept the unreadable save file as " + kept().string()));
}

TEST_F(SaveFileTest, EarlierKeptFilesAreNeverReplaced) {
    // With the plain name and ".1" taken, the next free name is ".2". The three contents differ,
    // so a replaced file would show.
    writeBytes(kept(), {1});
    writeBytes(kept(".1"), {2});
    writeBytes(savePath(), {3, 3, 3});
    store().loadSaveData();
    EXPECT_EQ(readBytes(kept()), std::vector<std::uint8_t>{1});
    EXPECT_EQ(readBytes(kept(".1")), std::vector<std::uint8_t>{2});
    EXPECT_EQ(readBytes(kept(".2")), (std::vector<std::uint8_t>{3, 3, 3}));
}

TEST_F(SaveFileTest, SomethingOtherThanAFileIsKeptToo) {
    std::filesystem::create_directory(savePath());
    // The file inside shows that the folder was moved as a whole, not replaced by an empty one.
    writeBytes(savePath() / "inside", {7});
    store().loadSaveData();
    EXPECT_EQ(readBytes(kept() / "inside"), std::vector<std::uint8_t>{7});
    EXPECT_EQ(onDisk(), SaveData{});
}

TEST_F(SaveFileTest, AFileThatCannotBeKeptIsNeverWrittenOver) {
    // Takes every name that may be tried: the plain one for i = 0, then ".1" to ".999".
    for (int i = 0; i < 1000; ++i) writeBytes(kept(i == 0 ? "" : "." + std::to_string(i)), {});
    const std::vector<std::uint8_t> damaged = {0, 1, 2, 3};
    writeBytes(savePath(), damaged);

    EXPECT_EQ(store().getStoryPoint(), &content.start) << "play goes on with a new game in memory";
    // The change asks for a write, which is refused while the damaged file still sits at the save
    // path. The change stays in memory.
    store().setStoryPointDone(&content.cave, true);
    EXPECT_EQ(readBytes(savePath()), damaged);
    EXPECT_TRUE(world.log().containsPrefix("Couldn't keep the unreadable save file: "));
    EXPECT_TRUE(world.log().containsPrefix("Couldn't save file: " + savePath().string()));

    // With one name free, the next change tries again to put the damaged file aside, and this time
    // both that and the write succeed.
    std::filesystem::remove(kept(".500"));
    store().setStoryPointDone(&content.tower, true);
    EXPECT_EQ(readBytes(kept(".500")), damaged);
    // The cave's -202 comes from the change whose write was refused, the tower's 303 from this
    // one.
    EXPECT_EQ(onDisk().storyPointsDone, (std::vector<std::int32_t>{-202, 303})) << "nothing played was lost";
}

TEST_F(SaveFileTest, AStrayTemporaryFileFromACrashChangesNothing) {
    // A crash between writing the new file and renaming it leaves the new file's temporary
    // beside the old save, possibly cut short.
    putOnDisk(progress());
    std::vector<std::uint8_t> partial = encodeSaveData(test::fullSaveData());
    partial.resize(1000);
    // Named like a temporary of the save file and holding a different record, so reading it by
    // mistake would show in the loaded data.
    writeBytes(folder.path() / ".kestrel.save.tmp.4242.0", partial);

    EXPECT_EQ(store().loadSaveData(), progress());
    store().setStoryPointDone(&content.tower, true);
    EXPECT_EQ(onDisk().storyPointsDone, (std::vector<std::int32_t>{-202, 303}));
    // The stray file must not count as an unreadable save, so nothing is put aside.
    EXPECT_FALSE(std::filesystem::exists(kept()));
}

// A FIFO at the save path is never opened for a blocking read (that would stall the game until
// someone writes into it); like every other thing that is not a file, it is kept aside.
TEST_F(SaveFileTest, AFifoAtTheSavePathIsKeptAsideWithoutBlocking) {
    // Opening a FIFO for a blocking read waits until a writer opens it, and here none ever does,
    // so a wrong open would hang the test.
    ASSERT_EQ(::mkfifo(savePath().c_str(), 0600), 0);
    EXPECT_EQ(store().getStoryPoint(), &content.start);
    // The kept entry is still a FIFO, so it was moved and not copied by reading.
    EXPECT_EQ(std::filesystem::status(kept()).type(), std::filesystem::file_type::fifo);
    EXPECT_EQ(onDisk(), SaveData{});
    EXPECT_TRUE(world.log().contains("Couldn't read file: " + savePath().string() + ": not a regular file (a FIFO)"));
}

// A player who keeps the save elsewhere and links to it keeps the link, and the linked file gets
// every write (through a chain of links too).
TEST_F(SaveFileTest, ASymbolicLinkAtTheSavePathIsWrittenThrough) {
    const platform_test::TempFolder elsewhere;
    const std::filesystem::path linked = elsewhere / "my.save";
    writeBytes(linked, encodeSaveData(progress()));
    std::filesystem::create_symlink(linked, elsewhere / "hop.save");
    // Two links in a row: the save path leads to hop.save, which leads to my.save. Stopping after
    // one step would replace hop.save.
    std::filesystem::create_symlink(elsewhere / "hop.save", savePath());

    EXPECT_EQ(store().loadSaveData(), progress());
    store().setStoryPointDone(&content.tower, true);

    EXPECT_TRUE(std::filesystem::is_symlink(savePath())) << "the link stays";
    // Checks the target as well as the type, since a link rewritten to point straight at my.save
    // would still be a link.
    EXPECT_EQ(std::filesystem::read_symlink(savePath()), elsewhere / "hop.save");
    const DecodeResult<SaveData> written = decodeSaveData(readBytes(linked));
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(written.value().storyPointsDone, (std::vector<std::int32_t>{-202, 303})) << "the linked file has it";
    // The one entry is the link itself; in the other folder the two are my.save and hop.save.
    EXPECT_EQ(platform_test::entryCount(folder.path()), 1) << "no temporary left beside the link";
    EXPECT_EQ(platform_test::entryCount(elsewhere.path()), 2) << "nor beside the linked file";
}

TEST_F(SaveFileTest, ALinkToWhereNothingIsYetGetsTheNewGame) {
    const platform_test::TempFolder elsewhere;
    // The target does not exist, so the load finds a missing file, not a damaged one, and the new
    // game is created at the far end of the link.
    std::filesystem::create_symlink(elsewhere / "my.save", savePath());
    EXPECT_EQ(store().getStoryPoint(), &content.start);
    EXPECT_TRUE(std::filesystem::is_symlink(savePath()));
    EXPECT_FALSE(std::filesystem::exists(kept())) << "nothing to keep";
    const DecodeResult<SaveData> written = decodeSaveData(readBytes(elsewhere / "my.save"));
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(written.value(), SaveData{});
}

TEST_F(SaveFileTest, AFailedWriteLeavesTheOldFileAndKeepsTheChangeInMemory) {
    putOnDisk(progress());
    const std::vector<std::uint8_t> before = readBytes(savePath());
    // Loads before the limit is set, so that the write is the one step that can fail under it.
    ASSERT_EQ(store().loadSaveData(), progress());
    {
        // The encoded record has to be larger than this limit, or the write would succeed. The
        // block ends the limit before the checks and the second write.
        const FileSizeLimit fullDisk(4096);
        store().setStoryPointDone(&content.tower, true);
    }
    EXPECT_EQ(readBytes(savePath()), before) << "the old save is whole";
    EXPECT_EQ(platform_test::entryCount(folder.path()), 1) << "no temporary file left behind";
    EXPECT_TRUE(world.log().containsPrefix("Couldn't save file: " + savePath().string() + ": "));
    EXPECT_TRUE(store().isStoryPointDone(&content.tower)) << "play goes on with the change";

    // A change to something else is enough, because a save writes the whole record, including the
    // story point that did not reach the disk before.
    store().setValue("true", "door");
    EXPECT_EQ(onDisk().storyPointsDone, (std::vector<std::int32_t>{-202, 303})) << "the next write stores it";
}

TEST(SaveFile, ReadingTellsAMissingFileFromAnUnreadableOne) {
    platform_test::TempFolder folder;
    // Missing is an outcome of its own because the caller has nothing to put aside then, but the
    // system's reason is still passed on in the error.
    const SaveFileRead missing = readSaveFile(folder / "kestrel.save");
    EXPECT_EQ(missing.outcome, SaveFileRead::Outcome::Missing);
    EXPECT_NE(missing.error.find("No such file"), std::string::npos) << missing.error;

    std::filesystem::create_symlink(folder / "nowhere", folder / "link.save");
    EXPECT_EQ(readSaveFile(folder / "link.save").outcome, SaveFileRead::Outcome::Missing)
        << "a link to where nothing is yet: the first write makes the file through it";

    ASSERT_TRUE(writeSaveFile(folder / "made" / "kestrel.save", test::fullSaveData()).ok()) << "the folder is made";
    const SaveFileRead read = readSaveFile(folder / "made" / "kestrel.save");
    ASSERT_EQ(read.outcome, SaveFileRead::Outcome::Read) << read.error;
    EXPECT_EQ(read.record, test::fullSaveData());

    SaveData tooLong;
    // One byte over the longest string allowed. The writer reports this as a failed result, so the
    // caller needs no exception handling.
    tooLong.currentScene = std::string(nrbf::kMaxStringBytes + 1, 's');
    EXPECT_FALSE(writeSaveFile(folder / "kestrel.save", tooLong).ok()) << "refused, not thrown";
}

}  // namespace
}  // namespace game
