/*
 * Checks the analytics sinks: one appends each event to a file as a line of JSON, the other keeps
 * the calls in memory for tests to query. The file tests send events and parse the lines back,
 * including awkward input and a folder that can't be made. The last test covers the process-wide
 * state, where a scope installs the current sink and a separate switch turns sending on or off; it
 * has to put that switch back for later tests.
 */
#include "engine/platform/analytics.h"

#include <cmath>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "temp_folder.h"

namespace {

using Json = nlohmann::ordered_json;
using platform_test::readText;
using platform_test::TempFolder;

// Parses each line by itself, so an event spread over two lines, or an empty line, throws and
// fails the test. The ordered JSON type keeps the keys as written, which the key order check
// relies on.
std::vector<Json> readLines(const std::filesystem::path& file) {
    std::vector<Json> lines;
    std::istringstream text(readText(file));
    for (std::string line; std::getline(text, line);) lines.push_back(Json::parse(line));
    return lines;
}

TEST(JsonLinesAnalytics, WritesOneObjectPerEvent) {
    TempFolder folder;
    // The data folder does not exist yet: the sink makes it.
    engine::JsonLinesAnalytics sink(folder / "data");
    sink.designEvent("Scene:Started:Intro");
    sink.designEvent("Weapon:Upgraded:Sword", 2.0f);
    sink.designEvent("Level:Completed:Imagination:Robot Hub", 1.1f);
    sink.errorReport("isStoryPointDone null", engine::AnalyticsSeverity::Critical);
    sink.namedEvent("storyPointDone", {{"id", 17}, {"title", "Awake"}, {"ratio", 0.25f}});

    // The sink is still open here, so its events must have reached the file by the time each call
    // returns.
    std::vector<Json> lines = readLines(folder / "data" / engine::JsonLinesAnalytics::kFileName);
    ASSERT_EQ(lines.size(), 5u);
    const std::regex utc(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)");
    for (const Json& line : lines) EXPECT_TRUE(std::regex_match(line["time"].get<std::string>(), utc)) << line;

    EXPECT_EQ(lines[0]["kind"], "design");
    EXPECT_EQ(lines[0]["name"], "Scene:Started:Intro");
    // An event sent without a number has no such key at all, rather than a zero.
    EXPECT_FALSE(lines[0].contains("number"));
    EXPECT_EQ(lines[1]["number"], 2.0);
    // Widened to double, 1.1f is about 1.10000002, which would not equal 1.1. The comparison holds
    // only if the shortest text of the float was written.
    EXPECT_EQ(lines[2]["number"], 1.1) << "floats are written in their shortest form";

    EXPECT_EQ(lines[3]["kind"], "error");
    EXPECT_EQ(lines[3]["severity"], "critical");
    EXPECT_EQ(lines[3]["message"], "isStoryPointDone null");

    EXPECT_EQ(lines[4]["kind"], "event");
    EXPECT_EQ(lines[4]["name"], "storyPointDone");
    const Json& values = lines[4]["values"];
    std::vector<std::string> order;
    // Collects the keys in file order. Sorted keys would give id, ratio, title, so this shows that
    // the caller's order is kept.
    for (auto it = values.begin(); it != values.end(); ++it) order.push_back(it.key());
    EXPECT_EQ(order, (std::vector<std::string>{"id", "title", "ratio"}));
    EXPECT_EQ(values["id"], 17);
    // Checked separately because the comparison above would also accept 17.0.
    EXPECT_TRUE(values["id"].is_number_integer());
    EXPECT_EQ(values["title"], "Awake");
    EXPECT_EQ(values["ratio"], 0.25);
}

TEST(JsonLinesAnalytics, AwkwardTextAndNumbersStillMakeValidLines) {
    TempFolder folder;
    {
        engine::JsonLinesAnalytics sink(folder.path());
        // The line break must be escaped in the file, or this event would take up two lines and
        // neither would parse.
        sink.designEvent("quote \" and\nnewline");
        // JSON has no NaN or infinity, so both numbers read back as null.
        sink.designEvent("not a number", std::nanf(""));
        sink.designEvent("infinite", INFINITY);
        // The byte 0xff can't occur in UTF-8. The space after it also ends the hex escape, which
        // would otherwise take in any hex digits that follow.
        sink.designEvent(std::string("bad \xff utf-8"));
        sink.errorReport("sev", engine::AnalyticsSeverity::Debug);
    }
    // Appending: a second sink on the same folder adds to the file.
    engine::JsonLinesAnalytics again(folder.path());
    again.errorReport("later", engine::AnalyticsSeverity::Warning);

    std::vector<Json> lines = readLines(folder / engine::JsonLinesAnalytics::kFileName);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0]["name"], "quote \" and\nnewline");
    EXPECT_TRUE(lines[1]["number"].is_null());
    EXPECT_TRUE(lines[2]["number"].is_null());
    // Tests just the start of the name, leaving open what takes the place of the bad byte.
    EXPECT_EQ(lines[3]["name"].get<std::string>().rfind("bad ", 0), 0u);
    EXPECT_EQ(lines[4]["severity"], "debug");
    EXPECT_EQ(lines[5]["severity"], "warning");
}

