#pragma once
// The engine: owns the running scene, the clocks and the routines, and runs the frame
// (runFrame). Game code reaches the running engine through Engine::current().
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/hook_list.h"
#include "engine/core/ref.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace engine {

class EngineSystem;

// Builds a validated scene into an empty Scene. A loader answers nothing to refuse a scene
// (having logged why); the running scene then stays.
using SceneBuilder = std::function<void(Scene&)>;
using SceneLoader = std::function<std::optional<SceneBuilder>(const std::string& sceneName)>;
// Answers whether the game has a scene of that name (without loading it).
using SceneCatalog = std::function<bool(const std::string& sceneName)>;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that is running now (the most recently constructed one still alive).
    static Engine& current();
    static bool hasCurrent();

    // One frame of `realDeltaTime` seconds.
    void runFrame(float realDeltaTime);

    const Time& time() const { return time_; }
    void setTimeScale(float scale) { time_.timeScale = scale > 0 ? scale : 0; }
    RoutineScheduler& routines() { return routines_; }
    // Frames a second the game asks the window loop for; 0 leaves it to the platform (about 60).
    // Headless runs step fixed frames and ignore it.
    void setTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond > 0 ? framesPerSecond : 0; }
    int targetFrameRate() const { return targetFrameRate_; }

    Scene& scene() { return *scene_; }
    // Holds the objects that survive scene loads.
    Scene& persistentScene() { return *persistentScene_; }

    // Scene loading: the load happens at the start of the next frame; the time scale goes back to 1,
    // objects marked to survive are kept, and the loaded listeners run after the new objects exist
    // and before their start.
    void setSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
    void loadScene(const std::string& name) { pendingScene_ = name; }
    // The scene list: set by the scene manager. Without one no name is known.
    void setSceneCatalog(SceneCatalog catalog) { sceneCatalog_ = std::move(catalog); }
    bool hasScene(const std::string& name) const { return sceneCatalog_ && sceneCatalog_(name); }
    bool hasPendingSceneLoad() const { return pendingScene_.has_value(); }
    // Answers an id for removeSceneLoadedListener.
    int addSceneLoadedListener(std::function<void(Scene&)> listener);
    void removeSceneLoadedListener(int id);
    // Runs a requested load now (also used at start-up).
    bool loadPendingScene();

    // Systems take part in the frame in the order added; the engine does not own them.
    void addSystem(EngineSystem* system) { systems_.push_back(system); }
    void removeSystem(EngineSystem* system);

    // Objects created while a batch is open wake (awake, onEnable) together when it closes, so
    // copies and loaded scenes can wire references between new objects first.
    void beginActivationBatch() { ++batchDepth_; }
    void endActivationBatch();

    // Counts for tests and diagnostics.
    size_t updateListSize() const { return updateList_.size(); }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend void destroy(GameObject*);
    friend void destroy(Component*);

    // Lifecycle, called by objects and components.
    void componentAdded(Component& component);
    void componentEnabledChanged(Component& component);
    void refreshActiveState(GameObject& object);
    void destroyObject(GameObject& object);
    void destroyComponent(Component& component);
    // A component's memory goes: no hook list may keep it, however it got there.
    void componentFreed(Component& component);

    void activateComponents(GameObject& object);
    void deactivateComponents(GameObject& object);
    void enableComponent(Component& component);
    void disableComponent(Component& component);
    void tearDown(Component& component);

    void advanceClocks(float realDeltaTime);
    void runPendingStarts();
    void runFixedSteps();
    template <typename Hook> void dispatch(HookList& list, const char* hookName, Hook hook);
    void destroyPending();
    void unloadScene(Scene& scene);

    Time time_;
    RoutineScheduler routines_{time_};
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> persistentScene_;
    std::vector<EngineSystem*> systems_;

    HookList updateList_{0};
    HookList lateUpdateList_{1};
    HookList fixedUpdateList_{2};
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<GameObject*> pendingObjectDeletes_;
    std::vector<Component*> pendingComponentDeletes_;

    int batchDepth_ = 0;
    std::vector<Ref<GameObject>> batchObjects_;

    SceneLoader sceneLoader_;
    SceneCatalog sceneCatalog_;
    int targetFrameRate_ = 0;
    std::optional<std::string> pendingScene_;
    struct SceneLoadedListener {
        int id;
        std::function<void(Scene&)> call;
    };
    std::vector<SceneLoadedListener> sceneLoaded_;
    int nextListenerId_ = 1;

    Engine* previous_ = nullptr;
};

}  // namespace engine
