#include "game/state/save_data_layout_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/nrbf_format.h"
#include "game/state/save_data_codec.h"
#include "game/state/save_data_layout.h"
#include "game/state/utf8.h"

namespace game {
namespace {

using nrbf::RecordType;
using save_layout::Class;

// Thrown when the input leaves the layout; the generic reader then has the last word.
struct OffLayout {};

constexpr std::uint8_t code(RecordType type) { return static_cast<std::uint8_t>(type); }

enum class Target {
    Inventory, Stash, Equipment, StoryPoints, Levels, Unlocked, Bought, Upgrades, Locations,
    KeyValueList, KeyValueItems, SecretsList, SecretsItems,
};

struct Pending {
    std::int32_t id;
    Target target;
    std::size_t level = 0;  // SecretsList, SecretsItems: which level's secrets
    std::int32_t size = 0;  // KeyValueItems, SecretsItems: the list's _size
};

struct SharedSecrets {
    std::int32_t id;
    std::int32_t size;
};

struct KnownString {
    std::int32_t id;
    std::string_view value;
};

// What the reader keeps while it walks a message. Kept from one read to the next on each thread,
// so that a read allocates nothing but the record it returns; big inputs get their own.
struct Scratch {
    std::vector<Pending> pending;      // in the order they are written
    std::vector<KnownString> strings;  // in the order of their ids
    std::vector<SharedSecrets> sharedSecrets;                     // lists of secrets naming an array read before
    std::vector<std::pair<std::int32_t, std::int32_t>> secretsArrays;  // element arrays of secrets: id, length

    void reset() {
        pending.clear();
        strings.clear();
        sharedSecrets.clear();
        secretsArrays.clear();
    }
};

// Inputs up to this size use the thread's kept scratch; larger ones (hostile, mostly) a fresh one.
constexpr std::size_t kKeptScratchInput = std::size_t{1} << 20;

class LayoutReader {
public:
    // Fills `save`, a new record, in place.
    LayoutReader(std::span<const std::uint8_t> bytes, Scratch& scratch, SaveData& save)
        : in_(bytes),
          save_(save),
          pending_(scratch.pending),
          strings_(scratch.strings),
          sharedSecrets_(scratch.sharedSecrets),
          secretsArrays_(scratch.secretsArrays) {
        scratch.reset();
    }

    void run() {
        bytes(save_layout::start());
        metadataIds_[save_layout::Root] = 1;
        lastObjectId_ = save_layout::kLibraryId;
        root();
        for (std::size_t next = 0; next < pending_.size(); ++next) {
            const Pending pending = pending_[next];  // a copy: reading it may queue more
            object(pending);
        }
        for (const SharedSecrets& shared : sharedSecrets_) {
            // The one array that lists may share is empty.
            const auto array = std::find_if(secretsArrays_.begin(), secretsArrays_.end(),
                                            [&](const auto& known) { return known.first == shared.id; });
            if (array == secretsArrays_.end() || array->second != 0 || shared.size != 0) throw OffLayout{};
        }
        // Texts and objects (both in the order of their growing ids) never share an id.
        auto text = strings_.begin();
        for (const Pending& object : pending_) {
            while (text != strings_.end() && text->id < object.id) ++text;
            if (text != strings_.end() && text->id == object.id) throw OffLayout{};
        }
        expect(code(RecordType::MessageEnd));
    }

private:
    // ---- Bytes ----

