#pragma once
// SplashScreen: the title screen. It brings in the logo, two lines of text, two information
// panels, the cartridge picture and the start button one after another; the start button
// (startGame) takes everything away again, lets the rain in and goes to the scene of the current
// story point. Every wait is on the game clock. Starting runs once however often it is pressed.
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace game {

class AnimationBehaviour;
class AudioEffect;
class ChangeScene;
class GameState;
class PositionAnimation;
class ScaleAnimation;
class UIAlphaAnimation;
class UISizeAnimation;

class SplashScreen : public engine::Component {
public:
    const GameState* gameState = nullptr;
    engine::Ref<ChangeScene> changeScene;
    engine::Ref<AudioEffect> rainAmbience;
    engine::Ref<UIAlphaAnimation> logo;
    engine::Ref<UIAlphaAnimation> text1;
    engine::Ref<UIAlphaAnimation> text2;
    engine::Ref<UIAlphaAnimation> infoPanel1Fade;
    engine::Ref<UISizeAnimation> infoPanel1Size;
    engine::Ref<UIAlphaAnimation> infoPanel2Fade;
    engine::Ref<UISizeAnimation> infoPanel2Size;
    engine::Ref<UIAlphaAnimation> startButton;
    engine::Ref<UIAlphaAnimation> cartFade;
    engine::Ref<ScaleAnimation> cartScale;
    engine::Ref<UIAlphaAnimation> cartGlow;
    engine::Ref<PositionAnimation> cartShine;
    bool isStarting = false;

    void startGame();
    void appear();
    void showCartridge();

    void start() override;

    static void declareFields(engine::Fields<SplashScreen>& f);

private:
    engine::Routine appearRoutine();
    engine::Routine cartridgeRoutine();
    engine::Routine disappearRoutine();
};

}  // namespace game
