#pragma once
// A test world with scenes built in code: each scene named in `scenes` holds a scene changer with
// a wipe (a transition on a "Wipe" object whose image is a child "Cover"), and loading an unknown
// name is refused by the engine as the scene manager would. Tests drive changes and watch the
// wipe's progress frame by frame.
#include <functional>
#include <set>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "game/scenes/change_scene.h"
#include "game/scenes/scene_change_transition.h"
#include "tests/support/test_world.h"

namespace scenes_test {

class SceneFlowWorld {
public:
    explicit SceneFlowWorld(std::set<std::string> scenes = {"First", "Second", game::ChangeScene::platformerLevel})
        : scenes_(std::move(scenes)) {
        engine::Engine& engine = world.engine();
        engine.setSceneCatalog([this](const std::string& name) { return scenes_.count(name) > 0; });
        engine.setSceneLoader([this](const std::string& name) -> std::optional<engine::SceneBuilder> {
            if (!scenes_.count(name)) return std::nullopt;
            return engine::SceneBuilder([this](engine::Scene& scene) { build(scene); });
        });
    }

    // Loads the scene now and runs its first frame.
    void open(const std::string& name) {
        world.engine().loadScene(name);
        world.step();
    }

    game::ChangeScene* changer() { return world.scene().findObjectOfType<game::ChangeScene>(); }
    game::SceneChangeTransition* transition() { return world.scene().findObjectOfType<game::SceneChangeTransition>(true); }
    float progress() { return transition()->progress(); }
    bool wipeActive() { return transition()->gameObject().activeSelf(); }

    testing_support::TestWorld world;
    // Called for each scene built, after its changer and wipe exist.
    std::function<void(engine::Scene&)> extra;

private:
    void build(engine::Scene& scene) {
        engine::GameObject* wipe = scene.createObject("Wipe");
        engine::GameObject* cover = scene.createObject("Cover", &wipe->transform());
        auto* image = cover->addComponent<engine::Image>();
        auto* transition = wipe->addComponent<game::SceneChangeTransition>();
        transition->image = image;
        transition->duration = 0.5f;
        transition->curve = engine::AnimationCurve::linear(0, 0, 1, 1);
        auto* changer = scene.createObject("Scene Changer")->addComponent<game::ChangeScene>();
        changer->transitionAnimation = transition;
        if (extra) extra(scene);
    }

    std::set<std::string> scenes_;
};

}  // namespace scenes_test
