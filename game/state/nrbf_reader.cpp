/*
 * Turns the bytes of a serialisation message into a table of objects by id, or into an error with
 * the offset where reading failed. One forward pass reads the header and then records up to the
 * end record. Class and array readers fetch their non-primitive contents through readSlot, which
 * goes back to readReferenceable for a record written in place, so the two recurse. References are
 * only noted on the way, because their targets may come later; they are checked, and cycles looked
 * for, after the end record. Failures travel as ReadFailure exceptions until readMessage turns
 * them into a DecodeError.
 */
#include "game/state/nrbf_reader.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "game/state/byte_cursor.h"
#include "game/state/utf8.h"

namespace game::nrbf {

namespace {

std::string str(std::size_t n) { return std::to_string(n); }

// Bytes of a primitive value; Char is 1 to 4 (UTF-8), Decimal and the non-values have none.
std::size_t fixedSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
        case PrimitiveType::Char: return 1;  // at least
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return 8;
        // Callers take 0 as "not supported". They have to test for it before use, since
        // readPrimitiveItems divides by the size.
        default: return 0;
    }
}

// Code 4 is a gap in the numbering. 17 and 18 (Null and String) have names in the enum but are
// refused here, as they carry no fixed-size value.
bool isValidPrimitiveCode(std::uint8_t code) { return code >= 1 && code <= 16 && code != 4; }

// Holds the state of one pass. run() moves the message out at its end, so a parser serves for a
// single call.
class Parser {
public:
    explicit Parser(std::span<const std::uint8_t> bytes) : in_(bytes) {}

    Message run() {
        readHeader();
        for (;;) {
            // Taken before the type byte, so that error offsets and Object::offset point at the
            // first byte of the record.
            const std::size_t start = in_.pos();
            const std::uint8_t code = in_.u8("record type");
            const auto type = static_cast<RecordType>(code);
            if (type == RecordType::MessageEnd) break;
            if (type == RecordType::BinaryLibrary) {
                readLibrary();
            } else if (isReferenceable(code)) {
                // The returned id is not needed here: the object is already in the table. Records
                // at this level have depth 0.
                readReferenceable(type, start, 0);
            } else {
                failAt(start, recordTypeName(code) + " record where an object record was expected");
            }
        }
        // The end record has been consumed, so the size includes it. Bytes after it are not looked
        // at.
        message_.size = in_.pos();
        // Both checks need the complete object table, so they cannot run while records are still
        // being read. A reference without a target is reported before a cycle.
        checkReferences();
        checkAcyclic();
        return std::move(message_);
    }

private:
    // A member or array element: a value, or a run of nulls (arrays only).
    struct Slot {
        Value value;
        // 0 means the slot is the single item in `value`. A positive number stands for that many
        // nulls in a row, and `value` then carries just the offset.
        std::int64_t nullRun = 0;
    };

