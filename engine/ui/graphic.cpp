/*
 * Supplies what drawable elements have in common: a shared material, a hit test and a default mesh
 * of one tinted rectangle. populateMesh() takes the area from the RectTransform and passes it to
 * addRectangle(), which colours it with drawColor().
 */
#include "engine/ui/graphic.h"

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

const std::shared_ptr<Material>& Graphic::defaultMaterial() {
    static const std::shared_ptr<Material> material = [] {
        // Built on the first call and shared by all callers, so changing it affects each graphic
        // that draws with it.
        auto m = std::make_shared<Material>(kDefaultShader);
        m->setName("Default UI Material");
        return m;
    }();
    return material;
}

void Graphic::awake() { RectTransform::of(gameObject()); }

RectTransform& Graphic::rectTransform() { return RectTransform::of(gameObject()); }

const RectTransform* Graphic::findRectTransform() const { return getComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return gameObject().getComponentInParent<Canvas>(true); }

// A colour alpha of 0.8 under groups totalling 0.5 gives 0.4.
Color Graphic::drawColor() const { return color_.withAlpha(color_.a * CanvasGroup::effectiveAlpha(gameObject())); }

bool Graphic::raycast(const Vector2& screenPoint) const {
    const RectTransform* rt = findRectTransform();
    return rt && rt->containsScreenPoint(screenPoint);
}

void Graphic::addRectangle(UIMesh& mesh, const Rect& area, const Rect& uv) const {
    const Color32 c = Color32::fromColor(drawColor());
    // Corners run lower left, upper left, upper right, lower right, each paired with the matching
    // corner of uv.
    mesh.addQuad({Vector3{area.x, area.y, 0.0f}, c, Vector2{uv.x, uv.y}},
                 {Vector3{area.x, area.yMax(), 0.0f}, c, Vector2{uv.x, uv.yMax()}},
                 {Vector3{area.xMax(), area.yMax(), 0.0f}, c, Vector2{uv.xMax(), uv.yMax()}},
                 {Vector3{area.xMax(), area.y, 0.0f}, c, Vector2{uv.xMax(), uv.y}});
}

void Graphic::populateMesh(UIMesh& mesh) const {
    // The draw list reuses meshes, so old geometry must go first. Without a RectTransform the mesh
    // stays empty and the draw list skips the graphic.
    mesh.clear();
    const RectTransform* rt = findRectTransform();
    if (!rt) return;
    addRectangle(mesh, rt->rect(), Rect{0.0f, 0.0f, 1.0f, 1.0f});
}

}  // namespace engine
