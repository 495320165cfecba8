/*
 * Turns level-data values into rotations, colours, keyframes and animation curves, and back. Reads
 * decode into locals and assign `out` as their last step, so an early return leaves the caller's
 * value as it was and the ReadContext holds the error. Curves build on the other codecs here: the
 * list codec handles their keys as Keyframes, whose tangents go through readTangent and
 * writeTangent.
 */
#include "engine/assets/math_codecs.h"

#include <cmath>
#include <optional>

namespace engine {

namespace codec {

// `values` must point at no fewer than `count` floats; a count of 0 writes an empty list.
void writeNumbers(ValueWriter& writer, const float* values, size_t count) {
    writer.beginList();
    for (size_t i = 0; i < count; ++i) writer.floatNumber(values[i]);
    writer.endList();
}

// On false `channels` may be untouched or partly filled, so callers use it only after true. The
// length test comes first because the indexing below relies on it.
bool parseHexColor(std::string_view text, uint8_t (&channels)[4]) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Opaque unless the text says otherwise: seven characters leave this value alone, nine
    // overwrite it with the fourth pair.
    channels[3] = 255;
    // Runs three times for 7 characters and four times for 9, since 3 * 2 + 1 < 7 and 4 * 2 + 1 <
    // 9 both fail. In "#ff8800" the second round takes text[3] and text[4], giving 8 * 16 + 8 =
    // 136.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int high = digit(text[1 + i * 2]);
        const int low = digit(text[2 + i * 2]);
        if (high < 0 || low < 0) return false;
        channels[i] = static_cast<uint8_t>(high * 16 + low);
    }
    return true;
}

}  // namespace codec

// The list's length picks the meaning: three numbers are angles, and everything else is left to
// the four-number read, which also deals with values that are no list. The four numbers are stored
// as written.
void Codec<Quaternion>::read(const ValueReader& value, Quaternion& out, ReadContext& context) {
    float v[4];
    if (value.isList() && value.size() == 3) {
        if (codec::readNumbers(value, v, 3, context, describe())) out = Quaternion::euler(v[0], v[1], v[2]);
        return;
    }
    if (codec::readNumbers(value, v, 4, context, describe())) out = {v[0], v[1], v[2], v[3]};
}

void Codec<Color>::read(const ValueReader& value, Color& out, ReadContext& context) {
    if (value.isString()) {
        uint8_t channels[4];
        if (!codec::parseHexColor(value.string(), channels)) {
            codec::expected(context, describe(), value);
            return;
        }
        // Bytes become fractions of 255: 255 gives 1.0 and 136 about 0.533.
        out = {channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f};
        return;
    }
    // The preset 1 is the alpha of a three-number list, which fills only v[0] to v[2].
    float v[4] = {0, 0, 0, 1};
    const size_t count = value.isList() && value.size() == 3 ? 3 : 4;
    if (codec::readNumbers(value, v, count, context, describe())) out = {v[0], v[1], v[2], v[3]};
}

// Hex texts give the bytes directly. Unlike Color, a list has no three-number form here, so alpha
// has to be written out.
void Codec<Color32>::read(const ValueReader& value, Color32& out, ReadContext& context) {
    if (value.isString()) {
        uint8_t channels[4];
        if (!codec::parseHexColor(value.string(), channels)) {
            codec::expected(context, describe(), value);
            return;
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
        return;
    }
    int v[4];
    if (!codec::readWholeNumbers(value, v, 4, context, describe())) return;
    // The range is checked before the casts below, which would wrap silently: 256 would become 0.
    // The first channel out of range ends the read.
    for (int channel : v) {
        if (channel < 0 || channel > 255) {
            context.error("colour channels go from 0 to 255, not " + std::to_string(channel));
            return;
        }
    }
    out = {static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[2]), static_cast<uint8_t>(v[3])};
}

// Alpha is written even when opaque, so the text has nine characters and parseHexColor gets the
// same four bytes back.
void Codec<Color32>::write(const Color32& value, ValueWriter& writer, WriteContext&) {
    static constexpr char kDigits[] = "0123456789abcdef";
    const uint8_t channels[4] = {value.r, value.g, value.b, value.a};
    std::string text = "#";
    for (uint8_t channel : channels) {
        // High half first, then low: 200 gives 12 and 8, written "c8".
        text += kDigits[channel >> 4];
        text += kDigits[channel & 15];
    }
    writer.string(text);
}

namespace {

// A number (in range), or "Infinity" / "-Infinity". Nullopt: not a tangent; false: reported.
std::optional<bool> readTangent(const ValueReader& value, float& out, ReadContext& context) {
    // A failed readFloat comes back as an optional holding false, not as nullopt, so the caller
    // knows the error is already recorded.
    if (value.isNumber()) return codec::readFloat(value, out, context, "a number");
    if (value.isString() && value.string() == "Infinity") {
        out = INFINITY;
        return true;
    }
    if (value.isString() && value.string() == "-Infinity") {
        out = -INFINITY;
        return true;
    }
    return std::nullopt;
}

// Infinite tangents are written as the exact texts readTangent compares with; changing one side
// alone breaks reading back.
void writeTangent(ValueWriter& writer, float tangent) {
    if (std::isinf(tangent)) {
        writer.string(tangent > 0 ? "Infinity" : "-Infinity");
    } else {
        writer.floatNumber(tangent);
    }
}

}  // namespace

