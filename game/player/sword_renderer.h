#pragma once
// SwordRenderer: on a sword model, switches it between its normal look and a glowing one with a
// trail (when the sword carries charge, say). The renderer is the mesh renderer on the same
// object unless set; the trail is the first particle system among the children unless set.
#include <memory>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Material;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

namespace game {

class SwordRenderer : public engine::Component {
public:
    std::shared_ptr<engine::Material> normalMaterial;
    std::shared_ptr<engine::Material> glowMaterial;
    engine::Ref<engine::MeshRenderer> renderer;
    engine::Ref<engine::ParticleSystem> trail;

    // The renderer draws with the glow material and the trail's object shows exactly when `glow`.
    void setGlow(bool glow);

    void awake() override;

    static void declareFields(engine::Fields<SwordRenderer>& f);
};

}  // namespace game
