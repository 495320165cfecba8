/*
 * Enters the player's components in the type registry, pairing each class with the string that
 * content uses to name it.
 */
#include "game/player/player_types.h"

#include "engine/assets/type_registry.h"
#include "game/player/animator_parameters.h"
#include "game/player/boy.h"
#include "game/player/boy_trigger.h"
#include "game/player/death_screen_ui.h"
#include "game/player/did_transition_to_state.h"
#include "game/player/headstone.h"
#include "game/player/jump_trigger.h"
#include "game/player/outline_shells.h"
#include "game/player/player_animation.h"
#include "game/player/player_dpad_movement.h"
#include "game/player/player_mesh_rotator.h"
#include "game/player/player_sounds.h"
#include "game/player/player_state.h"
#include "game/player/player_swipe_movement.h"
#include "game/player/player_tap_to_attack.h"
#include "game/player/player_targeting.h"
#include "game/player/player_three_step_attack.h"
#include "game/player/super_power.h"
#include "game/player/sword_renderer.h"
#include "game/player/weapon_blueprint.h"
#include "game/player/weapon_modifier.h"

namespace game {

// Must have run before content naming these types is loaded. A new player component needs a line
// here and its header above, since the template is given the class itself. The string is separate
// from the C++ name: the two match throughout this list, but renaming a class does not change what
// content has stored, so changing a string means changing the content that uses it as well. Keep
// each string unique, so that a name stands for one class.
void registerPlayerTypes(engine::TypeRegistry& types) {
    types.registerComponent<Boy>("Boy");
    types.registerComponent<PlayerState>("PlayerState");
    types.registerComponent<PlayerAnimation>("PlayerAnimation");
    types.registerComponent<DidTransitionToState>("DidTransitionToState");
    types.registerComponent<AnimatorParameters>("AnimatorParameters");
    types.registerComponent<PlayerSounds>("PlayerSounds");
    types.registerComponent<PlayerMeshRotator>("PlayerMeshRotator");
    types.registerComponent<Headstone>("Headstone");
    types.registerComponent<DeathScreenUI>("DeathScreenUI");
    types.registerComponent<BoyTrigger>("BoyTrigger");
    types.registerComponent<JumpTrigger>("JumpTrigger");
    types.registerComponent<PlayerSwipeMovement>("PlayerSwipeMovement");
    types.registerComponent<PlayerDPadMovement>("PlayerDPadMovement");
    types.registerComponent<PlayerTapToAttack>("PlayerTapToAttack");
    types.registerComponent<PlayerTargeting>("PlayerTargeting");
    types.registerComponent<PlayerThreeStepAttack>("PlayerThreeStepAttack");
    types.registerComponent<SuperPower>("SuperPower");
    types.registerComponent<OutlineShells>("OutlineShells");
    types.registerComponent<WeaponModifier>("WeaponModifier");
    types.registerComponent<WeaponBlueprint>("WeaponBlueprint");
    types.registerComponent<SwordRenderer>("SwordRenderer");
}

}  // namespace game
