/*
 * Decides how many bytes form one well-formed UTF-8 sequence, and builds a scan and a repair on
 * that test. sequenceLength alone holds the rules. firstInvalid and sanitised hand it the rest of
 * the text from the current offset, step on by the length it returns and take 0 as a bad byte, so
 * both agree on what is malformed.
 */
#include "game/state/utf8.h"

#include <cstdint>
#include <cstring>

namespace game::utf8 {

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::size_t sequenceLength(std::string_view text) {
    if (text.empty()) return 0;
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80) return 1;

    std::size_t length = 0;
    unsigned char secondMin = 0x80;
    unsigned char secondMax = 0xBF;
    // 0xC0 and 0xC1 match no branch, as they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) secondMin = 0xA0;  // overlong
        if (lead == 0xED) secondMax = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) secondMin = 0x90;  // overlong
        if (lead == 0xF4) secondMax = 0x8F;  // beyond U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    // The narrowed range does the work of isContinuation for this byte too. E0 80 80 fails here
    // because 0x80 is below 0xA0.
    if (at(1) < secondMin || at(1) > secondMax) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!isContinuation(at(i))) return 0;
    }
    return length;
}

std::size_t firstInvalid(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    for (;;) {
        // Runs of ASCII, eight bytes at a time where there are eight: most texts of a save are
        // nothing else.
        while (i + 8 <= size) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            // Breaking leaves i at the start of the word; the byte loop below then finds the exact
            // position.
            if (word & 0x8080808080808080ull) break;
            i += 8;
        }
        while (i < size && bytes[i] < 0x80) ++i;
        if (i >= size) return std::string_view::npos;
        const std::size_t length = sequenceLength(text.substr(i));
        if (length == 0) return i;
        i += length;
    }
}

std::string sanitised(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = sequenceLength(text.substr(i));
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            // Skips one byte, not the whole broken sequence: a text ending in E2 82 yields two
            // replacement characters.
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

}  // namespace game::utf8