    // Tells which records carry an object id and end up in the table. It takes the raw byte, so
    // codes outside the enum fall to the default and are refused.
    static bool isReferenceable(std::uint8_t code) {
        switch (static_cast<RecordType>(code)) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::BinaryObjectString:
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: return true;
            default: return false;
        }
    }

    void readHeader() {
        const std::uint8_t code = in_.u8("header");
        if (code != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
            failAt(0, "not a serialisation message: the first record is " + recordTypeName(code) + ", not the header");
        }
        message_.rootId = in_.i32("header");
        message_.headerId = in_.i32("header");
        const std::int32_t major = in_.i32("header");
        const std::int32_t minor = in_.i32("header");
        if (major != 1 || minor != 0) {
            // Offset 9 is where the major version starts: one type byte, then two ids of 4 bytes
            // each.
            failAt(9, "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        }
    }

    void readLibrary() {
        // The caller has consumed the type byte, so this offset is that of the id.
        const std::size_t start = in_.pos();
        const std::int32_t id = in_.i32("library record");
        std::string name = in_.lengthPrefixedString("library name");
        if (!message_.libraries.emplace(id, std::move(name)).second) {
            failAt(start, "duplicate library id " + std::to_string(id));
        }
    }

    // The library has to be read before the class or element type that names it. `offset` serves
    // the error text alone and is the start of the enclosing record, not of the id.
    std::int32_t requireLibrary(std::size_t offset) {
        const std::int32_t id = in_.i32("library id");
        if (!message_.libraries.contains(id)) {
            failAt(offset, "library id " + std::to_string(id) + " has no library record before it");
        }
        return id;
    }

    std::int32_t readObjectId(std::string_view what) {
        const std::size_t offset = in_.pos();
        const std::int32_t id = in_.i32(what);
        if (id == 0) failAt(offset, "object id 0 is not allowed");
        // An id is claimed as soon as it is read, before its object is complete. If object 5
        // contained another record with id 5, the inner one would enter the table first and the
        // outer emplace would then be ignored without notice; this set catches the clash.
        if (!ids_.insert(id).second) failAt(offset, "duplicate object id " + std::to_string(id));
        return id;
    }

    // The result lies between 0 and kMaxArrayLength, but says nothing about whether the elements
    // are there; the item readers deal with that.
    std::int32_t readLength() {
        const std::size_t offset = in_.pos();
        const std::int32_t length = in_.i32("array length");
        if (length < 0) failAt(offset, "negative array length " + std::to_string(length));
        if (length > kMaxArrayLength) {
            failAt(offset,
                   "array length " + std::to_string(length) + " is over the cap of " + std::to_string(kMaxArrayLength));
        }
        return length;
    }

    PrimitiveType readPrimitiveType() {
        const std::size_t offset = in_.pos();
        const std::uint8_t code = in_.u8("primitive type");
        if (!isValidPrimitiveCode(code)) failAt(offset, "invalid primitive type code " + std::to_string(code));
        return static_cast<PrimitiveType>(code);
    }

    Value readPrimitive(PrimitiveType type) {
        Value value;
        value.kind = Value::Kind::Primitive;
        value.primitiveType = type;
        value.offset = in_.pos();
        if (type == PrimitiveType::Char) {
            // A char is written as its UTF-8 sequence.
            const std::string_view head = in_.take(1, "Char value");
            const auto lead = static_cast<unsigned char>(head[0]);
            // The first byte gives the length of the sequence: 0x41 means 1, 0xC3 means 2, 0xE2
            // means 3 and 0xF0 means 4. A stray continuation byte such as 0x80 counts as 2 here
            // and is left to the validity check below.
            const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            std::string sequence(head);
            if (length > 1) sequence += in_.take(length - 1, "Char value");
            if (utf8::sequenceLength(sequence) != length) failAt(value.offset, "invalid UTF-8 in a Char value");
            for (std::size_t i = 0; i < length; ++i) {
                // The bytes are packed first byte lowest, not decoded to a code point: C3 A9
                // becomes 0xA9C3.
                value.bits |= std::uint64_t{static_cast<unsigned char>(sequence[i])} << (8 * i);
            }
            return value;
        }
        const std::size_t size = fixedSize(type);
        // Decimal gets this far, because its type code is valid but it has no fixed size.
        if (size == 0) failAt(value.offset, primitiveTypeName(type) + " values are not supported");
        value.bits = in_.littleEndian(size, primitiveTypeName(type) + " value");
        return value;
    }

    // The declared type of a member or of array elements, with its additional information.
    void readAdditionalInfo(MemberInfo& member, std::size_t recordStart) {
        // What follows depends on the type, and exactly that much must be consumed or all later
        // reads would be shifted. String, Object, ObjectArray and StringArray have nothing more.
        switch (member.type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: member.primitiveType = readPrimitiveType(); break;
            case BinaryType::SystemClass: member.className = in_.lengthPrefixedString("class name"); break;
            case BinaryType::Class:
                member.className = in_.lengthPrefixedString("class name");
                member.libraryId = requireLibrary(recordStart);
                break;
            default: break;
        }
    }

    BinaryType readBinaryType() {
        const std::size_t offset = in_.pos();
        const std::uint8_t code = in_.u8("member type");
        // The codes run from 0 to 7 without a gap, so one comparison with the highest is enough.
        if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            failAt(offset, "invalid member type code " + std::to_string(code));
        }
        return static_cast<BinaryType>(code);
    }

    std::int32_t readReferenceable(RecordType type, std::size_t start, int depth) {
        // Each nested record adds several calls to the stack, so this bounds the recursion. Depth
        // 64 is still read and 65 fails.
        if (depth > kMaxNesting) failAt(start, "records nested more than " + std::to_string(kMaxNesting) + " deep");
        switch (type) {
            case RecordType::BinaryObjectString: return readString(start);
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: return readArray(type, start, depth);
            // Receives the five class record types. This holds because both callers test
            // isReferenceable first.
            default: return readClass(type, start, depth);
        }
    }

    std::int32_t readString(std::size_t start) {
        Object object;
        object.id = readObjectId("string record");
        object.record = RecordType::BinaryObjectString;
        object.offset = start;
        object.body = StringObject{in_.lengthPrefixedString("string")};
        const std::int32_t id = object.id;
        message_.objects.emplace(id, std::move(object));
        return id;
    }

    // Reads the class description in its fixed order: name, member count, all the names, then
    // types and their additional information if the record has them, and last the library id.
    std::size_t readClassInfo(RecordType type, std::size_t start) {
        const bool system =
            type == RecordType::SystemClassWithMembers || type == RecordType::SystemClassWithMembersAndTypes;
        const bool typed =
            type == RecordType::SystemClassWithMembersAndTypes || type == RecordType::ClassWithMembersAndTypes;
        ClassInfo info;
        info.systemClass = system;
        info.hasMemberTypes = typed;
        info.name = in_.lengthPrefixedString("class name");
        const std::size_t countOffset = in_.pos();
        const std::int32_t count = in_.i32("member count");
        if (count < 0) failAt(countOffset, "negative member count " + std::to_string(count));
        if (count > kMaxMemberCount) {
            failAt(countOffset,
                   "member count " + std::to_string(count) + " is over the cap of " + std::to_string(kMaxMemberCount));
        }
        if (static_cast<std::size_t>(count) > in_.remaining()) {  // each name takes a byte at least
            failAt(countOffset, "member count " + std::to_string(count) + " is more than the " + str(in_.remaining()) +
                                    " bytes left");
        }
        info.members.resize(static_cast<std::size_t>(count));
        // The views point into the member names. They stay valid because the vector got its final
        // size above and each name is set before it is inserted.
        std::set<std::string_view> names;
        for (MemberInfo& member : info.members) {
            const std::size_t nameOffset = in_.pos();
            member.name = in_.lengthPrefixedString("member name");
            if (!names.insert(member.name).second) {
                failAt(nameOffset, "duplicate member name '" + member.name + "' in class '" + info.name + "'");
            }
        }
        // The types form one block and the additional information a second, hence two loops. For
        // an Int32 and a String member the bytes are 0, 1 and then 8. Without types the members
        // keep the default Object, so readClass expects a record for each.
        if (typed) {
            for (MemberInfo& member : info.members) member.type = readBinaryType();
            for (MemberInfo& member : info.members) readAdditionalInfo(member, start);
        }
        if (!system) info.libraryId = requireLibrary(start);
        message_.classInfos.push_back(std::move(info));
        // An index and not a reference, since a later push_back may move the whole vector.
        return message_.classInfos.size() - 1;
    }

    std::int32_t readClass(RecordType type, std::size_t start, int depth) {
        Object object;
        object.record = type;
        object.offset = start;
        object.id = readObjectId("class record");
        std::size_t infoIndex = 0;
        if (type == RecordType::ClassWithId) {
            const std::size_t offset = in_.pos();
            const std::int32_t metadataId = in_.i32("metadata id");
            const auto found = metadataByObjectId_.find(metadataId);
            if (found == metadataByObjectId_.end()) {
                failAt(offset, "ClassWithId refers to metadata of object " + std::to_string(metadataId) +
                                   ", which no earlier class record has");
            }
            // Objects made this way are registered as well. If object 1 has the full description,
            // object 2 may name 1 and object 3 may name 2, and all three share one index.
            infoIndex = found->second;
        } else {
            infoIndex = readClassInfo(type, start);
        }
        // Registered before the members, so records inside may reuse this metadata.
        metadataByObjectId_.emplace(object.id, infoIndex);

        ClassObject body;
        body.classInfo = infoIndex;
        const std::size_t memberCount = message_.classInfos[infoIndex].members.size();
        body.members.reserve(memberCount);
        for (std::size_t i = 0; i < memberCount; ++i) {
            // Copied: records read inside may grow classInfos.
            const BinaryType memberType = message_.classInfos[infoIndex].members[i].type;
            const PrimitiveType primitive = message_.classInfos[infoIndex].members[i].primitiveType;
            // A member declared primitive is written as its bare value. readSlot would take the
            // first byte of that value for a record type.
            if (memberType == BinaryType::Primitive) {
                body.members.push_back(readPrimitive(primitive));
                continue;
            }
            const Slot slot = readSlot(depth);
            // A member fills exactly one slot, so even a run of one null is refused; a null member
            // has to be an ObjectNull record.
            if (slot.nullRun > 0) {
                failAt(slot.value.offset,
                       "null run as the value of member '" + message_.classInfos[infoIndex].members[i].name + "'");
            }
            body.members.push_back(slot.value);
        }
        object.body = std::move(body);
        const std::int32_t id = object.id;
        // The object enters the table after the records inside it. A member may still refer to its
        // own container, as references are resolved at the end; checkAcyclic then reports the
        // cycle.
        message_.objects.emplace(id, std::move(object));
        return id;
    }

    std::int32_t readArray(RecordType type, std::size_t start, int depth) {
        Object object;
        object.record = type;
        object.offset = start;
        object.id = readObjectId("array record");
        ArrayObject array;
        if (type == RecordType::BinaryArray) {
            const std::size_t kindOffset = in_.pos();
            const std::uint8_t kind = in_.u8("array kind");
            const std::int32_t rank = in_.i32("array rank");
            // Jagged arrays and those with a lower bound are refused along with the
            // multi-dimensional ones.
            if (kind != static_cast<std::uint8_t>(BinaryArrayType::Single) || rank != 1) {
                failAt(kindOffset, "unsupported BinaryArray (kind " + std::to_string(kind) + ", rank " +
                                       std::to_string(rank) + "); only single-dimension arrays are read");
            }
            array.length = readLength();
            // The element type is laid out like that of a class member, so the same two readers
            // serve for it.
            MemberInfo element;
            element.type = readBinaryType();
            readAdditionalInfo(element, start);
            array.elementType = element.type;
            array.elementPrimitive = element.primitiveType;
            array.elementClassName = element.className;
        } else {
            array.length = readLength();
            if (type == RecordType::ArraySinglePrimitive) {
                array.elementType = BinaryType::Primitive;
                array.elementPrimitive = readPrimitiveType();
            } else {
                array.elementType = type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
            }
        }
        // Primitive elements follow as bare values; all others come as records and may be null.
        if (array.elementType == BinaryType::Primitive) {
            readPrimitiveItems(array);
        } else {
            readItems(array, depth);
        }
        object.body = std::move(array);
        const std::int32_t id = object.id;
        message_.objects.emplace(id, std::move(object));
        return id;
    }

    void readPrimitiveItems(ArrayObject& array) {
        const std::size_t size = fixedSize(array.elementPrimitive);
        if (size == 0) failAt(in_.pos(), primitiveTypeName(array.elementPrimitive) + " arrays are not supported");
        const auto length = static_cast<std::size_t>(array.length);
        // Dividing avoids a product that could overflow, and the test comes before memory is
        // reserved. With 11 bytes left, three Int32 values fail, as 11 / 4 is 2; with 12 they
        // pass. For Char the size is a minimum, so passing does not prove that the array fits.
        if (length > in_.remaining() / size) {
            failAt(in_.pos(), "array of " + str(length) + " " + primitiveTypeName(array.elementPrimitive) +
                                  " values is longer than the " + str(in_.remaining()) + " bytes left");
        }
        array.items.reserve(length);
        for (std::int32_t i = 0; i < array.length; ++i) {
            array.items.push_back(ArrayItem{i, readPrimitive(array.elementPrimitive)});
        }
    }

    void readItems(ArrayObject& array, int depth) {
        // Each element takes at least one byte unless it is part of a null run, which is not stored.
        array.items.reserve(std::min<std::size_t>(static_cast<std::size_t>(array.length), in_.remaining()));
        std::int64_t index = 0;
        while (index < array.length) {
            const Slot slot = readSlot(depth);
            if (slot.nullRun > 0) {
                // In an array of 5 with one element read, a run of 4 ends the array exactly and a
                // run of 5 fails. The check also keeps `index` within the length, which the cast
                // to 32 bits below relies on.
                if (slot.nullRun > array.length - index) {
                    failAt(slot.value.offset, "run of " + std::to_string(slot.nullRun) + " nulls overruns the " +
                                                  std::to_string(array.length - index) + " elements left in the array");
                }
                index += slot.nullRun;
                continue;
            }
            // A single null still advances the index, so stored indexes can have gaps: reference,
            // null, reference gives items 0 and 2.
            if (slot.value.kind != Value::Kind::Null) {
                array.items.push_back(ArrayItem{static_cast<std::int32_t>(index), slot.value});
            }
            ++index;
        }
    }

    // Reads one member or element that is written as a record. `depth` is that of the record
    // containing it.
    Slot readSlot(int depth) {
        for (;;) {
            const std::size_t start = in_.pos();
            const std::uint8_t code = in_.u8("record type");
            Slot slot;
            slot.value.offset = start;
            switch (static_cast<RecordType>(code)) {
                // Library records may stand before the value and do not count as one, so the loop
                // goes on to the next record, with a new start offset.
                case RecordType::BinaryLibrary: readLibrary(); continue;
                case RecordType::ObjectNull: return slot;
                case RecordType::ObjectNullMultiple256:
                    slot.nullRun = in_.u8("null count");
                    // Callers recognise a run by a count above 0, so an empty run would pass for
                    // one ordinary null.
                    if (slot.nullRun == 0) failAt(start, "run of zero nulls");
                    return slot;
                case RecordType::ObjectNullMultiple:
                    slot.nullRun = in_.i32("null count");
                    // This count is a signed 32-bit number, so it can be negative too.
                    if (slot.nullRun <= 0) failAt(start, "run of " + std::to_string(slot.nullRun) + " nulls");
                    return slot;
                case RecordType::MemberReference: {
                    slot.value.kind = Value::Kind::Reference;
                    slot.value.objectId = in_.i32("reference");
                    if (slot.value.objectId == 0) failAt(start, "reference to object id 0");
                    // The target may be defined later, so only the id and the place for an error
                    // text are kept.
                    references_.emplace_back(slot.value.objectId, start);
                    return slot;
                }
                case RecordType::MemberPrimitiveTyped: {
                    const PrimitiveType type = readPrimitiveType();
                    slot.value = readPrimitive(type);
                    // readPrimitive set the offset of the bare value; the slot reports that of its
                    // record, as the other kinds do.
                    slot.value.offset = start;
                    return slot;
                }
                default: break;
            }
            if (!isReferenceable(code)) {
                failAt(start, recordTypeName(code) + " record where a value was expected");
            }
            slot.value.kind = Value::Kind::Reference;
            // A record written in place becomes a reference to its own id. It is in the table by
            // the time this returns, so it needs no entry in references_.
            slot.value.objectId = readReferenceable(static_cast<RecordType>(code), start, depth + 1);
            return slot;
        }
    }

    void checkReferences() const {
        for (const auto& [id, offset] : references_) {
            if (!message_.objects.contains(id)) {
                failAt(offset, "reference to object " + std::to_string(id) + ", which the message never defines");
            }
        }
        // The root may stand anywhere in the stream, so it too can be looked up only now. Offset 1
        // is the root id, right after the header's type byte.
        if (!message_.objects.contains(message_.rootId)) {
            failAt(1, "root object " + std::to_string(message_.rootId) + " is not in the message");
        }
    }

    // After this, following references from any object in the message comes to an end.
    void checkAcyclic() const {
        if (const std::optional<Value> edge = message_.findCycle()) {
            failAt(edge->offset, "reference cycle through object " + std::to_string(edge->objectId));
        }
    }

    ByteCursor in_;
    Message message_;
    // Ids claimed so far, including those of objects still being read.
    std::unordered_set<std::int32_t> ids_;
    // From the id of a class object to its index in classInfos.
    std::unordered_map<std::int32_t, std::size_t> metadataByObjectId_;
    // Target id and offset of each MemberReference, in stream order, so the first bad one is
    // reported.
    std::vector<std::pair<std::int32_t, std::size_t>> references_;
};

}  // namespace

DecodeResult<Message> readMessage(std::span<const std::uint8_t> bytes) {
    try {
        // Only ReadFailure becomes an error result; other exceptions, such as a failed allocation,
        // pass on to the caller.
        return Parser(bytes).run();
    } catch (const ReadFailure& failure) {
        return DecodeError::at(failure.offset, failure.what);
    }
}

}  // namespace game::nrbf
