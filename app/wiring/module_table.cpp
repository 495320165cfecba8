/*
 * Joins the type registrations of engine and game in one constant table. modules() lends it out
 * for reading, and registerModuleTypes runs each row's function on the caller's registry, from the
 * first row to the last.
 */
#include "app/wiring/module_table.h"

#include "engine/animation/animation_types.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui_types.h"
#include "game/audio/audio_types.h"
#include "game/camera/camera_types.h"
#include "game/dialogue/dialogue_types.h"
#include "game/enemies/enemies_types.h"
#include "game/foundation/foundation_types.h"
#include "game/physics/physics_types.h"
#include "game/player/player_types.h"
#include "game/scenes/scenes_types.h"
#include "game/state/state_types.h"
#include "game/ui/ui_types.h"
#include "game/world/world_types.h"

namespace app {
namespace {

// Row order is registration order, with the engine's rows ahead of the game's. A new module needs
// its header included above and a row here.
constexpr Module kModules[] = {
    {"engine/render", engine::registerRenderTypes},
    {"engine/ui", engine::registerUiTypes},
    {"engine/animation", engine::registerAnimationTypes},
    {"engine/physics", engine::registerPhysicsEngineTypes},
    {"game/foundation", game::registerFoundationTypes},
    {"game/state", game::registerStateTypes},
    {"game/audio", game::registerAudioTypes},
    {"game/physics", game::registerPhysicsTypes},
    {"game/player", game::registerPlayerTypes},
    {"game/camera", game::registerCameraTypes},
    {"game/enemies", game::registerEnemiesTypes},
    {"game/world", game::registerWorldTypes},
    {"game/ui", game::registerUiTypes},
    {"game/dialogue", game::registerDialogueTypes},
    {"game/scenes", game::registerScenesTypes},
};

}  // namespace

// The span views static storage, so it stays valid for the whole run.
std::span<const Module> modules() { return kModules; }

void registerModuleTypes(engine::TypeRegistry& types) {
    for (const Module& module : kModules) module.registerTypes(types);
}

}  // namespace app
