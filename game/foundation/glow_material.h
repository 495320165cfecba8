#pragma once
// GlowMaterial: a glow whose strength is set from outside (charging, targeting). The strength goes
// to the shader float "_Transparency" of the renderer's private material; the renderer and the
// `particles` object show only while the glow is above 0.01. Each time the component is enabled
// it takes the renderer's private material and switches the glow off.
#include <memory>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/mesh_renderer.h"

namespace engine {
class Material;
}  // namespace engine

namespace game {

class GlowMaterial : public engine::Component {
public:
    static constexpr float kVisibleAbove = 0.01f;

    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<engine::GameObject> particles;
    // The renderer's private material, taken when the component is enabled.
    std::shared_ptr<engine::Material> material;

    void setGlow(float glow);

    void onEnable() override;

    static void declareFields(engine::Fields<GlowMaterial>& f);

private:
    void takeMaterial();
};

}  // namespace game
