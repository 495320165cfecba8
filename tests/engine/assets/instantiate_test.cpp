// Copies of templates and of live hierarchies: references inside a copy point into the copy,
// references outside it are kept, and a live copy carries the values it has now.
#include <gtest/gtest.h>

#include "engine/assets/asset_database.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/scene_manager.h"
#include "tests/engine/assets/content_folder.h"
#include "tests/engine/assets/content_types.h"
#include "tests/support/test_world.h"

using namespace engine;
using namespace content_test;

namespace {

// The references name ids of this same template, and both targets, "shield" and "eye", stand
// further down than the fields that use them. "door" is the id of a component, so an action can
// aim at it directly. "lamp" gives the id of an object although the field holds a Light, so it
// must resolve to the Light on that object.
const char* kGrunt = R"({
  "id": "root", "name": "Grunt",
  "components": [
    {"type": "Door", "id": "door", "fields": {"speed": 4, "panel": {"ref": "shield"}, "lamp": {"ref": "eye"},
                                              "creak": {"asset": "sounds/creak"}}},
    {"type": "Everything", "fields": {"stops": [{"marker": {"ref": "shield"}}],
                                      "onUse": [{"target": "door", "operation": "open"}],
                                      "prefab": {"template": "enemies/grunt"}}},
    {"type": "Probe", "fields": {"target": {"ref": "shield"}}}
  ],
  "children": [{"id": "shield", "name": "Shield"}, {"id": "eye", "name": "Eye", "components": [{"type": "Light"}]}]
})";

// Members are built in the order they are declared, and the database takes the folder's root and
// the registry, so those two must stay above it, as the world must stay above the scene manager.
// The constructor body runs after all of them, so the files are written when the database already
// exists but before a test loads from it.
struct World {
    World() {
        registerContentTestTypes(types);
        folder.write("assets/sounds/creak.json", R"({"clip": "creak.ogg"})");
        folder.write("templates/enemies/grunt.json", kGrunt);
        folder.write("templates/broken.json", R"({"name": "Broken", "components": [{"type": "Door", "fields": {"speed": "x"}}]})");
    }
    // The new scene is looked at only after a step, not straight after loadScene. ASSERT_EQ needs
    // a function returning void and leaves just this helper when it fails, so the calling test
    // still runs on.
    void load(const std::string& scene, const std::string& text) {
        folder.write("scenes/" + scene + ".json", text);
        scenes.loadScene(scene);
        world.step();
        ASSERT_EQ(world.scene().name(), scene);
    }

    ContentFolder folder;
    TypeRegistry types;
    AssetDatabase database{folder.root(), types};
    testing_support::TestWorld world;
    SceneManager scenes{world.engine(), database};
};

// Gives null when there is no such child. Several callers use the result without a check, so a
// renamed child in the JSON crashes the test instead of failing it.
GameObject* child(GameObject* object, const char* name) {
    Transform* found = object->transform().find(name);
    return found ? &found->gameObject() : nullptr;
}

}  // namespace

