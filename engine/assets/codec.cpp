#include "engine/assets/codec.h"

#include <cmath>

namespace engine::codec {

void expected(ReadContext& context, std::string_view what, const ValueReader& got) {
    context.error("expected " + std::string(what) + ", got " + got.brief());
}

bool readWholeNumber(const ValueReader& value, int64_t& out, ReadContext& context, std::string_view what) {
    if (value.kind() == ValueKind::Integer) {
        out = value.integer();
        return true;
    }
    if (value.kind() == ValueKind::Number) {
        const double number = value.number();
        // 3.0 is a whole number; 2.5 and numbers past the 64-bit range are not.
        if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < 9.2e18) {
            out = static_cast<int64_t>(number);
            return true;
        }
    }
    expected(context, what, value);
    return false;
}

bool readNumbers(const ValueReader& value, float* out, size_t count, ReadContext& context, std::string_view what) {
    if (!value.isList() || value.size() != count) {
        expected(context, what, value);
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        if (!value[i].isNumber()) {
            expected(context, what, value);
            return false;
        }
    }
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<float>(value[i].number());
    return true;
}

bool readWholeNumbers(const ValueReader& value, int* out, size_t count, ReadContext& context, std::string_view what) {
    if (!value.isList() || value.size() != count) {
        expected(context, what, value);
        return false;
    }
    int values[4] = {};
    for (size_t i = 0; i < count && i < 4; ++i) {
        ReadContext::Step step(context, i);
        int64_t number = 0;
        if (!readWholeNumber(value[i], number, context, "a whole number")) return false;
        if (!std::in_range<int>(number)) {
            context.error(value[i].brief() + " is out of range");
            return false;
        }
        values[i] = static_cast<int>(number);
    }
    for (size_t i = 0; i < count && i < 4; ++i) out[i] = values[i];
    return true;
}

std::string joinNames(const std::string_view* names, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) text += ", ";
        text += names[i];
    }
    return text;
}

}  // namespace engine::codec
