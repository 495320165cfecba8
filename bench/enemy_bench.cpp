// Enemies: the frame cost of many enemies asleep far from the culling volume, of enemies
// steering about (wandering and following) with their bodies and animators, and of a fight.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/engine.h"
#include "engine/assets/type_registry.h"
#include "engine/core/layers.h"
#include "engine/core/service_slot.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/enemies/enemies_types.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_aggro.h"
#include "game/enemies/enemy_animation.h"
#include "game/enemies/enemy_culling.h"
#include "game/enemies/enemy_health.h"
#include "game/enemies/enemy_health_bar_ui.h"
#include "game/enemies/enemy_movement.h"
#include "game/enemies/enemy_vanilla_attack.h"
#include "game/enemies/health_bars_panel_ui.h"
#include "game/physics/damageable.h"
#include "game/physics/layer_probe.h"
#include "game/physics/levitating.h"
#include "game/player/boy.h"
#include "game/player/player_state.h"
#include "game/ui/floating_ui.h"

namespace {

// Builds enemies component by component in a live engine scene and times runFrame over them, one
// fixed step of 1/60 second per iteration. Field and Fight are the two setups: each constructor
// fills an animator controller, lays the ground, places the boy and then the enemies, whose common
// parts come from addEnemyBody, and ends with five untimed frames. The benchmark functions
// construct a setup before their loop, so building the scene is never measured. The controller has
// to be filled before the first enemy is made, because addEnemyBody hands its address to every
// animator.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kPlayerLayer = 8;
constexpr int kEnemyLayer = 9;
constexpr int kReachLayer = 10;

// The body every benchmark enemy stands on: a hovering capsule with its hub, a model child with
// the animator and the enemy's animation, and the movement that steers it.
struct EnemyBody {
    // Plain pointers into the scene: the components belong to the enemy's game object, so these
    // are good only while that object lives.
    game::Enemy* enemy = nullptr;
    game::EnemyMovement* movement = nullptr;
};

// Adds the components to a root the caller has created and links them by hand, in both directions:
// the movement points to the hub, and the hub to the movement and the animation. The animator sits
// on a child object, which the movement gets as meshRotation, apart from the root that carries the
// body and collider. Both callers have an activation batch open here, so the links are in place
// before they end it. Health, aggro and attack stay unset; Fight::spawn fills them in.
EnemyBody addEnemyBody(engine::Scene& scene, engine::GameObject& root, const engine::AnimatorController& controller) {
    auto* body = root.addComponent<engine::Rigidbody>();
    body->setUseGravity(false);
    root.addComponent<engine::CapsuleCollider>();
    auto* levitating = root.addComponent<game::Levitating>();
    levitating->raycastCount = 1;
    auto* hub = root.addComponent<game::Enemy>();
    engine::GameObject* model = scene.createObject("Model", &root.transform());
    auto* animator = model->addComponent<engine::Animator>();
    animator->setController(&controller);
    auto* animation = model->addComponent<game::EnemyAnimation>();
    animation->animator = animator;
    auto* movement = root.addComponent<game::EnemyMovement>();
    movement->enemy = hub;
    movement->rigidbody = body;
    movement->levitating = levitating;
    movement->meshRotation = model;
    hub->movement = movement;
    hub->animation = animation;
    return {hub, movement};
}

// A field of `count` enemies on a grid 4 units apart, `distance` units from the boy; culled
// enemies start asleep as their culling puts them.
struct Field {
    // Members are built in this order, and the physics world takes the engine, so the engine has
    // to stay above it.
    engine::Engine engine;
    engine::PhysicsWorld physics{engine};
    engine::AnimatorController controller;
    std::vector<game::EnemyMovement*> movements;

