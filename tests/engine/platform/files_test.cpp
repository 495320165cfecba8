/*
 * Runs the engine's file functions against a real file system, with each test working in a
 * TempFolder of its own. Outcomes are mostly checked from outside, by reading files back, counting
 * folder entries and looking at permission bits, so a wrong result can't hide behind the function
 * that made it. Two tables feed parameterised tests: one prepares a folder so that an atomic write
 * must fail, the other makes entries that the cleanup of stale temporaries must remove or leave.
 * Cases that change process limits or folder permissions hand back an undo step, which has to run
 * before the test ends.
 */
#include "engine/platform/files.h"

#include <chrono>
#include <csignal>
#include <functional>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "temp_folder.h"

namespace {

using platform_test::entryCount;
using platform_test::readText;
using platform_test::TempFolder;
using platform_test::writeText;

TEST(Files, WriteThenReadKeepsEveryByte) {
    TempFolder folder;
    const std::filesystem::path file = folder / "data.bin";
    // The zero bytes would cut the data short if it were handled as a C string, and 0x0a and 0x0d
    // would change under newline translation.
    const engine::Bytes bytes = {0x00, 0xff, 0x10, 0x00, 0x0a, 0x0d, 0x7f};

    ASSERT_TRUE(engine::writeFileAtomic(file, bytes).ok());
    engine::ReadFileResult read = engine::readFile(file);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.bytes, bytes);

    // Six bytes over the seven already there: a write that reused the old file without truncating
    // it would leave the last old byte at the end.
    ASSERT_TRUE(engine::writeFileAtomic(file, std::string_view("second")).ok());
    EXPECT_EQ(engine::readFile(file).text(), "second");
    EXPECT_EQ(entryCount(folder.path()), 1) << "no temporary file may stay behind";
}

TEST(Files, RewriteKeepsTheFilesPermissions) {
    TempFolder folder;
    const std::filesystem::path file = folder / "private.save";
    writeText(file, "old");
    // A newly created file usually gets wider permissions than 0600, so a replacement that didn't
    // take over the old mode would show up below.
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);

    ASSERT_TRUE(engine::writeFileAtomic(file, std::string_view("new")).ok());
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // st_mode also holds the file type, so the mask keeps just the permission bits.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Each way of making a write fail must leave the old target untouched and no temporary behind.
struct FailedWriteCase {
    const char* name;
    bool needsPermissionChecks;  // chmod does not stop root
    // Prepares the folder so writing `target` fails; returns what undoes the preparation.
    std::function<std::function<void()>(const std::filesystem::path& folder, const std::filesystem::path& target)>
        prepare;
};

class FailedWrite : public testing::TestWithParam<FailedWriteCase> {};

