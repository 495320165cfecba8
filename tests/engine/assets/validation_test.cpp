// Bad content is refused with errors that name the file, the object and the field.
#include <gtest/gtest.h>

#include "engine/assets/asset_database.h"
#include "engine/assets/scene_manager.h"
#include "tests/engine/assets/content_folder.h"
#include "tests/engine/assets/content_types.h"
#include "tests/support/test_world.h"

using namespace engine;
using namespace content_test;

namespace {

// "{root}" in expected texts stands for the test's content folder.
std::string expand(std::string text, const ContentFolder& folder) {
    // The generic form uses forward slashes on every platform, as the expected texts do.
    const std::string root = folder.root().generic_string();
    // The search goes on behind the inserted root, so inserted text is not searched again and the
    // loop ends even if the root itself held the marker.
    for (size_t at = text.find("{root}"); at != std::string::npos; at = text.find("{root}", at + root.size())) {
        // 6 is the length of "{root}".
        text.replace(at, 6, root);
    }
    return text;
}

// Turns errors into plain strings in their original order, so a whole list can be compared at once
// and a failure prints readable text.
std::vector<std::string> texts(const ContentErrors& errors) {
    std::vector<std::string> all;
    for (const ContentError& error : errors) all.push_back(error.text());
    return all;
}

// A content folder with faults planted in it: "a" and "b" place each other, "self" places itself,
// and "loud" has a string for its volume. "progress/main" has no fault but is of a kind that a
// sound field must refuse. The folder and the registry are declared before the database, which is
// built from them.
struct Fixture {
    Fixture() {
        registerContentTestTypes(types);
        folder.write("assets/sounds/creak.json", R"({"clip": "creak.ogg"})");
        folder.write("assets/sounds/loud.json", R"({"volume": "very"})");
        folder.write("assets/progress/main.json", R"({"counter": 1})");
        folder.write("templates/a.json", R"({"name": "A", "children": [{"name": "Inner", "template": "b"}]})");
        folder.write("templates/b.json", R"({"name": "B", "children": [{"name": "Back", "template": "a"}]})");
        folder.write("templates/self.json", R"({"name": "Self", "children": [{"template": "self"}]})");
        // Errors are expected throughout these tests, which read them from the lists instead.
        database.setLogErrors(false);
    }
    // The errors of a scene file holding `objects`.
    std::vector<std::string> errorsOf(const std::string& objects) {
        // Every call overwrites the same file, so the database has to compile the current text
        // each time and not hand back an earlier result.
        folder.write("scenes/Bad.json", "{\"objects\": [" + objects + "]}");
        ContentErrors errors;
        // One error is enough for the compiler to return no scene. EXPECT is used because ASSERT
        // cannot stand in a function that returns a value.
        EXPECT_EQ(database.compileScene("Bad", errors), nullptr);
        return texts(errors);
    }

    ContentFolder folder;
    TypeRegistry types;
    AssetDatabase database{folder.root(), types};
};

}  // namespace

