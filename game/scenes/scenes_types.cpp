/*
 * Binds the scene flow's component classes to the strings that content uses for them, in one pass
 * over the registry it is given. The strings must match the content, so renaming a class leaves
 * its string as it is.
 */
#include "game/scenes/scenes_types.h"

#include "engine/assets/type_registry.h"
#include "game/scenes/change_scene.h"
#include "game/scenes/dont_destroy_on_load_component.h"
#include "game/scenes/level_manager.h"
#include "game/scenes/scene_change_transition.h"
#include "game/scenes/splash_screen.h"
#include "game/scenes/wait_screen.h"

namespace game {

void registerScenesTypes(engine::TypeRegistry& types) {
    types.registerComponent<LevelManager>("LevelManager");
    types.registerComponent<ChangeScene>("ChangeScene");
    types.registerComponent<SceneChangeTransition>("SceneChangeTransition");
    types.registerComponent<DontDestroyOnLoadComponent>("DontDestroyOnLoadComponent");
    types.registerComponent<WaitScreen>("WaitScreen");
    types.registerComponent<SplashScreen>("SplashScreen");
}

}  // namespace game
