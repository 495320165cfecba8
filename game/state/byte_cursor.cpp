/*
 * Reads values from a byte span by moving one position forward. Each read first checks through
 * need() that enough bytes are left, so the position never passes the end and remaining() cannot
 * wrap below zero.
 */
#include "game/state/byte_cursor.h"

#include <utility>

#include "game/state/nrbf_format.h"
#include "game/state/utf8.h"

namespace game::nrbf {

namespace {

std::string str(std::size_t n) { return std::to_string(n); }

}  // namespace

void failAt(std::size_t offset, std::string what) { throw ReadFailure{offset, std::move(what)}; }

void ByteCursor::need(std::size_t count, std::string_view what) const {
    // Comparing with what is left, and not adding the count to the position, keeps a huge count
    // from overflowing.
    if (count > remaining()) {
        failAt(pos_, "input ends inside " + std::string(what) + " (needs " + str(count) + " bytes, " +
                         str(remaining()) + " left)");
    }
}

std::uint8_t ByteCursor::u8(std::string_view what) {
    need(1, what);
    return bytes_[pos_++];
}

std::uint64_t ByteCursor::littleEndian(std::size_t count, std::string_view what) {
    need(count, what);
    std::uint64_t value = 0;
    // The first byte is the lowest: 34 12 in hex reads as 0x1234. The count must be at most 8, as
    // a shift by 64 or more is undefined.
    for (std::size_t i = 0; i < count; ++i) value |= std::uint64_t{bytes_[pos_ + i]} << (8 * i);
    pos_ += count;
    return value;
}

std::int32_t ByteCursor::i32(std::string_view what) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(littleEndian(4, what)));
}

std::string_view ByteCursor::take(std::size_t count, std::string_view what) {
    need(count, what);
    const auto* begin = reinterpret_cast<const char*>(bytes_.data() + pos_);
    pos_ += count;
    // The view points into the input and is valid only as long as those bytes are.
    return {begin, count};
}

std::string ByteCursor::lengthPrefixedString(std::string_view what) {
    const std::size_t start = pos_;
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
        const std::uint8_t byte = u8(what);
        // The fifth byte supplies bits 28 to 30, so 0x07 is its largest value. The test also
        // rejects a continuation bit there, which ends the loop. For example, AC 02 gives 0x2C +
        // (2 << 7) = 300.
        if (i == 4 && byte > 0x07) failAt(start, "length of " + std::string(what) + " is out of range");
        length |= std::uint32_t{byte & 0x7Fu} << (7 * i);
        if ((byte & 0x80) == 0) break;
    }
    if (length > kMaxStringBytes) {
        failAt(start, std::string(what) + " of " + str(length) + " bytes is longer than the " + str(kMaxStringBytes) +
                          "-byte cap");
    }
    // take() would catch this too, but would report the offset after the length and not the
    // string's start.
    if (length > remaining()) {
        failAt(start, std::string(what) + " of " + str(length) + " bytes is longer than the " + str(remaining()) +
                          " bytes left");
    }
    const std::size_t textStart = pos_;
    const std::string_view text = take(length, what);
    const std::size_t bad = utf8::firstInvalid(text);
    if (bad != std::string_view::npos) failAt(textStart + bad, "invalid UTF-8 in " + std::string(what));
    return std::string(text);
}

}  // namespace game::nrbf
