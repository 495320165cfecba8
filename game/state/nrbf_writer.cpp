/*
 * Serialises a graph of records and arrays breadth first: the root goes out, then a queue is
 * drained that writing itself keeps filling. Member and element values are written in place or
 * become a reference, and the target of a first reference joins the queue. Ids, known objects,
 * texts, libraries and class metadata live in one set of tables for the whole message, so the
 * order in which values are visited decides every number. The tables are never reset, so one
 * Emitter serves one message.
 */
#include "game/state/nrbf_writer.h"

#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "game/state/utf8.h"

namespace game::nrbf {

namespace {

// Counts go out as signed 32-bit values; without this check a larger size would be cast to a
// wrong, possibly negative, count.
std::int32_t checkedCount(std::size_t count) {
    if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::length_error("count too large for a serialisation message");
    }
    return static_cast<std::int32_t>(count);
}

class Emitter {
public:
    std::vector<std::uint8_t> run(const OutClass& root) {
        u8(RecordType::SerializedStreamHeader);
        i32(1);   // root id
        i32(-1);  // header id
        i32(1);   // major version
        i32(0);   // minor version
        // Must be the first look-up: nextId_ starts at 1, so the root gets the id the header has
        // just announced. It also registers the root, so a member pointing back at it becomes a
        // plain reference.
        const std::int32_t rootId = lookUp(Identity{&root, {}}).id;
        writeClass(root, rootId);
        while (!queue_.empty()) {
            // Copied before the pop, which destroys the front entry. Writing it may append further
            // entries, so the loop ends once no new object turns up.
            const Pending pending = queue_.front();
            queue_.pop_front();
            if (pending.record) {
                writeClass(*pending.record, pending.id);
            } else {
                writeArray(*pending.array, pending.id);
            }
        }
        u8(RecordType::MessageEnd);
        return std::move(out_);
    }

private:
    // One of the two pointers is set, and run picks the writing method by it. The pointers don't
    // own anything; the graph passed to run keeps the objects alive.
    struct Pending {
        std::int32_t id = 0;
        const OutClass* record = nullptr;
        const OutArray* array = nullptr;
    };

    // What the formatter tells objects apart by: one pointer per record or array of the graph,
    // one text per string (see the header).
    struct Identity {
        const void* object = nullptr;  // nullptr for a text
        std::string_view text;

        bool operator==(const Identity&) const = default;
    };

    struct LookUp {
        std::int32_t id = 0;
        bool isNew = false;
    };

    // Object ids as the formatter hands them out: each look-up counts the id up by one, whether
    // the object is new or not, except a look-up of the object looked up just before; a new
    // object takes the number counted.
    LookUp lookUp(const Identity& identity) {
        // Texts compare by content, so two equal strings in a row count as a repeat even when they
        // are separate objects.
        if (previous_ && previous_->first == identity) return {previous_->second, false};
        // Counted before the tables are consulted, so a known object uses up a number too. Looking
        // up A, B, A, C gives 1, 2, 1, 4: the second look-up of A spends 3, which no record then
        // carries.
        const std::int32_t counted = nextId_++;
        LookUp result{counted, true};
        if (identity.object) {
            // try_emplace leaves an existing entry alone, so a known object keeps its first id and
            // the number just counted is dropped.
            const auto [known, added] = objectIds_.try_emplace(identity.object, counted);
            result = {known->second, added};
        } else {
            const auto [known, added] = stringIds_.try_emplace(identity.text, counted);
            result = {known->second, added};
        }
        previous_.emplace(identity, result.id);
        return result;
    }

    void u8(std::uint8_t byte) { out_.push_back(byte); }
    void u8(RecordType type) { u8(static_cast<std::uint8_t>(type)); }
    void u8(BinaryType type) { u8(static_cast<std::uint8_t>(type)); }
    void u8(PrimitiveType type) { u8(static_cast<std::uint8_t>(type)); }

    void i32(std::int32_t value) {
        const auto bits = static_cast<std::uint32_t>(value);
        // Least significant byte first: 258 becomes 02 01 00 00. Shifting the unsigned copy gives
        // -1 as four FF bytes.
        for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(bits >> (8 * i)));
    }

    void lengthPrefixedString(std::string_view text) {
        // Checked before sanitising as well, so that an oversized text is refused without first
        // building a copy up to three times its size.
        if (text.size() > kMaxStringBytes) throw std::length_error("string over the cap of the format");
        const std::string valid = utf8::sanitised(text);  // may grow: each bad byte becomes three
        if (valid.size() > kMaxStringBytes) throw std::length_error("string over the cap of the format");
        auto length = static_cast<std::uint32_t>(valid.size());
        // The prefix counts bytes, seven bits at a time from the low end, with the top bit set
        // while more follow. A length of 300 gives AC 02: 44 with the top bit, then 2. The body
        // runs at least once, so an empty text still gets its single zero byte.
        do {
            const auto low = static_cast<std::uint8_t>(length & 0x7F);
            length >>= 7;
            u8(static_cast<std::uint8_t>(length != 0 ? low | 0x80 : low));
        } while (length != 0);
        out_.insert(out_.end(), valid.begin(), valid.end());
    }

