#pragma once
// SpawnParticleSystem: each time it is enabled, puts a new copy of `particleTemplate` at its world
// position (with the template's own rotation) as a child of its object, at local scale 1.
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"

namespace engine {
class Template;
}  // namespace engine

namespace game {

class SpawnParticleSystem : public engine::Component {
public:
    const engine::Template* particleTemplate = nullptr;

    void onEnable() override;

    static void declareFields(engine::Fields<SpawnParticleSystem>& f);
};

}  // namespace game
