/*
 * Gives each math type a Codec specialisation: read fills a value, write emits one, and describe
 * supplies the wording that read passes along for error messages. Types with a single fixed shape
 * are done inline through the shared number helpers, while those with several spellings or checks
 * have their reads in the source file. A specialisation must be declared before code that would
 * instantiate the general template for its type, so include this header wherever these types are
 * used as fields.
 */
#pragma once
// Codecs for the math types: vectors as lists of numbers, rotations as Euler degrees or four
// numbers, colours as lists or "#rrggbb" texts, animation curves as lists of keys.
#include "engine/assets/codec.h"
#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/math/color32.h"
#include "engine/math/keyframe.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector2_int.h"
#include "engine/math/vector3.h"
#include "engine/math/vector3_int.h"
#include "engine/math/vector4.h"

// The texts wrap modes have in content, so renaming one stops existing files that use it from
// matching. It stands ahead of the curve codec, which reads and writes its modes by these names. A
// new mode needs its own row to have a text.
template <>
struct engine::EnumNames<engine::AnimationCurve::WrapMode> {
    static constexpr EnumName<AnimationCurve::WrapMode> names[] = {{AnimationCurve::WrapMode::Clamp, "Clamp"},
                                                                   {AnimationCurve::WrapMode::Loop, "Loop"},
                                                                   {AnimationCurve::WrapMode::PingPong, "PingPong"}};
};

