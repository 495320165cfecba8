#include "game/scenes/wait_screen.h"

#include <exception>
#include <string>

#include "engine/assets/asset.h"
#include "engine/assets/fields.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/analytics.h"
#include "engine/platform/preferences.h"
#include "game/scenes/change_scene.h"
#include "game/state/game_state.h"

namespace game {

void WaitScreen::declareFields(engine::Fields<WaitScreen>& f) {
    f.field("player", &WaitScreen::player)
        .field("gameState", &WaitScreen::gameState)
        .field("changeScene", &WaitScreen::changeScene)
        .field("timeout", &WaitScreen::timeout)
        .field("errorGrace", &WaitScreen::errorGrace);
    f.operation("startGame", &WaitScreen::startGame);
}

void WaitScreen::start() {
    engine::setTargetFrameRate(60);
    engine::setAnalyticsEnabled(true);
    if (engine::VideoPlayer* video = player.get()) {
        video->addCallback(this);
        video->play();
    } else {
        engine::log::error("The wait screen has no video player", &gameObject());
    }
    startRoutine(waitForVideo());
    startRoutine(giveUpAfter(timeout));
}

engine::Routine WaitScreen::waitForVideo() {
    engine::Ref<engine::VideoPlayer> video = player;
    co_await engine::waitUntil([video] { return !video.get() || video->isPrepared(); });
    co_await engine::waitWhile([video] { return video.get() && video->isPlaying(); });
    startGame();
}

engine::Routine WaitScreen::giveUpAfter(float seconds) {
    co_await engine::waitSeconds(seconds, true);
    if (!started_) engine::log::warning("The logo video did not finish in time: the game starts", &gameObject());
    startGame();
}

void WaitScreen::videoError(engine::VideoPlayer&, const std::string& message) {
    engine::log::error("Error: " + message, &gameObject());
    if (errorSeen_) return;
    errorSeen_ = true;
    startRoutine(giveUpAfter(errorGrace));
}

// The scene the save file resumes in. A progress store that names no story start point cannot
// say where a game without a stored scene resumes: that is logged and the game goes on, as a
// wait screen that stopped here would never end.
std::string WaitScreen::sceneToResume() const {
    if (!gameState) return {};
    try {
        return engine::mutableAsset(*gameState).getCurrentScene();
    } catch (const std::exception& fault) {
        engine::log::error(std::string("The save file names no scene to resume in: ") + fault.what(), &gameObject());
        return {};
    }
}

void WaitScreen::startGame() {
    if (started_) return;
    started_ = true;
    ChangeScene* changer = changeScene.get();
    if (!changer) {
        engine::log::error("The wait screen has no scene changer", &gameObject());
        return;
    }
    engine::Preferences& preferences = engine::preferences();
    if (preferences.getInt(kSeenSplashScreen, 0) != 0) {
        std::string scene = sceneToResume();
        // A new game without a story start point has no scene yet: the first level.
        if (scene.empty()) scene = ChangeScene::platformerLevel;
        changer->goToScene(scene);
        return;
    }
    preferences.setInt(kSeenSplashScreen, 1);
    changer->goToScene(ChangeScene::splashScreen);
}

}  // namespace game
