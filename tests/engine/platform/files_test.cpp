#include "engine/platform/files.h"

#include <csignal>
#include <functional>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "temp_folder.h"

namespace {

using platform_test::entryCount;
using platform_test::readText;
using platform_test::TempFolder;
using platform_test::writeText;

TEST(Files, WriteThenReadKeepsEveryByte) {
    TempFolder folder;
    const std::filesystem::path file = folder / "data.bin";
    const engine::Bytes bytes = {0x00, 0xff, 0x10, 0x00, 0x0a, 0x0d, 0x7f};

    ASSERT_TRUE(engine::writeFileAtomic(file, bytes).ok());
    engine::ReadFileResult read = engine::readFile(file);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.bytes, bytes);

    ASSERT_TRUE(engine::writeFileAtomic(file, std::string_view("second")).ok());
    EXPECT_EQ(engine::readFile(file).text(), "second");
    EXPECT_EQ(entryCount(folder.path()), 1) << "no temporary file may stay behind";
}

TEST(Files, RewriteKeepsTheFilesPermissions) {
    TempFolder folder;
    const std::filesystem::path file = folder / "private.save";
    writeText(file, "old");
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);

    ASSERT_TRUE(engine::writeFileAtomic(file, std::string_view("new")).ok());
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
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

TEST_P(FailedWrite, LeavesTheOldFileIntactAndNoTemporary) {
    const FailedWriteCase& scenario = GetParam();
    if (scenario.needsPermissionChecks && platform_test::runningAsRoot()) {
        GTEST_SKIP() << "permission bits do not stop root; the other cases cover the failure path";
    }
    TempFolder folder;
    const std::filesystem::path target = folder / "kestrel.save";
    writeText(target, "old contents");
    std::function<void()> undo = scenario.prepare(folder.path(), target);
    const int entriesBefore = entryCount(folder.path());

    const std::string big(64 * 1024, 'x');
    engine::FileStatus status = engine::writeFileAtomic(target, big);
    const int entriesAfter = entryCount(folder.path());
    undo();

    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.error.find(target.string()), std::string::npos) << status.error;
    EXPECT_EQ(entriesAfter, entriesBefore);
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
                            std::filesystem::remove(target);
                            std::filesystem::create_directory(target);
                            writeText(target / "inside", "kept");
                            return std::function<void()>([] {});
                        }},
        // The disk filling up mid-write, made reproducible with the file size limit.
        FailedWriteCase{"WriteStopsHalfWay", false,
                        [](const std::filesystem::path&, const std::filesystem::path&) {
                            rlimit old{};
                            ::getrlimit(RLIMIT_FSIZE, &old);
                            auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
                            rlimit small = old;
                            small.rlim_cur = 1024;
                            ::setrlimit(RLIMIT_FSIZE, &small);
                            return std::function<void()>([old, oldHandler] {
                                ::setrlimit(RLIMIT_FSIZE, &old);
                                std::signal(SIGXFSZ, oldHandler);
                            });
                        }},
        FailedWriteCase{"FolderIsReadOnly", true,
                        [](const std::filesystem::path& folder, const std::filesystem::path&) {
                            ::chmod(folder.c_str(), 0555);
                            return std::function<void()>([folder] { ::chmod(folder.c_str(), 0755); });
                        }}),
    [](const testing::TestParamInfo<FailedWriteCase>& param) { return std::string(param.param.name); });

TEST(Files, WriteIntoAMissingFolderFails) {
    TempFolder folder;
    writeText(folder / "plain", "a file, not a folder");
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
    for (const Case& c : {Case{folder / "missing", engine::kMaximumReadSize},
                          Case{folder / "folder", engine::kMaximumReadSize}, Case{folder / "big", 99}}) {
        engine::ReadFileResult read = engine::readFile(c.path, c.limit);
        EXPECT_FALSE(read.ok()) << c.path;
        EXPECT_TRUE(read.bytes.empty());
        EXPECT_EQ(read.error.rfind(c.path.string() + ": ", 0), 0u) << read.error;
    }
    EXPECT_TRUE(engine::readFile(folder / "big", 100).ok());
}

TEST(Files, DeleteExistsAndRename) {
    TempFolder folder;
    const std::filesystem::path a = folder / "a";
    const std::filesystem::path b = folder / "b";
    writeText(a, "from a");
    writeText(b, "from b");
    std::filesystem::create_directory(folder / "sub");

    EXPECT_TRUE(engine::fileExists(a));
    EXPECT_FALSE(engine::fileExists(folder / "sub"));
    EXPECT_FALSE(engine::fileExists(folder / "nothing"));

    ASSERT_TRUE(engine::renameFile(a, b).ok());
    EXPECT_FALSE(engine::fileExists(a));
    EXPECT_EQ(readText(b), "from a");
    EXPECT_FALSE(engine::renameFile(a, b).ok()) << "the source is gone";

    EXPECT_TRUE(engine::deleteFile(b).ok());
    EXPECT_FALSE(engine::fileExists(b));
    EXPECT_TRUE(engine::deleteFile(b).ok()) << "a missing file counts as deleted";
    EXPECT_FALSE(engine::deleteFile(folder / "sub").ok());
    EXPECT_TRUE(std::filesystem::is_directory(folder / "sub"));
}

TEST(Files, CreateFoldersMakesParentsAndRefusesAFile) {
    TempFolder folder;
    EXPECT_TRUE(engine::createFolders(folder / "x/y/z").ok());
    EXPECT_TRUE(std::filesystem::is_directory(folder / "x/y/z"));
    EXPECT_TRUE(engine::createFolders(folder / "x/y/z").ok()) << "an existing folder is fine";
    writeText(folder / "file", "");
    EXPECT_FALSE(engine::createFolders(folder / "file").ok());
    EXPECT_FALSE(engine::createFolders(folder / "file" / "below").ok());
}

}  // namespace
