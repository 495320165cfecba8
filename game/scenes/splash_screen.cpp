/*
 * Runs the title screen as coroutines that play animations in a fixed order. start() launches the
 * appearing sequence, which hides its elements, brings them in one by one and launches the
 * cartridge sequence alongside the second panel. startGame() launches the leaving sequence, which
 * fades them out at staggered times and then hands over to the scene changer. The animation
 * helpers accept a missing animation, so a screen with some references unset still runs through to
 * the end.
 */
#include "game/scenes/splash_screen.h"

#include "engine/assets/asset.h"
#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "game/audio/audio_effect.h"
#include "game/audio/audio_effect_fade.h"
#include "game/foundation/position_animation.h"
#include "game/foundation/scale_animation.h"
#include "game/foundation/ui_alpha_animation.h"
#include "game/foundation/ui_size_animation.h"
#include "game/foundation/wait.h"
#include "game/scenes/change_scene.h"
#include "game/state/game_state.h"

namespace game {
namespace {

constexpr float kQuickFade = 0.3f;

// Begins a forward run (nothing without an animation).
void begin(AnimationBehaviour* animation) {
    if (animation) animation->beginAnimation();
}

// Begins a forward run and waits until it has ended.
engine::Routine runToEnd(engine::Ref<AnimationBehaviour> animation) {
    // A missing animation ends the routine at once, so the sequence awaiting it moves on to its
    // next wait. The reference is taken by value because it has to outlive the suspension, and an
    // animation destroyed during its run also ends the wait.
    if (!animation) co_return;
    animation->beginAnimation();
    co_await engine::waitWhile([animation] { return animation && animation->isAnimating(); });
}

// Runs it backwards over `duration` (kept when absent).
void fadeAway(AnimationBehaviour* animation, std::optional<float> duration = std::nullopt) {
    if (!animation) return;
    // The new duration stays on the animation after this run, so a later forward run would use it
    // too.
    if (duration) animation->duration = *duration;
    animation->beginAnimationBack();
}

void hide(AnimationBehaviour* animation) {
    if (animation) animation->invokeProgress(false, 0, false);
}

void activateAndStart(AnimationBehaviour* animation) {
    if (!animation) return;
    // The object is activated first, so that the run begins on an active object.
    animation->gameObject().setActive(true);
    animation->beginAnimation();
}

}  // namespace

void SplashScreen::declareFields(engine::Fields<SplashScreen>& f) {
    f.field("gameState", &SplashScreen::gameState)
        .field("changeScene", &SplashScreen::changeScene)
        .field("rainAmbience", &SplashScreen::rainAmbience)
        .field("logo", &SplashScreen::logo)
        .field("text1", &SplashScreen::text1)
        .field("text2", &SplashScreen::text2)
        .field("infoPanel1Fade", &SplashScreen::infoPanel1Fade)
        .field("infoPanel1Size", &SplashScreen::infoPanel1Size)
        .field("infoPanel2Fade", &SplashScreen::infoPanel2Fade)
        .field("infoPanel2Size", &SplashScreen::infoPanel2Size)
        .field("startButton", &SplashScreen::startButton)
        .field("cartFade", &SplashScreen::cartFade)
        .field("cartScale", &SplashScreen::cartScale)
        .field("cartGlow", &SplashScreen::cartGlow)
        .field("cartShine", &SplashScreen::cartShine)
        .field("isStarting", &SplashScreen::isStarting);
    f.operation("startGame", &SplashScreen::startGame)
        .operation("appear", &SplashScreen::appear)
        .operation("showCartridge", &SplashScreen::showCartridge);
}

void SplashScreen::start() { appear(); }

void SplashScreen::appear() { startRoutine(appearRoutine()); }

void SplashScreen::showCartridge() { startRoutine(cartridgeRoutine()); }

void SplashScreen::startGame() {
    if (isStarting) return;
    // Set before the routine starts and not cleared in this class, so further presses return
    // above.
    isStarting = true;
    startRoutine(disappearRoutine());
}

engine::Routine SplashScreen::appearRoutine() {
    // Everything that fades in later is hidden before the first wait, so none of it shows ahead of
    // its turn. The fixed waits below add up to 6 s (1 + 1 + 1 + 1 + 2); the start button follows
    // after those plus the five awaited runs.
    for (const auto* animation : {&logo, &text1, &text2, &infoPanel1Fade, &infoPanel2Fade, &startButton, &cartFade}) {
        hide(animation->get());
    }
    co_await runToEnd(logo);
    co_await Wait::seconds(1);
    co_await runToEnd(text1);
    co_await Wait::seconds(1);
    co_await runToEnd(text2);
    co_await Wait::seconds(1);
    // The fade and the size change run together, but only the size run is awaited; a longer fade
    // would still be going when the next wait starts.
    begin(infoPanel1Fade.get());
    co_await runToEnd(infoPanel1Size);
    co_await Wait::seconds(1);
    begin(infoPanel2Fade.get());
    // Launched as a routine of its own, so the cartridge comes in while the second panel grows and
    // does not delay it.
    showCartridge();
    co_await runToEnd(infoPanel2Size);
    co_await Wait::seconds(2);
    begin(startButton.get());
}

engine::Routine SplashScreen::cartridgeRoutine() {
    begin(cartFade.get());
    activateAndStart(cartGlow.get());
    begin(cartScale.get());
    co_await Wait::seconds(0.01f);
    activateAndStart(cartShine.get());
}

engine::Routine SplashScreen::disappearRoutine() {
    if (AudioEffect* rain = rainAmbience.get()) {
        rain->gameObject().setActive(true);
        rain->setPlaying(true);
        // The fade is optional: without that component the rain plays with no fade-in from here.
        if (auto* fade = rain->gameObject().getComponent<AudioEffectFade>()) fade->fadeIn();
    }
    // Counted from here, the fades begin at about 0 s (logo), 0.2 s, 0.4 s, 0.6 s, 0.8 s
    // (cartridge and second panel) and 1.0 s (button). The last wait ends at 1.5 s, which leaves
    // the button's 0.3 s fade time to finish before the scene changes.
    fadeAway(logo.get(), kQuickFade);
    co_await Wait::seconds(0.2f);
    fadeAway(text1.get(), kQuickFade);
    co_await Wait::seconds(0.2f);
    fadeAway(text2.get(), kQuickFade);
    co_await Wait::seconds(0.2f);
    fadeAway(infoPanel1Fade.get(), kQuickFade);
    co_await Wait::seconds(0.2f);
    fadeAway(cartFade.get(), kQuickFade);
    // No duration is passed, so this panel fades at the speed it already has.
    fadeAway(infoPanel2Fade.get());
    co_await Wait::seconds(0.2f);
    fadeAway(startButton.get(), kQuickFade);
    co_await Wait::seconds(0.5f);
    ChangeScene* changer = changeScene.get();
    if (!changer) co_return;
    // Without a game state the changer is asked with a null story point.
    changer->goToSceneForStoryPoint(gameState ? engine::mutableAsset(*gameState).getStoryPoint() : nullptr);
}

}  // namespace game
