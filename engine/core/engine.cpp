#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/engine_system.h"
#include "engine/core/error_boundary.h"
#include "engine/core/log.h"

namespace engine {
namespace {
Engine* currentEngine = nullptr;
}  // namespace

Engine::Engine()
    : scene_(std::make_unique<Scene>(*this, "")),
      persistentScene_(std::make_unique<Scene>(*this, "DontDestroyOnLoad")),
      previous_(currentEngine) {
    currentEngine = this;
}

Engine::~Engine() {
    // Objects go first, while the clocks and routines they may touch still exist.
    scene_.reset();
    persistentScene_.reset();
    currentEngine = previous_;
}

Engine& Engine::current() { return *currentEngine; }
bool Engine::hasCurrent() { return currentEngine != nullptr; }

const Time& time() { return Engine::current().time(); }
void setTimeScale(float scale) { Engine::current().setTimeScale(scale); }
void setTargetFrameRate(int framesPerSecond) { Engine::current().setTargetFrameRate(framesPerSecond); }

void Engine::removeSystem(EngineSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

// ---------------------------------------------------------------------------------------------
// The frame.

template <typename Hook>
void Engine::dispatch(HookList& list, const char* hookName, Hook hook) {
    list.forEach([&](Component& component) {
        guarded(hookName, &component.gameObject(), [&] { hook(component); });
    });
}


void Engine::runFrame(float realDeltaTime) {
    loadPendingScene();                                           // 0. a requested scene load replaces the scene
    advanceClocks(realDeltaTime);                                 //    frame count, real and game clocks
    for (EngineSystem* s : systems_) s->beginFrame(time_);        // 1. input is sampled
    runPendingStarts();                                           //    objects made last frame start before their first fixed step
    runFixedSteps();                                              // 2. fixed steps: fixedUpdate, physics, trigger/collision reports
    runPendingStarts();                                           // 3. start, once, before the first update
    dispatch(updateList_, "update", [](Component& c) { c.update(); });          // 4. update
    routines_.resumeReady();                                      // 5. routines whose wait ended, in start order
    dispatch(lateUpdateList_, "lateUpdate", [](Component& c) { c.lateUpdate(); });  // 6. lateUpdate
    for (EngineSystem* s : systems_) s->render();                 // 7. drawing
    routines_.resumeEndOfFrame();                                 // 8. end-of-frame waits
    destroyPending();                                             // 9. deferred destruction
}

void Engine::advanceClocks(float realDeltaTime) {
    realDeltaTime = std::max(0.0f, realDeltaTime);
    ++time_.frameCount;
    time_.unscaledDeltaTime = realDeltaTime;
    time_.unscaledTime += realDeltaTime;
    time_.deltaTime = std::min(realDeltaTime, Time::kMaximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
}

void Engine::runFixedSteps() {
    const double frameTime = time_.time;
    const float frameDelta = time_.deltaTime;
    // A small tolerance keeps float noise from dropping or adding a step.
    while (time_.fixedTime + time_.fixedDeltaTime <= frameTime + 1e-9) {
        time_.fixedTime += time_.fixedDeltaTime;
        time_.inFixedStep = true;
        time_.time = time_.fixedTime;
        time_.deltaTime = time_.fixedDeltaTime;
        dispatch(fixedUpdateList_, "fixedUpdate", [](Component& c) { c.fixedUpdate(); });
        for (EngineSystem* s : systems_) s->fixedStep(time_.fixedDeltaTime);
        for (EngineSystem* s : systems_) s->afterFixedStep();
        time_.inFixedStep = false;
        runPendingStarts();
    }
    time_.time = frameTime;
    time_.deltaTime = frameDelta;
}

void Engine::runPendingStarts() {
    // Starts may add components, and so more pending starts: walk by index.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* component = pendingStarts_[i].get();
        if (!component) continue;
        component->startQueued_ = false;
        if (component->started_ || !component->isActiveAndEnabled()) continue;
        component->started_ = true;
        guarded("start", &component->gameObject(), [&] { component->start(); });
        if (component->isActiveAndEnabled() && component->enableDelivered_) {
            if (component->hookMask_ & kHookUpdate) updateList_.add(*component);
            if (component->hookMask_ & kHookLateUpdate) lateUpdateList_.add(*component);
            if (component->hookMask_ & kHookFixedUpdate) fixedUpdateList_.add(*component);
        }
    }
    pendingStarts_.clear();
}

void Engine::destroyPending() {
    // Components whose object also goes are freed with it.
    std::vector<Component*> components;
    components.swap(pendingComponentDeletes_);
    std::vector<GameObject*> objects;
    objects.swap(pendingObjectDeletes_);
    for (Component* component : components) {
        GameObject& owner = component->gameObject();
        bool ownerGoes = false;
        for (const GameObject* o = &owner; o; o = o->transform_.parent_) ownerGoes |= !o->alive();
        if (ownerGoes) continue;
        auto& list = owner.components_;
        list.erase(std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == component; }));
    }
    // Only the topmost destroyed objects are detached (their children go with them): a dead object
    // in a live parent's child list, or among the roots, is always such a top. Each list is swept
    // once, so unloading a big scene stays linear.
    std::vector<std::vector<std::unique_ptr<GameObject>>*> lists;
    for (GameObject* object : objects) {
        bool ancestorGoes = false;
        for (const GameObject* o = object->transform_.parent_; o; o = o->transform_.parent_) ancestorGoes |= !o->alive();
        if (ancestorGoes) continue;
        auto* siblings = object->transform_.parent_ ? &object->transform_.parent_->transform_.children_
                                                    : &object->scene_->roots_;
        if (std::find(lists.begin(), lists.end(), siblings) == lists.end()) lists.push_back(siblings);
    }
    for (auto* siblings : lists) std::erase_if(*siblings, [](const auto& p) { return !p->alive(); });
    updateList_.compact();
    lateUpdateList_.compact();
    fixedUpdateList_.compact();
}