    void need(std::size_t count) const {
        if (count > in_.size() - pos_) throw OffLayout{};
    }
    std::uint8_t u8() {
        need(1);
        return in_[pos_++];
    }
    // After need(): the next byte and the next four, unchecked.
    std::uint8_t takeU8() { return in_[pos_++]; }
    std::int32_t takeI32() {
        std::uint32_t value;
        std::memcpy(&value, in_.data() + pos_, 4);
        if constexpr (std::endian::native != std::endian::little) value = __builtin_bswap32(value);
        pos_ += 4;
        return static_cast<std::int32_t>(value);
    }
    std::int32_t i32() {
        need(4);
        return takeI32();
    }
    void expect(std::uint8_t byte) {
        if (u8() != byte) throw OffLayout{};
    }
    void expect32(std::int32_t value) {
        if (i32() != value) throw OffLayout{};
    }
    // Exactly these bytes next.
    void bytes(std::span<const std::uint8_t> expected) {
        need(expected.size());
        if (std::memcmp(in_.data() + pos_, expected.data(), expected.size()) != 0) throw OffLayout{};
        pos_ += expected.size();
    }
    // Length-prefixed, well-formed UTF-8 within the format's cap.
    std::string_view text() {
        need(1);
        std::uint32_t length = in_[pos_];
        if (length < 0x80) {  // the usual one-byte length
            ++pos_;
        } else {
            length = longLength();
        }
        if (length > nrbf::kMaxStringBytes) throw OffLayout{};
        need(length);
        const std::string_view result(reinterpret_cast<const char*>(in_.data() + pos_), length);
        if (!utf8::isValid(result)) throw OffLayout{};
        pos_ += length;
        return result;
    }
    std::uint32_t longLength() {
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            const std::uint8_t byte = u8();
            if (i == 4 && byte > 0x07) throw OffLayout{};
            length |= std::uint32_t{byte & 0x7Fu} << (7 * i);
            if ((byte & 0x80) == 0) break;
        }
        return length;
    }
    // An element count, bounded by the cap and by the bytes left at `smallest` bytes each.
    std::int32_t length(std::size_t smallest) {
        const std::int32_t count = i32();
        if (count < 0 || count > nrbf::kMaxArrayLength) throw OffLayout{};
        if (smallest > 0 && static_cast<std::size_t>(count) > (in_.size() - pos_) / smallest) throw OffLayout{};
        return count;
    }
    void charge(std::size_t amount) {
        // Well inside the generic reader's limit, so that both accept the same files.
        if (amount > budget_) throw OffLayout{};
        budget_ -= amount;
    }

    // ---- Values ----

    void string(NullableString& out) {
        switch (u8()) {
            case code(RecordType::ObjectNull): out.reset(); return;
            case code(RecordType::BinaryObjectString): {
                need(5);  // the id and at least a byte of length
                const std::int32_t id = takeI32();
                const std::string_view value = text();
                // The writer numbers texts in the order it writes them, after the root and the library.
                if (id <= (strings_.empty() ? save_layout::kLibraryId : strings_.back().id)) throw OffLayout{};
                strings_.push_back({id, value});
                charge(sizeof(std::string) + value.size());
                out.emplace(value);
                return;
            }
            case code(RecordType::MemberReference): {
                const std::int32_t id = i32();
                const auto found = std::lower_bound(strings_.begin(), strings_.end(), id,
                                                    [](const KnownString& known, std::int32_t wanted) { return known.id < wanted; });
                if (found == strings_.end() || found->id != id) throw OffLayout{};
                charge(sizeof(std::string) + found->value.size());
                out.emplace(found->value);
                return;
            }
            default: throw OffLayout{};
        }
    }
    NullableString string() {
        NullableString out;
        string(out);
        return out;
    }

    enum class Reference { Null, Later, Shared };

    // A reference to an object written later, or null.
    Reference reference(Target target, std::size_t level = 0) {
        const std::uint8_t record = u8();
        if (record == code(RecordType::ObjectNull)) return Reference::Null;
        if (record != code(RecordType::MemberReference)) throw OffLayout{};
        const std::int32_t id = i32();
        if (id > lastObjectId_) {
            lastObjectId_ = id;
            pending_.push_back({id, target, level, 0});
            return Reference::Later;
        }
        // Only the element array of the lists of secrets may be shared, and only when empty
        // (checked at the end, once every array has been read).
        if (target != Target::SecretsItems || id <= 0) throw OffLayout{};
        sharedSecrets_.push_back({id, 0});
        save_.levelsData[level].secretsFound.emplace();
        return Reference::Shared;
    }