void Codec<Keyframe>::read(const ValueReader& value, Keyframe& out, ReadContext& context) {
    // A value that is no list counts as 0 and so shares the error below. Three entries are refused
    // too: tangents come as a pair or not at all.
    const size_t count = value.isList() ? value.size() : 0;
    if (count != 2 && count != 4) {
        codec::expected(context, describe(), value);
        return;
    }
    // With the two-entry form the tangents keep what a default Keyframe holds.
    Keyframe key;
    // Checked before any Step is opened, so this error points at the whole key and not at one of
    // its entries.
    if (!value[0].isNumber() || !value[1].isNumber()) {
        codec::expected(context, describe(), value);
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        ReadContext::Step step(context, i);
        float& number = i == 0 ? key.time : i == 1 ? key.value : i == 2 ? key.inTangent : key.outTangent;
        if (i < 2) {
            if (!codec::readFloat(value[i], number, context, "a number")) return;
            continue;
        }
        std::optional<bool> tangent = readTangent(value[i], number, context);
        // Only nullopt is reported here, since a false was already reported by readFloat; either
        // one abandons the key.
        if (!tangent) context.error("a tangent is a number, \"Infinity\" or \"-Infinity\"");
        if (!tangent || !*tangent) return;
    }
    out = key;
}

void Codec<Keyframe>::write(const Keyframe& value, ValueWriter& writer, WriteContext&) {
    writer.beginList();
    writer.floatNumber(value.time);
    writer.floatNumber(value.value);
    // One non-zero tangent is enough to write both, because read takes two or four entries.
    // In-tangent 0 with an infinite out-tangent gives [time, value, 0, "Infinity"].
    if (value.inTangent != 0.0f || value.outTangent != 0.0f) {
        writeTangent(writer, value.inTangent);
        writeTangent(writer, value.outTangent);
    }
    writer.endList();
}

void Codec<AnimationCurve>::read(const ValueReader& value, AnimationCurve& out, ReadContext& context) {
    // A plain list is itself the keys. For a record this is replaced when "keys" turns up; if it
    // never does, `keys` is still the record and fails the isList test below, which reports the
    // absence.
    ValueReader keys = value;
    AnimationCurve::WrapMode pre = AnimationCurve::WrapMode::Clamp;
    AnimationCurve::WrapMode post = AnimationCurve::WrapMode::Clamp;
    if (value.isRecord()) {
        // The loop goes on after an unknown field, so each of them is reported in one pass before
        // the read gives up.
        bool sound = true;
        for (size_t i = 0; i < value.size(); ++i) {
            std::string_view name = value.memberName(i);
            ReadContext::Step step(context, name);
            if (name == "keys") {
                keys = value.memberValue(i);
            } else if (name == "preWrapMode") {
                Codec<AnimationCurve::WrapMode>::read(value.memberValue(i), pre, context);
            } else if (name == "postWrapMode") {
                Codec<AnimationCurve::WrapMode>::read(value.memberValue(i), post, context);
            } else {
                context.error("unknown field; known fields: keys, preWrapMode, postWrapMode");
                sound = false;
            }
        }
        if (!sound) return;
        if (!keys.isList()) {
            // The Step opened inside the loop has ended, so the path is extended again for this
            // error.
            ReadContext::Step step(context, "keys");
            codec::expected(context, "a list of keys", keys);
            return;
        }
    } else if (!value.isList()) {
        codec::expected(context, describe(), value);
        return;
    }
    std::vector<Keyframe> list;
    // The list codec's result isn't returned, so a grown error count is the sign that some key was
    // bad.
    const size_t errorsBefore = context.errorCount();
    if (value.isRecord()) {
        ReadContext::Step step(context, "keys");
        Codec<std::vector<Keyframe>>::read(keys, list, context);
    } else {
        Codec<std::vector<Keyframe>>::read(keys, list, context);
    }
    if (context.errorCount() != errorsBefore) return;
    AnimationCurve curve(list);
    // A curve that ends up with fewer keys than the list is refused: three keys giving a length of
    // 2 means two had the same time.
    if (static_cast<size_t>(curve.length()) != list.size()) {
        context.error("two keys share a time");
        return;
    }
    curve.preWrapMode = pre;
    curve.postWrapMode = post;
    out = curve;
}

void Codec<AnimationCurve>::write(const AnimationCurve& value, ValueWriter& writer, WriteContext& context) {
    // The bare list is used only when both modes are Clamp, the values read assumes when it gets a
    // list; any other pair needs the record to survive a round trip.
    const bool plain =
        value.preWrapMode == AnimationCurve::WrapMode::Clamp && value.postWrapMode == AnimationCurve::WrapMode::Clamp;
    if (!plain) {
        writer.beginRecord();
        writer.key("keys");
    }
    Codec<std::vector<Keyframe>>::write(value.keys(), writer, context);
    if (!plain) {
        writer.key("preWrapMode");
        Codec<AnimationCurve::WrapMode>::write(value.preWrapMode, writer, context);
        writer.key("postWrapMode");
        Codec<AnimationCurve::WrapMode>::write(value.postWrapMode, writer, context);
        writer.endRecord();
    }
}

}  // namespace engine
