/*
 * On every enable, instantiates the template in this object's scene and attaches the copy here;
 * earlier copies are not tracked or removed.
 */
#include "game/foundation/spawn_particle_system.h"

#include "engine/assets/fields.h"
#include "engine/assets/instantiate.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace game {

void SpawnParticleSystem::declareFields(engine::Fields<SpawnParticleSystem>& f) {
    f.field("particleTemplate", &SpawnParticleSystem::particleTemplate);
}

void SpawnParticleSystem::onEnable() {
    // Without a template the error is logged and nothing is spawned.
    if (!particleTemplate) {
        engine::log::error("SpawnParticleSystem has no particleTemplate", &gameObject());
        return;
    }
    engine::GameObject* copy = engine::instantiate(*particleTemplate, gameObject().scene());
    if (!copy) return;  // the template has errors (logged)
    copy->transform().setPosition(transform().position());
    copy->transform().setParent(&transform(), true);
    // Set after setParent, so the local scale ends at 1 whatever the parenting did to it.
    copy->transform().setLocalScale(engine::Vector3::one());
}

}  // namespace game
