#pragma once
// Shared settings for an element and everything under it: an opacity that multiplies the opacity
// of every graphic below, whether they take touches, and whether they block touches. Groups stack:
// the effective values combine every enabled group on the object and its ancestors (alphas
// multiply; interactable and blocksRaycasts must hold in all of them), up to and including the
// first object whose group ignores the groups above it.
#include "engine/core/component.h"

namespace engine {

class CanvasGroup final : public Component {
public:
    float alpha() const { return alpha_; }
    void setAlpha(float alpha);
    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { interactable_ = interactable; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void setIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

    // The combined values for an object (1 / true where no group applies).
    static float effectiveAlpha(const GameObject& object);
    static bool effectiveInteractable(const GameObject& object);
    static bool effectiveBlocksRaycasts(const GameObject& object);

    template <typename F>
    static void declareFields(F& f) {
        f.field("alpha", &CanvasGroup::alpha_)
            .field("interactable", &CanvasGroup::interactable_)
            .field("blocksRaycasts", &CanvasGroup::blocksRaycasts_)
            .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
    }

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
