// Every field kind read from a scene file, written back with writeScene, and read again.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/asset_database.h"
#include "engine/assets/scene_manager.h"
#include "engine/assets/scene_writer.h"
#include "tests/engine/assets/content_folder.h"
#include "tests/engine/assets/content_types.h"
#include "tests/support/test_world.h"

using namespace engine;
using namespace content_test;

namespace {

// Has to be kept in step with expectEverything and expectActions, which repeat its values. The ids
// serve only as targets for references within the file. "big" is past 32 bits, so cutting it to an
// int would show, and "Infinity" is a string because JSON has no such number. The second
// Everything sets nothing and is there to show the defaults.
const char* kEverythingScene = R"({
  // Every field kind; references point backwards and forwards.
  "objects": [
    {
      "id": "thing", "name": "Thing", "layer": "Enemy", "tag": "Prop",
      "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
      "components": [
        {"type": "Everything", "id": "all", "fields": {
          "flag": true, "count": -42, "small": 200, "big": 9000000000, "speed": 0.1, "precise": 0.125,
          "label": "Hello, \"world\"",
          "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "cell": [-1, 5], "voxel": [1, 2, 3],
          "turn": [0, 90, 0], "exact": [0, 0, 0.6, 0.8],
          "tint": [0.5, 0.25, 1], "tintHex": "#ff000080", "paint": [10, 20, 30, 40],
          "mode": "Swing", "span": {"to": 5},
          "curve": [[0, 0], [1, 2, "Infinity", 0.5]],
          "wrapped": {"keys": [[0, 1], [2, 3]], "preWrapMode": "Loop", "postWrapMode": "PingPong"},
          "numbers": [],
          "stops": [{"point": [1, 0, 0], "wait": 0.5, "marker": {"ref": "marker"}}, {"wait": 2}],
          "words": ["a", "b"],
          "other": {"ref": "marker"}, "lamp": {"ref": "lamp"}, "lampById": {"ref": "spot"}, "door": {"ref": "doorObject"},
          "sound": {"asset": "sounds/creak"}, "prefab": {"template": "props/crate"},
          "onUse": [{"target": "door", "operation": "open"},
                    {"target": "marker", "operation": "setActive", "argument": true}],
          "onValue": [{"target": "doorObject", "component": "Door", "operation": "setSpeed"},
                      {"target": "door", "operation": "say", "argument": "hi"}],
          "onObject": [{"target": "door", "operation": "greet"}]
        }},
        {"type": "Everything"}
      ],
      "children": [{"id": "marker", "name": "Marker", "active": false, "layer": 3}]
    },
    {"id": "lamp", "name": "Lamp", "components": [
      {"type": "SpotLight", "id": "spot", "enabled": false, "fields": {"intensity": 3, "angle": 45, "color": "#336699"}}]},
    {"id": "doorObject", "name": "Door", "components": [{"type": "Door", "id": "door"}]}
  ]
})";

// Writes the scene together with the files it refers to: the sound, the second sound that names
// the first one back, and the template. If one were missing, the scene would have errors and would
// not load.
void writeFixture(const ContentFolder& folder) {
    folder.write("scenes/Everything.json", kEverythingScene);
    folder.write("assets/sounds/creak.json", R"({"clip": "creak.ogg", "volume": 0.5, "fallback": {"asset": "sounds/hum"}})");
    folder.write("assets/sounds/hum.json", R"({"clip": "hum.ogg", "fallback": {"asset": "sounds/creak"}})");
    folder.write("templates/props/crate.json", R"({"name": "Crate", "components": [{"type": "Light"}]})");
}

