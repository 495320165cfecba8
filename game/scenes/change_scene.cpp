#include "game/scenes/change_scene.h"

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/scenes/scene_change_transition.h"
#include "game/state/analyse.h"
#include "game/state/story_point.h"

namespace game {

// ---------------------------------------------------------------------------------------------
// Changing scene.

void ChangeScene::declareFields(engine::Fields<ChangeScene>& f) {
    f.field("transitionAnimation", &ChangeScene::transitionAnimation);
    f.operation("goToIntro", &ChangeScene::goToIntro)
        .operation("goToWait", &ChangeScene::goToWait)
        .operation("goToPlatformer", &ChangeScene::goToPlatformer)
        .operation("goToRoom", &ChangeScene::goToRoom)
        .operation("goToTallowbyStore", &ChangeScene::goToTallowbyStore)
        .operation("goToHub", &ChangeScene::goToHub)
        .operation("goToScene", static_cast<void (ChangeScene::*)(const std::string&)>(&ChangeScene::goToScene));
}

void ChangeScene::start() {
    // Every scene opens by uncovering.
    if (SceneChangeTransition* transition = transitionAnimation.get()) {
        transition->performImmediately(0);
        transition->perform(1);
    }
}

void ChangeScene::goToSceneForStoryPoint(const StoryPoint* storyPoint) {
    if (!storyPoint) {
        // A new game while the story has no start point: the first level.
        engine::log::info("No story point to go to: going to '" + std::string(platformerLevel) + "'", &gameObject());
        return loadScene(platformerLevel);
    }
    loadScene(storyPoint->loadSceneName);
}

std::string ChangeScene::checkedSceneName(const std::string& sceneName) const {
    if (engine::Engine::current().hasScene(sceneName)) return sceneName;
    engine::log::error("There is no scene '" + sceneName + "': going to '" + platformerLevel + "' instead", &gameObject());
    return platformerLevel;
}

void ChangeScene::loadScene(const std::string& requested) {
    if (changing_) {
        engine::log::warning("A scene change is under way: '" + requested + "' is ignored", &gameObject());
        return;
    }
    const std::string sceneName = checkedSceneName(requested);
    Analyse::startedScene(sceneName);
    if (const std::optional<bool> allowed = onChangeScene().raise(sceneName); allowed && !*allowed) return;
    if (transitionAnimation.get()) {
        changing_ = true;
        startRoutine(loadSceneRoutine(sceneName));
        return;
    }
    loadNow(sceneName);
}

engine::Routine ChangeScene::loadSceneRoutine(std::string sceneName) {
    if (SceneChangeTransition* transition = transitionAnimation.get()) {
        // The wipe runs on the real clock, so a paused or stopped game still changes scene.
        transition->setIgnoreTimeScale(true);
        transition->performImmediately(1);
        co_await transition->performRoutine(0);
    }
    loadNow(sceneName);
    // A load replaces this scene, and this routine with it. Still here a frame later: the scene
    // was refused (its errors are logged), so the screen uncovers and changes may be asked again.
    co_await engine::nextFrame();
    changing_ = false;
    if (SceneChangeTransition* transition = transitionAnimation.get()) transition->perform(1);
}

void ChangeScene::loadNow(const std::string& sceneName) {
    engine::setTimeScale(1);
    engine::Engine::current().loadScene(sceneName);
}

}  // namespace game
