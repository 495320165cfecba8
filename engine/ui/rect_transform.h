#pragma once
// The rectangle of an interface element, placed inside its parent's rectangle.
//
// Anchors (anchorMin, anchorMax, each 0..1 of the parent's rectangle) mark a point or an area of
// the parent; `sizeDelta` is how much larger the element is than the area between its anchors;
// `anchoredPosition` is where the element's pivot sits relative to the anchors' reference point
// (the anchor area's point at the pivot's fraction); `pivot` (0..1 of the element) is the point the
// element is placed, rotated and scaled about. The usual relationships hold:
//   size           = parent size × (anchorMax − anchorMin) + sizeDelta
//   offsetMin      = anchoredPosition − sizeDelta × pivot          (lower-left corner from anchorMin)
//   offsetMax      = anchoredPosition + sizeDelta × (1 − pivot)    (upper-right corner from anchorMax)
//   rect()         = (−pivot × size, size), in the element's own space around its pivot
//
// Placement is written into the object's Transform (local x and y; z, rotation and scale stay the
// Transform's), so world positions and everything built on them work for interface elements.
// Changing a value re-places the element and its descendants at once. A change made to the
// Transform's local x/y from outside, or a new parent, is taken over as the anchored position
// the next time the element is read or placed.
//
// The root of a canvas is sized and placed by its Canvas: its rectangle is the canvas's size,
// centred, and for an overlay canvas its world space is screen pixels.
#include <array>

#include "engine/core/component.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/rect.h"

namespace engine {

class Canvas;
class Camera;

class RectTransform final : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    // The object's RectTransform, added if it has none.
    static RectTransform& of(GameObject& object);

    Vector2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(const Vector2& anchor);
    Vector2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(const Vector2& anchor);
    // Changing the pivot keeps the anchored position, so the rectangle moves around the new pivot.
    Vector2 pivot() const { return pivot_; }
    void setPivot(const Vector2& pivot);
    Vector2 anchoredPosition() const;
    void setAnchoredPosition(const Vector2& position);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(const Vector2& size);
    // Moving one corner keeps the other where it is.
    Vector2 offsetMin() const;
    void setOffsetMin(const Vector2& offset);
    Vector2 offsetMax() const;
    void setOffsetMax(const Vector2& offset);
    // Makes the rectangle `size` wide (or high) without touching the anchors.
    void setSizeWithCurrentAnchors(Axis axis, float size);
    // Everything at once, placing once.
    void setLayout(const Vector2& anchorMin, const Vector2& anchorMax, const Vector2& anchoredPosition, const Vector2& sizeDelta);

    // The element's rectangle in its own space (around the pivot).
    Rect rect() const;
    // The rectangle it is placed in: the parent's rect(), or an empty one at the origin when the
    // parent is not an interface element.
    Rect parentRect() const;
    // Where the pivot sits in the parent's space.
    Vector2 localPivotPosition() const;

    // Corners in the order bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> localCorners() const;
    std::array<Vector3, 4> worldCorners() const;
    // In screen pixels (origin bottom-left), as its canvas shows them.
    std::array<Vector2, 4> screenCorners() const;
    bool containsScreenPoint(const Vector2& screenPoint) const;
    // The screen point on the element's plane, in its own space; false when the point's ray
    // misses that plane.
    bool screenPointToLocalPoint(const Vector2& screenPoint, Vector2& local) const;
    // Moves the element so that its pivot shows at the screen point (whatever its anchors);
    // false (nothing moved) when its parent is not an interface element or the ray misses it.
    bool setScreenPosition(const Vector2& screenPoint);

    // The nearest Canvas on this object or above it, or nullptr.
    Canvas* canvas() const;
    // The camera that shows the element's canvas: nullptr for overlay canvases (screen pixels
    // are world units there).
    Camera* canvasCamera() const;
    // True for the root of a canvas, whose rectangle its Canvas sets.
    bool isDrivenByCanvas() const;

    // Writes the placement into the Transform and re-places every descendant element.
    void applyLayout();

    void onEnable() override { applyLayout(); }

    template <typename F>
    static void declareFields(F& f) {
        f.field("anchorMin", &RectTransform::anchorMin_)
            .field("anchorMax", &RectTransform::anchorMax_)
            .field("pivot", &RectTransform::pivot_)
            .field("anchoredPosition", &RectTransform::anchoredPosition_)
            .field("sizeDelta", &RectTransform::sizeDelta_);
    }

private:
    Vector2 anchorReference(const Rect& parent) const;
    // Takes over an outside change of the Transform (see above).
    void syncFromTransform() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    mutable Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
    // What applyLayout last wrote, to spot outside changes.
    mutable bool applied_ = false;
    mutable Vector2 appliedLocal_;
    mutable const Transform* appliedParent_ = nullptr;
};

}  // namespace engine