// ---------------------------------------------------------------------------------------------
// Scene loading.

bool Engine::loadPendingScene() {
    if (!pendingScene_) return false;
    std::string name = *pendingScene_;
    pendingScene_.reset();
    for (EngineSystem* s : systems_) s->sceneLoadStarting();
    if (!sceneLoader_) {
        log::error("No scene loader: cannot load scene '" + name + "'");
        return false;
    }
    std::optional<SceneBuilder> builder = sceneLoader_(name);
    if (!builder) {
        log::error("Scene '" + name + "' was not loaded; the running scene stays");
        return false;
    }
    for (EngineSystem* s : systems_) s->sceneUnloading();
    unloadScene(*scene_);
    scene_ = std::make_unique<Scene>(*this, name);
    time_.timeScale = 1;
    time_.levelLoadTime = time_.time;
    beginActivationBatch();
    (*builder)(*scene_);
    endActivationBatch();
    // Listeners may add or remove listeners: take a copy, and skip the ones removed meanwhile.
    std::vector<SceneLoadedListener> listeners = sceneLoaded_;
    for (const SceneLoadedListener& listener : listeners) {
        bool stillThere = std::any_of(sceneLoaded_.begin(), sceneLoaded_.end(),
                                      [&](const SceneLoadedListener& l) { return l.id == listener.id; });
        if (stillThere) guarded("scene loaded listener", nullptr, [&] { listener.call(*scene_); });
    }
    return true;
}

int Engine::addSceneLoadedListener(std::function<void(Scene&)> listener) {
    sceneLoaded_.push_back({nextListenerId_, std::move(listener)});
    return nextListenerId_++;
}

void Engine::removeSceneLoadedListener(int id) {
    std::erase_if(sceneLoaded_, [id](const SceneLoadedListener& l) { return l.id == id; });
}

void Engine::unloadScene(Scene& scene) {
    // Survivors move to the persistent scene first.
    for (size_t i = 0; i < scene.roots_.size();) {
        if (scene.roots_[i]->survivesSceneLoad_ && scene.roots_[i]->alive()) {
            std::unique_ptr<GameObject> keep = std::move(scene.roots_[i]);
            scene.roots_.erase(scene.roots_.begin() + static_cast<std::ptrdiff_t>(i));
            keep->scene_ = persistentScene_.get();
            persistentScene_->roots_.push_back(std::move(keep));
        } else {
            ++i;
        }
    }
    // By index: an onDestroy may make new roots, which go as well.
    for (size_t i = 0; i < scene.roots_.size(); ++i) destroyObject(*scene.roots_[i]);
    destroyPending();
}

// ---------------------------------------------------------------------------------------------
// Lifecycle.

void Engine::endActivationBatch() {
    if (--batchDepth_ > 0) return;
    batchDepth_ = 0;
    std::vector<Ref<GameObject>> objects;
    objects.swap(batchObjects_);
    for (const Ref<GameObject>& ref : objects) {
        if (GameObject* object = ref.get()) object->queuedForActivation_ = false;
    }
    for (const Ref<GameObject>& ref : objects) {
        if (GameObject* object = ref.get(); object && object->activeInHierarchy()) activateComponents(*object);
    }
}

void Engine::componentAdded(Component& component) {
    GameObject& object = component.gameObject();
    if (batchDepth_ > 0) {
        if (!object.queuedForActivation_) {
            object.queuedForActivation_ = true;
            batchObjects_.emplace_back(&object);
        }
        return;
    }
    if (object.activeInHierarchy()) activateComponents(object);
}

void Engine::activateComponents(GameObject& object) {
    // Index walk: a hook may add components to this object.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        if (!component.alive() || !object.activeInHierarchy()) continue;
        if (!component.awoken_) {
            component.awoken_ = true;
            guarded("awake", &object, [&] { component.awake(); });
        }
        if (component.enabled_ && object.activeInHierarchy()) enableComponent(component);
    }
}

void Engine::deactivateComponents(GameObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        disableComponent(component);
        routines_.stopAllOf(&component);
    }
}