// The order matters: prepare, count, write, count again, undo, and only then check. Each case goes
// through the same steps, whatever stops its write.
TEST_P(FailedWrite, LeavesTheOldFileIntactAndNoTemporary) {
    const FailedWriteCase& scenario = GetParam();
    if (scenario.needsPermissionChecks && platform_test::runningAsRoot()) {
        GTEST_SKIP() << "permission bits do not stop root; the other cases cover the failure path";
    }
    TempFolder folder;
    const std::filesystem::path target = folder / "kestrel.save";
    writeText(target, "old contents");
    std::function<void()> undo = scenario.prepare(folder.path(), target);
    // Counted after prepare, so that what the preparation itself adds or removes isn't taken for a
    // leftover of the write.
    const int entriesBefore = entryCount(folder.path());

    // 65536 bytes, well above the 1024 byte limit that WriteStopsHalfWay sets, so that the write
    // can't finish there.
    const std::string big(64 * 1024, 'x');
    engine::FileStatus status = engine::writeFileAtomic(target, big);
    const int entriesAfter = entryCount(folder.path());
    // Undone before the checks: the lowered file size limit would also hit test output that is
    // redirected to a file, and a read-only folder couldn't be emptied when TempFolder goes.
    undo();

    EXPECT_FALSE(status.ok());
    // The message has to name the path the caller passed. The path of a temporary such as
    // .kestrel.save.tmp.12.0 doesn't contain it, because of the leading dot.
    EXPECT_NE(status.error.find(target.string()), std::string::npos) << status.error;
    EXPECT_EQ(entriesAfter, entriesBefore);
    // Only TargetIsAFolder takes the other branch; there the folder and the file inside it must
    // have survived.
    if (std::filesystem::is_regular_file(target)) {
        EXPECT_EQ(readText(target), "old contents");
    } else {
        EXPECT_TRUE(std::filesystem::is_directory(target));
        EXPECT_EQ(readText(target / "inside"), "kept");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, FailedWrite,
    testing::Values(
        FailedWriteCase{"TargetIsAFolder", false,
                        [](const std::filesystem::path&, const std::filesystem::path& target) {
                            // The test has already written a regular file at this path, and a
                            // folder can't be created until it is gone.
                            std::filesystem::remove(target);
                            std::filesystem::create_directory(target);
                            writeText(target / "inside", "kept");
                            // There is nothing to undo, but the test calls the result regardless,
                            // and calling an empty std::function throws.
                            return std::function<void()>([] {});
                        }},
        // The disk filling up mid-write, made reproducible with the file size limit.
        FailedWriteCase{"WriteStopsHalfWay", false,
                        [](const std::filesystem::path&, const std::filesystem::path&) {
                            rlimit old{};
                            ::getrlimit(RLIMIT_FSIZE, &old);
                            // Going over the limit raises SIGXFSZ, which ends the process by
                            // default. With the signal ignored, the write call returns an error
                            // instead, which is the path under test.
                            auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
                            rlimit small = old;
                            // Only the soft limit goes down. An unprivileged process may raise it
                            // again up to the hard limit, which is what lets the undo step work.
                            small.rlim_cur = 1024;
                            ::setrlimit(RLIMIT_FSIZE, &small);
                            // Captured by value, since these locals are gone by the time the test
                            // calls the undo step.
                            return std::function<void()>([old, oldHandler] {
                                ::setrlimit(RLIMIT_FSIZE, &old);
                                // Put back after the limit, so that the default action is never in
                                // force while the limit is still low.
                                std::signal(SIGXFSZ, oldHandler);
                            });
                        }},
        FailedWriteCase{"FolderIsReadOnly", true,
                        [](const std::filesystem::path& folder, const std::filesystem::path&) {
                            ::chmod(folder.c_str(), 0555);
                            // Entries can only be removed from a folder that is writable, so
                            // without this the TempFolder couldn't be cleared.
                            return std::function<void()>([folder] { ::chmod(folder.c_str(), 0755); });
                        }}),
    [](const testing::TestParamInfo<FailedWriteCase>& param) { return std::string(param.param.name); });

TEST(Files, WriteIntoAMissingFolderFails) {
    TempFolder folder;
    writeText(folder / "plain", "a file, not a folder");
    // The parent of the target is a regular file, so neither the save nor a temporary beside it
    // can be created, whoever runs the test.
    engine::FileStatus status = engine::writeFileAtomic(folder / "plain" / "kestrel.save", std::string_view("x"));
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(readText(folder / "plain"), "a file, not a folder");
}

TEST(Files, ReadErrorsNameThePath) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "folder");
    writeText(folder / "big", std::string(100, 'x'));

    struct Case {
        std::filesystem::path path;
        std::uint64_t limit;
    };
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);  // reading it would block: it must not be read
    // The file "big" holds 100 bytes, so a limit of 99 is one too few. /dev/zero never reports an
    // end, so it must be refused or stopped by the limit.
    for (const Case& c : {Case{folder / "missing", engine::kMaximumReadSize},
                          Case{folder / "folder", engine::kMaximumReadSize}, Case{folder / "big", 99},
                          Case{folder / "fifo", engine::kMaximumReadSize}, Case{"/dev/zero", engine::kMaximumReadSize}}) {
        engine::ReadFileResult read = engine::readFile(c.path, c.limit);
        EXPECT_FALSE(read.ok()) << c.path;
        // A failed read hands out no partial contents.
        EXPECT_TRUE(read.bytes.empty());
        // rfind with position 0 can only match at the very start, so this asks whether the message
        // begins with the path.
        EXPECT_EQ(read.error.rfind(c.path.string() + ": ", 0), 0u) << read.error;
    }
    // The limit is inclusive: 100 bytes pass with a limit of 100.
    EXPECT_TRUE(engine::readFile(folder / "big", 100).ok());
}

