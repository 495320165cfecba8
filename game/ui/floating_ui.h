#pragma once
// FloatingUI: keeps an interface element over a scene object (enemy health bars, speech and
// interaction bubbles). After all per-frame work, while `attachedTo` is set, the element's anchored
// position becomes the main camera's screen position of (attachedTo's position + offset), scaled
// from the camera's pixels to the canvas's and divided by the canvas's scale factor. With
// keepOnScreen the element is pushed back horizontally so that all of it stays on the canvas
// (outsideLeftEdge / outsideRightEdge say by how much). The height is not limited unless the
// element asks for a top margin: then keepOnScreen also pushes it down until its top edge is that
// far under the canvas's top (a bubble high over a far object stays clear of the heads-up
// display's top row and keeps its header on the screen).
//
// The camera, the canvas and its scale are taken when the element starts, and again whenever one
// of them is missing (an element attached before its first frame, a camera made later).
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

class FloatingUI : public engine::Component {
public:
    // Settings (level data).
    engine::Ref<engine::RectTransform> rectTransform;  // the one on this object when not set
    engine::Ref<engine::GameObject> attachedTo;
    bool keepOnScreen = false;
    engine::Vector3 offset;  // world units added to the followed position
    float topMargin = -1;    // canvas units; below 0: the top is not limited

    // State.
    float outsideLeftEdge = 0;
    float outsideRightEdge = 0;
    float scale = 1;  // the canvas's scale factor
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Canvas> canvas;

    // Where the element goes on the canvas for the followed object (before keepOnScreen); (0, 0)
    // when nothing is followed or there is no camera.
    engine::Vector2 targetCanvasPosition();

    void attach(engine::GameObject* object, const engine::Vector3& worldOffset);
    void detach() { attachedTo = nullptr; }
    bool isAttached() const { return static_cast<bool>(attachedTo); }

    void start() override;
    void lateUpdate() override;

    static void declareFields(engine::Fields<FloatingUI>& f);

private:
    // Takes what is missing of the rectangle, camera, canvas and scale; false without a camera.
    bool resolve();
};

}  // namespace game
