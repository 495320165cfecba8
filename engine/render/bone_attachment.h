#pragma once
// BoneAttachment: keeps its object in the hand (or on any joint) of a skinned figure, so a thing
// the figure holds (the boy's sword, whose mesh the game swaps) swings with the clips. Each frame,
// in lateUpdate, the object is placed at the joint's posed place, moved and turned by the
// attachment's own offset in the joint's space; its scale is left as it is.
//
// Order: the figure's Animator plays its frame in lateUpdate too. Late updates run in the order
// the components started, so an attachment on the figure's own hierarchy, loaded with it (or made
// after it), follows the pose of this very frame; one started before the animator trails it by a
// frame. A renderer without a skeleton, or a joint it lacks, leaves the object where it is (said
// once in the log).
#include <optional>
#include <string>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector3.h"

namespace engine {

class SkinnedMeshRenderer;

class BoneAttachment final : public Component {
public:
    Ref<SkinnedMeshRenderer> renderer;  // the figure
    std::string joint;                   // the joint's name in its skeleton ("handR")
    Vector3 position = Vector3::zero();  // offset in the joint's space
    Vector3 rotation = Vector3::zero();  // turn in the joint's space, Euler degrees

    // Where the object goes now: the joint's world placement times the offset; nothing when the
    // figure or the joint is missing.
    std::optional<Matrix4x4> placement() const;
    // Moves the object there (what lateUpdate does).
    void follow();

    void lateUpdate() override { follow(); }

    static void declareFields(Fields<BoneAttachment>& f);

private:
    bool warned_ = false;
};

}  // namespace engine