void Engine::enableComponent(Component& component) {
    if (component.enableDelivered_ || !component.alive()) return;
    component.enableDelivered_ = true;
    guarded("onEnable", &component.gameObject(), [&] { component.onEnable(); });
    if (!component.enableDelivered_) return;  // onEnable switched it off again
    if (!component.started_) {
        if (!component.startQueued_) {
            component.startQueued_ = true;
            pendingStarts_.emplace_back(&component);
        }
        return;
    }
    if (component.hookMask_ & kHookUpdate) updateList_.add(component);
    if (component.hookMask_ & kHookLateUpdate) lateUpdateList_.add(component);
    if (component.hookMask_ & kHookFixedUpdate) fixedUpdateList_.add(component);
}

void Engine::disableComponent(Component& component) {
    if (!component.enableDelivered_) return;
    component.enableDelivered_ = false;
    updateList_.remove(component);
    lateUpdateList_.remove(component);
    fixedUpdateList_.remove(component);
    guarded("onDisable", &component.gameObject(), [&] { component.onDisable(); });
}

void Engine::componentEnabledChanged(Component& component) {
    GameObject& object = component.gameObject();
    if (!object.activeInHierarchy() || !component.awoken_) return;
    if (component.enabled_) {
        enableComponent(component);
    } else {
        disableComponent(component);
    }
}

void Engine::refreshActiveState(GameObject& root) {
    // Visit the subtree parent first; each object's state follows from its own flag and its
    // parent's (already updated) state, so hooks that change the hierarchy midway are honoured.
    std::vector<Ref<GameObject>> subtree;
    auto collect = [&](auto& self, GameObject& object) -> void {
        subtree.emplace_back(&object);
        for (const auto& child : object.transform_.children_) self(self, *child);
    };
    collect(collect, root);
    for (const Ref<GameObject>& ref : subtree) {
        GameObject* object = ref.get();
        if (!object) continue;
        const GameObject* parent = object->transform_.parent_;
        bool active = object->activeSelf_ && (!parent || parent->activeInHierarchy_);
        if (active == object->activeInHierarchy_) continue;
        object->activeInHierarchy_ = active;
        if (active) {
            if (batchDepth_ > 0) {
                object->queuedForActivation_ = true;
                batchObjects_.push_back(ref);
            } else {
                activateComponents(*object);
            }
        } else {
            deactivateComponents(*object);
        }
    }
}

void Engine::tearDown(Component& component) {
    disableComponent(component);
    if (component.awoken_) guarded("onDestroy", &component.gameObject(), [&] { component.onDestroy(); });
    routines_.stopAllOf(&component);
}

void Engine::destroyObject(GameObject& root) {
    std::vector<GameObject*> dying;
    auto collect = [&](auto& self, GameObject& object) -> void {
        if (!object.alive() || object.destroying_) return;
        object.destroying_ = true;
        dying.push_back(&object);
        for (const auto& child : object.transform_.children_) self(self, *child);
    };
    collect(collect, root);
    if (dying.empty()) return;
    // Hooks that run during teardown may attach objects or components to the dying hierarchy:
    // they go with it, so sweep again until a pass finds nothing new (a pass over what is already
    // torn down only reads flags).
    for (bool foundMore = true; foundMore;) {
        foundMore = false;
        for (size_t o = 0; o < dying.size(); ++o) {
            GameObject& object = *dying[o];
            for (size_t i = 0; i < object.components_.size(); ++i) {
                Component& component = *object.components_[i];
                if (!component.alive() || component.destroying_) continue;
                component.destroying_ = true;
                tearDown(component);
                foundMore = true;
            }
            for (size_t c = 0; c < object.transform_.children_.size(); ++c) {
                GameObject& child = *object.transform_.children_[c];
                if (!child.alive() || child.destroying_) continue;
                collect(collect, child);
                foundMore = true;
            }
        }
    }
    for (GameObject* object : dying) {
        for (const auto& component : object->components_) component->markDestroyed();
        object->markDestroyed();
    }
    // Every dying object that does not sit under another dead one is detached at the end of the
    // frame: besides the root, that is any a hook moved out of the hierarchy while it was torn down.
    for (GameObject* object : dying) {
        const GameObject* parent = object->transform_.parent_;
        if (!parent || parent->alive()) pendingObjectDeletes_.push_back(object);
    }
}

void Engine::componentFreed(Component& component) {
    updateList_.remove(component);
    lateUpdateList_.remove(component);
    fixedUpdateList_.remove(component);
}

void Engine::destroyComponent(Component& component) {
    if (!component.alive() || component.destroying_) return;
    component.destroying_ = true;
    tearDown(component);
    component.markDestroyed();
    pendingComponentDeletes_.push_back(&component);
}

void destroy(GameObject* object) {
    if (object) object->engine().destroyObject(*object);
}

void destroy(Component* component) {
    if (component) component->gameObject().engine().destroyComponent(*component);
}

}  // namespace engine