TEST(Templates, EachCopyPointsIntoItself) {
    World w;
    const Template* grunt = w.database.loadTemplate("enemies/grunt");
    ASSERT_NE(grunt, nullptr);
    EXPECT_EQ(grunt->name(), "Grunt");

    GameObject* a = instantiate(*grunt, w.world.scene());
    GameObject* b = instantiate(*grunt, w.world.scene());
    // The loop below dereferences both copies, so the test has to stop here if either is null.
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->name(), "Grunt(Clone)");
    for (GameObject* copy : {a, b}) {
        auto* door = copy->getComponent<Door>();
        auto* all = copy->getComponent<Everything>();
        EXPECT_EQ(door->speed, 4);
        // Compared with the child of the same copy. Had a reference kept pointing at the template
        // or at the first copy, at least one round of the loop would fail.
        EXPECT_EQ(door->panel.get(), child(copy, "Shield"));
        EXPECT_EQ(door->lamp.get(), child(copy, "Eye")->getComponent<Light>());
        EXPECT_EQ(door->creak, w.database.load<Sound>("sounds/creak"));  // assets are shared, never copied
        EXPECT_EQ(all->stops[0].marker.get(), child(copy, "Shield"));
        EXPECT_EQ(all->prefab, grunt);  // a template may name itself
        EXPECT_EQ(copy->getComponent<Probe>()->seenAtAwake, "Shield");  // wired before awake
    }
    // Only the first copy's event is fired. Its action was written against the id "door", so one
    // "open" on a's door and none on b's shows that actions are rewired for each copy, as plain
    // references are.
    a->getComponent<Everything>()->onUse.invoke();
    EXPECT_EQ(a->getComponent<Door>()->calls, std::vector<std::string>{"open"});
    EXPECT_TRUE(b->getComponent<Door>()->calls.empty());

    // A child copy goes under its parent; a broken template makes nothing.
    GameObject* under = instantiate(*grunt, w.world.scene(), &a->transform());
    EXPECT_EQ(under->transform().parent(), &a->transform());
    // The next load is meant to fail, because "speed" holds a string, so its errors are kept out
    // of the test output.
    w.database.setLogErrors(false);
    EXPECT_EQ(w.database.loadTemplate("broken"), nullptr);
}

TEST(Templates, PlacedInASceneWithOverrides) {
    World w;
    // An override picks its object or component by template id ("target") or by component type
    // ("component"). Scene text reaches inside a placement by joining the two ids, so "g1/eye" is
    // the Eye of the placement "g1", while plain "boy" is an object of the scene itself.
    w.load("Arena", R"({"objects": [
      {"id": "boy", "name": "Boy"},
      {"id": "g1", "template": "enemies/grunt", "name": "Grunt A", "position": [5, 0, 0], "overrides": [
        {"target": "door", "fields": {"speed": 9, "panel": {"ref": "boy"}}},
        {"target": "eye", "active": false},
        {"component": "Probe", "fields": {"target": {"ref": "g1/eye"}}}],
       "components": [{"type": "Light", "fields": {"intensity": 2}}], "children": [{"name": "Banner"}]},
      {"template": "enemies/grunt"},
      {"name": "Watcher", "components": [{"type": "Probe", "fields": {"target": {"ref": "g1/shield"}}}]}
    ]})");
    Scene& scene = w.world.scene();
    GameObject* placed = scene.find("Grunt A");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->transform().localPosition(), Vector3(5, 0, 0));
    auto* door = placed->getComponent<Door>();
    EXPECT_EQ(door->speed, 9);
    EXPECT_EQ(door->panel.get(), scene.find("Boy"));  // an override may point outside the template
    EXPECT_EQ(door->lamp.get(), child(placed, "Eye")->getComponent<Light>());
    EXPECT_FALSE(child(placed, "Eye")->activeSelf());
    EXPECT_EQ(placed->getComponent<Probe>()->target.get(), child(placed, "Eye"));
    // The reference also works from outside the placement: Watcher is an object of its own and
    // reaches Shield through "g1/shield".
    EXPECT_EQ(scene.find("Watcher")->getComponent<Probe>()->target.get(), child(placed, "Shield"));
    EXPECT_EQ(placed->getComponent<Light>()->intensity, 2);  // added by the placement
    // Shield and Eye from the template plus Banner from the placement: added children join the
    // template's and do not replace them.
    EXPECT_EQ(placed->transform().childCount(), 3u);
    EXPECT_NE(child(placed, "Banner"), nullptr);

    // The second placement is untouched by the first one's overrides.
    GameObject* plain = scene.find("Grunt");
    // This placement gives no name, so it keeps the template's "Grunt", without the "(Clone)" that
    // instantiate adds.
    ASSERT_NE(plain, nullptr);
    // Had the overrides been written into the shared template, this would read 9 and the panel
    // would be Boy.
    EXPECT_EQ(plain->getComponent<Door>()->speed, 4);
    EXPECT_EQ(plain->getComponent<Door>()->panel.get(), child(plain, "Shield"));
}

