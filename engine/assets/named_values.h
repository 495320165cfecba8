/*
 * Holds name and value pairs in a vector and reads, writes and copies them through the codec of V,
 * so anything with a codec can be stored by name. A read builds a separate set and moves it into
 * place only if no error was added on the way, so a faulty record leaves the old values whole.
 */
#pragma once
// NamedValues<V>: values by name, in the order content gives them, written as a record whose
// member names are free: {"_Color": "#ff8800", "_Tint": [1, 1, 1, 0.5]}. Materials keep their
// shader properties this way. Names must not be empty.
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/codec.h"

namespace engine {

template <typename V>
struct NamedValues {
    std::vector<std::pair<std::string, V>> entries;

    bool empty() const { return entries.empty(); }
    size_t size() const { return entries.size(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }
    // Searches from the front, so the first entry wins if a name occurs twice. The pointer leads
    // into `entries` and is no longer valid once that vector reallocates or the entry is removed.
    const V* find(std::string_view name) const {
        for (const auto& entry : entries) {
            if (entry.first == name) return &entry.second;
        }
        return nullptr;
    }
};

template <typename V>
struct Codec<NamedValues<V>> {
    static_assert(HasCodec<V>, "named values need a codec for their values");
    // Follows V: a set needs remapping on copy exactly when its values do.
    static constexpr bool kRemaps = Codec<V>::kRemaps;

    static std::string describe() { return "a record of names to values (each " + Codec<V>::describe() + ")"; }
    static void read(const ValueReader& value, NamedValues<V>& out, ReadContext& context) {
        if (!value.isRecord()) {
            codec::expected(context, "a record of names to values", value);
            return;
        }
        const size_t errorsBefore = context.errorCount();
        NamedValues<V> read;
        for (size_t i = 0; i < value.size(); ++i) {
            const std::string name(value.memberName(i));
            if (name.empty()) {
                context.error("a value needs a name");
                // Goes on with the next member so that one pass reports the faults of the later
                // ones too.
                continue;
            }
            ReadContext::Step step(context, name);
            V item{};
            Codec<V>::read(value.memberValue(i), item, context);
            // Added even if reading the item failed; the error count check below then discards the
            // whole set.
            read.entries.emplace_back(name, std::move(item));
        }
        if (context.errorCount() == errorsBefore) out = std::move(read);
    }
    static void write(const NamedValues<V>& value, ValueWriter& writer, WriteContext& context) {
        writer.beginRecord();
        for (const auto& [name, item] : value.entries) {
            writer.key(name);
            Codec<V>::write(item, writer, context);
        }
        writer.endRecord();
    }
    static void copy(const NamedValues<V>& from, NamedValues<V>& to, CopyContext& context) {
        // The assignment makes both vectors equally long, which the indexing below relies on.
        // Values that remap are then copied again one by one through their own codec with the
        // context.
        to = from;
        if constexpr (kRemaps) {
            for (size_t i = 0; i < from.entries.size(); ++i) Codec<V>::copy(from.entries[i].second, to.entries[i].second, context);
        }
    }
};

}  // namespace engine