TEST(Validation, EachFaultNamesFileObjectAndField) {
    Fixture fixture;
    // The object and its component have different ids, so a case can aim at either one. It is
    // appended to the cases that need a real target.
    const std::string door = R"({"id": "doorObject", "name": "Door", "components": [{"type": "Door", "id": "door"}]})";
    // Puts the component under test on a child, so the expected errors must show the path
    // "Boy/Sword" and not just the object's own name. Both arguments are pasted in as raw text;
    // "fields" must therefore be JSON, braces included.
    auto boy = [](const std::string& type, const std::string& fields) {
        return R"({"id": "boy", "name": "Boy", "children": [{"name": "Sword", "components": [{"type": ")" + type +
               R"(", "fields": )" + fields + "}]}]}";
    };
    // The error is given without the file name, which is the same for all cases and is added in
    // the loop.
    struct Case {
        std::string objects;
        std::string error;
    };
    // Each case holds a single fault. An error reads as object path, component type in brackets,
    // then field, with list places counted from 0: in "stops": [{}, {"wait": "x"}] the first entry
    // is fine and the second is reported as stops[1].wait. Faults of the object itself have no
    // bracket part, as in "Boy.layer". A placement without a name is called by its template's
    // path, which is why the last case begins with "self" and not "Self".
    const Case cases[] = {
        {boy("Dor", "{}"), R"(Boy/Sword: unknown component type "Dor")"},
        {boy("Door", R"({"sped": 3})"), "Boy/Sword [Door].sped: unknown field; Door has: speed, panel, lamp, creak"},
        {boy("Door", R"({"speed": "ten"})"), R"(Boy/Sword [Door].speed: expected a number, got "ten")"},
        {boy("Everything", R"({"mode": "Slid"})"), R"(Boy/Sword [Everything].mode: "Slid" is not one of: Slide, Swing)"},
        {boy("Everything", R"({"small": 300})"), "Boy/Sword [Everything].small: 300 is out of range (0 to 255)"},
        {boy("Everything", R"({"stops": [{}, {"wait": "x"}]})"),
         R"(Boy/Sword [Everything].stops[1].wait: expected a number, got "x")"},
        {boy("Everything", R"({"span": {"form": 1}})"),
         "Boy/Sword [Everything].span.form: unknown field; known fields: from, to"},
        {boy("Door", R"({"panel": {"ref": "nope"}})"), R"(Boy/Sword [Door].panel: no object or component with id "nope")"},
        {boy("Door", R"({"panel": "boy"})"),
         R"(Boy/Sword [Door].panel: expected {"ref": "id"} or null, got "boy")"},
        {boy("Door", R"({"lamp": {"ref": "boy"}})"), R"(Boy/Sword [Door].lamp: "boy" has no Light)"},
        {boy("Door", R"({"lamp": {"ref": "door"}})") + "," + door,
         R"(Boy/Sword [Door].lamp: "door" is a Door, not a Light)"},
        {boy("Door", R"({"panel": {"ref": "door"}})") + "," + door,
         R"(Boy/Sword [Door].panel: "door" is a component; this field takes an object)"},
        {boy("Door", R"({"creak": {"asset": "sounds/none"}})"),
         R"(Boy/Sword [Door].creak: no asset "sounds/none" ({root}/assets/sounds/none.json does not exist))"},
        {boy("Door", R"({"creak": {"asset": "../../secret"}})"),
         R"(Boy/Sword [Door].creak: "../../secret" is not an asset path (kind/id, inside the assets folder))"},
        {boy("Door", R"({"creak": {"asset": "progress/main"}})"),
         R"(Boy/Sword [Door].creak: "progress/main" is the wrong kind of asset for this field (it takes sounds))"},
        {boy("Door", R"({"creak": {"asset": "sounds/loud"}})"), R"(Boy/Sword [Door].creak: asset "sounds/loud" has errors)"},
        {boy("Everything", R"({"prefab": {"template": "none"}})"),
         R"(Boy/Sword [Everything].prefab: no template "none" ({root}/templates/none.json does not exist))"},
        {boy("Everything", R"({"onUse": [{"target": "door", "operation": "opne"}]})") + "," + door,
         R"(Boy/Sword [Everything].onUse[0]: Door has no operation "opne"; operations: open, setSpeed, greet, say, setEnabled)"},
        {boy("Everything", R"({"onUse": [{"target": "boy", "operation": "open"}]})"),
         R"(Boy/Sword [Everything].onUse[0]: a scene object has no operation "open"; operations: setActive)"},
        {boy("Everything", R"({"onUse": [{"target": "door", "operation": "setSpeed"}]})") + "," + door,
         R"(Boy/Sword [Everything].onUse[0]: "setSpeed" takes a number: give it an "argument")"},
        {boy("Everything", R"({"onObject": [{"target": "door", "operation": "setSpeed"}]})") + "," + door,
         R"(Boy/Sword [Everything].onObject[0]: "setSpeed" takes a number, which this event does not pass: give it an "argument")"},
        {boy("Everything", R"({"onUse": [{"target": "door", "operation": "open", "argument": 1}]})") + "," + door,
         R"(Boy/Sword [Everything].onUse[0].argument: "open" takes no argument)"},
        {boy("Everything", R"({"onUse": [{"target": "doorObject", "component": "Light", "operation": "open"}]})") + "," + door,
         R"(Boy/Sword [Everything].onUse[0]: "doorObject" has no Light)"},
        {R"({"name": "A", "id": "x"}, {"name": "B", "id": "x"})", R"(B: duplicate id "x" (already used by A))"},
        {R"({"name": "Boy", "postion": [0, 0, 0]})",
         R"(Boy: unknown key "postion"; known keys: id, name, active, layer, tag, position, rotation, scale, components, children)"},
        {R"({"name": "Boy", "layer": "Enemyy"})", R"(Boy.layer: unknown layer "Enemyy")"},
        {R"({"name": "Boy", "rotation": [0, 90]})", "Boy.rotation: expected [x, y, z] in degrees or [x, y, z, w], got a list"},
        {R"({"name": "Spawn", "template": "none"})", R"(Spawn: no template "none" ({root}/templates/none.json does not exist))"},
        {R"({"template": "self"})", R"(self: template "self" has errors)"},
    };
    for (const Case& c : cases) {
        // Comparing the whole list also fails a case that brings extra errors in its wake. One
        // fixture serves all cases, so an asset or template that failed in one of them must not
        // add its errors to a later one.
        EXPECT_EQ(fixture.errorsOf(c.objects), std::vector<std::string>{expand("{root}/scenes/Bad.json: " + c.error, fixture.folder)})
            << c.objects;
    }
}

