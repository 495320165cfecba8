/*
 * Builds the quad an image draws: the element's rectangle paired with the sprite's texture window,
 * both trimmed by the same fraction when a linear fill is chosen, so the picture is cut off rather
 * than squeezed.
 */
#include "engine/ui/image.h"

#include "engine/math/mathf.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Image::setFillAmount(float amount) { fillAmount_ = mathf::clamp01(amount); }

void Image::populateMesh(UIMesh& mesh) const {
    mesh.clear();
    const RectTransform* rt = findRectTransform();
    if (!rt) return;
    Rect area = rt->rect();
    Rect uv = sprite_ ? sprite_->uvRect() : Rect{0.0f, 0.0f, 1.0f, 1.0f};
    const bool linearFill = type_ == Type::Filled &&
                            (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical);
    if (linearFill) {
        if (fillAmount_ <= 0.0f) return;
        // Cut the same fraction off the rectangle and off the texture window.
        auto cut = [&](float& start, float& length, float& uvStart, float& uvLength) {
            const float keep = length * fillAmount_, keepUv = uvLength * fillAmount_;
            // Origin 1 keeps the far end: with start 0, length 100 and amount 0.25, keep is 25 and
            // start moves to 75. Any other origin leaves start alone and trims the far end.
            if (fillOrigin_ == 1) {
                start += length - keep;
                uvStart += uvLength - keepUv;
            }
            length = keep;
            uvLength = keepUv;
        };
        if (fillMethod_ == FillMethod::Horizontal) {
            cut(area.x, area.width, uv.x, uv.width);
        } else {
            cut(area.y, area.height, uv.y, uv.height);
        }
    }
    addRectangle(mesh, area, uv);
}

}  // namespace engine