    Field(int count, float distance, bool culled) {
        using Type = engine::AnimatorController::ParameterType;
        // No transition reads these two parameters: the controller has a single looping state and
        // nowhere to go from it.
        controller.parameters = {{"Speed", Type::Float, {}}, {"Hit", Type::Trigger, {}}};
        engine::AnimatorController::State idle;
        idle.name = "Idle";
        idle.loop = true;
        controller.states = {idle};

        engine::Scene& scene = engine.scene();
        // The box is 1 unit thick and centred at y = -0.5, which puts the walking surface at y =
        // 0. It is 2000 units wide so that it also lies under the far field: 500 enemies at
        // distance 500 reach z = 584.
        auto* ground = scene.createObject("Ground")->addComponent<engine::BoxCollider>();
        ground->setSize({2000, 1, 2000});
        ground->transform().setPosition({0, -0.5f, 0});
        engine::GameObject* boy = scene.createObject("Boy");
        boy->addComponent<game::Boy>();

        // The grid is as near square as the count allows. For 500 enemies the root is 22.4,
        // rounded up to 23 columns, and the last enemy (499) lands in row 21; for 30 it is 6
        // columns by 5 rows.
        const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        for (int i = 0; i < count; ++i) {
            // One batch per enemy, opened before its root exists and closed once the hitbox and
            // the optional culling are attached and linked.
            engine.beginActivationBatch();
            engine::GameObject* root = scene.createObject("Enemy");
            root->transform().setPosition({static_cast<float>(i % columns) * 4.0f, 1.3f,
                                           distance + static_cast<float>(i / columns) * 4.0f});
            game::EnemyMovement* movement = addEnemyBody(scene, *root, controller).movement;
            engine::GameObject* hitbox = scene.createObject("Hitbox", &root->transform());
            hitbox->setLayer(kEnemyLayer);
            hitbox->addComponent<engine::SphereCollider>()->setRadius(0.5f);
            if (culled) root->addComponent<game::EnemyCulling>()->movement = movement;
            engine.endActivationBatch();
            movements.push_back(movement);
        }
        // Half of the awake ones follow the boy, the others wander.
        for (size_t i = 0; i < movements.size(); i += 2) movements[i]->following = boy;
        // These frames run before any timing, so what happens only in an enemy's first frames
        // stays out of the result.
        for (int i = 0; i < 5; ++i) engine.runFrame(kFrame);
    }
};

// One frame of a field of enemies asleep 500 units away.
void BM_CulledEnemies(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)), 500, true);
    for (auto _ : state) field.engine.runFrame(kFrame);
}
BENCHMARK(BM_CulledEnemies)->Arg(500)->Unit(benchmark::kMillisecond);

// One frame of enemies steering near the boy: speed and heading smoothing, look rotation,
// their bodies' ground rays and physics.
void BM_SteeringEnemies(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)), 10, false);
    for (auto _ : state) field.engine.runFrame(kFrame);
}
BENCHMARK(BM_SteeringEnemies)->Arg(30)->Unit(benchmark::kMillisecond);

// `count` melee walkers in a ring around the boy, each with aggro, health, a bar and a reach probe,
// chasing him and swinging at him; the bar pool is filled up front (one bar per enemy).
struct Fight {
    // The order matters: the registry is installed in the global slot before the engine is built,
    // and since members are destroyed in reverse, the engine is gone before the slot is released
    // and the registry dies.
    engine::TypeRegistry types;
    engine::ScopedService<engine::TypeRegistry> installed{engine::TypeRegistry::globalSlot(), types};
    engine::Engine engine;
    engine::PhysicsWorld physics{engine};
    engine::AnimatorController controller;
    game::Damageable* boyHealth = nullptr;
    std::vector<game::EnemyAggro*> aggros;
    std::vector<game::EnemyHealth*> healths;
    std::vector<game::EnemyVanillaAttack*> attacks;

