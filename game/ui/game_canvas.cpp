/*
 * Ties a scene's interface elements together and decides which of them are visible. update works
 * this out afresh from the pause, conversation and death screens, so hidden elements return
 * without anyone having to undo the hiding. The show and animate methods forward to whichever
 * panel is assigned and do nothing when it is absent. Requests to leave or reload go the other
 * way, out to the registered callbacks.
 */
#include "game/ui/game_canvas.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/animation_behaviour_extensions.h"
#include "game/foundation/ui_alpha_animation.h"
#include "game/player/death_screen_ui.h"
#include "game/ui/energy_bar_ui.h"
#include "game/ui/level_pause_screen.h"
#include "game/ui/showing_screen.h"
#include "game/ui/small_speech_bubble_view.h"
#include "game/ui/ui_health_bar.h"
#include "game/ui/ui_imagination.h"
#include "game/ui/ui_items_panel.h"
#include "game/ui/ui_pickup_animation.h"

namespace game {
namespace {

// Shows or hides with the animation, leaving an element that already is so alone (hiding a hidden
// one again would replay its fade).
void showAnimated(AnimationBehaviour* animation, bool visible) {
    // Callers pass optional references straight in, so a missing element ends here.
    if (!animation) return;
    if (visible) {
        // Only hiding is guarded; a show request is passed on each time, even for an element
        // already visible.
        setObjectActive(*animation, true, true);
    } else if (isObjectActive(*animation)) {
        setObjectActive(*animation, false, true);
    }
}

}  // namespace

void GameCanvas::declareFields(engine::Fields<GameCanvas>& f) {
    f.field("healthBar", &GameCanvas::healthBar)
        .field("itemsPanel", &GameCanvas::itemsPanel)
        .field("questLog", &GameCanvas::questLog)
        .field("transition", &GameCanvas::transition)
        .field("speechBubble", &GameCanvas::speechBubble)
        .field("levelIntro", &GameCanvas::levelIntro)
        .field("energyBar", &GameCanvas::energyBar)
        .field("imaginationCollector", &GameCanvas::imaginationCollector)
        .field("deathScreen", &GameCanvas::deathScreen)
        .field("pauseScreen", &GameCanvas::pauseScreen)
        .field("pauseButtonFade", &GameCanvas::pauseButtonFade)
        .field("questLogFade", &GameCanvas::questLogFade)
        .field("pauseButtonVisible", &GameCanvas::pauseButtonVisible_);
    f.operation("shouldReturnToVillage", &GameCanvas::shouldReturnToVillage)
        .operation("shouldReload", &GameCanvas::shouldReload)
        .operation("setPauseButtonVisible", &GameCanvas::setPauseButtonVisible);
}

GameCanvas* GameCanvas::in(const engine::Scene& scene) { return scene.findObjectOfType<GameCanvas>(true); }

// Null when no pause screen is set and also when the one set is of another kind, so callers must
// check.
LevelPauseScreen* GameCanvas::levelPauseScreen() { return dynamic_cast<LevelPauseScreen*>(pauseScreen.get()); }

// Carries out nothing itself: the listeners decide what returning means, and without one the
// request has no effect.
void GameCanvas::shouldReturnToVillage() {
    callbacks_.notify([](Callback& listener) { listener.shouldReturnToVillage(); });
}

void GameCanvas::shouldReload() {
    callbacks_.notify([](Callback& listener) { listener.shouldReload(); });
}

void GameCanvas::addSpeechBubble(SmallSpeechBubbleView* bubble) {
    // The list holds references that go empty when a bubble is gone, and update then drops them.
    // Duplicates are not filtered: a bubble added twice is handled twice per frame.
    if (bubble) speechBubbles.emplace_back(bubble);
}

bool GameCanvas::isShowing(const engine::Ref<ShowingScreen>& screen) const {
    const ShowingScreen* present = screen.get();
    return present && present->isShowing();
}

bool GameCanvas::deathScreenShowing() const {
    const DeathScreenUI* screen = deathScreen.get();
    // Judged by the object being active along with its parents, not by isShowing as for the other
    // screens.
    return screen && screen->gameObject().activeInHierarchy();
}

void GameCanvas::update() {
    const float timeScale = gameObject().engine().time().timeScale;
    // An open pause screen keeps the button shown whatever the time scale or the flag. Otherwise
    // both must agree: a time scale of 0 hides it even when the flag is true.
    showAnimated(pauseButtonFade.get(), isShowing(pauseScreen) || (timeScale > 0 && pauseButtonVisible_));
    // Read once, so the quest log and the bubbles follow the same answer within a frame.
    const bool conversation = isShowing(speechBubble);
    showAnimated(questLogFade.get(), !conversation && !deathScreenShowing());
    // Bubbles that are gone leave the list; the same index is looked at again.
    for (size_t i = 0; i < speechBubbles.size();) {
        SmallSpeechBubbleView* bubble = speechBubbles[i].get();
        if (!bubble) {
            speechBubbles.erase(speechBubbles.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Bubbles give way to a conversation only; unlike the quest log they ignore the death
        // screen.
        showAnimated(bubble->stepAsideAnimation(), !conversation);
        ++i;
    }
}

// Null when no health bar is assigned.
HealthBarDisplay* GameCanvas::healthBarDisplay() { return healthBar.get(); }

void GameCanvas::showItems(const ResourceList& resources) {
    if (UIItemsPanel* panel = itemsPanel.get()) panel->setItems(resources);
}

void GameCanvas::showImagination(std::int32_t count, std::int32_t max) {
    if (UIImagination* meter = imaginationCollector.get()) meter->setAmount(count, max);
}

// Tests the same two things animatePickup needs; when this is false, that call returns without
// starting a flight.
bool GameCanvas::hasPickupAnimation() const {
    const UIItemsPanel* panel = itemsPanel.get();
    return panel && panel->pickupAnimation;
}

void GameCanvas::animatePickup(const ResourceType* resource, const engine::Vector3& worldPoint, FlightTarget target,
                               const engine::Vector2& screenOffset, bool back) {
    UIItemsPanel* panel = itemsPanel.get();
    UIPickupAnimation* flights = panel ? panel->pickupAnimation.get() : nullptr;
    if (!flights) return;
    UIImagination* meter = imaginationCollector.get();
    engine::RectTransform* meterRect = meter ? meter->getComponent<engine::RectTransform>() : nullptr;
    // The meter is used only if it exists and has a rectangle. Otherwise even a flight meant for
    // it takes the general path below, where screenOffset is not used.
    if (target == FlightTarget::imaginationMeter && meterRect) {
        flights->animateResourcePickupTo(resource, worldPoint, meterRect, screenOffset, back);
    } else {
        flights->animateResourcePickup(resource, worldPoint, std::nullopt, back);
    }
}

}  // namespace game
