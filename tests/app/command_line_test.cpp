#include <gtest/gtest.h>

#include "app/command_line.h"

using app::parseCommandLine;

TEST(CommandLine, ReadsTheHeadlessOptions) {
    auto parsed = parseCommandLine({"--headless", "--frames", "30", "--data-dir", "/tmp/k", "--input", "touches.json"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.options.headless);
    EXPECT_EQ(parsed.options.frames, 30);
    EXPECT_EQ(parsed.options.dataDir, "/tmp/k");
    EXPECT_EQ(parsed.options.inputScript, "touches.json");
}

TEST(CommandLine, RefusesWhatItDoesNotUnderstand) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const Case cases[] = {
        {{"--fly"}, "unknown option '--fly'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number of frames, not 'ten'"},
        {{"--frames", "-3"}, "--frames needs a whole number of frames, not '-3'"},
        {{"--frames", "5x"}, "--frames needs a whole number of frames, not '5x'"},
        {{"--data-dir"}, "--data-dir needs a value"},
    };
    for (const Case& c : cases) EXPECT_EQ(parseCommandLine(c.arguments).error, c.error);
}

TEST(CommandLine, ReadsTheContentCheck) {
    struct Case {
        std::vector<std::string> arguments;
        std::string contentDir;
        std::string error;
    };
    const Case cases[] = {
        {{"check-content"}, "content", ""},
        {{"check-content", "mods/content"}, "mods/content", ""},
        {{"check-content", "a", "b"}, "a", "check-content takes one content folder, not 'b'"},
        {{"check-content", "--frames", "3"}, "content", "check-content takes one content folder, not '--frames'"},
    };
    for (const Case& c : cases) {
        auto parsed = parseCommandLine(c.arguments);
        EXPECT_EQ(parsed.error, c.error);
        EXPECT_EQ(parsed.options.command, app::Command::CheckContent);
        EXPECT_EQ(parsed.options.contentDir, c.contentDir);
    }
    EXPECT_EQ(parseCommandLine({"--headless"}).options.command, app::Command::Play);
    // Only the first argument names the command.
    EXPECT_EQ(parseCommandLine({"--headless", "check-content"}).error, "unknown option 'check-content'");
}
