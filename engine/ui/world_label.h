#pragma once
// WorldLabel: an interface element that shows over a point of the world (damage numbers, and the
// floating elements of the heads-up display that build on it). After all per-frame work it moves
// its RectTransform so that its pivot shows where the camera (the main camera unless one is set)
// sees `worldPoint`, whatever its anchors and its canvas's scale. A point behind the camera, or no
// camera, leaves the element where it was.
//
// It also carries the label's look: a colour and an alpha that multiplies the colour's own, both
// applied to its Text (the one set, else the first on its object or below) when they are set.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace engine {

class Camera;
class RectTransform;
class Text;

class WorldLabel final : public Component {
public:
    Vector3 worldPoint() const { return worldPoint_; }
    void setWorldPoint(const Vector3& point) { worldPoint_ = point; }

    // The camera set, else the main camera (nullptr when there is none).
    Camera* camera() const;
    void setCamera(Camera* camera);

    // The Text set, else the first on this object or below it (nullptr when there is none).
    Text* label() const;
    void setLabel(Text* label);
    void setText(std::string text);

    // The colour before alpha; setting either shows color × (1, 1, 1, alpha) on the label.
    Color color() const { return color_; }
    void setColor(const Color& color);
    float alpha() const { return alpha_; }
    void setAlpha(float alpha);  // kept within 0..1

    // Moves the element over worldPoint now; false (nothing moved) without a camera, for a point
    // behind it, or when the element is not inside an interface.
    bool place();

    // The label's own colour becomes the colour to keep.
    void awake() override;
    void lateUpdate() override { place(); }

    template <typename F>
    static void declareFields(F& f) {
        f.field("label", &WorldLabel::label_).field("camera", &WorldLabel::camera_);
    }

private:
    void applyColor();

    Vector3 worldPoint_;
    Ref<Camera> camera_;
    Ref<Text> label_;
    Color color_ = Color::white();
    float alpha_ = 1.0f;
};

}  // namespace engine
