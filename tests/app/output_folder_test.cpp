// Files the tools write go only into folders that exist, and nothing is made on the way.
#include <gtest/gtest.h>

#include "app/output_folder.h"
#include "tests/engine/platform/temp_folder.h"

TEST(OutputFolder, OnlyExistingFoldersTakeFiles) {
    platform_test::TempFolder folder;
    platform_test::writeText(folder / "plain.txt", "x");
    struct Case {
        std::filesystem::path file;
        std::string problem;  // "" when the file can be written
    };
    const Case cases[] = {
        {folder / "out.png", ""},
        {"out.png", ""},  // the current folder
        {folder / "missing" / "out.png", (folder / "missing" / "out.png").string() + ": the folder " +
                                             (folder / "missing").string() + " does not exist"},
        {folder / "plain.txt" / "out.png",
         (folder / "plain.txt" / "out.png").string() + ": " + (folder / "plain.txt").string() + " is not a folder"},
        {folder.path() / "", folder.path().string() + "/: not a file name"},
    };
    for (const Case& c : cases) EXPECT_EQ(app::outputFolderProblem(c.file), c.problem) << c.file;
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}