// The write goes to the file a link names, relative links and chains of links included; the
// links stay as they are.
TEST(Files, AWriteThroughASymbolicLinkReplacesTheLinkedFile) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "real");
    writeText(folder / "real" / "data", "old");
    ::chmod((folder / "real" / "data").c_str(), 0600);
    // A relative link is resolved from the folder that holds it, not from the working directory,
    // so a write that used its text as it stands would miss the file.
    std::filesystem::create_symlink("real/data", folder / "relative");
    // The full path from here is chain, then relative, then real/data.
    std::filesystem::create_symlink(folder / "relative", folder / "chain");

    ASSERT_TRUE(engine::writeFileAtomic(folder / "chain", std::string_view("new")).ok());
    EXPECT_EQ(readText(folder / "real" / "data"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "chain"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "relative"));
    EXPECT_EQ(entryCount(folder / "real"), 1) << "no temporary left";
    struct stat info {};
    ASSERT_EQ(::stat((folder / "real" / "data").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the linked file keeps its permissions";

    // Each link names the other, so following them never reaches a file. A link may be made before
    // its target exists, which is why the first call works.
    std::filesystem::create_symlink("loop-b", folder / "loop-a");
    std::filesystem::create_symlink("loop-a", folder / "loop-b");
    const engine::FileStatus loop = engine::writeFileAtomic(folder / "loop-a", std::string_view("x"));
    EXPECT_FALSE(loop.ok());
    // The error names the link the caller passed, not the one at which following them stopped.
    EXPECT_EQ(loop.error.rfind((folder / "loop-a").string() + ": ", 0), 0u) << loop.error;
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "loop-a")) << "a loop of links is left alone";
}

// A process id that no running process has: a child that has ended and been waited for.
pid_t endedProcess() {
    const pid_t child = ::fork();
    // _exit skips exit handlers and the flushing of stdio buffers, so the child doesn't print
    // output that it inherited from the parent.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // Until it is waited for, an ended child stays in the process table and its id still counts as
    // taken, so the wait above has to come first.
    return child;
}

struct TemporaryCase {
    const char* name;
    std::string entry;    // made in the folder
    bool folder = false;  // a folder of that name, not a file
    bool link = false;    // a symbolic link of that name
    // How far back the modification time is set; not applied to links.
    int ageSeconds = 0;
    bool removed = false;
};

class StaleTemporaries : public testing::TestWithParam<TemporaryCase> {};

// A name counts as ours when it reads: dot, file name, ".tmp.", process id in digits, dot,
// counter. Such an entry goes if its writer has ended or if it is old enough, and only if it is a
// regular file.
TEST_P(StaleTemporaries, OnlyOurOwnOfWritersThatAreGoneOrLongDoneAreRemoved) {
    const TemporaryCase& c = GetParam();
    TempFolder folder;
    const std::filesystem::path path = folder / c.entry;
    if (c.folder) {
        std::filesystem::create_directory(path);
    } else if (c.link) {
        writeText(folder / "target", "kept");
        std::filesystem::create_symlink(folder / "target", path);
    } else {
        writeText(path, "partial");
    }
    // last_write_time follows links, so on a link it would change the age of the target instead.
    if (!c.link) {
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                                   std::chrono::seconds(c.ageSeconds));
    }
    writeText(folder / "kestrel.save", "the save");

    EXPECT_EQ(engine::removeStaleTemporaries(folder.path()), c.removed ? 1 : 0);
    // symlink_status looks at the entry itself, so a link is judged by its own presence and not by
    // its target's.
    EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(path)), !c.removed);
    EXPECT_EQ(readText(folder / "kestrel.save"), "the save");
    if (c.link) {
        EXPECT_EQ(readText(folder / "target"), "kept");
    }
}

