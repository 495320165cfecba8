/*
 * Supplies the shared scene for the enemy tests. Constructing an EnemyWorld fills the animator
 * controller and lays the ground; spawn then builds an enemy, links its components to one another
 * and returns pointers to the parts, and step advances the world. Tests change the returned parts
 * directly, usually before the first step. The enemies share one controller, while their
 * components are their own.
 */
#pragma once
// A headless world with flat ground and one enemy built as level data builds it: a root with the
// hub, a capsule body (Levitating) and the steering, and a model child with the animator and the
// enemy animation. Every frame is one physics step.
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_animation.h"
#include "game/enemies/enemy_movement.h"
#include "game/physics/levitating.h"
#include "tests/support/test_world.h"

namespace enemy_tests {

// The parameters the enemy animation sets, with its default names.
inline void fillEnemyController(engine::AnimatorController& controller) {
    using Type = engine::AnimatorController::ParameterType;
    // Names and types have to match what the animation sets, since parameters are found by name;
    // tests look up "Attack" by its hash in the same way.
    controller.parameters = {{"Speed", Type::Float, {}},       {"Dead", Type::Bool, {}},
                             {"Hit", Type::Trigger, {}},       {"Attack", Type::Trigger, {}},
                             {"Stop Attack", Type::Trigger, {}}, {"Charge", Type::Bool, {}},
                             {"Surprised", Type::Trigger, {}}, {"Hidden", Type::Bool, {}},
                             {"HideInstantly", Type::Trigger, {}}};
    // One looping state and no transitions, so no state change uses up a trigger, and tests can
    // read it after several frames.
    engine::AnimatorController::State idle;
    idle.name = "Idle";
    idle.loop = true;
    controller.states = {idle};
}

// Plain pointers that own nothing: the objects belong to the world, and the pointers must not be
// used once the enemy has been destroyed.
struct EnemyParts {
    engine::GameObject* root = nullptr;
    engine::GameObject* model = nullptr;
    game::Enemy* enemy = nullptr;
    game::EnemyMovement* movement = nullptr;
    game::Levitating* levitating = nullptr;
    engine::Rigidbody* rigidbody = nullptr;
    engine::Animator* animator = nullptr;
    game::EnemyAnimation* animation = nullptr;
};

class EnemyWorld {
public:
    // Body height 2, radius 0.5: it hovers 1.3 above the ground at y = 0.
    static constexpr float kHover = 1.3f;

    EnemyWorld() {
        fillEnemyController(controller);
        engine::BoxCollider* ground = world.create("Ground")->addComponent<engine::BoxCollider>();
        // Centred at -0.5 with a thickness of 1, the box has its top at y = 0, and it reaches 200
        // from the origin along x and z.
        ground->setSize({400, 1, 400});
        ground->transform().setPosition({0, -0.5f, 0});
    }

    // The y of position is ignored: spawn({3, 7, 2}) puts the root at (3, 1.3, 2), already at its
    // hover height, so it need not settle first.
    EnemyParts spawn(const engine::Vector3& position, const std::string& name = "Enemy") {
        EnemyParts p;
        // Keeps the components from activating until the links below are set, because the hub, the
        // movement and the animation refer to one another and no order of adding them would have
        // all links ready.
        world.engine().beginActivationBatch();
        p.root = world.create(name);
        p.root->transform().setPosition({position.x, kHover, position.z});
        p.rigidbody = p.root->addComponent<engine::Rigidbody>();
        // Gravity is off so that the height is left to Levitating.
        p.rigidbody->setUseGravity(false);
        p.root->addComponent<engine::CapsuleCollider>();
        p.levitating = p.root->addComponent<game::Levitating>();
        p.levitating->raycastCount = 1;
        p.enemy = p.root->addComponent<game::Enemy>();
        p.model = world.create("Model", p.root);
        p.animator = p.model->addComponent<engine::Animator>();
        p.animator->setController(&controller);
        p.animation = p.model->addComponent<game::EnemyAnimation>();
        p.animation->animator = p.animator;
        p.movement = p.root->addComponent<game::EnemyMovement>();
        p.movement->enemy = p.enemy;
        p.movement->rigidbody = p.rigidbody;
        p.movement->levitating = p.levitating;
        // The model is what turns, so the heading shows on the child and not on the root.
        p.movement->meshRotation = p.model;
        p.enemy->movement = p.movement;
        p.enemy->animation = p.animation;
        // Activation happens here, with the links complete. Whatever is changed on the returned
        // parts comes after it.
        world.engine().endActivationBatch();
        return p;
    }

    engine::GameObject* marker(const std::string& name, const engine::Vector3& position) {
        engine::GameObject* made = world.create(name);
        made->transform().setPosition(position);
        return made;
    }

    void step(int frames = 1) { world.step(frames); }

    // The frame time equals the fixed time step, which gives one physics step a frame; tests that
    // count frames as time depend on it.
    testing_support::TestWorld world{12345, engine::Time::kFixedDeltaTime};
    // Built from the world's engine, so it has to be declared after world.
    engine::PhysicsWorld physics{world.engine()};
    engine::AnimatorController controller;
};

}  // namespace enemy_tests