TEST(JsonLinesAnalytics, AFailedWriteLogsOnceAndDropsEvents) {
    TempFolder folder;
    // An ordinary file sits where a parent folder is needed, so the data folder can't be created.
    platform_test::writeText(folder / "blocker", "in the way");
    // Starts before the sink is made, so the message is caught whether the constructor or the
    // first event logs it. Three events must still give one message.
    engine::log::Capture log;
    engine::JsonLinesAnalytics sink(folder / "blocker" / "data");
    sink.designEvent("a");
    sink.errorReport("b", engine::AnalyticsSeverity::Error);
    sink.namedEvent("c", {});
    ASSERT_EQ(log.messages().size(), 1u);
    EXPECT_TRUE(log.containsPrefix("Couldn't write analytics file: "));
}

TEST(CapturingAnalytics, RecordsEveryCallInOrder) {
    engine::CapturingAnalytics capture;
    capture.designEvent("StoryPoint:Done:Id:17", 1.0f);
    capture.namedEvent("storyPointDone", {{"id", 17}, {"title", "Awake"}});
    capture.errorReport("setStoryPointDone null", engine::AnalyticsSeverity::Critical);
    capture.designEvent("StoryPoint:Done:Id:17", 1.0f);
    capture.designEvent("Scene:Started:Intro");

    ASSERT_EQ(capture.records().size(), 5u);
    EXPECT_EQ(capture.count(engine::CapturingAnalytics::Kind::Design, "StoryPoint:Done:Id:17"), 2u);
    // The same name under another kind doesn't count; both have to match.
    EXPECT_EQ(capture.count(engine::CapturingAnalytics::Kind::Named, "StoryPoint:Done:Id:17"), 0u);

    const auto* design = capture.findDesign("Scene:Started:Intro");
    ASSERT_NE(design, nullptr);
    EXPECT_FALSE(design->number.has_value());
    EXPECT_EQ(capture.findDesign("StoryPoint:Done:Id:17")->number, 1.0f);

    const auto* error = capture.findError("setStoryPointDone null");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->severity, engine::AnalyticsSeverity::Critical);

    const auto* named = capture.findNamed("storyPointDone");
    ASSERT_NE(named, nullptr);
    ASSERT_NE(named->value("id"), nullptr);
    // std::get throws if the value holds another type, so this also checks that 17 stayed an int
    // and, below, that the literal was stored as a string.
    EXPECT_EQ(std::get<int>(*named->value("id")), 17);
    EXPECT_EQ(std::get<std::string>(*named->value("title")), "Awake");
    EXPECT_EQ(named->value("missing"), nullptr);
    EXPECT_EQ(capture.findNamed("Scene:Started:Intro"), nullptr);
}

TEST(Analytics, CurrentSinkScopeAndSwitch) {
    // Declared outside the scope so that its records can still be read once the sink is no longer
    // installed.
    engine::CapturingAnalytics capture;
    // Nothing is installed: sending is a wiring fault that names the missing service.
    EXPECT_DEATH(engine::analytics().designEvent("before"), "no analytics is installed");
    {
        engine::ScopedAnalytics scope(capture);
        engine::analytics().designEvent("sent");
        // Events sent while the switch is off are dropped, not held back: after it is on again,
        // only "sent" and "on again" are recorded.
        engine::setAnalyticsEnabled(false);
        engine::analytics().designEvent("while off");
        engine::analytics().errorReport("while off", engine::AnalyticsSeverity::Error);
        EXPECT_FALSE(engine::analyticsEnabled());
        engine::setAnalyticsEnabled(true);
        engine::analytics().designEvent("on again");
    }
    // Leaving the scope removes the sink again. The death check runs its statement in a child
    // process, so the abort doesn't end this test.
    EXPECT_DEATH(engine::analytics().designEvent("after"), "no analytics is installed");
    engine::setAnalyticsEnabled(false);
    // No sink is installed here, yet this call must not abort as the one above does: being
    // switched off comes before the missing sink.
    engine::analytics().designEvent("switched off");  // dropped, installed or not
    engine::setAnalyticsEnabled(true);

    ASSERT_EQ(capture.records().size(), 2u);
    EXPECT_EQ(capture.records()[0].name, "sent");
    EXPECT_EQ(capture.records()[1].name, "on again");
}

}  // namespace
