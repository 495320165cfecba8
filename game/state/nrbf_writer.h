#pragma once
// Writes an object graph as one binary serialisation message, laid out the way the standard
// .NET binary formatter lays it out:
// - header (root id 1, header id -1, format 1.0); object ids count up from 1 and are shared
//   with library ids; records of value types get the negated id;
// - a library record before the first record that needs it;
// - full metadata (ClassWithMembersAndTypes / SystemClassWithMembersAndTypes) for the first
//   record of each class, ClassWithId for the later ones;
// - members in declared order: Int32 members inline, strings as BinaryObjectString records,
//   value-type records inline, arrays and reference-type records as MemberReference to a
//   record written after the current one (first referenced, first written);
// - Int32 arrays as ArraySinglePrimitive, string arrays as ArraySingleString, object arrays as
//   ArraySingleObject, arrays of a class as a single-dimension BinaryArray;
// - nulls inside arrays as ObjectNull, runs of 2..255 as ObjectNullMultiple256, longer runs
//   as ObjectNullMultiple; then the message end record.
// - a text is written as a string record where it first occurs and referenced after that (the
//   formatter shares one string object; the game's equal ids come from one asset, so they are);
// - an array or reference-type record that occurs more than once (the same pointer) is written
//   once and referenced from every place, as the formatter does for one object.
// Text that is not valid UTF-8 is written with U+FFFD in place of each bad byte, so every
// message written reads back.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "game/state/nrbf_format.h"

namespace game::nrbf {

// Declared type of a member or of array elements.
struct OutType {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;  // Primitive, PrimitiveArray
    std::string className;                          // SystemClass, Class
    std::string library;                            // Class

    static OutType int32() { return {BinaryType::Primitive, PrimitiveType::Int32, {}, {}}; }
    static OutType string() { return {BinaryType::String, PrimitiveType::None, {}, {}}; }
    static OutType object() { return {BinaryType::Object, PrimitiveType::None, {}, {}}; }
    static OutType stringArray() { return {BinaryType::StringArray, PrimitiveType::None, {}, {}}; }
    static OutType int32Array() { return {BinaryType::PrimitiveArray, PrimitiveType::Int32, {}, {}}; }
    static OutType systemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::None, std::move(name), {}};
    }
    static OutType userClass(std::string name, std::string libraryName) {
        return {BinaryType::Class, PrimitiveType::None, std::move(name), std::move(libraryName)};
    }
};

// Class metadata; a class with an empty library is a system class.
struct OutLayout {
    std::string name;
    std::string library;
    std::vector<std::string> memberNames;
    std::vector<OutType> memberTypes;
};

struct OutClass;
struct OutArray;
struct OutNull {};

using OutValue =
    std::variant<OutNull, std::int32_t, std::string, std::shared_ptr<const OutClass>, std::shared_ptr<const OutArray>>;

struct OutClass {
    std::shared_ptr<const OutLayout> layout;
    bool valueType = false;         // written inline where it occurs, never referenced
    std::vector<OutValue> members;  // one per layout member
};

struct OutArray {
    OutType elementType;
    std::vector<OutValue> elements;
};

// The message bytes, from the header to the message end record.
// Throws std::invalid_argument when a value does not fit its declared type, std::length_error
// when a string or array is over the caps of nrbf_format.h (the reader would refuse it).
std::vector<std::uint8_t> writeMessage(const OutClass& root);

}  // namespace game::nrbf
