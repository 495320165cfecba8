// Things that put items into the level: a spawner on a cool-down, a random spawn place, items that
// hang until dropped, and a rock that breaks into its drop.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/scene.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/physics/damageable.h"
#include "game/world/drop_items.h"
#include "game/world/item_spawner.h"
#include "game/world/mineable_target.h"
#include "game/world/pickup.h"
#include "game/world/random_spawn.h"
#include "game/world/spawn_drop.h"
#include "tests/game/world/drop_templates.h"
#include "tests/support/test_world.h"

using world_test::DropTemplates;

namespace {

// Puts items into a level by a timer, by enabling a place, by dropping what hangs and by breaking
// a rock, and checks when and where they appear. rootsNamed() counts living roots by name for the
// timer and the rock, while RandomSpawnWorld looks at the children of its place. Fields are filled
// in before the step or the enabling that starts a component, because that is when the spawner's
// clock starts, the place fills and hanging items are closed to collection.
int rootsNamed(testing_support::TestWorld& world, const std::string& name) {
    int count = 0;
    for (const auto& root : world.scene().roots()) count += root->alive() && root->name() == name ? 1 : 0;
    return count;
}

// The cool-down of 0.5 s sets the counts: nothing at 0.45 s, one copy by 0.55 s, and two more, due
// at about 1.0 and 1.5 s, after another second.
TEST(ItemSpawnerTest, SpawnsOnceEachCoolDownAtItsOffsetAndSendsTheItemOff) {
    testing_support::TestWorld world(testing_support::TestWorld::withPhysics);
    DropTemplates templates(world);
    auto* spawner = world.create("Spawner")->addComponent<game::ItemSpawner>();
    spawner->transform().setPosition({2, 0, 0});
    spawner->spawnedItem = templates.body;
    spawner->spawnCoolDown = 0.5f;
    world.step();
    EXPECT_NEAR(spawner->lastSpawnTime, world.time().time, 1e-9);  // the clock starts at its start
    world.runFor(0.45);
    EXPECT_EQ(rootsNamed(world, "Body(Clone)"), 0);
    world.runFor(0.1);
    ASSERT_EQ(rootsNamed(world, "Body(Clone)"), 1);
    engine::GameObject* first = world.scene().find("Body(Clone)");
    world.step(2);
    EXPECT_GT(first->getComponent<engine::Rigidbody>()->velocity().y, 0);  // sent up by its ItemSpawn
    EXPECT_NEAR(first->transform().position().x, 2, 0.1);
    // The copy appears 4 above the spawner. The tolerance of 0.1 leaves room for the little it has
    // moved since.
    EXPECT_NEAR(first->transform().position().y, 4, 0.1);
    world.runFor(1.0);
    EXPECT_EQ(rootsNamed(world, "Body(Clone)"), 3);
    // Without an item it only keeps time.
    spawner->spawnedItem = nullptr;
    world.runFor(1.0);
    EXPECT_EQ(rootsNamed(world, "Body(Clone)"), 3);
}

struct RandomSpawnWorld {
    testing_support::TestWorld world;
    DropTemplates templates{world};
    engine::GameObject* place = world.create("Place");
    game::RandomSpawn* spawn = nullptr;

