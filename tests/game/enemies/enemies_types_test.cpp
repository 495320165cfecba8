// Content can name every component of this folder and set its fields.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/assets/asset_database.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/type_registry.h"
#include "game/enemies/animation_effects.h"
#include "game/enemies/cull_objects.h"
#include "game/enemies/enemies_types.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_animation.h"
#include "game/enemies/enemy_animation_trigger.h"
#include "game/enemies/enemy_behaviour.h"
#include "game/enemies/enemy_culling.h"
#include "game/enemies/enemy_movement.h"
#include "game/enemies/enemy_rotation_movement.h"
#include "game/foundation/foundation_types.h"
#include "game/physics/physics_types.h"
#include "tests/support/test_world.h"

namespace {

using namespace engine;

// A scratch directory that lives as long as the test's local variable. The random suffix keeps
// runs from sharing a directory, and the destructor deletes the whole tree, also when an ASSERT
// returns early.
struct Folder {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("kestrel-enemies-" + std::to_string(std::random_device{}()));
    Folder() { std::filesystem::create_directories(path); }
    ~Folder() { std::filesystem::remove_all(path); }
    // The parent folders are made first because an ofstream does not create directories. The
    // stream is a temporary, so it is flushed and closed at the end of the statement and the text
    // is on disk before the database reads it.
    void write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories((path / relative).parent_path());
        std::ofstream(path / relative) << text;
    }
};

// Takes one enemy the whole way from JSON text to live components: write the files, register the
// types, load the template, instantiate it, then compare the copy's fields with the text.
TEST(EnemiesTypes, ATemplateSetsTheFieldsOfEveryComponent) {
    Folder folder;
    // An empty object sets no field, so this asset only has to load as its type.
    folder.write("assets/enemy_behaviours/charger.json", R"({})");
    // References go by id and may point forward: the hub names "steer", "anim" and "turn" before
    // any of them appears, and "anim" sits on a child. An id can also stand for an object, as
    // "model" does for the culling range and the first effect.
    folder.write("templates/grunt.json", R"({
      "id": "root", "name": "Grunt",
      "components": [
        {"type": "Enemy", "id": "hub", "fields": {"movement": {"ref": "steer"}, "animation": {"ref": "anim"},
                                                  "rotationMovement": {"ref": "turn"}}},
        {"type": "EnemyMovement", "id": "steer", "fields": {"movementSpeed": 6, "stoppingDistance": 1.5,
            "enableDefaultBehavior": false, "wanderDistance": 30, "enemy": {"ref": "hub"},
            "alwaysShowSlideParticles": true, "inhibitMovement": 0}},
        {"type": "EnemyRotationMovement", "id": "turn", "fields": {"rotationTime": 0.5, "pullToGround": true,
            "groundLayer": 1, "enemy": {"ref": "hub"}}},
        {"type": "EnemyCulling", "fields": {"movement": {"ref": "steer"}, "attackRangeObject": {"ref": "model"}}}
      ],
      "children": [
        {"id": "model", "name": "Model", "components": [
          {"type": "EnemyAnimation", "id": "anim", "fields": {"attackTrigger": {"paramName": "Strike"}}},
          {"type": "AnimationEffects", "fields": {"animation": {"ref": "anim"}}},
          {"type": "EnemyAnimationTrigger", "fields": {"enemy": {"ref": "hub"}, "logOnTrigger": true,
              "trigger": "animationStateExit", "onEvent": "damageActivate", "eventName": "Stomp",
              "onState": {"paramName": "Attack"},
              "effects": [{"type": "disableObject", "sceneObject": {"ref": "model"}},
                          {"type": "beginAnimationBack"}]}}
        ]},
        {"name": "Volume", "components": [{"type": "CullObjects", "fields": {"savedScale": [2, 2, 2]}}]}
      ]
    })");
    // Registration comes before loading because the JSON names its component types as plain
    // strings, which the registry has to know.
    TypeRegistry types;
    game::registerFoundationTypes(types);
    game::registerPhysicsTypes(types);
    game::registerEnemiesTypes(types);
    // EXPECT rather than ASSERT, so one run reports each missing name.
    for (const char* name : {"Enemy", "EnemyMovement", "EnemyRotationMovement", "EnemyAnimation", "EnemyAnimationTrigger",
                             "AnimationEffects", "EnemyCulling", "CullObjects"}) {
        EXPECT_NE(types.component(name), nullptr) << name;
    }
    AssetDatabase database(folder.path, types);
    // The key leaves out the "assets/" folder and the ".json" ending; the template below is
    // likewise found in "templates/" by its bare name.
    EXPECT_NE(database.load<game::EnemyBehaviour>("enemy_behaviours/charger"), nullptr);
    const Template* grunt = database.loadTemplate("grunt");
    // These two stop the test, since the template is dereferenced next.
    ASSERT_NE(grunt, nullptr);
    ASSERT_TRUE(grunt->ready());

    testing_support::TestWorld world;
    GameObject* copy = instantiate(*grunt, world.scene());
    ASSERT_NE(copy, nullptr);
    const auto* hub = copy->getComponent<game::Enemy>();
    const auto* movement = copy->getComponent<game::EnemyMovement>();
    // The child is looked up by its name "Model", not by its template id "model".
    const auto* model = copy->transform().find("Model");
    ASSERT_NE(model, nullptr);
    const auto* animation = model->gameObject().getComponent<game::EnemyAnimation>();
    // Comparing addresses shows that the references lead to this copy's own components, across the
    // parent and child objects too.
    EXPECT_EQ(hub->movement.get(), movement);
    EXPECT_EQ(hub->animation.get(), animation);
    EXPECT_EQ(hub->rotationMovement.get(), copy->getComponent<game::EnemyRotationMovement>());
    EXPECT_FLOAT_EQ(movement->stoppingDistance, 1.5f);
    EXPECT_FALSE(movement->enableDefaultBehavior);
    EXPECT_FLOAT_EQ(movement->wanderDistance, 30.0f);
    EXPECT_TRUE(movement->alwaysShowSlideParticles);
    EXPECT_EQ(movement->enemy.get(), hub);
    EXPECT_EQ(animation->attackTrigger.value, Animator::stringToHash("Strike"));  // hashed when it woke
    // The JSON leaves deadBool out, so its default name has to survive the loading.
    EXPECT_EQ(animation->deadBool.paramName, "Dead");
    const auto* trigger = model->gameObject().getComponent<game::EnemyAnimationTrigger>();
    // Enum fields are written in the JSON as the names of their values.
    EXPECT_EQ(trigger->trigger, game::EnemyAnimationTrigger::Trigger::animationStateExit);
    EXPECT_EQ(trigger->onEvent, game::EnemyAnimation::AnimationEvent::damageActivate);
    EXPECT_EQ(trigger->onState.value, Animator::stringToHash("Attack"));
    // Stops here on a wrong size, because the next checks index both entries.
    ASSERT_EQ(trigger->effects.size(), 2u);
    EXPECT_EQ(trigger->effects[0].sceneObject.get(), &model->gameObject());
    EXPECT_EQ(trigger->effects[1].type, game::EnemyAnimationTrigger::Effect::Type::beginAnimationBack);
    EXPECT_EQ(copy->getComponent<game::EnemyCulling>()->attackRangeObject.get(), &model->gameObject());
    EXPECT_EQ(model->gameObject().getComponent<game::AnimationEffects>()->animation.get(), animation);
}

}  // namespace
