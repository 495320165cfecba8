#pragma once
// Codes of the published .NET binary serialisation format (MS-NRBF) that the save file uses.
// Multi-byte numbers are little-endian; strings are a 7-bit variable-length byte count, then UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>

namespace game::nrbf {

// First byte of every record.
enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// Declared type of a class member or of array elements.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    None = 0,  // not a primitive (no code 0 exists in the format)
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class BinaryArrayType : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// Caps the reader enforces and the writer keeps to, far above anything a save record holds.
inline constexpr std::int32_t kMaxArrayLength = 1 << 20;
inline constexpr std::int32_t kMaxMemberCount = 1 << 12;
inline constexpr std::size_t kMaxStringBytes = std::size_t{1} << 24;
inline constexpr int kMaxNesting = 64;  // records written inside records

// Names for error texts; unknown codes read as "unknown record type 99" and so on.
std::string recordTypeName(std::uint8_t code);
std::string primitiveTypeName(PrimitiveType type);

}  // namespace game::nrbf
