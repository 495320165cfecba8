/*
 * Projects a followed object's position onto the canvas and moves an interface element there.
 * attach only records the object and offset; the move happens in lateUpdate, which takes the point
 * from targetCanvasPosition, applies the optional edge limits and writes the anchored position.
 * resolve caches the references and the scale that the calculation relies on.
 */
#include "game/ui/floating_ui.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace game {

void FloatingUI::declareFields(engine::Fields<FloatingUI>& f) {
    f.field("rectTransform", &FloatingUI::rectTransform)
        .field("attachedTo", &FloatingUI::attachedTo)
        .field("keepOnScreen", &FloatingUI::keepOnScreen)
        .field("offset", &FloatingUI::offset)
        .field("topMargin", &FloatingUI::topMargin);
}

void FloatingUI::attach(engine::GameObject* object, const engine::Vector3& worldOffset) {
    attachedTo = object;
    offset = worldOffset;
}

bool FloatingUI::resolve() {
    if (!rectTransform) rectTransform = getComponent<engine::RectTransform>();
    if (!canvas) {
        if (engine::RectTransform* rect = rectTransform.get()) canvas = rect->canvas();
        // Read only when the canvas is looked up; while that reference holds, the cached scale is
        // kept.
        if (engine::Canvas* found = canvas.get()) scale = found->scaleFactor();
    }
    if (!camera) camera = engine::Camera::main();
    // The canvas does not count towards the result, since targetCanvasPosition can fall back on
    // the camera's own pixel size.
    return static_cast<bool>(camera);
}

void FloatingUI::start() { resolve(); }

engine::Vector2 FloatingUI::targetCanvasPosition() {
    engine::GameObject* target = attachedTo.get();
    // resolve must succeed before the camera is dereferenced below.
    if (!target || !resolve()) return {};
    engine::Camera& view = *camera;
    engine::Vector3 screen = view.worldToScreenPoint(target->transform().position() + offset);
    engine::Vector2 canvasPixels = canvas ? canvas->pixelRect().size()
                                          : engine::Vector2{static_cast<float>(view.pixelWidth()),
                                                            static_cast<float>(view.pixelHeight())};
    // At least 1, because both sizes are divisors.
    float cameraWidth = std::max(1, view.pixelWidth());
    float cameraHeight = std::max(1, view.pixelHeight());
    float divisor = scale != 0.0f ? scale : 1.0f;
    // With a camera 960 pixels wide, a canvas of 1920 and a scale of 2, screen x 480 gives 480 * 2
    // / 2 = 480 canvas units.
    return {screen.x * (canvasPixels.x / cameraWidth) / divisor, screen.y * (canvasPixels.y / cameraHeight) / divisor};
}

void FloatingUI::lateUpdate() {
    if (!attachedTo) return;
    engine::RectTransform* rect = rectTransform.get();
    if (!rect && !resolve()) return;
    rect = rectTransform.get();
    if (!rect || !camera) return;
    engine::Vector2 position = targetCanvasPosition();
    if (keepOnScreen) {
        float canvasWidth = canvas ? canvas->size().x : 0.0f;
        float halfWidth = rect->rect().width * 0.5f;
        // The overhang is measured as if x were the element's centre. On a canvas 800 wide, an
        // element 200 wide at x 750 sticks out by 50 and moves to 700.
        outsideRightEdge = std::max(0.0f, position.x + halfWidth - canvasWidth);
        outsideLeftEdge = std::max(0.0f, halfWidth - position.x);
        position.x = position.x - outsideRightEdge + outsideLeftEdge;
        if (topMargin >= 0 && canvas) {
            // The pivot says how much of the height lies above the position. With height 100,
            // pivot 0.5 and y 560 the top is at 610; a canvas 600 high with a margin of 20 allows
            // 580, so y drops by 30 to 530.
            const float top = position.y + rect->rect().height * (1 - rect->pivot().y);
            position.y -= std::max(0.0f, top - (canvas->size().y - topMargin));
        }
    }
    rect->setAnchoredPosition(position);
}

}  // namespace game
