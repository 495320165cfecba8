/*
 * Builds streams of serialisation records by appending to one growing buffer, with integers
 * written low byte first and text led by its length. The writing calls return the builder, so a
 * chain reads in the order of the bytes. Nothing checks that the records fit together: the caller
 * has to write the header first, keep ids and counts consistent, supply the values that a class or
 * array heading announces, and finish with the end record.
 */
#pragma once
// Test-side writer of serialisation records, byte by byte, so fixtures don't depend on the
// writer under test. Each call appends one record (or part of one).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game::test {

// Declared type of a member or of array elements, as the record carries it.
struct TypeCode {
    // Selects which other fields typeInfo writes: primitive for 0 and 7, className for 3 and 4,
    // and libraryId for 4 alone. The remaining kinds have no details.
    std::uint8_t binaryType = 2;
    std::uint8_t primitive = 0;
    std::string className;
    std::int32_t libraryId = 0;

    static TypeCode primitiveOf(std::uint8_t code) { return {0, code, {}, 0}; }
    static TypeCode int32() { return primitiveOf(8); }
    static TypeCode string() { return {1, 0, {}, 0}; }
    static TypeCode object() { return {2, 0, {}, 0}; }
    static TypeCode systemClass(std::string name) { return {3, 0, std::move(name), 0}; }
    static TypeCode userClass(std::string name, std::int32_t library) { return {4, 0, std::move(name), library}; }
    static TypeCode objectArray() { return {5, 0, {}, 0}; }
    static TypeCode stringArray() { return {6, 0, {}, 0}; }
    static TypeCode int32Array() { return {7, 8, {}, 0}; }
};

struct MemberCode {
    std::string name;
    TypeCode type;
};

class ByteBuilder {
public:
    ByteBuilder& u8(std::uint8_t value) {
        bytes_.push_back(value);
        return *this;
    }
    ByteBuilder& raw(std::initializer_list<std::uint8_t> values) {
        bytes_.insert(bytes_.end(), values);
        return *this;
    }
    // Writes the characters alone, without the length that text puts in front.
    ByteBuilder& raw(std::string_view text) {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }
    ByteBuilder& i32(std::int32_t value) {
        // Shifting an unsigned copy keeps the sign out of it: -1 becomes FF FF FF FF, and 258
        // becomes 02 01 00 00.
        const auto bits = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(bits >> (8 * i)));
        return *this;
    }
    // Seven bits go into each byte, lowest first, and the top bit is set while more bytes follow:
    // 300 becomes AC 02. The loop tests at its end so that a length of 0 still writes one byte.
    ByteBuilder& lengthPrefix(std::uint32_t length) {
        do {
            const auto low = static_cast<std::uint8_t>(length & 0x7F);
            length >>= 7;
            u8(static_cast<std::uint8_t>(length ? low | 0x80 : low));
        } while (length);
        return *this;
    }
    // The prefix counts bytes, not characters, so a character encoded in two bytes adds 2.
    ByteBuilder& text(std::string_view value) {
        lengthPrefix(static_cast<std::uint32_t>(value.size()));
        return raw(value);
    }

    ByteBuilder& header(std::int32_t rootId = 1, std::int32_t major = 1, std::int32_t minor = 0) {
        return u8(0).i32(rootId).i32(-1).i32(major).i32(minor);
    }
    ByteBuilder& library(std::int32_t id, std::string_view name) { return u8(12).i32(id).text(name); }
    ByteBuilder& string(std::int32_t id, std::string_view value) { return u8(6).i32(id).text(value); }
    ByteBuilder& reference(std::int32_t id) { return u8(9).i32(id); }
    ByteBuilder& null() { return u8(10); }
    // The count is a single byte, so one record covers at most 255 nulls; nulls takes longer runs.
    ByteBuilder& nulls256(std::uint8_t count) { return u8(13).u8(count); }
    ByteBuilder& nulls(std::int32_t count) { return u8(14).i32(count); }
    // The first 8 is the record kind, the second the primitive code that TypeCode::int32 also
    // uses.
    ByteBuilder& int32Typed(std::int32_t value) { return u8(8).u8(8).i32(value); }
    ByteBuilder& messageEnd() { return u8(11); }

    // Complete in one call, since the numbers follow the heading bare, without records of their
    // own.
    ByteBuilder& int32Array(std::int32_t id, const std::vector<std::int32_t>& values) {
        u8(15).i32(id).i32(static_cast<std::int32_t>(values.size())).u8(8);
        for (const std::int32_t value : values) i32(value);
        return *this;
    }
    // Writes the heading only, as do stringArray and binaryArray; the caller appends the elements
    // that length promises.
    ByteBuilder& objectArray(std::int32_t id, std::int32_t length) { return u8(16).i32(id).i32(length); }
    ByteBuilder& stringArray(std::int32_t id, std::int32_t length) { return u8(17).i32(id).i32(length); }
    ByteBuilder& binaryArray(std::int32_t id, std::int32_t length, const TypeCode& element) {
        u8(7).i32(id).u8(0).i32(1).i32(length).u8(element.binaryType);
        return typeInfo(element);
    }

    // Borrows the member list of the earlier class record that metadataId names, so that record
    // has to come first and just the values follow.
    ByteBuilder& classWithId(std::int32_t id, std::int32_t metadataId) { return u8(1).i32(id).i32(metadataId); }

    // ClassWithMembersAndTypes (library > 0) or SystemClassWithMembersAndTypes (library 0).
    ByteBuilder& typedClass(std::int32_t id, std::string_view name, const std::vector<MemberCode>& members,
                            std::int32_t library) {
        u8(library > 0 ? 5 : 4).i32(id).text(name).i32(static_cast<std::int32_t>(members.size()));
        // Three passes, because the record groups all names, then all type bytes, then all type
        // details. For an int32 and a string member, the names are followed by 0 1 and then a lone
        // 8.
        for (const MemberCode& member : members) text(member.name);
        for (const MemberCode& member : members) u8(member.type.binaryType);
        for (const MemberCode& member : members) typeInfo(member.type);
        // Refers to an id written by library. The kind byte 4 already tells the reader that no
        // such id follows.
        if (library > 0) i32(library);
        return *this;
    }

    // ClassWithMembers: names only, every value a record of its own.
    ByteBuilder& untypedClass(std::int32_t id, std::string_view name, const std::vector<std::string>& members,
                              std::int32_t library) {
        u8(3).i32(id).text(name).i32(static_cast<std::int32_t>(members.size()));
        for (const std::string& member : members) text(member);
        return i32(library);
    }

    // Must not be given this builder's own bytes, because a vector cannot insert a range of
    // itself.
    ByteBuilder& append(const std::vector<std::uint8_t>& other) {
        bytes_.insert(bytes_.end(), other.begin(), other.end());
        return *this;
    }
    ByteBuilder& zeros(std::size_t count) {
        bytes_.insert(bytes_.end(), count, 0);
        return *this;
    }

    // The reference is good only while the builder lives, so copy the bytes if the chain began on
    // a temporary.
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }

private:
    ByteBuilder& typeInfo(const TypeCode& type) {
        switch (type.binaryType) {
            case 0:
            case 7: return u8(type.primitive);
            case 3: return text(type.className);
            case 4: return text(type.className).i32(type.libraryId);
            default: return *this;
        }
    }

    std::vector<std::uint8_t> bytes_;
};

}  // namespace game::test
