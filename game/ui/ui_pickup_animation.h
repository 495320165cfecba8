#pragma once
// UIPickupAnimation: the little icons that fly between the world and the counters when the boy
// collects or spends resources. A flight is a copy of the hidden template (a UIMoveAnimation with
// an image) showing the kind's icon; it slides from the canvas point over the world point to the
// kind's counter (or to `pickupAnimationTarget` while no counter shows the kind), the other way
// when spending, and is destroyed when it lands.
//
// Flights are children of this element, which covers the canvas: their anchored positions are
// canvas units from its lower-left corner (screen pixels divided by the canvas's scale factor).
#include <optional>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
}  // namespace engine

namespace game {

struct ResourceType;
class UIItemsPanel;
class UIMoveAnimation;

class UIPickupAnimation : public engine::Component {
public:
    // Where a flight lands beside its counter: this far right of the counter's origin.
    static constexpr float kCounterOffset = 31;

    // Settings (level data).
    engine::Ref<engine::RectTransform> pickupAnimationOrigin;
    engine::Ref<UIMoveAnimation> pickupAnimationTemplate;  // kept hidden
    engine::Ref<engine::RectTransform> pickupAnimationTarget;
    engine::Ref<UIItemsPanel> uiItemsPanel;
    engine::Ref<engine::Canvas> canvas;  // the enclosing one when not set

    // State.
    engine::Ref<engine::Camera> camera;  // the main camera, taken at start

    // A flight between the world point and `to` (canvas units), or beside the kind's counter.
    void animateResourcePickup(const ResourceType* resource, const engine::Vector3& from,
                               std::optional<engine::Vector2> to, bool back);
    // A flight between the world point and the point `offset` of `toElement` (in its own space).
    void animateResourcePickupTo(const ResourceType* resource, const engine::Vector3& from,
                                 engine::RectTransform* toElement, const engine::Vector2& offset, bool back);
    // A flight from the centre of the origin to the centre of the target.
    void animateResourceMove(const ResourceType* resource);

    // Flights in the air now.
    int flightsUnderWay() const;

    // Where a point of an element (in its own space) shows on the canvas, in canvas units.
    engine::Vector2 canvasPointOf(const engine::RectTransform& element, const engine::Vector2& local) const;
    // Where a world point shows on the canvas; (0, 0) without a camera.
    engine::Vector2 canvasPointOf(const engine::Vector3& world) const;

    void start() override;

    static void declareFields(engine::Fields<UIPickupAnimation>& f);

private:
    void fly(const ResourceType* resource, const engine::Vector2& from, const engine::Vector2& to);
    float scaleFactor() const;
    void resolve();
};

}  // namespace game
