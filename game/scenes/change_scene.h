#pragma once
// ChangeScene: the scene changer, one per scene. Every change takes one path (loadScene): it is
// reported to analytics, offered to the class-wide change handlers (the last answer counts; false
// refuses it), then covered by the scene's wipe when it has one, and the scene is loaded at time
// scale 1. A scene with a wipe opens uncovering.
//
// Sound behaviour where the plain rules would strand or crash the game:
//   - a name that names no scene (a save file from another version, a damaged one) goes to the
//     first level instead, with a log line, so the game goes on;
//   - handlers belong to the component that added them and go with it (SceneChangeHandlers);
//   - while a covered change is under way, further requests are ignored (one report, one load);
//     a covered change whose scene the engine refuses (content errors) uncovers again.
#include <any>
#include <string>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/foundation/scene_change_handlers.h"
#include "game/scenes/scene_transition.h"

namespace game {

class SceneChangeTransition;
struct StoryPoint;

class ChangeScene : public engine::Component {
public:
    // The scene names the project's scene list is bound to.
    static constexpr const char* intro = "Intro";
    static constexpr const char* wait = "Wait";
    static constexpr const char* platformerLevel = "Platformer Level";
    static constexpr const char* room = "Tam's Room";
    static constexpr const char* tallowbyStore = "Tallowby Store";
    static constexpr const char* hub = "Robot Hub";
    // The title screen (reached from the wait screen).
    static constexpr const char* splashScreen = "Splash screen";

    // The class-wide change notification (see SceneChangeHandlers).
    using OnChangeScene = SceneChangeHandlers;
    static OnChangeScene& onChangeScene() { return sceneChangeHandlers(); }

    engine::Ref<SceneChangeTransition> transitionAnimation;

    void goToIntro() { loadScene(intro); }
    void goToWait() { loadScene(wait); }
    void goToPlatformer() { loadScene(platformerLevel); }
    void goToRoom() { loadScene(room); }
    void goToTallowbyStore() { loadScene(tallowbyStore); }
    void goToHub() { loadScene(hub); }
    // The story point's loadSceneName (the first level for none).
    void goToSceneForStoryPoint(const StoryPoint* storyPoint);
    void goToScene(const std::string& name) { goToScene(SceneTransition{name, {}}); }
    void goToScene(const std::string& name, std::any data) { goToScene(SceneTransition{name, std::move(data)}); }
    void goToScene(const SceneTransition& transition) { loadScene(transition.name); }

    // The one path every change takes.
    void loadScene(const std::string& sceneName);
    // Covers the screen, then loads.
    engine::Routine loadSceneRoutine(std::string sceneName);
    // Whether a covered change is under way.
    bool isChanging() const { return changing_; }

    void start() override;

    static void declareFields(engine::Fields<ChangeScene>& f);

private:
    // The name itself when the game has that scene, else the first level (logged).
    std::string checkedSceneName(const std::string& sceneName) const;
    void loadNow(const std::string& sceneName);

    bool changing_ = false;
};

}  // namespace game
