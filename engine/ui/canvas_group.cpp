/*
 * Works out group settings on demand by walking from an object up through its parents. The three
 * effective queries share that walk and differ only in how they fold the values, starting from 1
 * or true. Nothing is cached, so a changed group or a new parent shows in the next query.
 */
#include "engine/ui/canvas_group.h"

#include <vector>

#include "engine/core/transform.h"
#include "engine/math/mathf.h"

namespace engine {
namespace {

// Calls visit(group) for every group that applies to the object, nearest first.
template <typename F>
void forEachGroup(const GameObject& object, F&& visit) {
    std::vector<CanvasGroup*> groups;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        groups.clear();
        t->gameObject().getComponents(groups);
        bool stop = false;
        for (CanvasGroup* group : groups) {
            if (!group->enabled()) continue;
            visit(*group);
            // Stopping waits for the end of this object's groups, so its other enabled groups
            // still count. A disabled group is skipped before this line and cannot cut off the
            // ancestors.
            stop |= group->ignoreParentGroups();
        }
        if (stop) return;
    }
}

}  // namespace

void CanvasGroup::setAlpha(float alpha) { alpha_ = mathf::clamp01(alpha); }

float CanvasGroup::effectiveAlpha(const GameObject& object) {
    float alpha = 1.0f;
    // A group at 0.5 inside another at 0.5 gives 0.25.
    forEachGroup(object, [&](const CanvasGroup& group) { alpha *= group.alpha(); });
    return alpha;
}

bool CanvasGroup::effectiveInteractable(const GameObject& object) {
    bool interactable = true;
    forEachGroup(object, [&](const CanvasGroup& group) { interactable &= group.interactable(); });
    return interactable;
}

bool CanvasGroup::effectiveBlocksRaycasts(const GameObject& object) {
    bool blocks = true;
    forEachGroup(object, [&](const CanvasGroup& group) { blocks &= group.blocksRaycasts(); });
    return blocks;
}

}  // namespace engine
