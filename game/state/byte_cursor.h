#pragma once
// Bounds-checked reading of little-endian numbers and length-prefixed UTF-8 strings from
// untrusted bytes. Every fault throws ReadFailure with the offset where it was found.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace game::nrbf {

// Used inside the reader only; readMessage turns it into a DecodeError.
struct ReadFailure {
    std::size_t offset;
    std::string what;
};

[[noreturn]] void failAt(std::size_t offset, std::string what);

class ByteCursor {
public:
    explicit ByteCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t pos() const { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }

    // `what` names the thing being read, for the error text.
    void need(std::size_t count, std::string_view what) const;
    std::uint8_t u8(std::string_view what);
    std::uint64_t littleEndian(std::size_t count, std::string_view what);
    std::int32_t i32(std::string_view what);
    std::string_view take(std::size_t count, std::string_view what);

    // A 7-bit variable-length byte count (at most 5 bytes, at most 2^31 - 1, at most
    // kMaxStringBytes and the bytes left), then that many bytes of well-formed UTF-8.
    std::string lengthPrefixedString(std::string_view what);

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

}  // namespace game::nrbf
