/*
 * Runs one table of byte strings through both functions of the UTF-8 helper. The search gives the
 * offset of the first malformed sequence, or npos for valid text, which includes the empty string
 * and text with a nul inside. The repair keeps valid bytes as they are and puts U+FFFD, the bytes
 * EF BF BD, in place of each bad one.
 */
#include "game/state/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

struct Utf8Case {
    // The offset counts bytes, not characters.
    std::string text;
    std::size_t firstInvalid;
    std::string sanitised;
};

TEST(Utf8, FindsTheFirstMalformedSequenceAndReplacesEachBadByte) {
    const std::size_t ok = std::string::npos;
    // The nul case passes its length, 8, because a string made from the bare literal would end at
    // the nul. In the case cut short, the sequence starts at byte 2 and its two bytes become two
    // replacement marks, not one.
    const std::vector<Utf8Case> cases = {
        {"", ok, ""},
        {"plain", ok, "plain"},
        {std::string("nul\0byte", 8), ok, std::string("nul\0byte", 8)},
        {"caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x90\xA6 \xF4\x8F\xBF\xBF", ok,
         "caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x90\xA6 \xF4\x8F\xBF\xBF"},
        {"a\x80z", 1, "a\xEF\xBF\xBDz"},                                              // stray continuation byte
        {"\xC0\xAF", 0, "\xEF\xBF\xBD\xEF\xBF\xBD"},                                  // overlong '/'
        {"\xE0\x80\xAF", 0, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong, three bytes
        {"\xED\xA0\x80", 0, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                  // surrogate
        {"\xF4\x90\x80\x80", 0, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // beyond U+10FFFF
        {"ok\xE2\x9C", 2, "ok\xEF\xBF\xBD\xEF\xBF\xBD"},                              // cut short
        {"\xFF", 0, "\xEF\xBF\xBD"},
    };
    for (const Utf8Case& c : cases) {
        EXPECT_EQ(utf8::firstInvalid(c.text), c.firstInvalid) << c.text;
        EXPECT_EQ(utf8::sanitised(c.text), c.sanitised) << c.text;
    }
}

}  // namespace
}  // namespace game
