#pragma once
// WaitScreen: the first scene. It asks for 60 frames a second, switches analytics on, plays the
// logo video and, once the video has become ready and then stopped, starts the game: the saved
// scene on later launches, the title screen on the first one (preference "didSeeSplashScreen").
//
// A video error is logged ("Error: " and its text). So that a video that fails, never becomes
// ready or never ends cannot keep the game on the logo, the wait also ends `errorGrace` seconds
// after an error and `timeout` seconds (real time) after the screen started, whichever comes
// first; either way the game starts once.
#include <string>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/video_player.h"

namespace game {

class ChangeScene;
class GameState;

class WaitScreen : public engine::Component, public engine::VideoPlayer::Callback {
public:
    static constexpr const char* kSeenSplashScreen = "didSeeSplashScreen";

    engine::Ref<engine::VideoPlayer> player;
    const GameState* gameState = nullptr;
    engine::Ref<ChangeScene> changeScene;
    // Real seconds after which the game starts whatever the video does.
    float timeout = 8.0f;
    // Real seconds the logo stays after a video error.
    float errorGrace = 0.5f;

    void startGame();
    bool hasStarted() const { return started_; }

    void start() override;
    void videoError(engine::VideoPlayer& source, const std::string& message) override;

    static void declareFields(engine::Fields<WaitScreen>& f);

private:
    std::string sceneToResume() const;
    engine::Routine waitForVideo();
    engine::Routine giveUpAfter(float seconds);

    bool started_ = false;
    bool errorSeen_ = false;
};

}  // namespace game
