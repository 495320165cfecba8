#pragma once
// The fixed pieces of the layout our writer gives the record (the standard formatter's): the
// bytes every message starts with, each class's metadata and the element types of the arrays
// of records. The record's writer emits them; the quick reader compares against them.
#include <cstdint>
#include <span>

namespace game::save_layout {

enum Class { Root, Resource, Level, Location, Upgrade, KeyValue, KeyValueList, Int32List, ClassCount };

// The library record has id 2: it follows the root object, which has id 1.
inline constexpr std::int32_t kLibraryId = 2;

// The lists are system classes (no library).
constexpr bool isSystem(Class c) { return c == KeyValueList || c == Int32List; }

// The header and the library record.
std::span<const std::uint8_t> preamble();
// The preamble, then the root's class record up to its first member value.
std::span<const std::uint8_t> start();
// A full class record after its object id: name, member names, types and (for the game's
// classes) the library id.
std::span<const std::uint8_t> metadata(Class c);
// The element type of a BinaryArray of records of `c`: type code, class name, library id.
std::span<const std::uint8_t> arrayElementType(Class c);

}  // namespace game::save_layout