    // Writes the library record the first time a library is needed.
    void ensureLibrary(const std::string& name) {
        if (name.empty() || libraryIds_.contains(name)) return;
        const std::int32_t id = nextId_++;
        previous_.reset();  // the formatter looks up the library's name, which is no object of the graph
        libraryIds_.emplace(name, id);
        u8(RecordType::BinaryLibrary);
        i32(id);
        lengthPrefixedString(name);
    }

    void writeTypeInfo(const OutType& type) {
        switch (type.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: u8(type.primitive); break;
            case BinaryType::SystemClass: lengthPrefixedString(type.className); break;
            case BinaryType::Class:
                lengthPrefixedString(type.className);
                // The library must have been through ensureLibrary before this, as at() throws for
                // an unknown name.
                i32(libraryIds_.at(type.library));
                break;
            default: break;
        }
    }

    void writeClass(const OutClass& record, std::int32_t id) {
        if (!record.layout) throw std::invalid_argument("class record without a layout");
        const OutLayout& layout = *record.layout;
        if (layout.memberNames.size() != layout.memberTypes.size() ||
            record.members.size() != layout.memberTypes.size()) {
            throw std::invalid_argument("class '" + layout.name + "': member names, types and values differ in count");
        }
        // Library records have to come out before the class record begins; started later, they
        // would land in the middle of its metadata.
        ensureLibrary(layout.library);
        for (const OutType& type : layout.memberTypes) {
            if (type.binaryType == BinaryType::Class) ensureLibrary(type.library);
        }

        // Metadata is matched by class name alone, and only the first record's names and types are
        // written. Layouts that share a name must therefore agree in their members. The id stored
        // may be negative, when the first record was of a value type.
        const auto known = metadataIds_.find(layout.name);
        if (known != metadataIds_.end()) {
            u8(RecordType::ClassWithId);
            i32(id);
            i32(known->second);
        } else {
            metadataIds_.emplace(layout.name, id);
            const bool system = layout.library.empty();
            u8(system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
            i32(id);
            lengthPrefixedString(layout.name);
            i32(checkedCount(layout.memberNames.size()));
            for (const std::string& name : layout.memberNames) lengthPrefixedString(name);
            // The type bytes of all members come first, then the extra details of those that have
            // some, then the library id. The two loops can't be merged.
            for (const OutType& type : layout.memberTypes) u8(type.binaryType);
            for (const OutType& type : layout.memberTypes) writeTypeInfo(type);
            if (!system) i32(libraryIds_.at(layout.library));
        }

        for (std::size_t i = 0; i < record.members.size(); ++i) {
            const OutType& type = layout.memberTypes[i];
            // A primitive member is four bare bytes, because the metadata already gives its type.
            // An Int32 in any other slot goes through writeValue, which puts a record byte and a
            // type byte in front.
            if (type.binaryType == BinaryType::Primitive) {
                const auto* value = std::get_if<std::int32_t>(&record.members[i]);
                if (type.primitive != PrimitiveType::Int32 || !value) {
                    throw std::invalid_argument("class '" + layout.name + "', member '" + layout.memberNames[i] +
                                                "': only Int32 primitives are written");
                }
                i32(*value);
            } else {
                writeValue(record.members[i]);
            }
        }
    }

    // A value in a member or element slot that holds a record.
    void writeValue(const OutValue& value) {
        if (std::holds_alternative<OutNull>(value)) {
            u8(RecordType::ObjectNull);
        } else if (const auto* number = std::get_if<std::int32_t>(&value)) {
            u8(RecordType::MemberPrimitiveTyped);
            u8(PrimitiveType::Int32);
            i32(*number);
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            const LookUp found = lookUp(Identity{nullptr, *text});
            if (!found.isNew) {
                memberReference(found.id);
                return;
            }
            u8(RecordType::BinaryObjectString);
            i32(found.id);
            lengthPrefixedString(*text);
        } else if (const auto* record = std::get_if<std::shared_ptr<const OutClass>>(&value)) {
            if (!*record) throw std::invalid_argument("empty class pointer");
            if ((*record)->valueType) {
                // Value types bypass lookUp: they take the next number negated and are not
                // registered, so the same pointer met twice is written out twice. With nextId_ at
                // 7 the record gets -7 and whatever its contents need counts from 8.
                writeClass(**record, -(nextId_++));
            } else {
                reference(record->get(), Pending{0, record->get(), nullptr});
            }
        } else {
            const auto& array = std::get<std::shared_ptr<const OutArray>>(value);
            if (!array) throw std::invalid_argument("empty array pointer");
            reference(array.get(), Pending{0, nullptr, array.get()});
        }
    }

    // The first reference to an object queues it for writing; every one is a member reference.
    void reference(const void* object, Pending pending) {
        // An object is registered here, before it is written, so it is queued once and a
        // reference-type object that leads back to itself ends in a reference. If the root refers
        // to A and B, and A to C, the order is root, A, B, C.
        const LookUp found = lookUp(Identity{object, {}});
        if (found.isNew) {
            pending.id = found.id;
            queue_.push_back(pending);
        }
        memberReference(found.id);
    }

    void memberReference(std::int32_t id) {
        u8(RecordType::MemberReference);
        i32(id);
    }

    void writeArray(const OutArray& array, std::int32_t id) {
        const OutType& type = array.elementType;
        if (array.elements.size() > static_cast<std::size_t>(kMaxArrayLength)) {
            throw std::length_error("array over the cap of the format");
        }
        const std::int32_t length = checkedCount(array.elements.size());
        switch (type.binaryType) {
            case BinaryType::Primitive:
                if (type.primitive != PrimitiveType::Int32)
                    throw std::invalid_argument("only Int32 arrays are written");
                u8(RecordType::ArraySinglePrimitive);
                i32(id);
                i32(length);
                u8(PrimitiveType::Int32);
                for (const OutValue& element : array.elements) {
                    const auto* value = std::get_if<std::int32_t>(&element);
                    if (!value) throw std::invalid_argument("Int32 array with an element that is not an Int32");
                    i32(*value);
                }
                // Elements here are bare numbers without records, so they skip writeElements, and
                // a null among them has been refused above.
                return;
            case BinaryType::String:
                u8(RecordType::ArraySingleString);
                i32(id);
                i32(length);
                break;
            case BinaryType::Object:
                u8(RecordType::ArraySingleObject);
                i32(id);
                i32(length);
                break;
            default:
                // Comes before the record byte for the same reason as in writeClass.
                if (type.binaryType == BinaryType::Class) ensureLibrary(type.library);
                u8(RecordType::BinaryArray);
                i32(id);
                u8(static_cast<std::uint8_t>(BinaryArrayType::Single));
                i32(1);  // rank
                i32(length);
                u8(type.binaryType);
                writeTypeInfo(type);
                break;
        }
        writeElements(array.elements);
    }

    void writeElements(const std::vector<OutValue>& elements) {
        std::int32_t nulls = 0;
        // Nulls are only counted until a value or the end of the array follows. For x, null, null,
        // null, y this writes x, one run record with the count 3, then y. The short form holds its
        // count in one byte, hence the limit of 255.
        const auto flushNulls = [&] {
            if (nulls == 1) {
                u8(RecordType::ObjectNull);
            } else if (nulls > 1 && nulls < 256) {
                u8(RecordType::ObjectNullMultiple256);
                u8(static_cast<std::uint8_t>(nulls));
            } else if (nulls >= 256) {
                u8(RecordType::ObjectNullMultiple);
                i32(nulls);
            }
            nulls = 0;
        };
        for (const OutValue& element : elements) {
            if (std::holds_alternative<OutNull>(element)) {
                ++nulls;
                continue;
            }
            flushNulls();
            writeValue(element);
        }
        // Without this last call, nulls at the end of the array would be lost and the elements
        // would fall short of the length written.
        flushNulls();
    }

    std::vector<std::uint8_t> out_;
    std::int32_t nextId_ = 1;
    std::map<std::string, std::int32_t> libraryIds_;
    std::map<std::string, std::int32_t> metadataIds_;  // by class name: id of the record with the metadata
    std::deque<Pending> queue_;
    // Hashed by content, so equal texts held in different strings share one id.
    std::unordered_map<std::string_view, std::int32_t> stringIds_;  // views into the graph being written
    // Keyed by address: two separate arrays with equal contents are two objects and are both
    // written.
    std::unordered_map<const void*, std::int32_t> objectIds_;
    std::optional<std::pair<Identity, std::int32_t>> previous_;  // the last look-up and its id
};

}  // namespace

// If writing throws, the temporary Emitter goes and its partial bytes with it, so a caller gets a
// complete message or none.
std::vector<std::uint8_t> writeMessage(const OutClass& root) { return Emitter().run(root); }

}  // namespace game::nrbf
