/*
 * Binds animation and effect component classes to text names in the registry it is given, in one
 * flat run of calls. The function keeps no state and reads nothing back, so the handling of a
 * repeated name is left to the registry. The names are plain strings with no compile-time tie to
 * the classes: renaming a class leaves its string, and the data that uses it, as they were. A
 * class added to this list needs its include above as well.
 */
#include "game/foundation/foundation_types.h"

#include "engine/assets/type_registry.h"
#include "game/foundation/animation_callback.h"
#include "game/foundation/animation_event_action.h"
#include "game/foundation/death_burn_animation.h"
#include "game/foundation/disappear_after.h"
#include "game/foundation/flipbook_effect.h"
#include "game/foundation/full_rotation_animation.h"
#include "game/foundation/general_animation.h"
#include "game/foundation/glow_material.h"
#include "game/foundation/hover.h"
#include "game/foundation/hue_shift_animation.h"
#include "game/foundation/image_colour_animation.h"
#include "game/foundation/keep_world_position.h"
#include "game/foundation/light_animation.h"
#include "game/foundation/light_flicker.h"
#include "game/foundation/light_flickr.h"
#include "game/foundation/material_animator.h"
#include "game/foundation/outline_effect.h"
#include "game/foundation/particle_system_emission.h"
#include "game/foundation/particle_system_emission_animation.h"
#include "game/foundation/path_animation.h"
#include "game/foundation/position_animation.h"
#include "game/foundation/post_process_animation.h"
#include "game/foundation/pulse.h"
#include "game/foundation/rotate_around_point.h"
#include "game/foundation/rotation_animation.h"
#include "game/foundation/scale_animation.h"
#include "game/foundation/shader_keyword_animation.h"
#include "game/foundation/shaky_animation.h"
#include "game/foundation/spawn_particle_system.h"
#include "game/foundation/state_change_animation.h"
#include "game/foundation/ui_alpha_animation.h"
#include "game/foundation/ui_move_animation.h"
#include "game/foundation/ui_size_animation.h"
#include "game/foundation/white_flash.h"

namespace game {

void registerFoundationTypes(engine::TypeRegistry& types) {
    // Timed animations.
    types.registerComponent<AnimationCallback>("AnimationCallback");
    types.registerComponent<PositionAnimation>("PositionAnimation");
    types.registerComponent<ScaleAnimation>("ScaleAnimation");
    types.registerComponent<RotationAnimation>("RotationAnimation");
    // Interpolates raw Euler angles, so data can ask for more than one turn, such as 0 to 720 for
    // two.
    types.registerComponent<FullRotationAnimation>("FullRotationAnimation");
    types.registerComponent<UIAlphaAnimation>("UIAlphaAnimation");
    types.registerComponent<UIMoveAnimation>("UIMoveAnimation");
    types.registerComponent<UISizeAnimation>("UISizeAnimation");
    types.registerComponent<ImageColourAnimation>("ImageColourAnimation");
    types.registerComponent<LightAnimation>("LightAnimation");
    types.registerComponent<ParticleSystemEmissionAnimation>("ParticleSystemEmissionAnimation");
    types.registerComponent<PostProcessAnimation>("PostProcessAnimation");
    types.registerComponent<ShaderKeywordAnimation>("ShaderKeywordAnimation");
    types.registerComponent<ShakyAnimation>("ShakyAnimation");
    types.registerComponent<HueShiftAnimation>("HueShiftAnimation");
    // Its textures have to come from code before a run; until then its steps leave the renderer as
    // it is and log one warning.
    types.registerComponent<FlipbookEffect>("FlipbookEffect");
    // Expects a RemovableObject on its own object or above it; without one the run ends with
    // finishEvent alone.
    types.registerComponent<DeathBurnAnimation>("DeathBurnAnimation");
    types.registerComponent<PathAnimation>("PathAnimation");
    // Value, placement and material animations.
    types.registerComponent<GeneralAnimation>("GeneralAnimation");
    types.registerComponent<StateChangeAnimation>("StateChangeAnimation");
    types.registerComponent<MaterialAnimator>("MaterialAnimator");
    types.registerComponent<AnimationEventAction>("AnimationEventAction");
    // Small visual effects.
    types.registerComponent<WhiteFlash>("WhiteFlash");
    types.registerComponent<OutlineEffect>("OutlineEffect");
    types.registerComponent<GlowMaterial>("GlowMaterial");
    types.registerComponent<LightFlicker>("LightFlicker");
    // A separate class from LightFlicker, one letter apart. Keep both strings exactly as they are,
    // since correcting the spelling here would make the two names collide.
    types.registerComponent<LightFlickr>("LightFlickr");
    types.registerComponent<Hover>("Hover");
    types.registerComponent<Pulse>("Pulse");
    types.registerComponent<RotateAroundPoint>("RotateAroundPoint");
    // Destroys the object it sits on when its timeline ends, so it belongs on the pickup's top
    // object; on a child it would remove only that branch.
    types.registerComponent<DisappearAfter>("DisappearAfter");
    types.registerComponent<KeepWorldPosition>("KeepWorldPosition");
    types.registerComponent<ParticleSystemEmission>("ParticleSystemEmission");
    types.registerComponent<SpawnParticleSystem>("SpawnParticleSystem");
}

}  // namespace game