// An error is reported in full in the file that holds it, and whoever uses that file gets only a
// short "has errors". Loading "a" needs "b", which needs "a" again while it is still being loaded:
// the cycle is reported in b.json, a.json then says that "b" has errors, and the scene says the
// same of "a".
TEST(Validation, TemplateCyclesAndBrokenFilesAreReportedWhereTheyAre) {
    Fixture fixture;
    // Templates that place themselves, directly or through another, and an asset with an error.
    EXPECT_EQ(fixture.errorsOf(R"({"template": "a"}, {"template": "self"},
                                  {"name": "Speaker", "components": [{"type": "Door", "fields": {"creak": {"asset": "sounds/loud"}}}]})"),
              (std::vector<std::string>{
                  expand(R"({root}/scenes/Bad.json: a: template "a" has errors)", fixture.folder),
                  expand(R"({root}/scenes/Bad.json: self: template "self" has errors)", fixture.folder),
                  expand(R"({root}/scenes/Bad.json: Speaker [Door].creak: asset "sounds/loud" has errors)", fixture.folder),
              }));
    // The scene's own list held just the three short errors; the causes inside templates and
    // assets are kept by the database.
    std::vector<std::string> fileErrors = texts(fixture.database.errors());
    const std::vector<std::string> expected = {
        expand(R"({root}/templates/self.json: Self/self: template cycle: self -> self)", fixture.folder),
        expand(R"({root}/templates/b.json: B/Back: template cycle: a -> b -> a)", fixture.folder),
        expand(R"({root}/templates/a.json: A/Inner: template "b" has errors)", fixture.folder),
        expand(R"({root}/assets/sounds/loud.json: volume: expected a number, got "very")", fixture.folder),
    };
    // Looks for each text separately, so neither the order of the database's errors nor further
    // ones matter here.
    for (const std::string& error : expected) {
        EXPECT_NE(std::find(fileErrors.begin(), fileErrors.end(), error), fileErrors.end()) << error;
    }

    // Malformed JSON names the place in the file.
    fixture.folder.write("scenes/Broken.json", "{\"objects\": [}");
    ContentErrors errors;
    fixture.database.compileScene("Broken", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, fixture.folder.file("scenes/Broken.json"));
    // Column 14 is the closing brace: the opening brace is 1, "objects" with its quotes fills 2 to
    // 10, the colon is 11, the space 12 and the bracket 13. Only the start is compared, which
    // leaves the rest of the message free.
    EXPECT_TRUE(errors[0].message.starts_with("malformed JSON at line 1, column 14: ")) << errors[0].message;

    // So does a key written twice, which would otherwise lose one of its values.
    fixture.folder.write("scenes/Twice.json", R"({"objects": [{"name": "A", "name": "B"}]})");
    // The list is used again, and the count below must cover this scene alone.
    errors.clear();
    fixture.database.compileScene("Twice", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].message, "malformed JSON: the key \"name\" appears twice in one record");
}

TEST(Validation, EveryErrorOfAFileIsCollected) {
    Fixture fixture;
    // B's unknown type comes before A's bad number although A is written first, so component types
    // are checked for the whole file before field values are. The two references to "later" add no
    // errors: C stands at the end of the file, and the faults before it do not keep its id from
    // being found.
    EXPECT_EQ(fixture.errorsOf(R"(
        {"name": "A", "components": [{"type": "Door", "fields": {"speed": true, "panel": {"ref": "later"}}}]},
        {"name": "B", "components": [{"type": "Nope"}, {"type": "Everything", "fields": {"other": {"ref": "later"}}}]},
        {"name": "C", "id": "later"})"),
              (std::vector<std::string>{
                  expand("{root}/scenes/Bad.json: B: unknown component type \"Nope\"", fixture.folder),
                  expand("{root}/scenes/Bad.json: A [Door].speed: expected a number, got true", fixture.folder),
              }));
}

TEST(Validation, ARefusedSceneLeavesTheRunningOne) {
    Fixture fixture;
    testing_support::TestWorld world;
    SceneManager scenes(world.engine(), fixture.database);
    fixture.folder.write("scenes/Hub.json", R"({"objects": [{"name": "Keeper", "components": [{"type": "Probe"}]}]})");
    // The sound object comes first on purpose: a loader that built objects while still checking
    // would have made Early before it met the fault in Late.
    fixture.folder.write("scenes/Bad.json", R"({"objects": [
        {"name": "Early", "components": [{"type": "Probe"}]},
        {"name": "Late", "components": [{"type": "Door", "fields": {"speed": "fast"}}]}]})");
    scenes.loadScene("Hub");
    world.step();
    // Drops what Keeper's probe wrote while Hub was loading, so any entry found later comes from
    // the refused load.
    journal().clear();

    scenes.loadScene("Bad");
    world.step();
    EXPECT_EQ(world.scene().name(), "Hub");
    EXPECT_NE(world.scene().find("Keeper"), nullptr);
    EXPECT_TRUE(journal().empty());  // nothing of the bad scene was made, not even its sound first object
    const std::string error = fixture.folder.file("scenes/Bad.json") + ": Late [Door].speed: expected a number, got \"fast\"";
    // The refusal can be read in two ways: as a list from the scene manager, for code that wants
    // to react, and as text in the log.
    EXPECT_EQ(texts(scenes.lastErrors()), std::vector<std::string>{error});
    EXPECT_TRUE(world.log().contains(error));
    EXPECT_TRUE(world.log().contains("Scene 'Bad' was not loaded; the running scene stays"));
}
