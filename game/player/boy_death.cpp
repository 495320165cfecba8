// The boy's death: the world freezes, the camera closes in, a headstone takes part of his
// resources, and once the player presses revive he returns to the checkpoint with his hearts.
#include <string>

#include "engine/assets/instantiate.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "game/foundation/wait.h"
#include "game/player/boy.h"
#include "game/player/death_screen_ui.h"
#include "game/player/headstone.h"
#include "game/player/player_camera.h"
#include "game/player/player_state.h"
#include "game/player/player_swipe_movement.h"
#include "game/player/revive_hooks.h"
#include "game/audio/music_controller.h"
#include "game/state/analyse.h"

namespace game {

void Boy::onDeath(Damageable&) {
    startRoutine(deathRoutine());
    ++totalDeaths;
    PlayerLevel* level = levelManager.get();
    Analyse::playerDeath(level ? level->levelName() : std::string());
}

engine::Routine Boy::deathRoutine() {
    refreshHealthBar();
    if (!canDie) co_return;

    for (const auto& entry : damageFlashes) {
        if (WhiteFlash* flash = entry.get()) flash->setWhite(false);
    }

    engine::Scene& scene = gameObject().scene();
    engine::Ref<engine::Component> camera(dynamic_cast<engine::Component*>(scene.findObjectOfType<PlayerCamera>()));
    float savedDistance = 0;
    float savedMoveTime = 0;
    engine::Ref<engine::GameObject> savedLookTarget;
    if (auto* view = dynamic_cast<PlayerCamera*>(camera.get())) {
        savedDistance = view->getZoomDistance();
        savedMoveTime = view->getMoveTime();
        savedLookTarget = view->getLookTarget();
        view->setZoomDistance(12);
        view->setMoveTime(0.02f);
        view->setTarget(bodyChestTransform.get());
        view->setIgnoreTimeScale(true);
    }
    if (auto* anim = animation.get()) {
        anim->setDead(true);
        anim->setIgnoreTimeScale(true);  // the death animation plays in real time
    }
    engine::setTimeScale(0);
    setControlEnabled(movement.get(), false);
    setEnabled(false);

    if (!canBeRevived) co_return;  // the owner of that setting (an arena) takes over

    PlayerLevel* level = levelManager.get();
    DeathScreenUI* screen = level ? level->deathScreen() : nullptr;
    if (screen) screen->gameObject().setActive(true);

    if (engine::GameObject* old = headstoneObject.get()) engine::destroy(old);
    if (headstoneTemplate) {
        if (engine::GameObject* stone = engine::instantiate(*headstoneTemplate, scene)) {
            stone->transform().setPosition(transform().position() - engine::Vector3(0, 1, 0));
            headstoneObject = stone;
            if (auto* headstone = stone->getComponentInChildren<Headstone>(true)) {
                headstone->activate(level ? level->inventory() : nullptr, screen);
            }
        }
    }

    // End-of-frame waits keep coming while the world is frozen.
    while (!revived) co_await Wait::endOfFrame();

    if (engine::Camera* main = engine::Camera::main()) {
        if (auto* wipe = main->gameObject().getComponent<ReviveWipe>()) wipe->animate();
    }
    co_await Wait::endOfFrame();

    if (auto* view = dynamic_cast<PlayerCamera*>(camera.get())) {
        view->setZoomDistance(savedDistance);
        view->setMoveTime(savedMoveTime);
        view->setTarget(savedLookTarget.get());
    }
    if (auto* anim = animation.get()) {
        anim->setIgnoreTimeScale(false);
        anim->setDead(false);
    }
    goToCheckpoint();
    if (auto* view = dynamic_cast<PlayerCamera*>(camera.get())) view->moveImmediatelyToTarget();
    engine::setTimeScale(1);
    // Control comes back only when nobody still holds a movement token (a stun begun before death).
    updateMovementDisability();
    setEnabled(true);

    if (Damageable* hearts = health.get()) {
        hearts->revive();  // raising its health alone would not bring it back
        for (int i = 0; hearts->maxHealth / 100 > static_cast<float>(i); ++i) {
            hearts->setHealth(hearts->health() + 100);
            refreshHealthBar();
        }
    }
    for (EnemyHealing* enemy : scene.findObjectsOfType<EnemyHealing>()) enemy->regainHealth(100000);
    if (PlayerState* state = playerState.get()) {
        if (auto* music = state->musicController.get()) music->onRevive();
    }
    revived = false;
}

}  // namespace game