namespace engine {

namespace codec {
// Declared here because the inline write functions below call it; the count they pass must match
// the size of their array.
void writeNumbers(ValueWriter& writer, const float* values, size_t count);
// "#rrggbb" or "#rrggbbaa" into 0..255 channels; false when the text is not one.
bool parseHexColor(std::string_view text, uint8_t (&channels)[4]);
}  // namespace codec

// As in the other vector codecs, the numbers land in a local array first and `out` is assigned
// only when readNumbers returns true, so a bad value never leaves a half-changed vector.
template <>
struct Codec<Vector2> : PlainCodec<Vector2> {
    static std::string describe() { return "[x, y]"; }
    static void read(const ValueReader& value, Vector2& out, ReadContext& context) {
        float v[2];
        if (codec::readNumbers(value, v, 2, context, describe())) out = {v[0], v[1]};
    }
    static void write(const Vector2& value, ValueWriter& writer, WriteContext&) {
        const float v[2] = {value.x, value.y};
        codec::writeNumbers(writer, v, 2);
    }
};

// The array size, the count passed to readNumbers and the order of the members must agree between
// read and write, or saved vectors come back with their axes mixed up.
template <>
struct Codec<Vector3> : PlainCodec<Vector3> {
    static std::string describe() { return "[x, y, z]"; }
    static void read(const ValueReader& value, Vector3& out, ReadContext& context) {
        float v[3];
        if (codec::readNumbers(value, v, 3, context, describe())) out = {v[0], v[1], v[2]};
    }
    static void write(const Vector3& value, ValueWriter& writer, WriteContext&) {
        const float v[3] = {value.x, value.y, value.z};
        codec::writeNumbers(writer, v, 3);
    }
};

// Unlike Color, there is no default for a fourth number: w has to be given.
template <>
struct Codec<Vector4> : PlainCodec<Vector4> {
    static std::string describe() { return "[x, y, z, w]"; }
    static void read(const ValueReader& value, Vector4& out, ReadContext& context) {
        float v[4];
        if (codec::readNumbers(value, v, 4, context, describe())) out = {v[0], v[1], v[2], v[3]};
    }
    static void write(const Vector4& value, ValueWriter& writer, WriteContext&) {
        const float v[4] = {value.x, value.y, value.z, value.w};
        codec::writeNumbers(writer, v, 4);
    }
};

// Goes through int and not float, because a float holds whole numbers exactly only up to 16777216;
// 16777217 would come back as 16777216.
template <>
struct Codec<Vector2Int> : PlainCodec<Vector2Int> {
    static std::string describe() { return "[x, y] of whole numbers"; }
    static void read(const ValueReader& value, Vector2Int& out, ReadContext& context) {
        int v[2];
        if (codec::readWholeNumbers(value, v, 2, context, describe())) out = {v[0], v[1]};
    }
    static void write(const Vector2Int& value, ValueWriter& writer, WriteContext&) {
        // Written out by hand since writeNumbers takes floats, which would lose digits of large
        // coordinates.
        writer.beginList();
        writer.integer(value.x);
        writer.integer(value.y);
        writer.endList();
    }
};

// Keeps to integers both ways for the same reason as Vector2Int.
template <>
struct Codec<Vector3Int> : PlainCodec<Vector3Int> {
    static std::string describe() { return "[x, y, z] of whole numbers"; }
    static void read(const ValueReader& value, Vector3Int& out, ReadContext& context) {
        int v[3];
        if (codec::readWholeNumbers(value, v, 3, context, describe())) out = {v[0], v[1], v[2]};
    }
    static void write(const Vector3Int& value, ValueWriter& writer, WriteContext&) {
        writer.beginList();
        writer.integer(value.x);
        writer.integer(value.y);
        writer.integer(value.z);
        writer.endList();
    }
};

// [x, y, z] are Euler degrees (as Quaternion::euler takes them); [x, y, z, w] is the quaternion itself.
template <>
struct Codec<Quaternion> : PlainCodec<Quaternion> {
    static std::string describe() { return "[x, y, z] in degrees or [x, y, z, w]"; }
    static void read(const ValueReader& value, Quaternion& out, ReadContext& context);
    // Writes the four-number form whatever form was read, so a rotation given in degrees is saved
    // as its quaternion. This avoids turning it back into angles, where several triples can mean
    // the same rotation.
    static void write(const Quaternion& value, ValueWriter& writer, WriteContext&) {
        const float v[4] = {value.x, value.y, value.z, value.w};
        codec::writeNumbers(writer, v, 4);
    }
};

// [r, g, b] (opaque), [r, g, b, a], or a text "#rrggbb" / "#rrggbbaa".
template <>
struct Codec<Color> : PlainCodec<Color> {
    static std::string describe() { return "[r, g, b], [r, g, b, a] or \"#rrggbb\""; }
    static void read(const ValueReader& value, Color& out, ReadContext& context);
    // Uses the list and not the hex text, because hex has only 256 steps per channel: 0.5 would be
    // 127.5 and have to be rounded. Alpha is included even when it is 1.
    static void write(const Color& value, ValueWriter& writer, WriteContext&) {
        const float v[4] = {value.r, value.g, value.b, value.a};
        codec::writeNumbers(writer, v, 4);
    }
};

// Channels here are whole bytes, so the hex text holds them without loss and is the form write
// chooses; read takes that text or a list of four.
template <>
struct Codec<Color32> : PlainCodec<Color32> {
    static std::string describe() { return "[r, g, b, a] from 0 to 255 or \"#rrggbbaa\""; }
    static void read(const ValueReader& value, Color32& out, ReadContext& context);
    static void write(const Color32& value, ValueWriter& writer, WriteContext&);
};

// [time, value] or [time, value, inTangent, outTangent]; a tangent may be "Infinity" or "-Infinity" (a step).
template <>
struct Codec<Keyframe> : PlainCodec<Keyframe> {
    // Also the text shown when a key has the wrong number of entries or a time or value that is no
    // number.
    static std::string describe() { return "[time, value] or [time, value, inTangent, outTangent]"; }
    static void read(const ValueReader& value, Keyframe& out, ReadContext& context);
    // Leaves the tangents out when both are 0, which gives the short form.
    static void write(const Keyframe& value, ValueWriter& writer, WriteContext&);
};

// A list of keys, or {"keys": [...], "preWrapMode": "Loop", "postWrapMode": "Clamp"}.
template <>
struct Codec<AnimationCurve> : PlainCodec<AnimationCurve> {
    static std::string describe() { return "a list of keys [time, value] or {\"keys\": [...], \"preWrapMode\": ..., \"postWrapMode\": ...}"; }
    static void read(const ValueReader& value, AnimationCurve& out, ReadContext& context);
    // Unlike the other writes here, this one uses its context, handing it on to the codecs of the
    // key list and the wrap modes.
    static void write(const AnimationCurve& value, ValueWriter& writer, WriteContext& context);
};

}  // namespace engine
