#pragma once
// Boy: the root of the player character and the one player singleton of a level. Wires the
// character's parts together, reacts to damage, collects pickups, keeps the health bar in step,
// guards against falling out of the level and invalid positions, runs the death sequence, and
// owns the movement-disable tokens through which other components take the controls away.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector3.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/foundation/white_flash.h"
#include "game/physics/damageable.h"
#include "game/physics/layer_probe.h"
#include "game/player/player_animation.h"
#include "game/player/player_controls.h"
#include "game/player/player_level.h"

namespace engine {
class Template;
}

namespace game {

class GameState;
class Levitating;
class PlayerDPadMovement;
class PlayerSwipeMovement;
struct PickupType;
struct ResourceType;
class PlayerPickup;
class PlayerSounds;
class PlayerState;
class PlayerTapToAttack;
class PlayerTargeting;
class PlayerThreeStepAttack;

class Boy : public engine::Component,
            public PlayerAnimation::Callback,
            public Damageable::Callback,
            public LayerProbe::Callback {
public:
    struct ToggleToken {
        engine::Ref<engine::Component> owner;  // only for the diagnostic listing
        int32_t value = 0;
    };

    engine::Ref<PlayerState> playerState;
    engine::Ref<PlayerSounds> sounds;
    engine::Ref<PlayerAnimation> animation;
    engine::Ref<Damageable> health;               // one heart is 100 health
    engine::Ref<Levitating> levitating;
    engine::Ref<PlayerSwipeMovement> movement;
    engine::Ref<PlayerThreeStepAttack> attack;    // sword combo attack
    engine::Ref<PlayerTargeting> targeting;
    engine::Ref<ChargeControl> chargeAttack;
    engine::Ref<PlayerDPadMovement> pressMovement;
    engine::Ref<engine::Component> drop;          // carried for the level data
    engine::Ref<PlayerTapToAttack> tapAttack;
    engine::Ref<engine::SkinnedMeshRenderer> renderer;
    std::shared_ptr<engine::Material> whiteFlashMaterial;  // the flash of a hit (level data names them)
    std::shared_ptr<engine::Material> redFlashMaterial;
    engine::Ref<engine::GameObject> bodyChestTransform;
    engine::Ref<engine::ParticleSystem> pickupParticles;
    engine::Ref<LayerProbe> pickupsProbe;
    engine::Ref<PlayerLevel> levelManager;
    const engine::Template* hitEffect = nullptr;
    std::vector<engine::Ref<WhiteFlash>> damageFlashes;
    std::vector<engine::Ref<engine::ParticleSystem>> footSlideEffects;
    const engine::Template* headstoneTemplate = nullptr;
    const GameState* gameState = nullptr;
    bool canDie = true;
    bool canBeRevived = true;
    const PickupType* heartPickup = nullptr;
    const PickupType* weaponBlueprint = nullptr;
    const ResourceType* imaginationPickup = nullptr;  // carried for the level data
    engine::Ref<engine::GameObject> headstoneObject;
    float outOfBoundsY = 0;
    engine::Vector3 lastPosition;
    int totalDeaths = 0;
    bool revived = false;
    std::vector<ToggleToken> disableMovementTokens;
    // Where the boy started: where a fall puts him back when the level has no checkpoint.
    engine::Vector3 levelStartPosition;

    Boy() { disableMovementTokens.reserve(2); }

    // The singleton: looked up again in the running scene once the cached one is gone.
    static Boy* instance();
    static void findInstance();

    // Takes the controls away; they come back when every token has been returned.
    int32_t disableMovement(engine::Component* caller);
    void enableMovement(int32_t token);
    // For callers that keep their token in a field: takes one when disabling without one,
    // returns it (and clears the field) when enabling with one; otherwise does nothing.
    void setMovementDisabled(bool disable, std::optional<int32_t>& token, engine::Component* caller);
    void updateMovementDisability();
    void resetMovement();
    void printMovementDisableTokens() const;

    void refreshHealthBar();
    void changeMaxHealth(int change);
    void goToCheckpoint();
    void revive() { revived = true; }
    void pushback(const engine::Vector3& from, float force);
    void showFootSlide(bool show);
    void onEnterPickup(PlayerPickup& pickup);

    engine::GameObject* sceneObject() override { return &gameObject(); }
    void onAnimationEvent(PlayerAnimation::AnimationEvent eventType) override;
    void onDamage(Damageable& damageable, float amount, const Pushback& push,
                  std::span<const Damageable::Effect> effects) override;
    void onDeath(Damageable& damageable) override;
    void onProbeEnter(LayerProbe& probe, engine::Collider& other) override;
    void onProbeStay(LayerProbe&, engine::Collider&) override {}
    void onProbeExit(LayerProbe&, engine::Collider&) override {}

    void start() override;
    void update() override;

    static void declareFields(engine::Fields<Boy>& f);

private:
    engine::Routine deathRoutine();
    // After a fall: the checkpoint, else the level's start.
    void returnToSafety();
    void setControlEnabled(engine::Component* component, bool enabled);
};

}  // namespace game
