#pragma once
// A post-process volume: a profile applied with a weight, everywhere (global) or near a box in
// its object's space (local, fading out over `blendDistance` around the box). Volumes of higher
// priority blend over those of lower priority (equal priorities in the order they were enabled).
// Which volumes a camera sees is chosen by its PostProcessLayer's layer mask against the volume
// object's layer. PostProcessing works out the blend.
//
// `sharedProfile` is the profile as given; `profile()` first makes it this volume's own copy
// (once), so changing it leaves other volumes that share the original alone.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/render/post_process_profile.h"

namespace engine {

class PostProcessVolume final : public Component {
public:
    // Enabled volumes of the running engine, in the order they were enabled.
    static std::vector<PostProcessVolume*> allVolumes();

    bool isGlobal() const { return isGlobal_; }
    void setIsGlobal(bool global) { isGlobal_ = global; }
    // 0..1.
    float weight() const { return weight_; }
    void setWeight(float weight);
    float priority() const { return priority_; }
    void setPriority(float priority) { priority_ = priority; }
    // Local volumes: the box (in the object's space) and the distance around it over which the
    // volume fades out.
    const Bounds& bounds() const { return bounds_; }
    void setBounds(const Bounds& bounds) { bounds_ = bounds; }
    float blendDistance() const { return blendDistance_; }
    void setBlendDistance(float distance) { blendDistance_ = distance > 0.0f ? distance : 0.0f; }

    PostProcessProfile* sharedProfile() const { return profile_.get(); }
    const std::shared_ptr<PostProcessProfile>& sharedProfilePointer() const { return profile_; }
    void setSharedProfile(std::shared_ptr<PostProcessProfile> profile) {
        profile_ = std::move(profile);
        privateProfile_ = false;
    }
    // This volume's own profile (a copy of the shared one, or a new empty one), made on first use.
    PostProcessProfile& profile();
    bool hasPrivateProfile() const { return privateProfile_; }

    // How strongly the volume applies at a world point: its weight, times 1 inside a local
    // volume's box falling linearly to 0 at `blendDistance` outside it (0 outside a local volume
    // without blend distance). 0 without a profile.
    float influenceAt(const Vector3& worldPoint) const;

    void onEnable() override;
    void onDisable() override;

    // The profile is set by code until content can name profiles.
    template <typename F>
    static void declareFields(F& f) {
        f.field("isGlobal", &PostProcessVolume::isGlobal_)
            .field("weight", &PostProcessVolume::weight_)
            .field("priority", &PostProcessVolume::priority_)
            .field("bounds", &PostProcessVolume::bounds_)
            .field("blendDistance", &PostProcessVolume::blendDistance_);
    }

private:
    bool isGlobal_ = false;
    float weight_ = 1.0f;
    float priority_ = 0.0f;
    Bounds bounds_{Vector3::zero(), Vector3::one()};
    float blendDistance_ = 0.0f;
    std::shared_ptr<PostProcessProfile> profile_;
    bool privateProfile_ = false;
};

}  // namespace engine
