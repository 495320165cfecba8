/*
 * Fills one TypeRegistry by handing it to each module's registration function in turn, the
 * engine's first and then the game's. A module left out of this list does not get its types
 * registered here.
 */
#include "app/content_types.h"

#include "engine/animation/animation_types.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui_types.h"
#include "game/audio/audio_types.h"
#include "game/camera/camera_types.h"
#include "game/foundation/foundation_types.h"
#include "game/physics/physics_types.h"
#include "game/player/player_types.h"
#include "game/state/state_types.h"
#include "game/world/world_types.h"

namespace app {

void registerContentTypes(engine::TypeRegistry& types) {
    engine::registerRenderTypes(types);
    engine::registerUiTypes(types);
    engine::registerAnimationTypes(types);
    // The engine's physics types and the game's, registered further down, are separate sets;
    // neither call replaces the other.
    engine::registerPhysicsEngineTypes(types);
    game::registerFoundationTypes(types);
    game::registerStateTypes(types);
    game::registerAudioTypes(types);
    game::registerPhysicsTypes(types);
    game::registerPlayerTypes(types);
    game::registerCameraTypes(types);
    game::registerWorldTypes(types);
}

}  // namespace app
