/*
 * Feeds argument lists to parseCommandLine and compares the options or the one error text it
 * returns. The parser reports problems as text instead of throwing or exiting, so a test of good
 * input first asserts that the error is empty and then reads the options. Refusals sit in tables
 * of arguments and full messages, which pins the wording users see. The options stay readable
 * after a refusal, and the content check cases rely on that.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"

using app::parseCommandLine;

TEST(CommandLine, ReadsTheHeadlessOptions) {
    // The list begins with the first real argument, without the program's own name.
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
    // The number must use up the whole text: 5x starts with a good 5 and is still refused. -3 is a
    // whole number but no count of frames, so it gets the same message as ten.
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
    // The command and the folder are compared for refused lists too. With a and b the first folder
    // is kept and b is named in the error; with --frames the option is not mistaken for a folder,
    // so the folder stays empty.
    const Case cases[] = {
        {{"check-content"}, "", ""},  // not given: the game finds its content
        {{"check-content", "mods/content"}, "mods/content", ""},
        {{"check-content", "a", "b"}, "a", "check-content takes one content folder, not 'b'"},
        {{"check-content", "--frames", "3"}, "", "check-content takes one content folder, not '--frames'"},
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

TEST(CommandLine, ReadsReplaysTheRandomPlayerAndTheReport) {
    auto parsed = parseCommandLine({"--headless", "--record", "out.json", "--monkey", "60", "--seed", "42", "--report",
                                    "r.json", "--audio", "--content", "/opt/k/content"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.record, "out.json");
    EXPECT_EQ(parsed.options.monkeySeconds, 60.0);
    EXPECT_EQ(parsed.options.seed, 42u);
    EXPECT_EQ(parsed.options.report, "r.json");
    EXPECT_TRUE(parsed.options.audio);
    EXPECT_EQ(parsed.options.contentDir, "/opt/k/content");
    // The frame count alone cannot tell a default from a typed value, so a separate flag records
    // that --frames was given.
    EXPECT_FALSE(parsed.options.framesGiven);
    EXPECT_TRUE(parseCommandLine({"--frames", "5"}).options.framesGiven);

    const app::CommandLine defaults = parseCommandLine({}).options;
    // Record and report are tested for being there at all, while an absent content folder is
    // simply an empty text.
    EXPECT_FALSE(defaults.record || defaults.monkeySeconds || defaults.report || defaults.audio);
    EXPECT_EQ(defaults.contentDir, "");
}

TEST(CommandLine, RefusesBadReplayAndRandomPlayerOptions) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    // nan compares false with every number and inf is above 0, so a plain check for values up to 0
    // would let both through. 1e9 is a readable number but far above a day's 86400 seconds. The
    // long seed does not fit in 64 bits and must be refused, not wrapped round.
    const Case cases[] = {
        {{"--monkey", "0"}, "--monkey needs a number of seconds above 0 (at most a day), not '0'"},
        {{"--monkey", "-1"}, "--monkey needs a number of seconds above 0 (at most a day), not '-1'"},
        {{"--monkey", "nan"}, "--monkey needs a number of seconds above 0 (at most a day), not 'nan'"},
        {{"--monkey", "inf"}, "--monkey needs a number of seconds above 0 (at most a day), not 'inf'"},
        {{"--monkey", "1e9"}, "--monkey needs a number of seconds above 0 (at most a day), not '1e9'"},
        {{"--monkey", "5s"}, "--monkey needs a number of seconds above 0 (at most a day), not '5s'"},
        {{"--seed", "-2"}, "--seed needs a whole number from 0, not '-2'"},
        {{"--seed", "99999999999999999999999"}, "--seed needs a whole number from 0, not '99999999999999999999999'"},
        {{"--record"}, "--record needs a value"},
        {{"--report"}, "--report needs a value"},
        {{"--content"}, "--content needs a value"},
        {{"--monkey", "5", "--input", "a.json"}, "--monkey and --input both play the input: choose one"},
    };
    for (const Case& c : cases) EXPECT_EQ(parseCommandLine(c.arguments).error, c.error);
}
