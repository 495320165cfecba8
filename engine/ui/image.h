#pragma once
// A sprite (or a plain colour) in the element's rectangle. Filled images show a part of it: with
// the Horizontal and Vertical methods the part `fillAmount` wide (or high) from the `fillOrigin`
// edge (0 left or bottom, 1 right or top); the radial methods sweep an angle and are cut by the
// backend's image shader, which reads fillMethod, fillOrigin, fillAmount and fillClockwise (the
// geometry stays the whole rectangle).
#include <memory>

#include "engine/assets/enum_names.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"
#include "engine/ui/sprite_codec.h"

namespace engine {

class Image final : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    const Sprite* sprite() const { return sprite_.get(); }
    const std::shared_ptr<const Sprite>& sharedSprite() const { return sprite_; }
    void setSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
    Type type() const { return type_; }
    void setType(Type type) { type_ = type; }
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod method) { fillMethod_ = method; }
    int fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(int origin) { fillOrigin_ = origin; }
    // 0..1.
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);
    bool fillClockwise() const { return fillClockwise_; }
    void setFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

    std::shared_ptr<Texture> mainTexture() const override { return sprite_ ? sprite_->texture : nullptr; }
    void populateMesh(UIMesh& mesh) const override;

    // Content names the sprite as a sprite asset: {"asset": "sprites/gem"}.
    template <typename F>
    static void declareFields(F& f) {
        Graphic::declareFields(f);
        f.field("sprite", &Image::sprite_)
            .field("type", &Image::type_)
            .field("fillMethod", &Image::fillMethod_)
            .field("fillOrigin", &Image::fillOrigin_)
            .field("fillAmount", &Image::fillAmount_)
            .field("fillClockwise", &Image::fillClockwise_)
            .field("preserveAspect", &Image::preserveAspect_);
    }

private:
    std::shared_ptr<const Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::Image::Type> {
    static constexpr EnumName<Image::Type> names[] = {{Image::Type::Simple, "Simple"},
                                                      {Image::Type::Sliced, "Sliced"},
                                                      {Image::Type::Tiled, "Tiled"},
                                                      {Image::Type::Filled, "Filled"}};
};

template <>
struct engine::EnumNames<engine::Image::FillMethod> {
    static constexpr EnumName<Image::FillMethod> names[] = {{Image::FillMethod::Horizontal, "Horizontal"},
                                                            {Image::FillMethod::Vertical, "Vertical"},
                                                            {Image::FillMethod::Radial90, "Radial90"},
                                                            {Image::FillMethod::Radial180, "Radial180"},
                                                            {Image::FillMethod::Radial360, "Radial360"}};
};