    explicit Fight(int count) {
        using Type = engine::AnimatorController::ParameterType;
        // Only "Attack" appears in a transition below; the other parameters are declared but move
        // this controller nowhere.
        controller.parameters = {{"Speed", Type::Float, {}},         {"Dead", Type::Bool, {}},
                                 {"Hit", Type::Trigger, {}},         {"Attack", Type::Trigger, {}},
                                 {"Stop Attack", Type::Trigger, {}}, {"Surprised", Type::Trigger, {}}};
        engine::AnimatorController::State idle;
        idle.name = "Idle";
        idle.loop = true;
        engine::AnimatorController::State swing;  // the blow lands halfway through
        swing.name = "Attack";
        swing.length = 0.6f;
        // The event names its operation as text, so a rename of that operation has to be repeated
        // here or the swings stop dealing damage.
        swing.events = {{0.3f, "animationEventHit", {}}};
        controller.states = {idle, swing};
        // A swing can start from any state as soon as the "Attack" trigger is set.
        engine::AnimatorController::Transition toSwing;
        toSwing.fromAnyState = true;
        toSwing.to = "Attack";
        toSwing.conditions = {{"Attack", engine::AnimatorController::Condition::Mode::If, 0}};
        engine::AnimatorController::Transition back;
        back.from = "Attack";
        back.to = "Idle";
        // This transition has no conditions, so the exit time alone brings the animator back to
        // Idle.
        back.hasExitTime = true;
        controller.transitions = {toSwing, back};
        game::registerEnemiesTypes(types);  // clip events call operations by name

        // Players, enemies and their reach: a reach volume meets only the player layer.
        for (int layer = 0; layer < 32; ++layer) physics.setLayerCollision(kReachLayer, layer, layer == kPlayerLayer);

        engine::Scene& scene = engine.scene();
        auto* ground = scene.createObject("Ground")->addComponent<engine::BoxCollider>();
        ground->setSize({400, 1, 400});
        ground->transform().setPosition({0, -0.5f, 0});

        engine::GameObject* boy = scene.createObject("Boy");
        boy->setLayer(kPlayerLayer);
        boy->transform().setPosition({0, 1.3f, 0});
        boy->addComponent<engine::BoxCollider>();
        boyHealth = boy->addComponent<game::Damageable>();
        boyHealth->maxHealth = 1e6f;
        // Floats near a million are 0.0625 apart, so subtracting 1 is exact.
        boyHealth->setHealth(1e6f);  // he outlives any run, and a blow of 1 still shows
        auto* playerState = boy->addComponent<game::PlayerState>();
        auto* hero = boy->addComponent<game::Boy>();
        hero->playerState = playerState;
        hero->health = boyHealth;

        engine::GameObject* cameraObject = scene.createObject("Camera");
        cameraObject->setTag(engine::Camera::kMainCameraTag);
        cameraObject->transform().setPosition({0, 10, -20});
        cameraObject->addComponent<engine::Camera>();
        engine::GameObject* canvasObject = scene.createObject("Canvas");
        canvasObject->addComponent<engine::Canvas>();
        engine::GameObject* panelObject = scene.createObject("Health Bars", &canvasObject->transform());
        engine::RectTransform::of(*panelObject).setLayout({0, 0}, {1, 1}, {0, 0}, {0, 0});
        auto* panel = panelObject->addComponent<game::HealthBarsPanelUI>();
        // The bars are made before the first walker is spawned, so the pool is already full when
        // the walkers start.
        for (int i = 0; i < count; ++i) panel->healthBars.emplace_back(makeBar(scene, *panelObject));

        for (int i = 0; i < count; ++i) {
            // Spreads the walkers evenly over a full turn, in radians, on a circle of radius 8.
            // With 30 of them the step is 12 degrees, which leaves about 1.7 units between
            // neighbours; walker 0 stands at x = 0, z = 8.
            const float angle = 6.2831855f * static_cast<float>(i) / static_cast<float>(count);
            spawn(scene, {std::sin(angle) * 8.0f, 1.3f, std::cos(angle) * 8.0f});
        }
        for (int i = 0; i < 5; ++i) engine.runFrame(kFrame);
    }