// What kEverythingScene says, checked on whatever scene was loaded from it (or from its copy).
void expectEverything(Scene& scene, AssetDatabase& database) {
    GameObject* thing = scene.find("Thing");
    // Marker starts inactive, so it is looked up with an extra argument that the other three do
    // not need.
    GameObject* marker = scene.find("Marker", true);
    GameObject* lamp = scene.find("Lamp");
    GameObject* doorObject = scene.find("Door");
    // The checks below follow these pointers, so a missing object ends the helper here.
    ASSERT_TRUE(thing && marker && lamp && doorObject);
    std::vector<Everything*> both;
    thing->getComponents(both);
    // The order is that of the file: both[0] has its fields set and both[1] has none.
    ASSERT_EQ(both.size(), 2u);
    const Everything& all = *both[0];

    // The object entries.
    EXPECT_EQ(thing->layer(), 9);
    EXPECT_EQ(thing->tag(), "Prop");
    EXPECT_EQ(thing->transform().localPosition(), Vector3(1, 2, 3));
    EXPECT_TRUE(Quaternion::approximatelyEqual(thing->transform().localRotation(), Quaternion::euler(0, 90, 0)));
    EXPECT_EQ(thing->transform().localScale(), Vector3(2, 2, 2));
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_EQ(marker->layer(), 3);
    EXPECT_EQ(&marker->transform().parent()->gameObject(), thing);

    // Plain values.
    EXPECT_TRUE(all.flag);
    EXPECT_EQ(all.count, -42);
    EXPECT_EQ(all.small, 200);
    EXPECT_EQ(all.big, 9000000000);
    EXPECT_EQ(all.speed, 0.1f);
    EXPECT_EQ(all.precise, 0.125);
    EXPECT_EQ(all.label, "Hello, \"world\"");
    EXPECT_EQ(all.v2, Vector2(1, 2));
    EXPECT_EQ(all.v3, Vector3(1, 2, 3));
    EXPECT_EQ(all.v4, Vector4(1, 2, 3, 4));
    EXPECT_EQ(all.cell, Vector2Int(-1, 5));
    EXPECT_EQ(all.voxel, Vector3Int(1, 2, 3));
    EXPECT_TRUE(Quaternion::approximatelyEqual(all.turn, Quaternion::euler(0, 90, 0)));
    // Four numbers are taken as they stand and can be compared exactly. `turn` is given as angles
    // and goes through a conversion, so it is compared only approximately.
    EXPECT_EQ(all.exact, Quaternion(0, 0, 0.6f, 0.8f));
    // Three numbers leave alpha at 1.
    EXPECT_EQ(all.tint, Color(0.5f, 0.25f, 1, 1));
    // The last two hex digits are alpha: 0x80 is 128, so 128/255.
    EXPECT_EQ(all.tintHex, Color(1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(all.paint, Color32(10, 20, 30, 40));
    EXPECT_EQ(all.mode, Mode::Swing);
    EXPECT_EQ(all.span.from, 1);  // left out: keeps the member's default
    EXPECT_EQ(all.span.to, 5);
    ASSERT_EQ(all.curve.length(), 2);
    // A key is time, value and the two tangents; the string "Infinity" becomes a real infinity.
    EXPECT_EQ(all.curve.key(1), Keyframe(1, 2, INFINITY, 0.5f));
    EXPECT_EQ(all.wrapped.preWrapMode, AnimationCurve::WrapMode::Loop);
    EXPECT_EQ(all.wrapped.postWrapMode, AnimationCurve::WrapMode::PingPong);
    // The keys are (0, 1) and (2, 3), so at time 2, the last key, the value is 3 whatever the wrap
    // modes are.
    EXPECT_EQ(all.wrapped.evaluate(2), 3);
    EXPECT_TRUE(all.numbers.empty());  // an empty list replaces the default one
    ASSERT_EQ(all.stops.size(), 2u);
    EXPECT_EQ(all.stops[0].point, Vector3(1, 0, 0));
    EXPECT_EQ(all.stops[0].wait, 0.5f);
    EXPECT_EQ(all.stops[0].marker.get(), marker);
    EXPECT_EQ(all.stops[1].wait, 2);
    // The second stop in the scene has no marker entry, and the reference remembers that it was
    // never set.
    EXPECT_FALSE(all.stops[1].marker.wasSet());
    EXPECT_EQ(all.words, (std::vector<std::string>{"a", "b"}));

    // References: objects, components by object (the first of the field's type) and by id, assets, templates.
    auto* spot = lamp->getComponent<SpotLight>();
    auto* door = doorObject->getComponent<Door>();
    EXPECT_EQ(all.other.get(), marker);
    // The scene names the object here, not the component. Its SpotLight is a Light by inheritance,
    // so it is the one found.
    EXPECT_EQ(all.lamp.get(), spot);
    EXPECT_EQ(all.lampById.get(), spot);
    EXPECT_EQ(all.door.get(), door);
    EXPECT_EQ(spot->intensity, 3);  // a field its base declares
    EXPECT_EQ(spot->angle, 45);
    EXPECT_EQ(spot->color, Color(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1));
    EXPECT_FALSE(spot->enabled());
    // Pointers are compared, not contents: the scene must share the database's one object, not
    // hold a copy.
    EXPECT_EQ(all.sound, database.load<Sound>("sounds/creak"));
    ASSERT_NE(all.sound, nullptr);
    EXPECT_EQ(all.sound->volume, 0.5f);
    EXPECT_EQ(all.prefab, database.loadTemplate("props/crate"));

    // The second component set nothing: every member keeps its initialiser.
    const Everything& defaults = *both[1];
    // Made outside any scene, so it holds nothing but the initialisers, such as {7} for `numbers`
    // and 2 for `span.to`.
    const Everything fresh;
    EXPECT_EQ(defaults.count, fresh.count);
    EXPECT_EQ(defaults.span.to, fresh.span.to);
    EXPECT_EQ(defaults.numbers, fresh.numbers);
    EXPECT_EQ(defaults.mode, fresh.mode);
    EXPECT_EQ(defaults.sound, nullptr);
    EXPECT_TRUE(defaults.onUse.empty());
}

// The event lists, run (after the scene was written out, since they change it).
void expectActions(Scene& scene) {
    GameObject* thing = scene.find("Thing");
    GameObject* marker = scene.find("Marker", true);
    auto* door = scene.find("Door")->getComponent<Door>();
    const Everything& all = *thing->getComponent<Everything>();
    all.onUse.invoke();
    // The first action stores no argument, so setSpeed receives the 7 passed here. The second
    // stores "hi", which is used in place of the 7.
    all.onValue.invoke(7);
    all.onObject.invoke(thing);
    // The whole list is compared, so this can run only once on a loaded scene; a second run would
    // find the calls doubled.
    EXPECT_EQ(door->calls, (std::vector<std::string>{"open", "setSpeed 7", "say hi", "greet Thing"}));
    EXPECT_TRUE(marker->activeSelf());
}

}  // namespace

// Loads the scene, writes it to text, checks values and actions, then loads that text as a second
// scene and does the same again. The two checks share their helpers, so the copy is held to the
// same values as the original.
TEST(FieldKinds, EveryKindLoadsAndSurvivesARoundTrip) {
    ContentFolder folder;
    writeFixture(folder);
    testing_support::TestWorld world;
    TypeRegistry types;
    registerContentTestTypes(types);
    AssetDatabase database(folder.root(), types);
    SceneManager scenes(world.engine(), database);

    scenes.loadScene("Everything");
    // The loaded scene is looked at only after a step. If loading failed, the name below does not
    // match and the first load error is printed.
    world.step();
    ASSERT_EQ(world.scene().name(), "Everything") << (scenes.lastErrors().empty() ? "" : scenes.lastErrors()[0].text());
    const std::string written = writeScene(world.scene(), types);
    expectEverything(world.scene(), database);
    expectActions(world.scene());

    folder.write("scenes/Written.json", written);
    scenes.loadScene("Written");
    world.step();
    ASSERT_EQ(world.scene().name(), "Written") << (scenes.lastErrors().empty() ? written : scenes.lastErrors()[0].text());
    // Writing the copy gives the same text again: nothing was lost or changed on the way.
    EXPECT_EQ(writeScene(world.scene(), types), written);
    // Comparing the texts is not enough: a field dropped by the first write would be missing from
    // both. Checking the values of the copy catches that.
    expectEverything(world.scene(), database);
    expectActions(world.scene());
}
