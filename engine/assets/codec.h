#pragma once
// Codecs: how one C++ type is read from content, written back and copied. Every field kind has
// one (this file: true/false, numbers, texts, enumerations by name, lists; math_codecs.h,
// reference_codecs.h, action_list_codec.h and fields.h for the rest). A type the engine does
// not know can specialise engine::Codec itself, or simply declare its fields (see fields.h).
//
// A codec is a struct with:
//   static std::string describe();                                 // "a number": for messages and docs
//   static void read(const ValueReader&, V& out, ReadContext&);    // leaves `out` as it was on an error
//   static void write(const V&, ValueWriter&, WriteContext&);
//   static constexpr bool kRemaps;                                 // holds references that copies remap
//   static void copy(const V& from, V& to, CopyContext&);
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/assets/enum_names.h"
#include "engine/assets/read_context.h"
#include "engine/assets/value_reader.h"

namespace engine {

template <typename V>
struct Codec;  // left undefined: a type without a codec can't be a field

template <typename V>
concept HasCodec = requires { sizeof(Codec<V>); };

// Plain values: copying is assignment.
template <typename V>
struct PlainCodec {
    static constexpr bool kRemaps = false;
    static void copy(const V& from, V& to, CopyContext&) { to = from; }
};

namespace codec {
// "expected a number, got \"ten\""
void expected(ReadContext& context, std::string_view what, const ValueReader& got);
// A whole number from `least` to `most`; numbers such as 3.0 count. False (with an error) otherwise.
bool readWholeNumber(const ValueReader& value, int64_t& out, ReadContext& context, std::string_view what,
                     int64_t least = std::numeric_limits<int64_t>::min(), int64_t most = std::numeric_limits<int64_t>::max());
// A number that fits a float: one past its range (3.5e38) or one that is no number (NaN) is an
// error, not an infinity in the game. False (with an error) otherwise.
bool readFloat(const ValueReader& value, float& out, ReadContext& context, std::string_view what);
// The same for a double: any finite number.
bool readDouble(const ValueReader& value, double& out, ReadContext& context, std::string_view what);
// A list of exactly `count` numbers into `out`. False (with an error) otherwise.
bool readNumbers(const ValueReader& value, float* out, size_t count, ReadContext& context, std::string_view what);
bool readWholeNumbers(const ValueReader& value, int* out, size_t count, ReadContext& context, std::string_view what);
// "Slide, Swing"
std::string joinNames(const std::string_view* names, size_t count);
}  // namespace codec

template <>
struct Codec<bool> : PlainCodec<bool> {
    static std::string describe() { return "true or false"; }
    static void read(const ValueReader& value, bool& out, ReadContext& context) {
        if (value.isBool()) {
            out = value.boolean();
        } else {
            codec::expected(context, describe(), value);
        }
    }
    static void write(bool value, ValueWriter& writer, WriteContext&) { writer.boolean(value); }
};

template <typename V>
    requires(std::is_integral_v<V> && !std::is_same_v<V, bool>)
struct Codec<V> : PlainCodec<V> {
    static std::string describe() { return "a whole number"; }
    static void read(const ValueReader& value, V& out, ReadContext& context) {
        // The field's range, within what content numbers hold (64 bits, signed).
        constexpr int64_t least = static_cast<int64_t>(std::numeric_limits<V>::min());
        constexpr int64_t most = std::in_range<int64_t>(std::numeric_limits<V>::max())
                                     ? static_cast<int64_t>(std::numeric_limits<V>::max())
                                     : std::numeric_limits<int64_t>::max();
        int64_t number = 0;
        if (codec::readWholeNumber(value, number, context, describe(), least, most)) out = static_cast<V>(number);
    }
    static void write(V value, ValueWriter& writer, WriteContext&) { writer.integer(static_cast<int64_t>(value)); }
};

template <typename V>
    requires std::is_floating_point_v<V>
struct Codec<V> : PlainCodec<V> {
    static std::string describe() { return "a number"; }
    static void read(const ValueReader& value, V& out, ReadContext& context) {
        if constexpr (std::is_same_v<V, float>) {
            codec::readFloat(value, out, context, describe());
        } else {
            double number = 0;
            if (codec::readDouble(value, number, context, describe())) out = static_cast<V>(number);
        }
    }
    static void write(V value, ValueWriter& writer, WriteContext&) {
        if constexpr (std::is_same_v<V, float>) {
            writer.floatNumber(value);
        } else {
            writer.number(static_cast<double>(value));
        }
    }
};

template <>
struct Codec<std::string> : PlainCodec<std::string> {
    static std::string describe() { return "a text"; }
    static void read(const ValueReader& value, std::string& out, ReadContext& context) {
        if (value.isString()) {
            out = value.string();
        } else {
            codec::expected(context, describe(), value);
        }
    }
    static void write(const std::string& value, ValueWriter& writer, WriteContext&) { writer.string(value); }
};

template <typename E>
    requires std::is_enum_v<E>
struct Codec<E> : PlainCodec<E> {
    static_assert(NamedEnum<E>, "an enumeration field needs its names: specialise engine::EnumNames (enum_names.h)");

    static std::string names() {
        std::vector<std::string_view> all;
        for (const auto& entry : enumNames<E>()) all.push_back(entry.name);
        return codec::joinNames(all.data(), all.size());
    }
    static std::string describe() { return "one of: " + names(); }
    static void read(const ValueReader& value, E& out, ReadContext& context) {
        if (!value.isString()) {
            codec::expected(context, describe(), value);
            return;
        }
        for (const auto& entry : enumNames<E>()) {
            if (entry.name == value.string()) {
                out = entry.value;
                return;
            }
        }
        context.error(value.brief() + " is not one of: " + names());
    }
    static void write(E value, ValueWriter& writer, WriteContext&) {
        std::string_view name = enumName(value);
        if (name.empty()) {
            writer.null();  // a value without a name cannot be written; reading it back fails loudly
        } else {
            writer.string(name);
        }
    }
};

template <typename V>
struct Codec<std::vector<V>> {
    static_assert(HasCodec<V>, "a list field needs a codec for its elements");
    static constexpr bool kRemaps = Codec<V>::kRemaps;

    static std::string describe() { return "a list (each " + Codec<V>::describe() + ")"; }
    static void read(const ValueReader& value, std::vector<V>& out, ReadContext& context) {
        if (!value.isList()) {
            codec::expected(context, "a list", value);
            return;
        }
        const size_t count = value.size();
        const size_t errorsBefore = context.errorCount();
        std::vector<V> items;
        items.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            ReadContext::Step step(context, i);
            V item{};
            Codec<V>::read(value[i], item, context);
            items.push_back(std::move(item));
        }
        if (context.errorCount() == errorsBefore) out = std::move(items);
    }
    static void write(const std::vector<V>& value, ValueWriter& writer, WriteContext& context) {
        writer.beginList();
        for (const auto& item : value) Codec<V>::write(item, writer, context);
        writer.endList();
    }
    static void copy(const std::vector<V>& from, std::vector<V>& to, CopyContext& context) {
        if constexpr (!kRemaps) {
            to = from;
        } else {
            std::vector<V> items;
            items.reserve(from.size());
            for (const auto& item : from) {
                V copied{};
                Codec<V>::copy(item, copied, context);
                items.push_back(std::move(copied));
            }
            to = std::move(items);
        }
    }
};

}  // namespace engine
