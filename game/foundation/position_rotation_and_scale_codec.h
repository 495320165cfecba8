#pragma once
// How a stored placement is written in level data:
//   {"position": [x, y, z], "rotation": [x, y, z] (Euler degrees) or [x, y, z, w], "scale": [x, y, z]}
// Members left out keep their defaults (origin, no turn, scale 1).
#include <string>

#include "engine/assets/fields.h"
#include "game/foundation/position_rotation_and_scale.h"

namespace game::detail {

// The record form of a placement, so it reads and writes through the usual field declarations.
struct PlacementRecord {
    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Vector3 scale = engine::Vector3::one();

    static void declareFields(engine::Fields<PlacementRecord>& f) {
        f.field("position", &PlacementRecord::position)
            .field("rotation", &PlacementRecord::rotation)
            .field("scale", &PlacementRecord::scale);
    }
};

}  // namespace game::detail

template <>
struct engine::Codec<game::PositionRotationAndScale> : engine::PlainCodec<game::PositionRotationAndScale> {
    using Record = game::detail::PlacementRecord;

    static std::string describe() { return Codec<Record>::describe(); }
    static void read(const ValueReader& value, game::PositionRotationAndScale& out, ReadContext& context) {
        Record record{out.position, out.rotation, out.scale};
        const size_t errorsBefore = context.errorCount();
        Codec<Record>::read(value, record, context);
        if (context.errorCount() == errorsBefore) out = {record.position, record.rotation, record.scale};
    }
    static void write(const game::PositionRotationAndScale& value, ValueWriter& writer, WriteContext& context) {
        Codec<Record>::write(Record{value.position, value.rotation, value.scale}, writer, context);
    }
};
