#pragma once
// A headless level for the touch movement tests: flat ground, a boy with a hovering body, both
// movement schemes, a main camera behind and above him looking down at 45 degrees along +z, and
// the touch camera (placed as TouchesCamera places it: 15 units above the origin with the main
// camera's rotation; the camera module builds on this one, so its component is not linked here). The screen is 1920 x 1080 unless a test changes it.
#include <memory>

#include "engine/core/engine.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/physics/levitating.h"
#include "game/player/boy.h"
#include "game/player/player_dpad_movement.h"
#include "game/player/player_swipe_movement.h"
#include "tests/support/test_world.h"

namespace player_test {

struct TouchMovementWorld {
    testing_support::TestWorld world;
    engine::PhysicsWorld physics{world.engine()};
    engine::GameObject* ground = nullptr;
    engine::GameObject* mainCamera = nullptr;
    engine::GameObject* touchCameraObject = nullptr;
    engine::Camera* touchCamera = nullptr;
    engine::GameObject* boyObject = nullptr;
    game::Levitating* body = nullptr;
    game::PlayerSwipeMovement* swipe = nullptr;
    game::PlayerDPadMovement* press = nullptr;
    game::Boy* boy = nullptr;

    explicit TouchMovementWorld(float cameraYaw = 0) {
        engine::Screen::setSize(1920, 1080);
        world.script().screenSize(0, 1920, 1080);

        ground = world.create("Ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<engine::BoxCollider>()->setSize({400, 1, 400});

        mainCamera = world.create("Main Camera");
        mainCamera->setTag(engine::Camera::kMainCameraTag);
        mainCamera->addComponent<engine::Camera>();
        touchCameraObject = world.create("Touches Camera");
        touchCamera = touchCameraObject->addComponent<engine::Camera>();
        touchCamera->setEnabled(false);  // casts rays, draws nothing
        aim(engine::Quaternion::euler(45, cameraYaw, 0));

        boyObject = world.create("Boy");
        boyObject->transform().setPosition({0, 1.5f, 0});
        auto* rigidbody = boyObject->addComponent<engine::Rigidbody>();
        rigidbody->setUseGravity(false);
        auto* capsule = boyObject->addComponent<engine::CapsuleCollider>();
        capsule->setHeight(2);
        body = boyObject->addComponent<game::Levitating>();
        swipe = boyObject->addComponent<game::PlayerSwipeMovement>();
        press = boyObject->addComponent<game::PlayerDPadMovement>();
        boy = boyObject->addComponent<game::Boy>();
        boy->levitating = body;
        boy->movement = swipe;
        boy->pressMovement = press;
        swipe->boy = boy;
        swipe->touchesCamera = touchCamera;
        press->touchesCamera = touchCamera;
        press->levitating = body;
        press->swipeMovement = swipe;
        world.step();
    }

    void aim(const engine::Quaternion& rotation) {
        mainCamera->transform().setPositionAndRotation({0, 10, -10}, rotation);
        touchCameraObject->transform().setPositionAndRotation({0, 15, 0}, rotation);
    }

    // Seconds from now: script times are on the real clock.
    double at(double seconds) const { return world.time().unscaledTime + seconds; }
};

}  // namespace player_test
