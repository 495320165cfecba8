/*
 * Keeps an interface element over a world point and feeds text, colour and alpha to its Text. The
 * camera and Text are looked up at each use, so either may be set or replaced at any time.
 */
#include "engine/ui/world_label.h"

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

// A reference that was set but no longer resolves gives nullptr and does not fall back to the main
// camera.
Camera* WorldLabel::camera() const { return camera_.wasSet() ? camera_.get() : Camera::main(); }

Text* WorldLabel::label() const {
    return label_.wasSet() ? label_.get() : gameObject().getComponentInChildren<Text>(true);
}

void WorldLabel::setCamera(Camera* camera) { camera_ = Ref<Camera>(camera); }

void WorldLabel::setLabel(Text* label) { label_ = Ref<Text>(label); }

void WorldLabel::awake() {
    if (const Text* text = label()) color_ = text->color();
}

void WorldLabel::setText(std::string text) {
    if (Text* target = label()) target->setText(std::move(text));
}

void WorldLabel::setColor(const Color& color) {
    color_ = color;
    applyColor();
}

void WorldLabel::setAlpha(float alpha) {
    alpha_ = mathf::clamp01(alpha);
    applyColor();
}

void WorldLabel::applyColor() {
    Text* target = label();
    if (!target) return;
    Color shown = color_;
    // color_ stays unmultiplied, so repeated calls do not compound: alpha 0.5 on a colour alpha of
    // 0.5 shows 0.25 each time.
    shown.a *= alpha_;
    target->setColor(shown);
}

bool WorldLabel::place() {
    const Camera* viewer = camera();
    if (!viewer) return false;
    const Vector3 screen = viewer->worldToScreenPoint(worldPoint_);
    if (!(screen.z > 0.0f) || !screen.isFinite()) return false;
    return RectTransform::of(gameObject()).setScreenPosition(screen.xy());
}

}  // namespace engine
