/*
 * Builds one quad over the element's rectangle, or nothing without a RectTransform.
 */
#include "engine/ui/raw_image.h"

#include "engine/ui/rect_transform.h"

namespace engine {

void RawImage::populateMesh(UIMesh& mesh) const {
    mesh.clear();
    if (const RectTransform* rt = findRectTransform()) addRectangle(mesh, rt->rect(), uvRect_);
}

}  // namespace engine