// Worked out once, when the globals are set up, so the cases share one ended process id.
const std::string kEnded = std::to_string(endedProcess());
const std::string kRunning = "1";  // init: always there

// The two cases for a running id differ only in age: 5 seconds is kept and 3600 is removed, so the
// cut-off lies in between. For an ended writer even age 0 is removed. The refused names are given
// an age of 3600, so that it is the name and not their youth that saves them.
INSTANTIATE_TEST_SUITE_P(
    Files, StaleTemporaries,
    testing::Values(
        TemporaryCase{"OfAnEndedWriter", ".kestrel.save.tmp." + kEnded + ".0", false, false, 0, true},
        TemporaryCase{"OfAnEndedPreferencesWriter", ".preferences.json.tmp." + kEnded + ".12", false, false, 0, true},
        TemporaryCase{"OfARunningWriter", ".kestrel.save.tmp." + kRunning + ".3", false, false, 5, false},
        TemporaryCase{"OfARunningIdLongDone", ".kestrel.save.tmp." + kRunning + ".3", false, false, 3600, true},
        TemporaryCase{"OfThisProcessJustNow", ".kestrel.save.tmp." + std::to_string(::getpid()) + ".0", false, false, 0,
                      false},
        TemporaryCase{"NotOursWithoutTheDot", "kestrel.save.tmp." + kEnded + ".0", false, false, 3600, false},
        TemporaryCase{"NotOursWithoutACounter", ".kestrel.save.tmp." + kEnded, false, false, 3600, false},
        TemporaryCase{"NotOursWithLetters", ".kestrel.save.tmp.12ab.0", false, false, 3600, false},
        TemporaryCase{"NotOursWithoutAName", "..tmp." + kEnded + ".0", false, false, 3600, false},
        TemporaryCase{"AFolderOfThatName", ".kestrel.save.tmp." + kEnded + ".0", true, false, 3600, false},
        TemporaryCase{"ALinkOfThatName", ".kestrel.save.tmp." + kEnded + ".0", false, true, 0, false}),
    [](const testing::TestParamInfo<TemporaryCase>& param) { return std::string(param.param.name); });

TEST(Files, DeleteExistsAndRename) {
    TempFolder folder;
    const std::filesystem::path a = folder / "a";
    const std::filesystem::path b = folder / "b";
    writeText(a, "from a");
    writeText(b, "from b");
    std::filesystem::create_directory(folder / "sub");

    EXPECT_TRUE(engine::fileExists(a));
    // Only files count here; a folder of that name gives false.
    EXPECT_FALSE(engine::fileExists(folder / "sub"));
    EXPECT_FALSE(engine::fileExists(folder / "nothing"));

    // The target already exists, and the rename replaces it.
    ASSERT_TRUE(engine::renameFile(a, b).ok());
    EXPECT_FALSE(engine::fileExists(a));
    EXPECT_EQ(readText(b), "from a");
    EXPECT_FALSE(engine::renameFile(a, b).ok()) << "the source is gone";

    EXPECT_TRUE(engine::deleteFile(b).ok());
    EXPECT_FALSE(engine::fileExists(b));
    EXPECT_TRUE(engine::deleteFile(b).ok()) << "a missing file counts as deleted";
    // The folder is empty, so std::filesystem::remove would take it away; deleteFile has to refuse
    // it.
    EXPECT_FALSE(engine::deleteFile(folder / "sub").ok());
    EXPECT_TRUE(std::filesystem::is_directory(folder / "sub"));
}

TEST(Files, CreateFoldersMakesParentsAndRefusesAFile) {
    TempFolder folder;
    EXPECT_TRUE(engine::createFolders(folder / "x/y/z").ok());
    EXPECT_TRUE(std::filesystem::is_directory(folder / "x/y/z"));
    EXPECT_TRUE(engine::createFolders(folder / "x/y/z").ok()) << "an existing folder is fine";
    writeText(folder / "file", "");
    // A file in the way is an error both as the last part of the path and, in the next check, as a
    // parent.
    EXPECT_FALSE(engine::createFolders(folder / "file").ok());
    EXPECT_FALSE(engine::createFolders(folder / "file" / "below").ok());
}

}  // namespace
