#pragma once
// UTF-8 checks for the strings of the save file: the reader refuses malformed text,
// the writer never produces it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace game::utf8 {

// Length of the well-formed sequence at the start of `text` (1 to 4), or 0 when it is not one
// (stray continuation byte, overlong form, surrogate, beyond U+10FFFF, cut short).
std::size_t sequenceLength(std::string_view text);

// Offset of the first byte that does not start a well-formed sequence, or npos when all is well.
std::size_t firstInvalid(std::string_view text);

// Whether every byte is ASCII (then the text is well-formed). Inline: most texts of a save are
// short ids, checked once per read and write.
inline bool isAscii(std::string_view text) {
    const char* at = text.data();
    std::size_t left = text.size();
    std::uint64_t any = 0;
    for (; left >= 8; at += 8, left -= 8) {
        std::uint64_t word;
        std::memcpy(&word, at, 8);
        any |= word;
    }
    if (left >= 4) {  // the last four to seven bytes as two words that may overlap
        std::uint32_t head, tail;
        std::memcpy(&head, at, 4);
        std::memcpy(&tail, at + left - 4, 4);
        any |= head | tail;
    } else {
        for (; left > 0; ++at, --left) any |= static_cast<unsigned char>(*at);
    }
    return (any & 0x8080808080808080ull) == 0;
}

// Whether the whole text is well-formed.
inline bool isValid(std::string_view text) { return isAscii(text) || firstInvalid(text) == std::string_view::npos; }

// `text` with every byte that does not start a well-formed sequence replaced by U+FFFD.
std::string sanitised(std::string_view text);

}  // namespace game::utf8