    RandomSpawnWorld() {
        place->transform().setPosition({1, 2, 3});
        place->transform().setRotation(engine::Quaternion::euler(0, 40, 0));
        world.create("Authored", place);  // what it held in the level data
        // The place is switched off before RandomSpawn is added, so the component does not fill it
        // until a test enables the place. By then the templates and moveUp are set.
        place->setActive(false);
        spawn = place->addComponent<game::RandomSpawn>();
        spawn->templates = {templates.a, templates.b};
        spawn->defaultTemplate = templates.tilted;
        spawn->moveUp = 0.5f;
    }
    // Names of its live children.
    std::multiset<std::string> held() const {
        std::multiset<std::string> names;
        for (size_t i = 0; i < place->transform().childCount(); ++i) {
            const engine::GameObject& child = place->transform().child(i).gameObject();
            // A destroyed child can still be listed under its parent, so dead ones are passed
            // over.
            if (child.alive()) names.insert(child.name());
        }
        return names;
    }
};

TEST(RandomSpawnTest, FillsOncePerEnableWithOneOfItsTemplatesAboveItUnturned) {
    RandomSpawnWorld w;
    w.place->setActive(true);  // created: emptied; enabled: filled
    ASSERT_EQ(w.held().size(), 1u);
    const std::string name = *w.held().begin();
    EXPECT_TRUE(name == "A(Clone)" || name == "B(Clone)") << name;
    EXPECT_TRUE(w.spawn->filled);
    // The last child is taken because the destroyed "Authored" child may still stand in the list
    // ahead of the copy.
    const engine::Transform& copy = w.place->transform().child(w.place->transform().childCount() - 1);
    EXPECT_EQ(copy.position(), engine::Vector3(1, 2.5f, 3));
    EXPECT_TRUE(engine::Quaternion::approximatelyEqual(copy.rotation(), engine::Quaternion::identity()));
    // Filled: enabling again, a listed template or the default add nothing.
    w.spawn->setEnabled(false);
    w.spawn->setEnabled(true);
    // While the place is filled, even a template from its own list is refused, and the count below
    // stays at 1.
    EXPECT_FALSE(w.spawn->spawnTemplateIfPossible(w.templates.a));
    w.spawn->spawnDefaultTemplateIfNeeded();
    EXPECT_EQ(w.held().size(), 1u);
    // Reset empties it; then only its own templates are taken.
    w.spawn->reset();
    EXPECT_TRUE(w.held().empty());
    // Tilted is the default template but not in the list, so it is turned down here. The refusal
    // leaves the place free for B on the next line.
    EXPECT_FALSE(w.spawn->spawnTemplateIfPossible(w.templates.tilted));
    EXPECT_TRUE(w.spawn->spawnTemplateIfPossible(w.templates.b));
    EXPECT_EQ(w.held(), (std::multiset<std::string>{"B(Clone)"}));
    w.spawn->reset();
    w.spawn->spawnDefaultTemplateIfNeeded();
    EXPECT_EQ(w.held(), (std::multiset<std::string>{"Tilted(Clone)"}));
}

TEST(RandomSpawnTest, ChoosesEveryTemplateAndAMissingOneStillFills) {
    RandomSpawnWorld w;
    w.place->setActive(true);
    std::set<std::string> seen;
    // If both templates are equally likely, the chance that 40 picks all give the same one is 2 ×
    // 0.5^40, about 2 in a million million.
    for (int i = 0; i < 40; ++i) {
        w.spawn->reset();
        EXPECT_TRUE(w.spawn->spawnRandomTemplateIfPossible());
        for (const std::string& name : w.held()) seen.insert(name);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"A(Clone)", "B(Clone)"}));
    w.spawn->reset();
    // A null template makes no child, yet it still marks the place as filled.
    w.spawn->spawnTemplate(nullptr);
    EXPECT_TRUE(w.spawn->filled);
    EXPECT_TRUE(w.held().empty());
    w.spawn->reset();
    w.spawn->templates.clear();
    EXPECT_FALSE(w.spawn->spawnRandomTemplateIfPossible());
}

