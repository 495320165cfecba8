/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle and a Transform
 * position, and converts between screen and local points. Setters first take in any outside move
 * through syncFromTransform, then change their fields, then call applyLayout, which writes the
 * position and recurses into child elements. The resulting size is not stored: rect() works it out
 * through the parents on each call. The applied fields hold the last position and parent seen,
 * which is how an outside move is told from the element's own write.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/transform.h"
#include "engine/math/plane.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

float cross2(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }

// Inside (or on the edge of) a convex quadrilateral given in order around it.
bool insideQuad(const std::array<Vector2, 4>& quad, const Vector2& p) {
    // The point is inside when no two edges see it on opposite sides, so either winding works,
    // mirrored elements included. A point on an edge line gives 0 and sets neither flag.
    bool anyPositive = false, anyNegative = false;
    for (size_t i = 0; i < 4; ++i) {
        const float side = cross2(quad[(i + 1) % 4] - quad[i], p - quad[i]);
        anyPositive |= side > 0.0f;
        anyNegative |= side < 0.0f;
    }
    // The cross product of the diagonals is twice the signed area. A quad collapsed to a point
    // gives 0 for every side and would otherwise contain every point.
    const float area = cross2(quad[2] - quad[0], quad[3] - quad[1]);
    return area != 0.0f && !(anyPositive && anyNegative);
}

}  // namespace

RectTransform& RectTransform::of(GameObject& object) {
    if (RectTransform* existing = object.getComponent<RectTransform>()) return *existing;
    return *object.addComponent<RectTransform>();
}

void RectTransform::setAnchorMin(const Vector2& anchor) {
    // An outside move has to be converted with the old anchors, since the anchored position is
    // measured from the reference point they define.
    syncFromTransform();
    anchorMin_ = anchor;
    applyLayout();
}

void RectTransform::setAnchorMax(const Vector2& anchor) {
    syncFromTransform();
    anchorMax_ = anchor;
    applyLayout();
}

void RectTransform::setPivot(const Vector2& pivot) {
    syncFromTransform();
    pivot_ = pivot;
    applyLayout();
}

Vector2 RectTransform::anchoredPosition() const {
    syncFromTransform();
    return anchoredPosition_;
}

void RectTransform::setAnchoredPosition(const Vector2& position) {
    // Needed even though the value is overwritten next: otherwise the sync inside applyLayout
    // would still find an outside move and replace the new position with the Transform's.
    syncFromTransform();
    anchoredPosition_ = position;
    applyLayout();
}

