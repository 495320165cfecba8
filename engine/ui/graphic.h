#pragma once
// Something an interface shows in its RectTransform's rectangle: the base of images, raw images
// and labels, and of the game's own graphics that fill their own geometry (override populateMesh)
// or only catch touches (override populateMesh to add nothing). The backend walks the canvases,
// asks each active, enabled graphic for its geometry and draws it with its material, its texture
// and drawColor().
#include <memory>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/render/material.h"
#include "engine/render/rect.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_mesh.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    static constexpr const char* kDefaultShader = "UI/Default";
    // The material graphics without their own draw with (one for the process).
    static const std::shared_ptr<Material>& defaultMaterial();

    Color color() const { return color_; }
    void setColor(const Color& color) { color_ = color; }
    // Whether touches see it (see EventSystem).
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool target) { raycastTarget_ = target; }

    // Its own material, else the default one.
    Material* material() const { return material_ ? material_.get() : defaultMaterial().get(); }
    const std::shared_ptr<Material>& sharedMaterialPointer() const { return material_; }
    void setMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
    // The texture it draws (none for a plain colour).
    virtual std::shared_ptr<Texture> mainTexture() const { return nullptr; }

    // The object's RectTransform (added if missing).
    RectTransform& rectTransform();
    // Nullptr if the object has none.
    const RectTransform* findRectTransform() const;
    // The nearest Canvas on this object or above it.
    Canvas* canvas() const;
    // color() with its alpha multiplied by the groups above (CanvasGroup).
    Color drawColor() const;

    // Whether a screen point is on the graphic: by default anywhere in its rectangle.
    virtual bool raycast(const Vector2& screenPoint) const;
    // Fills `mesh` (cleared first) with the geometry to draw: by default its rectangle as one quad
    // in drawColor() with texture coordinates 0..1.
    virtual void populateMesh(UIMesh& mesh) const;

    // Gives the object its RectTransform. A graphic type that overrides awake calls this first.
    void awake() override;

    // The material is assigned by code until content can name materials. Graphic types with
    // fields of their own call this first in theirs.
    template <typename F>
    static void declareFields(F& f) {
        f.field("color", &Graphic::color_).field("raycastTarget", &Graphic::raycastTarget_);
    }

protected:
    Graphic() = default;
    // A quad over `area` (in the element's space) showing `uv` of the texture.
    void addRectangle(UIMesh& mesh, const Rect& area, const Rect& uv) const;

private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
    std::shared_ptr<Material> material_;
};

}  // namespace engine