TEST(DropItemsTest, HangingItemsCannotBeCollectedUntilTheyDropOnce) {
    testing_support::TestWorld world(testing_support::TestWorld::withPhysics);
    // Builds an item that stays in the air, kinematic and without gravity, with a solid collider
    // of its own. Its Pickup and trigger sit on a child, which must stay the first child because
    // triggerOf() looks there.
    auto hanging = [&](const char* name, const engine::Vector3& at) {
        engine::GameObject* item = world.create(name);
        item->transform().setPosition(at);
        auto* body = item->addComponent<engine::Rigidbody>();
        body->setKinematic(true);
        body->setUseGravity(false);
        item->addComponent<engine::SphereCollider>();
        engine::GameObject* trigger = world.create("Pickup", item);
        trigger->addComponent<engine::SphereCollider>()->setTrigger(true);
        trigger->addComponent<game::Pickup>();
        return body;
    };
    engine::Rigidbody* first = hanging("Apple", {0, 5, 0});
    engine::Rigidbody* second = hanging("Pear", {3, 5, 0});
    engine::Rigidbody* picked = hanging("Plum", {6, 5, 0});
    auto* tree = world.create("Tree")->addComponent<game::DropItems>();
    tree->droppedObjects = {first, second, picked};
    // DropItems turns the triggers off when it starts in this step, so droppedObjects has to be
    // filled before it.
    world.step();
    auto triggerOf = [](engine::Rigidbody* body) {
        return body->gameObject().transform().child(0).gameObject().getComponent<engine::SphereCollider>();
    };
    EXPECT_FALSE(triggerOf(first)->enabled());
    EXPECT_FALSE(triggerOf(second)->enabled());
    engine::destroy(&picked->gameObject());  // gone before the drop: skipped
    tree->drop();
    EXPECT_FALSE(tree->enabled());
    EXPECT_TRUE(triggerOf(first)->enabled());
    EXPECT_FALSE(first->isKinematic());
    EXPECT_TRUE(first->useGravity());
    world.runFor(0.5);
    // Half a second of ordinary gravity is a fall of about 1.2, from 5 to roughly 3.8, well below
    // the 4.5 asked for.
    EXPECT_LT(first->transform().position().y, 4.5f);
    EXPECT_LT(second->transform().position().y, 4.5f);
    // Once only: caught again, a second drop does nothing.
    first->setKinematic(true);
    first->setUseGravity(false);
    // The body was made kinematic again by hand, so a second drop that still worked would show as
    // a change back.
    tree->drop();
    EXPECT_TRUE(first->isKinematic());
}

TEST(MineableTargetTest, BreaksIntoItsDropAndGoesWithoutAnOpinionOnHits) {
    testing_support::TestWorld world(testing_support::TestWorld::withPhysics);
    DropTemplates templates(world);
    engine::GameObject* rock = world.create("Rock");
    rock->transform().setPosition({4, 0, 4});
    auto* health = rock->addComponent<game::Damageable>();
    health->maxHealth = 50;
    health->setHealth(50);
    auto* drop = rock->addComponent<game::SpawnDrop>();
    drop->guaranteedSpawnedObjects = {{templates.a, 2}};
    auto* mine = rock->addComponent<game::MineableTarget>();
    mine->damagable = health;
    mine->drop = drop;
    world.step();
    const engine::Ref<engine::GameObject> alive = rock;
    // 20 from 50 leaves 30, so the rock stands. The later hit of 40 is more than that and breaks
    // it.
    EXPECT_TRUE(health->takeDamage(20));  // it does not refuse hits
    EXPECT_EQ(mine->shouldReceiveDamage(20, game::Pushback::zero(), {}), game::Opinion::dontCare);
    EXPECT_TRUE(alive);
    EXPECT_EQ(rootsNamed(world, "A(Clone)"), 0);
    health->takeDamage(40);
    // No step lies between the hit and these checks: the rock is gone and both copies exist as
    // soon as takeDamage() returns.
    EXPECT_FALSE(alive);
    EXPECT_EQ(rootsNamed(world, "A(Clone)"), 2);
    // Without a drop it only goes.
    engine::GameObject* bare = world.create("Bare Rock");
    auto* bareHealth = bare->addComponent<game::Damageable>();
    bare->addComponent<game::MineableTarget>()->damagable = bareHealth;
    world.step();
    const engine::Ref<engine::GameObject> bareAlive = bare;
    bareHealth->killSelf();
    EXPECT_FALSE(bareAlive);
}

}  // namespace
