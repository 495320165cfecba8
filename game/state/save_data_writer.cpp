#include "game/state/save_data_writer.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/state/nrbf_format.h"
#include "game/state/save_data_codec.h"
#include "game/state/save_data_layout.h"
#include "game/state/utf8.h"

namespace game {
namespace {

using nrbf::BinaryType;
using nrbf::RecordType;

using save_layout::Class;
using save_layout::kLibraryId;

using Bytes = std::vector<std::uint8_t>;

// `value` with its bytes in file order (the file is little-endian).
constexpr std::uint32_t littleEndian(std::uint32_t value) {
    if constexpr (std::endian::native == std::endian::little) {
        return value;
    } else {
        return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
    }
}

// Writes through a cursor held in a local: `at = put32(at, value)`.
std::uint8_t* put8(std::uint8_t* at, std::uint8_t byte) {
    *at = byte;
    return at + 1;
}
std::uint8_t* put8(std::uint8_t* at, RecordType type) { return put8(at, static_cast<std::uint8_t>(type)); }
std::uint8_t* put32(std::uint8_t* at, std::int32_t value) {
    const std::uint32_t bits = littleEndian(static_cast<std::uint32_t>(value));
    std::memcpy(at, &bits, 4);  // one store, where four byte stores would each reload the cursor
    return at + 4;
}
std::uint8_t* putBytes(std::uint8_t* at, std::span<const std::uint8_t> bytes) {
    std::memcpy(at, bytes.data(), bytes.size());
    return at + bytes.size();
}

// The bytes written so far, in a buffer that doubles as it fills (from the save buffer's 10,000).
//
// Writers take room for a whole piece (a record head, a text, an array's values), fill it
// through a cursor of their own and hand the cursor back: a byte stored through the sink itself
// may, for all the compiler knows, be the sink's own position, which it would then load again
// before every next byte.
class BufferSink {
public:
    explicit BufferSink(std::size_t capacity) : bytes_(capacity), at_(bytes_.data()), end_(at_ + capacity) {}

    // Where the next `count` bytes go; the cursor past what was written goes back to commit().
    std::uint8_t* room(std::size_t count) {
        if (count > static_cast<std::size_t>(end_ - at_)) [[unlikely]] enlarge(count);
        return at_;
    }
    void commit(std::uint8_t* end) { at_ = end; }

    void put(const std::uint8_t* data, std::size_t count) {
        std::uint8_t* at = room(count);
        std::memcpy(at, data, count);
        commit(at + count);
    }
    void u8(std::uint8_t byte) { commit(put8(room(1), byte)); }
    void i32(std::int32_t value) { commit(put32(room(4), value)); }

    // The bytes written, then zeros up to `size` (at least what was written).
    Bytes take(std::size_t size) {
        bytes_.resize(std::max(size, this->size()));  // nothing past what was written was ever touched: it is zero
        return std::move(bytes_);
    }
    std::size_t size() const { return static_cast<std::size_t>(at_ - bytes_.data()); }

private:
    [[gnu::noinline]] void enlarge(std::size_t count) {
        const std::size_t used = size();
        bytes_.resize(std::max(bytes_.size() * 2, used + count));
        at_ = bytes_.data() + used;
        end_ = bytes_.data() + bytes_.size();
    }

