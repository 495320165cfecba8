#pragma once
// An optional number in content: a number, or null (or left out) for none. The audio settings
// that may be absent (an effect's override pitch) use it. (In namespace engine, where every
// codec lives.)
#include <optional>

#include "engine/assets/codec.h"

namespace engine {

template <>
struct Codec<std::optional<float>> : PlainCodec<std::optional<float>> {
    static std::string describe() { return "a number or null"; }
    static void read(const ValueReader& value, std::optional<float>& out, ReadContext& context) {
        if (value.isNull()) {
            out.reset();
        } else if (float number = 0; value.isNumber()) {
            if (codec::readFloat(value, number, context, describe())) out = number;
        } else {
            codec::expected(context, describe(), value);
        }
    }
    static void write(const std::optional<float>& value, ValueWriter& writer, WriteContext&) {
        if (value) {
            writer.floatNumber(*value);
        } else {
            writer.null();
        }
    }
};

}  // namespace engine
