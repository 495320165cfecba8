#pragma once
// A decoded binary serialisation message: every object record by id, with the class metadata
// the records point to. Inline records (strings, nested records written inside an array or a
// member) are entered in the table too, so every member or element that is not null or a
// primitive is a reference to an object id that the table holds.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "game/state/nrbf_format.h"

namespace game::nrbf {

// One member or array element.
struct Value {
    enum class Kind : std::uint8_t { Null, Primitive, Reference };

    Kind kind = Kind::Null;
    PrimitiveType primitiveType = PrimitiveType::None;  // Primitive
    std::uint64_t bits = 0;                             // Primitive: the raw little-endian bits
    std::int32_t objectId = 0;                          // Reference
    std::size_t offset = 0;                             // where the value (or its record) starts

    bool isInt32() const { return kind == Kind::Primitive && primitiveType == PrimitiveType::Int32; }
    std::int32_t int32() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); }
};

// Declared type of one member.
struct MemberInfo {
    std::string name;
    BinaryType type = BinaryType::Object;
    PrimitiveType primitiveType = PrimitiveType::None;  // Primitive, PrimitiveArray
    std::string className;                              // SystemClass, Class
    std::int32_t libraryId = 0;                         // Class
};

// Metadata of a class record, shared by the later records that reuse it by id.
struct ClassInfo {
    std::string name;
    bool systemClass = false;  // no library
    bool hasMemberTypes = true;
    std::int32_t libraryId = 0;
    std::vector<MemberInfo> members;

    std::optional<std::size_t> memberIndex(std::string_view memberName) const;
};

struct ClassObject {
    std::size_t classInfo = 0;   // index into Message::classInfos
    std::vector<Value> members;  // in the order of the class's members
};

struct StringObject {
    std::string value;
};

// Null elements are not stored: `items` holds the others in ascending index order.
struct ArrayItem {
    std::int32_t index = 0;
    Value value;
};

struct ArrayObject {
    BinaryType elementType = BinaryType::Object;
    PrimitiveType elementPrimitive = PrimitiveType::None;
    std::string elementClassName;
    std::int32_t length = 0;
    std::vector<ArrayItem> items;
};

struct Object {
    std::int32_t id = 0;
    RecordType record = RecordType::ObjectNull;  // the record kind it was read from
    std::size_t offset = 0;
    std::variant<ClassObject, StringObject, ArrayObject> body;
};

struct Message {
    std::int32_t rootId = 0;
    std::int32_t headerId = 0;
    std::size_t size = 0;  // bytes up to and including the message end record
    std::map<std::int32_t, std::string> libraries;
    std::vector<ClassInfo> classInfos;
    std::unordered_map<std::int32_t, Object> objects;

    const Object* find(std::int32_t id) const;

    // The reference that closes a cycle of references, if there is one.
    std::optional<Value> findCycle() const;
    const ClassInfo& classInfo(const ClassObject& object) const { return classInfos[object.classInfo]; }
};

}  // namespace game::nrbf
