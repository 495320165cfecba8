/*
 * Measures the active children, shares out the free length and writes each place back through
 * RectTransform::setLayout. Sizes are read from the children afresh on each pass, so children
 * grown to fill the space measure as full on the next one and get no further extra.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <vector>

#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void LayoutGroup::layout() {
    const RectTransform* own = getComponent<RectTransform>();
    if (!own) return;
    std::vector<RectTransform*> children;
    const Transform& t = transform();
    for (size_t i = 0; i < t.childCount(); ++i) {
        GameObject& child = t.child(i).gameObject();
        if (!child.activeSelf() || !child.alive()) continue;
        if (RectTransform* rt = child.getComponent<RectTransform>()) children.push_back(rt);
    }
    // Past this point n is at least 1, which keeps the unsigned n - 1 from wrapping and the
    // division by n valid.
    if (children.empty()) return;
    if (reverseArrangement_) std::reverse(children.begin(), children.end());

    // Work along the row ("main") and across it ("cross"), then map back to x and y.
    const Rect area = own->rect();
    const float mainSpace = vertical_ ? area.height - padding_.top - padding_.bottom : area.width - padding_.left - padding_.right;
    const float crossSpace = vertical_ ? area.width - padding_.left - padding_.right : area.height - padding_.top - padding_.bottom;
    const bool controlMain = vertical_ ? childControlHeight_ : childControlWidth_;
    const bool expandMain = vertical_ ? childForceExpandHeight_ : childForceExpandWidth_;
    const bool fillCross = vertical_ ? childControlWidth_ && childForceExpandWidth_ : childControlHeight_ && childForceExpandHeight_;
    const float alignMain = vertical_ ? verticalFactorFromTop(childAlignment_) : horizontalFactor(childAlignment_);
    const float alignCross = vertical_ ? horizontalFactor(childAlignment_) : verticalFactorFromTop(childAlignment_);

    const size_t n = children.size();
    std::vector<float> sizes(n), slots(n);
    float total = spacing_ * static_cast<float>(n - 1);
    for (size_t i = 0; i < n; ++i) {
        const Vector2 size = children[i]->rect().size();
        sizes[i] = vertical_ ? size.y : size.x;
        total += sizes[i];
    }
    // A row 300 wide with two 100-wide children and spacing 20 totals 220, so extra is 40 each.
    // With control both become 140 wide; without it they stay 100 inside 140-wide slots. The clamp
    // means an overfull row never shrinks its children.
    const float extra = expandMain ? std::max(0.0f, mainSpace - total) / static_cast<float>(n) : 0.0f;
    float used = spacing_ * static_cast<float>(n - 1);
    for (size_t i = 0; i < n; ++i) {
        if (controlMain) sizes[i] += extra;
        slots[i] = controlMain ? sizes[i] : sizes[i] + extra;
        used += slots[i];
    }

    // Without expansion the same row uses 220, and a factor of 0.5 starts it at 40. When the
    // children overflow this is negative for a non-zero factor, so they spill past the start edge
    // too.
    float along = (mainSpace - used) * alignMain;
    for (size_t i = 0; i < n; ++i) {
        RectTransform& child = *children[i];
        const Vector2 own2 = child.rect().size();
        const float crossSize = fillCross ? crossSpace : (vertical_ ? own2.x : own2.y);
        const float across = (crossSpace - crossSize) * alignCross;
        const float start = along + (slots[i] - sizes[i]) * alignMain;
        // Distances from the top-left corner inside the padding.
        const float x = padding_.left + (vertical_ ? across : start);
        const float y = padding_.top + (vertical_ ? start : across);
        const float w = vertical_ ? crossSize : sizes[i];
        const float h = vertical_ ? sizes[i] : crossSize;
        const Vector2 pivot = child.pivot();
        // y counts down from the top while anchored positions count up, and the pivot is a
        // fraction from the bottom: y 10, h 40 and pivot 0.5 give -30.
        child.setLayout(Vector2{0.0f, 1.0f}, Vector2{0.0f, 1.0f}, Vector2{x + w * pivot.x, -(y + h * (1.0f - pivot.y))},
                        Vector2{w, h});
        along += slots[i] + spacing_;
    }
}

}  // namespace engine