    void root() {
        reference(Target::Inventory);
        reference(Target::Stash);
        reference(Target::Equipment);
        save_.currentStoryPoint = i32();
        reference(Target::StoryPoints);
        reference(Target::Levels);
        string(save_.equippedWeapon);
        reference(Target::Unlocked);
        reference(Target::Bought);
        reference(Target::Upgrades);
        string(save_.currentScene);
        string(save_.previousScene);
        string(save_.lastLevelId);
        reference(Target::Locations);
        reference(Target::KeyValueList);
    }

    // A class record's head, `id` given or (for value-type records) read: the class's full
    // metadata the first time, then a reference to it.
    void classHead(Class c, std::optional<std::int32_t> id) {
        need(9);  // the shortest head, ClassWithId: record, own id, metadata id
        const std::uint8_t record = takeU8();
        const std::int32_t own = takeI32();
        // Value-type records take ids below zero, each lower than the last.
        if (id ? own != *id : own >= lastValueId_) throw OffLayout{};
        if (!id) lastValueId_ = own;
        if (record == code(RecordType::ClassWithId)) {
            if (metadataIds_[c] == 0 || takeI32() != metadataIds_[c]) throw OffLayout{};
            return;
        }
        const RecordType full =
            save_layout::isSystem(c) ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes;
        if (record != code(full) || metadataIds_[c] != 0) throw OffLayout{};
        bytes(save_layout::metadata(c));
        metadataIds_[c] = own;
    }

    // The head of a single-dimension array of records of `c`: its length.
    std::int32_t recordArray(std::int32_t id, Class c) {
        expect(code(RecordType::BinaryArray));
        expect32(id);
        expect(static_cast<std::uint8_t>(nrbf::BinaryArrayType::Single));
        expect32(1);  // rank
        const std::int32_t count = length(9);
        bytes(save_layout::arrayElementType(c));
        return count;
    }

    std::vector<std::int32_t> int32Array(std::int32_t id) {
        expect(code(RecordType::ArraySinglePrimitive));
        expect32(id);
        const std::int32_t count = length(4);
        expect(static_cast<std::uint8_t>(nrbf::PrimitiveType::Int32));
        charge(sizeof(std::int32_t) * static_cast<std::size_t>(count));
        std::vector<std::int32_t> values(static_cast<std::size_t>(count));
        for (std::int32_t& value : values) value = i32();
        return values;
    }

    std::vector<NullableString> stringArray(std::int32_t id) {
        expect(code(RecordType::ArraySingleString));
        expect32(id);
        const std::int32_t count = length(0);
        charge(sizeof(NullableString) * static_cast<std::size_t>(count));
        std::vector<NullableString> values;
        values.reserve(std::min<std::size_t>(static_cast<std::size_t>(count), in_.size() - pos_));
        while (values.size() < static_cast<std::size_t>(count)) {
            need(1);
            std::int64_t nulls = 0;
            switch (in_[pos_]) {
                case code(RecordType::ObjectNullMultiple256):
                    ++pos_;
                    nulls = u8();
                    break;
                case code(RecordType::ObjectNullMultiple):
                    ++pos_;
                    nulls = i32();
                    break;
                default: string(values.emplace_back()); continue;
            }
            if (nulls <= 0 || nulls > count - static_cast<std::int64_t>(values.size())) throw OffLayout{};
            values.resize(values.size() + static_cast<std::size_t>(nulls));
        }
        return values;
    }

    // The array's records, each read in place; of a list's element array only the first `keep`.
    template <typename T, typename ReadOne>
    void records(std::vector<T>& out, std::int32_t id, Class c, std::optional<std::int32_t> keep, ReadOne readOne) {
        const std::int32_t count = recordArray(id, c);
        if (keep && *keep > count) throw OffLayout{};
        charge(sizeof(T) * static_cast<std::size_t>(count));
        out.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            classHead(c, std::nullopt);
            readOne(out.emplace_back());
        }
        if (keep) out.resize(static_cast<std::size_t>(*keep));
    }

    void list(const Pending& p, Class c, Target items) {
        classHead(c, p.id);
        const Reference itemsAt = reference(items, p.level);
        const std::int32_t size = i32();
        i32();  // change counter
        if (size < 0) throw OffLayout{};
        switch (itemsAt) {
            case Reference::Later: pending_.back().size = size; break;
            case Reference::Shared: sharedSecrets_.back().size = size; break;
            case Reference::Null:
                if (size != 0) throw OffLayout{};
                break;
        }
    }

