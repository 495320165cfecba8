#pragma once
// The running scene's look: its sky material, ambient light and fog. One per scene: it lives as
// a component in the scene (content may put one on any object and set its fields), so a scene
// load brings the new scene's settings and drops the old ones. A scene without one gets one, on a
// new root object named "Render Settings", the first time `current()` is asked.
#include <memory>

#include "engine/assets/enum_names.h"
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/render/material.h"

namespace engine {

class RenderSettings final : public Component {
public:
    enum class AmbientMode {
        Skybox,    // the backend takes the ambient light from the sky material
        Trilight,  // sky colour from above, equator colour from the sides, ground colour from below
        Flat,      // the sky colour from everywhere
    };
    enum class FogMode { Linear, Exponential, ExponentialSquared };

    static constexpr const char* kObjectName = "Render Settings";

    // The settings of the running scene, made when it has none. Needs a running engine.
    static RenderSettings& current();
    // The same without making any: nullptr when the running scene has none (the backend then
    // draws with the defaults below).
    static RenderSettings* find();

    // --- sky ---
    Material* skybox() const { return skybox_.get(); }
    const std::shared_ptr<Material>& sharedSkybox() const { return skybox_; }
    void setSkybox(std::shared_ptr<Material> material) { skybox_ = std::move(material); }

    // --- ambient light ---
    AmbientMode ambientMode() const { return ambientMode_; }
    void setAmbientMode(AmbientMode mode) { ambientMode_ = mode; }
    Color ambientSkyColor() const { return ambientSky_; }
    void setAmbientSkyColor(const Color& color) { ambientSky_ = color; }
    Color ambientEquatorColor() const { return ambientEquator_; }
    void setAmbientEquatorColor(const Color& color) { ambientEquator_ = color; }
    Color ambientGroundColor() const { return ambientGround_; }
    void setAmbientGroundColor(const Color& color) { ambientGround_ = color; }
    // The flat ambient colour is the sky colour.
    Color ambientLight() const { return ambientSky_; }
    void setAmbientLight(const Color& color) { ambientSky_ = color; }
    float ambientIntensity() const { return ambientIntensity_; }
    void setAmbientIntensity(float intensity) { ambientIntensity_ = intensity; }
    // The ambient light reaching a surface facing `normal` (unit length), for the Trilight and Flat
    // modes; times the intensity.
    Color ambientColor(const Vector3& normal) const;

    // --- fog ---
    bool fog() const { return fog_; }
    void setFog(bool on) { fog_ = on; }
    Color fogColor() const { return fogColor_; }
    void setFogColor(const Color& color) { fogColor_ = color; }
    FogMode fogMode() const { return fogMode_; }
    void setFogMode(FogMode mode) { fogMode_ = mode; }
    float fogDensity() const { return fogDensity_; }
    void setFogDensity(float density) { fogDensity_ = density; }
    float fogStartDistance() const { return fogStart_; }
    void setFogStartDistance(float distance) { fogStart_ = distance; }
    float fogEndDistance() const { return fogEnd_; }
    void setFogEndDistance(float distance) { fogEnd_ = distance; }
    // How much of a surface's own colour survives at `distance` from the camera: 1 near (or with
    // fog off), falling towards 0; the rest is fog colour. Linear runs from start to end distance;
    // the exponential modes use exp(-d·density) and exp(-(d·density)²).
    float fogFactor(float distance) const;

    // Everything but the sky material, which code installs.
    template <typename F>
    static void declareFields(F& f) {
        f.field("ambientMode", &RenderSettings::ambientMode_)
            .field("ambientSkyColor", &RenderSettings::ambientSky_)
            .field("ambientEquatorColor", &RenderSettings::ambientEquator_)
            .field("ambientGroundColor", &RenderSettings::ambientGround_)
            .field("ambientIntensity", &RenderSettings::ambientIntensity_)
            .field("fog", &RenderSettings::fog_)
            .field("fogColor", &RenderSettings::fogColor_)
            .field("fogMode", &RenderSettings::fogMode_)
            .field("fogDensity", &RenderSettings::fogDensity_)
            .field("fogStartDistance", &RenderSettings::fogStart_)
            .field("fogEndDistance", &RenderSettings::fogEnd_);
    }

private:
    std::shared_ptr<Material> skybox_;
    AmbientMode ambientMode_ = AmbientMode::Trilight;
    Color ambientSky_{0.212f, 0.227f, 0.259f, 1.0f};
    Color ambientEquator_{0.114f, 0.125f, 0.133f, 1.0f};
    Color ambientGround_{0.047f, 0.043f, 0.035f, 1.0f};
    float ambientIntensity_ = 1.0f;
    bool fog_ = false;
    Color fogColor_{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode_ = FogMode::ExponentialSquared;
    float fogDensity_ = 0.01f;
    float fogStart_ = 0.0f;
    float fogEnd_ = 300.0f;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::RenderSettings::AmbientMode> {
    static constexpr EnumName<RenderSettings::AmbientMode> names[] = {{RenderSettings::AmbientMode::Skybox, "Skybox"},
                                                                      {RenderSettings::AmbientMode::Trilight, "Trilight"},
                                                                      {RenderSettings::AmbientMode::Flat, "Flat"}};
};

template <>
struct engine::EnumNames<engine::RenderSettings::FogMode> {
    static constexpr EnumName<RenderSettings::FogMode> names[] = {
        {RenderSettings::FogMode::Linear, "Linear"},
        {RenderSettings::FogMode::Exponential, "Exponential"},
        {RenderSettings::FogMode::ExponentialSquared, "ExponentialSquared"}};
};
