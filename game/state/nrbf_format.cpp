/*
 * Turns record and primitive type codes into text, the first by table lookup and the second by a
 * switch. Both take any byte value and keep no state: a code without a name yields a phrase
 * containing its number.
 */
#include "game/state/nrbf_format.h"

#include <array>
#include <string_view>

namespace game::nrbf {

std::string recordTypeName(std::uint8_t code) {
    // The position is the code, so the order must match RecordType from 0 to 17: entry 9 is
    // MemberReference. With too few entries the last ones would silently be empty.
    static constexpr std::array<std::string_view, 18> names = {
        "SerializedStreamHeader",
        "ClassWithId",
        "SystemClassWithMembers",
        "ClassWithMembers",
        "SystemClassWithMembersAndTypes",
        "ClassWithMembersAndTypes",
        "BinaryObjectString",
        "BinaryArray",
        "MemberPrimitiveTyped",
        "MemberReference",
        "ObjectNull",
        "MessageEnd",
        "BinaryLibrary",
        "ObjectNullMultiple256",
        "ObjectNullMultiple",
        "ArraySinglePrimitive",
        "ArraySingleObject",
        "ArraySingleString",
    };
    // Code 17 is the last one named; 18 goes on to the numeric text.
    if (code < names.size()) return std::string(names[code]);
    return "unknown record type " + std::to_string(code);
}

std::string primitiveTypeName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean: return "Boolean";
        case PrimitiveType::Byte: return "Byte";
        case PrimitiveType::Char: return "Char";
        case PrimitiveType::Decimal: return "Decimal";
        case PrimitiveType::Double: return "Double";
        case PrimitiveType::Int16: return "Int16";
        case PrimitiveType::Int32: return "Int32";
        case PrimitiveType::Int64: return "Int64";
        case PrimitiveType::SByte: return "SByte";
        case PrimitiveType::Single: return "Single";
        case PrimitiveType::TimeSpan: return "TimeSpan";
        case PrimitiveType::DateTime: return "DateTime";
        case PrimitiveType::UInt16: return "UInt16";
        case PrimitiveType::UInt32: return "UInt32";
        case PrimitiveType::UInt64: return "UInt64";
        case PrimitiveType::Null: return "Null";
        case PrimitiveType::String: return "String";
        // None has no name of its own and gives "primitive type 0".
        case PrimitiveType::None: break;
    }
    // Also reached by a value cast from a byte that matches no enumerator, such as the gap at 4.
    return "primitive type " + std::to_string(static_cast<int>(type));
}

}  // namespace game::nrbf