    Bytes bytes_;
    std::uint8_t* at_;
    std::uint8_t* end_;
};

// Length-prefixed UTF-8; text that is not valid UTF-8 goes out with U+FFFD for each bad byte.
void putText(BufferSink& out, std::string_view text) {
    if (text.size() > nrbf::kMaxStringBytes) throw std::length_error("string over the cap of the format");
    std::string repaired;
    if (utf8::firstInvalid(text) != std::string_view::npos) {
        repaired = utf8::sanitised(text);
        if (repaired.size() > nrbf::kMaxStringBytes) throw std::length_error("string over the cap of the format");
        text = repaired;
    }
    std::uint8_t prefix[5];
    std::size_t used = 0;
    auto length = static_cast<std::uint32_t>(text.size());
    do {
        const auto low = static_cast<std::uint8_t>(length & 0x7F);
        length >>= 7;
        prefix[used++] = static_cast<std::uint8_t>(length != 0 ? low | 0x80 : low);
    } while (length != 0);
    out.put(prefix, used);
    out.put(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

std::int32_t checkedLength(std::size_t count) {
    if (count > static_cast<std::size_t>(nrbf::kMaxArrayLength)) throw std::length_error("array over the cap of the format");
    return static_cast<std::int32_t>(count);
}

// Ids of texts already written, in one table sized for every string the record holds.
class TextIds {
public:
    struct Slot {
        const char* data = nullptr;  // nullptr: free (a text's data never is)
        std::uint32_t size = 0;
        std::int32_t id = 0;
    };

    // `slots` is storage kept between writes (its old contents do not matter).
    TextIds(std::size_t most, std::vector<Slot>& slots) : slots_(slots) {
        std::size_t capacity = 16;
        while (capacity < 2 * most) capacity <<= 1;
        slots_.resize(capacity);
        std::memset(static_cast<void*>(slots_.data()), 0, capacity * sizeof(Slot));  // all free
        mask_ = capacity - 1;
    }

    // The id already given to `text`, or `id` now given to it; true when it was new.
    std::pair<std::int32_t, bool> find(std::string_view text, std::int32_t id) {
        for (std::size_t i = hash(text) & mask_;; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (!slot.data) {
                slot = {text.data(), static_cast<std::uint32_t>(text.size()), id};
                return {id, true};
            }
            if (slot.size == text.size() && std::memcmp(slot.data, text.data(), text.size()) == 0) return {slot.id, false};
        }
    }

private:
    // The texts are short ids and names: their length and first and last eight bytes tell
    // them apart well enough (equal hashes only cost a comparison).
    static std::size_t hash(std::string_view text) {
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        const std::size_t n = text.size();
        if (n >= 8) {
            std::memcpy(&head, text.data(), 8);
            std::memcpy(&tail, text.data() + n - 8, 8);
        } else if (n >= 4) {  // two words that may overlap cover the text
            std::uint32_t low, high;
            std::memcpy(&low, text.data(), 4);
            std::memcpy(&high, text.data() + n - 4, 4);
            head = low;
            tail = high;
        } else {
            for (std::size_t i = 0; i < n; ++i) head |= std::uint64_t{static_cast<std::uint8_t>(text[i])} << (8 * i);
        }
        // A product carries a byte's change only to higher bits; the final mix brings it down to
        // the low bits the table's mask keeps (ids that differ in their last byte, "door-1" and
        // "door-2", would otherwise all share one slot and probe in long runs).
        std::uint64_t h = (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ (n * 0x165667B19E3779F9ull);
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        return static_cast<std::size_t>(h);
    }

    std::vector<Slot>& slots_;
    std::size_t mask_ = 0;
};

std::size_t stringCount(const SaveData& save) {
    std::size_t count = 8 + save.playerInventory.size() + save.playerStash.size() + save.levelsData.size() +
                        save.weaponsUnlocked.size() + save.weaponsBought.size() + save.weaponUpgrades.size() +
                        save.unlockedLocations.size() + 2 * save.savedValues.size();
    if (save.playerEquipmentItems) count += save.playerEquipmentItems->size();
    return count;
}

// Follows the formatter's rules exactly (see nrbf_writer.h): object ids count up from 1 at
// every look-up of an object or text, a repeated text is referenced, referenced arrays and
// lists are written after the record that references them (first referenced, first written),
// value-type records are written inline with negated ids.
class Writer {
public:
    enum class Kind { Resources, Strings, Int32s, Levels, Upgrades, Locations, KeyValueList, KeyValueItems, Int32List };

    struct Pending {
        std::int32_t id;
        Kind kind;
        const void* data;
    };

    // What a write keeps apart from its output; kept from one write to the next on each thread, so
    // that a write allocates nothing but the file it returns.
    struct Scratch {
        std::vector<TextIds::Slot> texts;
        std::vector<Pending> queue;
    };

    Writer(const SaveData& save, BufferSink& out, Scratch& scratch)
        : save_(save), out_(out), texts_(stringCount(save), scratch.texts), queue_(scratch.queue) {
        queue_.clear();
    }

    void run() {
        // The header; the root takes id 1, and the library record, written because the root
        // needs it, id 2.
        const std::int32_t rootId = lookUpObject(false).id;
        const std::span<const std::uint8_t> preamble = save_layout::preamble();
        out_.put(preamble.data(), preamble.size());
        nextId_ = kLibraryId + 1;
        previous_ = Previous{};
        classHeader(save_layout::Root, rootId);
        root();
        for (std::size_t next = 0; next < queue_.size(); ++next) {
            const Pending pending = queue_[next];  // a copy: writing it may queue more
            writePending(pending);
        }
        out_.u8(static_cast<std::uint8_t>(RecordType::MessageEnd));
    }

private:
    struct LookUp {
        std::int32_t id;
        bool isNew;
    };

    struct Previous {
        enum class What { Nothing, Object, Text, SharedEmpty } what = What::Nothing;
        std::string_view text;
        std::int32_t id = 0;
    };

    LookUp lookUpText(std::string_view text) {
        if (previous_.what == Previous::What::Text && previous_.text == text) return {previous_.id, false};
        const auto [id, isNew] = texts_.find(text, nextId_++);
        previous_ = {Previous::What::Text, text, id};
        return {id, isNew};
    }

    // Every array and list of the record is its own object, but for the one empty element array
    // that every empty list of secrets shares.
    LookUp lookUpObject(bool sharedEmpty) {
        if (sharedEmpty && previous_.what == Previous::What::SharedEmpty) return {previous_.id, false};
        const std::int32_t counted = nextId_++;
        LookUp result{counted, true};
        if (sharedEmpty) {
            if (sharedEmptyId_ != 0) result = {sharedEmptyId_, false};
            sharedEmptyId_ = result.id;
        }
        previous_ = {sharedEmpty ? Previous::What::SharedEmpty : Previous::What::Object, {}, result.id};
        return result;
    }

    void classHeader(Class kind, std::int32_t id) {
        if (const std::int32_t metadataId = metadataIds_[kind]; metadataId != 0) {
            std::uint8_t* at = out_.room(9);
            at = put8(at, RecordType::ClassWithId);
            at = put32(at, id);
            out_.commit(put32(at, metadataId));
            return;
        }
        metadataIds_[kind] = id;
        const std::span<const std::uint8_t> metadata = save_layout::metadata(kind);
        std::uint8_t* at = out_.room(5 + metadata.size());
        at = put8(at, save_layout::isSystem(kind) ? RecordType::SystemClassWithMembersAndTypes
                                                   : RecordType::ClassWithMembersAndTypes);
        at = put32(at, id);
        out_.commit(putBytes(at, metadata));
    }

    // A null, or a reference to `id`.
    void nullRecord() { out_.u8(static_cast<std::uint8_t>(RecordType::ObjectNull)); }
    void memberReference(std::int32_t id) {
        std::uint8_t* at = out_.room(5);
        at = put8(at, RecordType::MemberReference);
        out_.commit(put32(at, id));
    }

    // Room that a text's record takes at most when it is null, a reference or short and valid.
    static constexpr std::size_t kShortTextRoom = 6 + 127;

    // Writes the text's record at `at`, which has kShortTextRoom bytes of room, and answers the
    // cursor past it; a long text, or one to repair, goes on through the sink, and then the
    // answer is nullptr (the sink holds the position).
    std::uint8_t* textAt(std::uint8_t* at, const NullableString& value) {
        if (!value) return put8(at, RecordType::ObjectNull);
        const LookUp found = lookUpText(*value);
        if (!found.isNew) return put32(put8(at, RecordType::MemberReference), found.id);
        at = put32(put8(at, RecordType::BinaryObjectString), found.id);
        const std::size_t size = value->size();
        if (size < 128 && utf8::isValid(*value)) {  // the common case: the whole record in one go
            at = put8(at, static_cast<std::uint8_t>(size));
            std::memcpy(at, value->data(), size);
            return at + size;
        }
        out_.commit(at);
        putText(out_, *value);
        return nullptr;
    }

    void text(const NullableString& value) {
        if (std::uint8_t* at = textAt(out_.room(kShortTextRoom), value)) out_.commit(at);
    }

    void reference(Kind kind, const void* data, bool sharedEmpty = false) {
        const LookUp found = lookUpObject(sharedEmpty);
        if (found.isNew) queue_.push_back({found.id, kind, data});
        memberReference(found.id);
    }

    void int32(std::int32_t value) { out_.i32(value); }

    void root() {
        reference(Kind::Resources, &save_.playerInventory);
        reference(Kind::Resources, &save_.playerStash);
        if (save_.playerEquipmentItems) {
            reference(Kind::Strings, &*save_.playerEquipmentItems);
        } else {
            nullRecord();
        }
        int32(save_.currentStoryPoint);
        reference(Kind::Int32s, &save_.storyPointsDone);
        reference(Kind::Levels, &save_.levelsData);
        text(save_.equippedWeapon);
        reference(Kind::Strings, &save_.weaponsUnlocked);
        reference(Kind::Strings, &save_.weaponsBought);
        reference(Kind::Upgrades, &save_.weaponUpgrades);
        text(save_.currentScene);
        text(save_.previousScene);
        text(save_.lastLevelId);
        reference(Kind::Locations, &save_.unlockedLocations);
        reference(Kind::KeyValueList, &save_.savedValues);
    }

    void recordArrayHeader(Class element, std::int32_t id, std::size_t length) {
        const std::int32_t count = checkedLength(length);
        const std::span<const std::uint8_t> elementType = save_layout::arrayElementType(element);
        std::uint8_t* at = out_.room(14 + elementType.size());
        at = put8(at, RecordType::BinaryArray);
        at = put32(at, id);
        at = put8(at, static_cast<std::uint8_t>(nrbf::BinaryArrayType::Single));
        at = put32(at, 1);  // rank
        at = put32(at, count);
        out_.commit(putBytes(at, elementType));
    }

    void int32Array(std::int32_t id, const std::vector<std::int32_t>& values) {
        const std::int32_t count = checkedLength(values.size());
        std::uint8_t* at = out_.room(10 + 4 * values.size());
        at = put8(at, RecordType::ArraySinglePrimitive);
        at = put32(at, id);
        at = put32(at, count);
        at = put8(at, static_cast<std::uint8_t>(nrbf::PrimitiveType::Int32));
        for (const std::int32_t value : values) at = put32(at, value);
        out_.commit(at);
    }

    void flushNulls(std::int32_t& nulls) {
        if (nulls == 0) return;
        std::uint8_t* at = out_.room(5);
        if (nulls == 1) {
            at = put8(at, RecordType::ObjectNull);
        } else if (nulls < 256) {
            at = put8(at, RecordType::ObjectNullMultiple256);
            at = put8(at, static_cast<std::uint8_t>(nulls));
        } else {
            at = put8(at, RecordType::ObjectNullMultiple);
            at = put32(at, nulls);
        }
        out_.commit(at);
        nulls = 0;
    }

    void stringArray(std::int32_t id, const std::vector<NullableString>& values) {
        const std::int32_t count = checkedLength(values.size());
        std::uint8_t* at = out_.room(9);
        at = put8(at, RecordType::ArraySingleString);
        at = put32(at, id);
        out_.commit(put32(at, count));
        std::int32_t nulls = 0;
        for (const NullableString& value : values) {
            if (!value) {
                ++nulls;
                continue;
            }
            flushNulls(nulls);
            text(value);
        }
        flushNulls(nulls);
    }

    // An inline value-type record: negated id, no look-up.
    void valueRecord(Class kind) { classHeader(kind, -(nextId_++)); }

    // An inline record and its first member, a text; once the class's metadata is out, the head
    // and the text go as one piece.
    void valueRecordAndText(Class kind, const NullableString& first) {
        const std::int32_t metadataId = metadataIds_[kind];
        if (metadataId == 0) {
            valueRecord(kind);
            text(first);
            return;
        }
        std::uint8_t* at = out_.room(9 + kShortTextRoom);
        at = put8(at, RecordType::ClassWithId);
        at = put32(at, -(nextId_++));
        at = put32(at, metadataId);
        if ((at = textAt(at, first))) out_.commit(at);
    }

    void writePending(const Pending& p) {
        switch (p.kind) {
            case Kind::Resources: {
                const auto& values = *static_cast<const std::vector<SaveData::ResourceIDAndCount>*>(p.data);
                recordArrayHeader(save_layout::Resource, p.id, values.size());
                for (const auto& v : values) {
                    valueRecordAndText(save_layout::Resource, v.resourceID);
                    int32(v.count);
                }
                return;
            }
            case Kind::Strings: stringArray(p.id, *static_cast<const std::vector<NullableString>*>(p.data)); return;
            case Kind::Int32s: int32Array(p.id, *static_cast<const std::vector<std::int32_t>*>(p.data)); return;
            case Kind::Levels: {
                const auto& values = *static_cast<const std::vector<SaveData::LevelData>*>(p.data);
                recordArrayHeader(save_layout::Level, p.id, values.size());
                for (const auto& v : values) {
                    valueRecordAndText(save_layout::Level, v.levelId);
                    int32(v.highscore);
                    if (v.secretsFound) {
                        reference(Kind::Int32List, &*v.secretsFound);
                    } else {
                        nullRecord();
                    }
                    int32(v.lastCheckpointIndex);
                }
                return;
            }
            case Kind::Upgrades: {
                const auto& values = *static_cast<const std::vector<SaveData::WeaponIDAndUpgrade>*>(p.data);
                recordArrayHeader(save_layout::Upgrade, p.id, values.size());
                for (const auto& v : values) {
                    valueRecordAndText(save_layout::Upgrade, v.weaponID);
                    int32(v.upgradeLevel);
                }
                return;
            }
            case Kind::Locations: {
                const auto& values = *static_cast<const std::vector<SaveData::locationID>*>(p.data);
                recordArrayHeader(save_layout::Location, p.id, values.size());
                for (const auto& v : values) {
                    valueRecordAndText(save_layout::Location, v.ID);
                }
                return;
            }
            case Kind::KeyValueList: {
                const auto& values = *static_cast<const std::vector<SaveData::KeyValue>*>(p.data);
                classHeader(save_layout::KeyValueList, p.id);
                reference(Kind::KeyValueItems, &values);
                int32(checkedLength(values.size()));
                int32(0);  // change counter
                return;
            }
            case Kind::KeyValueItems: {
                const auto& values = *static_cast<const std::vector<SaveData::KeyValue>*>(p.data);
                recordArrayHeader(save_layout::KeyValue, p.id, values.size());
                for (const auto& v : values) {
                    valueRecordAndText(save_layout::KeyValue, v.key);
                    text(v.value);
                }
                return;
            }
            case Kind::Int32List: {
                const auto& values = *static_cast<const std::vector<std::int32_t>*>(p.data);
                classHeader(save_layout::Int32List, p.id);
                reference(Kind::Int32s, &values, values.empty());
                int32(checkedLength(values.size()));
                int32(0);  // change counter
                return;
            }
        }
    }

    const SaveData& save_;
    BufferSink& out_;
    std::int32_t nextId_ = 1;
    TextIds texts_;
    Previous previous_;
    std::int32_t sharedEmptyId_ = 0;
    std::int32_t metadataIds_[save_layout::ClassCount] = {};
    std::vector<Pending>& queue_;  // first referenced, first written
};

Writer::Scratch& keptScratch() {
    thread_local Writer::Scratch scratch;
    return scratch;
}

}  // namespace

std::vector<std::uint8_t> writeSaveDataMessage(const SaveData& save) {
    BufferSink out(4096);
    Writer(save, out, keptScratch()).run();
    return out.take(out.size());
}

std::vector<std::uint8_t> writeSaveDataFile(const SaveData& save) {
    BufferSink out(kSaveBufferInitialCapacity);
    Writer(save, out, keptScratch()).run();
    return out.take(saveBufferCapacity(out.size()));
}




}  // namespace game
