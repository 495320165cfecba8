/*
 * Each follow() asks placement() for a world matrix and copies its position and axes onto the
 * object's transform; without a matrix the object stays put.
 */
#include "engine/render/bone_attachment.h"

#include "engine/assets/fields.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace engine {

void BoneAttachment::declareFields(Fields<BoneAttachment>& f) {
    f.field("renderer", &BoneAttachment::renderer)
        .field("joint", &BoneAttachment::joint)
        .field("position", &BoneAttachment::position)
        .field("rotation", &BoneAttachment::rotation);
}

std::optional<Matrix4x4> BoneAttachment::placement() const {
    const SkinnedMeshRenderer* figure = renderer.get();
    if (!figure) return std::nullopt;
    const std::optional<Matrix4x4> inFigure = figure->jointMatrix(joint);
    if (!inFigure) return std::nullopt;
    // Read from the right: the offset acts in the joint's space, then the joint's pose within the
    // figure, then the figure's place in the world.
    return figure->transform().localToWorldMatrix() * *inFigure *
           Matrix4x4::trs(position, Quaternion::euler(rotation), Vector3::one());
}

void BoneAttachment::follow() {
    const std::optional<Matrix4x4> m = placement();
    if (!m) {
        if (!warned_ && renderer.get()) {
            log::warning("BoneAttachment: the figure has no joint \"" + joint + "\"", &gameObject());
        }
        // An unset renderer does not use up the warning, so a missing joint is still reported once
        // a figure is there.
        warned_ = warned_ || renderer.get();
        return;
    }
    const Vector4 at = m->getColumn(3);
    // Columns 2 and 1 are the matrix's z and y axes, which lookRotation takes as forward and up.
    const Vector4 forward = m->getColumn(2), up = m->getColumn(1);
    transform().setPositionAndRotation(
        {at.x, at.y, at.z}, Quaternion::lookRotation(Vector3{forward.x, forward.y, forward.z}, Vector3{up.x, up.y, up.z}));
}

}  // namespace engine
