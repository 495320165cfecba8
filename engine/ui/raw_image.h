#pragma once
// Any texture (a render texture, a picture made at run time) in the element's rectangle, showing
// the `uvRect` window of it.
#include <memory>

#include "engine/render/rect.h"
#include "engine/ui/graphic.h"

namespace engine {

class RawImage final : public Graphic {
public:
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void setTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
    Rect uvRect() const { return uvRect_; }
    void setUvRect(const Rect& uv) { uvRect_ = uv; }

    std::shared_ptr<Texture> mainTexture() const override { return texture_; }
    void populateMesh(UIMesh& mesh) const override;

    // The texture is assigned by code.
    template <typename F>
    static void declareFields(F& f) {
        Graphic::declareFields(f);
        f.field("uvRect", &RawImage::uvRect_);
    }

private:
    std::shared_ptr<Texture> texture_;
    Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