    // Objects come in the order of their ids, which only grow (reference() saw to it).
    void object(const Pending& p) {
        switch (p.target) {
            case Target::Inventory:
            case Target::Stash:
                records(p.target == Target::Inventory ? save_.playerInventory : save_.playerStash, p.id,
                        save_layout::Resource, std::nullopt, [&](SaveData::ResourceIDAndCount& v) {
                            string(v.resourceID);
                            v.count = i32();
                        });
                return;
            case Target::Equipment: save_.playerEquipmentItems = stringArray(p.id); return;
            case Target::Unlocked: save_.weaponsUnlocked = stringArray(p.id); return;
            case Target::Bought: save_.weaponsBought = stringArray(p.id); return;
            case Target::StoryPoints: save_.storyPointsDone = int32Array(p.id); return;
            case Target::Levels: {
                std::size_t index = 0;
                records(save_.levelsData, p.id, save_layout::Level, std::nullopt, [&](SaveData::LevelData& v) {
                    string(v.levelId);
                    v.highscore = i32();
                    reference(Target::SecretsList, index++);  // read later into this record
                    v.lastCheckpointIndex = i32();
                });
                return;
            }
            case Target::Upgrades:
                records(save_.weaponUpgrades, p.id, save_layout::Upgrade, std::nullopt, [&](SaveData::WeaponIDAndUpgrade& v) {
                    string(v.weaponID);
                    v.upgradeLevel = i32();
                });
                return;
            case Target::Locations:
                records(save_.unlockedLocations, p.id, save_layout::Location, std::nullopt,
                        [&](SaveData::locationID& v) { string(v.ID); });
                return;
            case Target::KeyValueList: list(p, save_layout::KeyValueList, Target::KeyValueItems); return;
            case Target::KeyValueItems:
                records(save_.savedValues, p.id, save_layout::KeyValue, p.size, [&](SaveData::KeyValue& v) {
                    string(v.key);
                    string(v.value);
                });
                return;
            case Target::SecretsList:
                save_.levelsData[p.level].secretsFound.emplace();
                list(p, save_layout::Int32List, Target::SecretsItems);
                return;
            case Target::SecretsItems: {
                std::vector<std::int32_t> values = int32Array(p.id);
                secretsArrays_.emplace_back(p.id, static_cast<std::int32_t>(values.size()));
                if (p.size > static_cast<std::int32_t>(values.size())) throw OffLayout{};
                values.resize(static_cast<std::size_t>(p.size));
                save_.levelsData[p.level].secretsFound = std::move(values);
                return;
            }
        }
    }

    std::span<const std::uint8_t> in_;
    std::size_t pos_ = 0;
    SaveData& save_;
    std::vector<Pending>& pending_;
    std::vector<KnownString>& strings_;
    std::int32_t metadataIds_[save_layout::ClassCount] = {};
    std::int32_t lastObjectId_ = 0;
    std::int32_t lastValueId_ = 0;
    std::vector<SharedSecrets>& sharedSecrets_;
    std::vector<std::pair<std::int32_t, std::int32_t>>& secretsArrays_;
    std::size_t budget_ = kMaxDecodedSaveBytes / 2;
};

}  // namespace

bool readSaveDataLayout(std::span<const std::uint8_t> bytes, SaveData& save) {
    try {
        if (bytes.size() > kKeptScratchInput) {
            Scratch own;
            LayoutReader(bytes, own, save).run();
        } else {
            thread_local Scratch kept;
            LayoutReader(bytes, kept, save).run();
        }
        return true;
    } catch (const OffLayout&) {
        return false;
    }
}

std::optional<SaveData> readSaveDataLayout(std::span<const std::uint8_t> bytes) {
    std::optional<SaveData> save(std::in_place);
    if (!readSaveDataLayout(bytes, *save)) save.reset();
    return save;
}

}  // namespace game
