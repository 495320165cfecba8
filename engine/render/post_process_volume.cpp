/*
 * Tracks enabled volumes and works out how strongly one applies at a point. The enable and disable
 * callbacks maintain a registry private to this file, which allVolumes reads.
 * PostProcessing::evaluate then asks influenceAt of the volumes that pass its own checks.
 */
#include "engine/render/post_process_volume.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/component_registry.h"

namespace engine {
namespace {

ComponentRegistry<PostProcessVolume>& registry() {
    static ComponentRegistry<PostProcessVolume> volumes;
    return volumes;
}

}  // namespace

std::vector<PostProcessVolume*> PostProcessVolume::allVolumes() { return registry().live(); }

void PostProcessVolume::onEnable() { registry().add(this); }
void PostProcessVolume::onDisable() { registry().remove(this); }

void PostProcessVolume::setWeight(float weight) { weight_ = std::clamp(weight, 0.0f, 1.0f); }

PostProcessProfile& PostProcessVolume::profile() {
    if (!privateProfile_) {
        // With the flag set, later calls return the same copy; setSharedProfile clears it, so the
        // next call copies again.
        profile_ = profile_ ? std::make_shared<PostProcessProfile>(*profile_) : std::make_shared<PostProcessProfile>();
        privateProfile_ = true;
    }
    return *profile_;
}

float PostProcessVolume::influenceAt(const Vector3& worldPoint) const {
    if (!profile_) return 0.0f;
    if (isGlobal_) return weight_;
    const Vector3 local = transform().inverseTransformPoint(worldPoint);
    // Distance measured in world units: scale the local offset back up.
    const Vector3 offset = Vector3::scale(bounds_.closestPoint(local) - local, transform().lossyScale());
    const float distance = offset.magnitude();
    // Tested before the blend distance, so a volume without one still applies at full weight
    // inside its box.
    if (distance <= 0.0f) return weight_;
    if (blendDistance_ <= 0.0f || distance >= blendDistance_) return 0.0f;
    // Weight 0.8 and blend distance 4 give 0.8 * (1 - 1/4) = 0.6 one unit outside the box.
    return weight_ * (1.0f - distance / blendDistance_);
}

}  // namespace engine