    // Makes one bar as a child of the panel. The floating component and the bar are given the same
    // RectTransform, the root's, while the fill has its own on a child object.
    static game::EnemyHealthBarUI* makeBar(engine::Scene& scene, engine::GameObject& panel) {
        engine::GameObject* root = scene.createObject("Health Bar", &panel.transform());
        auto& rect = engine::RectTransform::of(*root);
        rect.setLayout({0, 0}, {0, 0}, {0, 0}, {100, 12});
        auto* floating = root->addComponent<game::FloatingUI>();
        floating->rectTransform = &rect;
        engine::GameObject* fill = scene.createObject("Fill", &root->transform());
        auto& fillRect = engine::RectTransform::of(*fill);
        fillRect.setLayout({0, 0}, {1, 1}, {0, 0}, {0, 0});
        auto* bar = root->addComponent<game::EnemyHealthBarUI>();
        bar->rectTransform = &rect;
        bar->floatingUI = floating;
        bar->fillRect = &fillRect;
        return bar;
    }

    // Completes the shared body into a fighter: each part added here is entered in the hub, and
    // health, aggro and attack point back to it. The three lists keep the components so that
    // BM_Fight can read them after its loop.
    void spawn(engine::Scene& scene, const engine::Vector3& position) {
        engine.beginActivationBatch();
        engine::GameObject* root = scene.createObject("Walker");
        root->setLayer(kEnemyLayer);
        root->transform().setPosition(position);
        game::Enemy* hub = addEnemyBody(scene, *root, controller).enemy;

        auto* damageable = root->addComponent<game::Damageable>();
        damageable->maxHealth = 100;
        damageable->setHealth(100);
        damageable->type = game::Damageable::Type::enemy;
        hub->damagable = damageable;
        auto* health = root->addComponent<game::EnemyHealth>();
        health->enemy = hub;
        health->alwaysVisible = true;
        hub->health = health;
        auto* aggro = root->addComponent<game::EnemyAggro>();
        aggro->enemy = hub;
        hub->aggro = aggro;
        aggros.push_back(aggro);
        healths.push_back(health);

        engine::GameObject* reach = scene.createObject("Reach", &root->transform());
        reach->setLayer(kReachLayer);
        auto* reachVolume = reach->addComponent<engine::SphereCollider>();
        // The reach is a trigger volume of radius 1.5 that travels with the walker. Walkers start
        // 8 units from the boy, so they must close in before the probe can find him.
        reachVolume->setTrigger(true);
        reachVolume->setRadius(1.5f);
        auto* probe = reach->addComponent<game::LayerProbe>();
        probe->layerMask = engine::Layers::bit(kPlayerLayer);
        auto* attack = root->addComponent<game::EnemyVanillaAttack>();
        attack->enemy = hub;
        attack->attackTargetsProbe = probe;
        attack->damage = 1;
        attack->canWalkWhileAttacking = true;
        hub->vanillaAttack = attack;
        // The attack is registered once its own fields are set, and still inside the batch.
        probe->registerCallback(attack);
        attacks.push_back(attack);
        engine.endActivationBatch();
    }
};

// One frame of a fight: walkers chasing the boy and swinging at him, with physics and bars.
void BM_Fight(benchmark::State& state) {
    Fight fight(static_cast<int>(state.range(0)));
    // Read after the constructor's five warm-up frames, so damage dealt during those is not
    // counted.
    const float before = fight.boyHealth->health();
    for (auto _ : state) fight.engine.runFrame(kFrame);
    // What the fight did, to see that it is one: the boy's losses and who is engaged.
    int engaged = 0;
    // This count and the two below are taken once the loop has ended, so they show the state after
    // the last frame, not an average.
    for (const game::EnemyAggro* aggro : fight.aggros) engaged += aggro->hasAggro() ? 1 : 0;
    int barsShown = 0;
    for (const game::EnemyHealth* health : fight.healths) barsShown += health->healthBar ? 1 : 0;
    int inReach = 0;
    for (const game::EnemyVanillaAttack* attack : fight.attacks) inReach += attack->getAttackTarget() ? 1 : 0;
    state.counters["engaged"] = engaged;
    state.counters["inReach"] = inReach;
    state.counters["bars"] = barsShown;
    // This one does cover the whole run: 120 health lost over 600 frames, for example, gives 0.2.
    state.counters["damagePerFrame"] = (before - fight.boyHealth->health()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Fight)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