void RectTransform::setSizeDelta(const Vector2& size) {
    syncFromTransform();
    sizeDelta_ = size;
    applyLayout();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2::scale(sizeDelta_, pivot_); }

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::scale(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::setOffsetMin(const Vector2& offset) {
    // offsetMin() also syncs, so the fields are current before they change. With size 100, pivot
    // 0.5 and position 0 it is -50; asking for -70 gives change -20, size 120 and position -10,
    // and offsetMax stays at 50.
    const Vector2 change = offset - offsetMin();
    sizeDelta_ -= change;
    anchoredPosition_ += Vector2::scale(change, Vector2::one() - pivot_);
    applyLayout();
}

void RectTransform::setOffsetMax(const Vector2& offset) {
    const Vector2 change = offset - offsetMax();
    sizeDelta_ += change;
    anchoredPosition_ += Vector2::scale(change, pivot_);
    applyLayout();
}

void RectTransform::setSizeWithCurrentAnchors(Axis axis, float size) {
    syncFromTransform();
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const float parentSize = parentRect().size()[i];
    // Solves the size formula in rect() for the delta: a parent 200 wide with anchors 0.25 and
    // 0.75 supplies 100, so a size of 150 needs a delta of 50.
    sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    applyLayout();
}

void RectTransform::setLayout(const Vector2& anchorMin, const Vector2& anchorMax, const Vector2& anchoredPosition,
                              const Vector2& sizeDelta) {
    syncFromTransform();
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    anchoredPosition_ = anchoredPosition;
    sizeDelta_ = sizeDelta;
    applyLayout();
}

Canvas* RectTransform::canvas() const { return gameObject().getComponentInParent<Canvas>(true); }

bool RectTransform::isDrivenByCanvas() const {
    const Canvas* own = gameObject().getComponent<Canvas>();
    return own && own->isRootCanvas();
}

Camera* RectTransform::canvasCamera() const {
    const Canvas* c = canvas();
    return c ? c->rootCanvas()->eventCamera() : nullptr;
}

Rect RectTransform::parentRect() const {
    const Transform* parent = transform().parent();
    // With an empty parent rectangle the anchors add nothing, so the element's size is just its
    // sizeDelta.
    if (!parent) return {};
    const RectTransform* parentRect = parent->gameObject().getComponent<RectTransform>();
    return parentRect ? parentRect->rect() : Rect();
}

Rect RectTransform::rect() const {
    if (isDrivenByCanvas()) {
        const Vector2 size = gameObject().getComponent<Canvas>()->size();
        return {size * -0.5f, size};
    }
    const Vector2 size = Vector2::scale(parentRect().size(), anchorMax_ - anchorMin_) + sizeDelta_;
    return {-Vector2::scale(pivot_, size), size};
}

Vector2 RectTransform::anchorReference(const Rect& parent) const {
    // With anchors 0.2 and 0.6 and pivot 0.5 on an axis, the reference lies at 0.4 of the parent.
    return parent.pointAt(anchorMin_ + Vector2::scale(anchorMax_ - anchorMin_, pivot_));
}

Vector2 RectTransform::localPivotPosition() const { return anchorReference(parentRect()) + anchoredPosition(); }

void RectTransform::syncFromTransform() const {
    // Until the first applyLayout the Transform does not yet hold this placement, so reading it
    // back would overwrite the fields' own anchored position.
    if (!applied_ || isDrivenByCanvas()) return;
    const Vector2 local = transform().localPosition().xy();
    const Transform* parent = transform().parent();
    // A changed parent rectangle alone does not count as an outside move: the anchored position is
    // kept and applyLayout moves the Transform instead.
    if (local == appliedLocal_ && parent == appliedParent_) return;
    anchoredPosition_ = local - anchorReference(parentRect());
    appliedLocal_ = local;
    appliedParent_ = parent;
}

void RectTransform::applyLayout() {
    if (!isDrivenByCanvas()) {
        syncFromTransform();
        const Vector2 position = anchorReference(parentRect()) + anchoredPosition_;
        Transform& t = transform();
        t.setLocalPosition(Vector3{position, t.localPosition().z});
        applied_ = true;
        appliedLocal_ = position;
        appliedParent_ = t.parent();
    }
    // A canvas root skips its own placement but still re-places its children. The element goes
    // before them because theirs is worked out from its rectangle.
    const Transform& t = transform();
    for (size_t i = 0; i < t.childCount(); ++i) {
        if (RectTransform* child = t.child(i).gameObject().getComponent<RectTransform>()) child->applyLayout();
    }
}

std::array<Vector3, 4> RectTransform::localCorners() const {
    const Rect r = rect();
    return {Vector3{r.x, r.y, 0.0f}, Vector3{r.x, r.yMax(), 0.0f}, Vector3{r.xMax(), r.yMax(), 0.0f},
            Vector3{r.xMax(), r.y, 0.0f}};
}

std::array<Vector3, 4> RectTransform::worldCorners() const {
    // A canvas root gets its size and place from its Canvas, so the refresh comes before the
    // corners and the matrix are read.
    if (Canvas* c = canvas()) c->rootCanvas()->refresh();
    syncFromTransform();
    std::array<Vector3, 4> corners = localCorners();
    const Matrix4x4 toWorld = transform().localToWorldMatrix();
    for (Vector3& corner : corners) corner = toWorld.multiplyPoint3x4(corner);
    return corners;
}

std::array<Vector2, 4> RectTransform::screenCorners() const {
    const std::array<Vector3, 4> world = worldCorners();
    const Camera* camera = canvasCamera();
    std::array<Vector2, 4> screen;
    for (size_t i = 0; i < 4; ++i) screen[i] = camera ? camera->worldToScreenPoint(world[i]).xy() : world[i].xy();
    return screen;
}

bool RectTransform::containsScreenPoint(const Vector2& screenPoint) const { return insideQuad(screenCorners(), screenPoint); }

bool RectTransform::screenPointToLocalPoint(const Vector2& screenPoint, Vector2& local) const {
    if (Canvas* c = canvas()) c->rootCanvas()->refresh();
    // Overlay: screen pixels are world units and the canvas is flat, so no ray is needed.
    Vector3 world{screenPoint, 0.0f};
    if (const Camera* camera = canvasCamera()) {
        // The plane passes through the pivot and faces along the element's forward axis, so tilted
        // elements work too. On a miss `local` is left untouched.
        const Plane plane(transform().forward(), transform().position());
        const Ray ray = camera->screenPointToRay(screenPoint);
        float enter = 0.0f;
        if (!plane.raycast(ray, enter)) return false;
        world = ray.getPoint(enter);
    }
    local = transform().inverseTransformPoint(world).xy();
    return true;
}

bool RectTransform::setScreenPosition(const Vector2& screenPoint) {
    const Transform* parent = transform().parent();
    const RectTransform* parentRt = parent ? parent->gameObject().getComponent<RectTransform>() : nullptr;
    Vector2 inParent;
    // The target is found in the parent's space, where the Transform's local position is measured;
    // subtracting the anchor reference then makes it an anchored position.
    if (!parentRt || !parentRt->screenPointToLocalPoint(screenPoint, inParent)) return false;
    syncFromTransform();
    anchoredPosition_ = inParent - anchorReference(parentRect());
    applyLayout();
    return true;
}

}  // namespace engine
