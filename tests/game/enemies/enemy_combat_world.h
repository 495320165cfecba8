#pragma once
// The enemy world with what fights in it: the boy (his state holds the aggro tokens, his health
// takes the blows), a health-bar pool on a canvas with a bar template from a scratch content
// folder, and helpers that make an enemy's fighting components.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/asset_database.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/scratch_folder.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/enemies/enemy_aggro.h"
#include "game/enemies/enemy_health.h"
#include "game/enemies/enemy_health_bar_ui.h"
#include "game/enemies/health_bars_panel_ui.h"
#include "game/physics/damageable.h"
#include "game/player/boy.h"
#include "game/player/player_state.h"
#include "tests/game/enemies/enemy_world.h"

namespace enemy_tests {

using ScratchFolder = engine::ScratchFolder;

// A bar 100 wide: a background filling it and a fill filling the background.
inline constexpr const char* kHealthBarTemplate = R"({
  "id": "root", "name": "Health Bar",
  "components": [
    {"type": "RectTransform", "id": "rect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [100, 12]}},
    {"type": "FloatingUI", "id": "floating", "fields": {"rectTransform": {"ref": "rect"}}},
    {"type": "EnemyHealthBarUI", "fields": {"rectTransform": {"ref": "rect"}, "floatingUI": {"ref": "floating"},
                                            "fillRect": {"ref": "fill"}, "descriptionObject": {"ref": "description"}}}
  ],
  "children": [
    {"name": "Background", "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}],
     "children": [
       {"name": "Fill", "components": [
          {"type": "RectTransform", "id": "fill", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}]}]},
    {"id": "description", "name": "Description", "components": [{"type": "RectTransform"}]}
  ]
})";

class EnemyCombatWorld : public EnemyWorld {
public:
    EnemyCombatWorld() {
        boyObject = world.create("Boy");
        boyObject->transform().setPosition({0, kHover, 0});
        boyCollider = boyObject->addComponent<engine::BoxCollider>();
        boyHealth = boyObject->addComponent<game::Damageable>();
        boyHealth->maxHealth = 10000;
        boyHealth->setHealth(10000);
        state = boyObject->addComponent<game::PlayerState>();
        boy = boyObject->addComponent<game::Boy>();
        boy->playerState = state;
        boy->health = boyHealth;
        step();
    }

    // The shared bar pool on an overlay canvas seen by a main camera; its template from a scratch folder.
    game::HealthBarsPanelUI* makePanel() {
        engine::GameObject* cameraObject = world.create("Camera");
        cameraObject->setTag(engine::Camera::kMainCameraTag);
        cameraObject->transform().setPosition({0, 10, -20});
        cameraObject->addComponent<engine::Camera>();
        engine::GameObject* canvasObject = world.create("Canvas");
        canvasObject->addComponent<engine::Canvas>();
        engine::GameObject* panelObject = world.create("Health Bars", canvasObject);
        engine::RectTransform::of(*panelObject).setLayout({0, 0}, {1, 1}, {0, 0}, {0, 0});
        scratch.write("content/templates/ui/health_bar.json", kHealthBarTemplate);
        database = std::make_unique<engine::AssetDatabase>(scratch.path() / "content", world.services().types());
        panel = panelObject->addComponent<game::HealthBarsPanelUI>();
        panel->healthBarTemplate = database->loadTemplate("ui/health_bar");
        EXPECT_NE(panel->healthBarTemplate, nullptr);
        step();
        return panel;
    }

    // An enemy with its own Damageable and EnemyHealth on the root, wired through the hub.
    game::EnemyHealth* addHealth(EnemyParts& parts, float health = 1000) {
        auto* damageable = parts.root->addComponent<game::Damageable>();
        damageable->maxHealth = health;
        damageable->setHealth(health);
        damageable->type = game::Damageable::Type::enemy;
        parts.enemy->damagable = damageable;
        auto* enemyHealth = parts.root->addComponent<game::EnemyHealth>();
        enemyHealth->enemy = parts.enemy;
        parts.enemy->health = enemyHealth;
        return enemyHealth;
    }

    game::EnemyAggro* addAggro(EnemyParts& parts) {
        auto* aggro = parts.root->addComponent<game::EnemyAggro>();
        aggro->enemy = parts.enemy;
        parts.enemy->aggro = aggro;
        return aggro;
    }

    void placeBoy(const engine::Vector3& position) { boyObject->transform().setPosition(position); }

    ScratchFolder scratch;
    std::unique_ptr<engine::AssetDatabase> database;
    engine::GameObject* boyObject = nullptr;
    engine::BoxCollider* boyCollider = nullptr;
    game::Damageable* boyHealth = nullptr;
    game::PlayerState* state = nullptr;
    game::Boy* boy = nullptr;
    game::HealthBarsPanelUI* panel = nullptr;
};

}  // namespace enemy_tests
