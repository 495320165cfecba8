#pragma once
// A light source. Directional lights shine along their object's forward axis from infinitely far;
// point lights from their position out to `range`; spot lights from their position along forward
// within a cone of `spotAngle` degrees (full angle) out to `range`. The enabled flag is the
// component's own. A directional light with shadows (Hard or Soft edges) darkens what renderers
// that cast hide from it, by `shadowStrength`, on renderers that receive.
#include <cstdint>
#include <vector>

#include "engine/assets/enum_names.h"
#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/math/color.h"

namespace engine {

class Light final : public Component {
public:
    enum class Type { Directional, Point, Spot };
    enum class Shadows { None, Hard, Soft };

    // Enabled lights of the running engine, in the order they were enabled.
    static std::vector<Light*> allLights();
    static void allLights(std::vector<Light*>& out);  // into reused storage

    Type type() const { return type_; }
    void setType(Type type) { type_ = type; }
    Color color() const { return color_; }
    void setColor(const Color& color) { color_ = color; }
    // Brightness multiplier; never below 0.
    float intensity() const { return intensity_; }
    void setIntensity(float intensity) { intensity_ = intensity > 0.0f ? intensity : 0.0f; }
    float range() const { return range_; }
    void setRange(float range) { range_ = range > 0.0f ? range : 0.0f; }
    // Full cone angle in degrees, kept within 1..179.
    float spotAngle() const { return spotAngle_; }
    void setSpotAngle(float degrees);
    Shadows shadows() const { return shadows_; }
    void setShadows(Shadows shadows) { shadows_ = shadows; }
    // How dark the shadows are, 0..1.
    float shadowStrength() const { return shadowStrength_; }
    void setShadowStrength(float strength);
    // How far, in metres along the light, a surface must lie behind the nearest caster to be in
    // its shadow (against acne on lit surfaces); never below 0.
    float shadowBias() const { return shadowBias_; }
    void setShadowBias(float bias) { shadowBias_ = bias > 0.0f ? bias : 0.0f; }
    // How far, in shadow-map texels, a receiving surface is pushed along its normal before it is
    // looked up (against acne where the light grazes); never below 0.
    float shadowNormalBias() const { return shadowNormalBias_; }
    void setShadowNormalBias(float bias) { shadowNormalBias_ = bias > 0.0f ? bias : 0.0f; }
    // The layers it lights.
    uint32_t cullingMask() const { return cullingMask_; }
    void setCullingMask(uint32_t mask) { cullingMask_ = mask; }

    void onEnable() override;
    void onDisable() override;

    template <typename F>
    static void declareFields(F& f) {
        f.field("type", &Light::type_)
            .field("color", &Light::color_)
            .field("intensity", &Light::intensity_)
            .field("range", &Light::range_)
            .field("spotAngle", &Light::spotAngle_)
            .field("shadows", &Light::shadows_)
            .field("shadowStrength", &Light::shadowStrength_)
            .field("shadowBias", &Light::shadowBias_)
            .field("shadowNormalBias", &Light::shadowNormalBias_)
            .field("cullingMask", &Light::cullingMask_);
    }

private:
    Type type_ = Type::Point;
    Color color_ = Color::white();
    float intensity_ = 1.0f;
    float range_ = 10.0f;
    float spotAngle_ = 30.0f;
    Shadows shadows_ = Shadows::None;
    float shadowStrength_ = 1.0f;
    float shadowBias_ = 0.05f;
    float shadowNormalBias_ = 1.0f;
    uint32_t cullingMask_ = Layers::kAll;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::Light::Type> {
    static constexpr EnumName<Light::Type> names[] = {
        {Light::Type::Directional, "Directional"}, {Light::Type::Point, "Point"}, {Light::Type::Spot, "Spot"}};
};

template <>
struct engine::EnumNames<engine::Light::Shadows> {
    static constexpr EnumName<Light::Shadows> names[] = {
        {Light::Shadows::None, "None"}, {Light::Shadows::Hard, "Hard"}, {Light::Shadows::Soft, "Soft"}};
};
