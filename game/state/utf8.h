#pragma once
// UTF-8 checks for the strings of the save file: the reader refuses malformed text,
// the writer never produces it.
#include <cstddef>
#include <string>
#include <string_view>

namespace game::utf8 {

// Length of the well-formed sequence at the start of `text` (1 to 4), or 0 when it is not one
// (stray continuation byte, overlong form, surrogate, beyond U+10FFFF, cut short).
std::size_t sequenceLength(std::string_view text);

// Offset of the first byte that does not start a well-formed sequence, or npos when all is well.
std::size_t firstInvalid(std::string_view text);

// `text` with every byte that does not start a well-formed sequence replaced by U+FFFD.
std::string sanitised(std::string_view text);

}  // namespace game::utf8