namespace {
// Local to this file and not added to the registry, so a live object can hold it while the copier
// has no description to copy it by.
class Unregistered : public Component {};
}  // namespace

TEST(Instantiate, ALiveCopyCarriesItsCurrentValues) {
    World w;
    // Each kind of link appears twice, once staying inside Enemy and once leading out to Lamp: the
    // fields "panel" and "lamp", the two actions and the two stops. The copy must treat the halves
    // differently.
    w.load("Fight", R"({"objects": [
      {"id": "lamp", "name": "Lamp", "components": [{"type": "Light", "id": "light"}]},
      {"id": "enemy", "name": "Enemy", "components": [
        {"type": "Door", "id": "door", "fields": {"panel": {"ref": "shield"}, "lamp": {"ref": "lamp"}}},
        {"type": "Everything", "fields": {
          "onUse": [{"target": "door", "operation": "open"}, {"target": "light", "operation": "setEnabled", "argument": false}],
          "stops": [{"marker": {"ref": "shield"}}, {"marker": {"ref": "lamp"}}]}},
        {"type": "Probe", "fields": {"target": {"ref": "shield"}}}],
       "children": [{"id": "shield", "name": "Shield", "active": false}]}
    ]})");
    Scene& scene = w.world.scene();
    GameObject* enemy = scene.find("Enemy");
    auto* light = scene.find("Lamp")->getComponent<Light>();
    enemy->addComponent<Unregistered>();

    // Mid-fight the enemy has moved and changed; then it clones itself.
    enemy->transform().setPosition({3, 0, 0});
    // These values differ from the scene text, so a copy made from the file instead of the live
    // object would fail the checks on them.
    enemy->getComponent<Door>()->speed = 11;
    enemy->getComponent<Everything>()->label = "hurt";
    GameObject* copy = instantiate(*enemy, nullptr, w.types);
    ASSERT_NE(copy, nullptr);

    EXPECT_EQ(copy->name(), "Enemy(Clone)");
    EXPECT_EQ(copy->transform().position(), Vector3(3, 0, 0));
    GameObject* shield = child(copy, "Shield");
    ASSERT_NE(shield, nullptr);
    // The names are equal, so only comparing pointers shows that the child was copied and not
    // shared.
    EXPECT_NE(shield, child(enemy, "Shield"));
    EXPECT_FALSE(shield->activeSelf());
    auto* door = copy->getComponent<Door>();
    auto* all = copy->getComponent<Everything>();
    EXPECT_EQ(door->speed, 11);
    EXPECT_EQ(all->label, "hurt");
    EXPECT_EQ(door->panel.get(), shield);   // inside: remapped
    EXPECT_EQ(door->lamp.get(), light);     // outside: kept
    EXPECT_EQ(all->stops[0].marker.get(), shield);
    EXPECT_EQ(all->stops[1].marker.get(), scene.find("Lamp"));
    EXPECT_EQ(copy->getComponent<Probe>()->seenAtAwake, "Shield");
    EXPECT_EQ(copy->getComponent<Unregistered>(), nullptr);
    EXPECT_TRUE(w.world.log().contains("A copy of 'Enemy' leaves out a component whose type is not registered"));

    // Runs both copied actions: "open" lands on the copy's own door, while "setEnabled" with false
    // reaches the one Light on Lamp.
    all->onUse.invoke();
    EXPECT_EQ(door->calls, std::vector<std::string>{"open"});
    EXPECT_TRUE(enemy->getComponent<Door>()->calls.empty());
    EXPECT_FALSE(light->enabled());  // an action aimed outside the copy still acts there

    // A copy made under the original itself copies the original only once.
    GameObject* inner = instantiate(*enemy, &enemy->transform(), w.types);
    // The single child is Shield. If the new copy were hung under the enemy before the enemy's
    // children were gathered, it would find itself among them and the count would be higher. The
    // enemy then has two: Shield and this copy.
    EXPECT_EQ(inner->transform().childCount(), 1u);
    EXPECT_EQ(enemy->transform().childCount(), 2u);
}
