// Animator controllers from content files: loading, playing from a scene, and errors that name
// the file and the field.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/animation/animation_types.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_graph.h"
#include "engine/animation/model_library.h"
#include "engine/core/service_slot.h"
#include "engine/assets/asset_database.h"
#include "engine/assets/scene_manager.h"
#include "engine/assets/type_registry.h"
#include "tests/engine/animation/animator_test_support.h"

using namespace animator_test;
using engine::Animator;
using engine::AnimatorController;

namespace {

// A content folder of the test's own, removed afterwards.
class Content {
public:
    Content() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep test processes that run side by side out of each
        // other's folders. The content folder sits one level down, so clean-up removes its parent.
        root_ = std::filesystem::temp_directory_path() /
                ("kestrel-animation-" + std::to_string(::getpid()) + "-" + test->name()) / "content";
        // A run that was killed may have left files behind under the same name; they would
        // otherwise be read as this test's content.
        std::filesystem::remove_all(root_.parent_path());
        std::filesystem::create_directories(root_);
        // The types go in before a database is built on them: the JSON names Animator,
        // AnimatorTestRecorder and the controller asset through this registry.
        registerAnimationTypes(types);
        registerRecorder(types);
    }
    ~Content() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor, which would end the whole test program.
        std::error_code error;
        std::filesystem::remove_all(root_.parent_path(), error);
    }
    void write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the text is on disk before a database reads it.
        std::ofstream(path, std::ios::binary) << text;
    }
    const std::filesystem::path& root() const { return root_; }

    engine::TypeRegistry types;

private:
    std::filesystem::path root_;
};

// Turns the errors into plain strings in their reported order, so one comparison checks the
// wording, the number and the order, and a failure prints readable text.
std::vector<std::string> texts(const engine::ContentErrors& errors) {
    std::vector<std::string> all;
    for (const engine::ContentError& error : errors) all.push_back(error.text());
    return all;
}

}  // namespace

TEST(AnimatorControllerContent, LoadsFromJsonAndPlaysInAScene) {
    Content content;
    // The default state is deliberately not the first one listed, so starting in Idle shows that
    // defaultState was read. The Attack condition gives no mode, which a Trigger accepts.
    content.write("assets/animators/hero.json", R"({
        "parameters": [{"name": "Speed", "type": "Float", "default": 0.25}, {"name": "Attack", "type": "Trigger"}],
        "defaultState": "Idle",
        "states": [
            {"name": "Walk", "length": 0.5, "loop": true, "events": [{"time": 0.25, "operation": "footstep"}]},
            {"name": "Idle", "length": 1, "loop": true},
            {"name": "Swing", "length": 0.5, "events": [{"time": 0.1, "operation": "say", "argument": "hit"}]}],
        "transitions": [
            {"from": "Idle", "to": "Walk", "duration": 0.1,
             "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.5}]},
            {"fromAnyState": true, "to": "Swing", "conditions": [{"parameter": "Attack"}]},
            {"from": "Swing", "to": "Idle", "hasExitTime": true, "exitTime": 1}]})");
    // The scene refers to the controller by its asset path without "assets/" or ".json", the same
    // name that load takes below.
    content.write("scenes/Hall.json", R"({"objects": [{"name": "Hero", "components": [
        {"type": "AnimatorTestRecorder"},
        {"type": "Animator", "fields": {"controller": {"asset": "animators/hero"}, "speed": 2}}]}]})");
    engine::AssetDatabase database(content.root(), content.types);
    testing_support::TestWorld world;
    registerRecorder();  // in the world's registry, where clip events look for receivers
    engine::SceneManager scenes(world.engine(), database);

    scenes.loadScene("Hall");
    world.step();
    engine::GameObject* hero = world.scene().find("Hero");
    ASSERT_NE(hero, nullptr);
    Animator* animator = hero->getComponent<Animator>();
    Recorder* recorder = hero->getComponent<Recorder>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->controller(), database.load<AnimatorController>("animators/hero"));
    EXPECT_EQ(animator->speed(), 2);
    EXPECT_EQ(animator->getFloat("Speed"), 0.25f);
    EXPECT_EQ(animator->currentState().name, "Idle");

    // 1 is over the threshold of 0.5, so Idle gives way to Walk. Walk is 0.5 s long with its
    // footstep at 0.25 s, so one second of it passes the event at 0.25 and 0.75.
    animator->setFloat("Speed", 1);
    world.runFor(0.5);  // at speed 2: one second of walking, two steps
    EXPECT_EQ(animator->currentState().name, "Walk");
    EXPECT_EQ(std::count(recorder->journal.begin(), recorder->journal.end(), "footstep"), 2);
    // The transition to Swing starts from any state, so it needs no link from Walk, and one frame
    // is enough to take it.
    animator->setTrigger("Attack");
    world.step();
    EXPECT_EQ(animator->currentState().name, "Swing");
    // The word lies 0.1 s into Swing. Five frames at double speed pass it, and the count of
    // exactly one shows it isn't repeated in later frames.
    world.step(5);
    EXPECT_EQ(std::count(recorder->journal.begin(), recorder->journal.end(), "say hit"), 1);
    EXPECT_TRUE(world.log().messages().empty());
}

TEST(AnimatorControllerContent, CrossReferenceErrorsNameTheFileAndField) {
    Content content;
    // Every value here has a type its field can read, so the file gets as far as the checks
    // between fields. A Bool default of 1 is one such case: it reads as a number and is refused
    // only when compared with the parameter's type.
    content.write("assets/animators/bad.json", R"({
        "parameters": [{"name": "Speed", "type": "Float"}, {"name": "Dead", "type": "Bool", "default": 1},
                       {"name": "Speed", "type": "Int"}],
        "states": [{"name": "Idle", "length": 0, "events": [{"time": 0, "operation": ""}]},
                   {"name": "Walk", "events": [{"time": 2, "operation": "footstep"}]}],
        "defaultState": "Start",
        "transitions": [
            {"from": "Idle", "to": "Rnu", "conditions": [{"parameter": "Sped", "mode": "Greater"}]},
            {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Dead", "mode": "Greater", "threshold": 1}]},
            {"fromAnyState": true, "from": "Idle", "to": "Walk",
             "conditions": [{"parameter": "Speed", "mode": "Equals", "threshold": 1}]},
            {"to": "Walk", "hasExitTime": true, "exitTime": -1},
            {"from": "Walk", "to": "Idle"}]})");
    engine::AssetDatabase database(content.root(), content.types);
    database.setLogErrors(false);
    // Every field reads, but the names between them don't agree: the file is refused whole.
    EXPECT_EQ(database.load<AnimatorController>("animators/bad"), nullptr);

    const std::string file = database.displayPath("assets", "animators/bad");
    // The order matters: parameters, then states, then the default state, then transitions. Walk
    // gives no length, so its event at 2 s is measured against a length of 1. Speed is declared
    // twice, and the condition on it is judged by the first declaration, Float, which is why
    // Equals is refused. One transition can yield several errors, as transitions[0] does for its
    // target and its parameter.
    const std::vector<std::string> expected = {
        file + ": parameters[1].default: a Bool parameter's default is true or false, got 1",
        file + ": parameters[2].name: \"Speed\" is the name of an earlier parameter",
        file + ": states[0].length: a clip lasts more than 0 seconds, got 0",
        file + ": states[0].events[0].operation: a clip event names the operation it calls",
        file + ": states[1].events[0].time: 2 is outside the clip (0 to 1 seconds)",
        file + ": defaultState: unknown state \"Start\"; states: Idle, Walk",
        file + ": transitions[0].to: unknown state \"Rnu\"; states: Idle, Walk",
        file + ": transitions[0].conditions[0].parameter: unknown parameter \"Sped\"; parameters: Speed, Dead",
        file + ": transitions[1].conditions[0].mode: \"Greater\" does not suit the Bool parameter \"Dead\"; it takes If or IfNot",
        file + ": transitions[2].from: a transition from any state names no from state, got \"Idle\"",
        file + ": transitions[2].conditions[0].mode: \"Equals\" does not suit the Float parameter \"Speed\"; it takes "
               "Greater or Less",
        file + ": transitions[3].from: a transition starts from a state (or sets fromAnyState)",
        file + ": transitions[3].exitTime: an exit time is 0 or more, got -1",
        file + ": transitions[4].conditions: a transition without an exit time needs a condition (it would fire every frame)",
    };
    EXPECT_EQ(texts(database.errors()), expected);
}

TEST(AnimatorControllerContent, AControllerWithErrorsBuiltInCodePlaysNothing) {
    testing_support::TestWorld world;
    AnimatorController broken;
    broken.states.push_back(state("Idle", 1));
    AnimatorController::Transition toNowhere;
    toNowhere.from = "Idle";
    toNowhere.to = "Rnu";
    // With an exit time the transition needs no condition, which leaves the unknown target as its
    // fault.
    toNowhere.hasExitTime = true;
    broken.transitions.push_back(toNowhere);
    const AnimatorController* bad = &broken;
    // At first use the errors are logged once, and the controller plays nothing.
    engine::GameObject* hero = world.create("Hero");
    Animator* animator = hero->addComponent<Animator>();
    animator->setController(bad);
    world.step(3);
    EXPECT_EQ(bad->graph(), nullptr);
    const auto& lines = world.log().messages();
    // Three frames ran with the broken controller, yet the line must appear once. Only the end of
    // the text is compared, so the test doesn't depend on how a controller built in code is named
    // at its start.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const engine::LogMessage& m) {
                                return m.text.ends_with("transitions[0].to: unknown state \"Rnu\"; states: Idle");
                            }),
              1);
    EXPECT_FALSE(animator->currentState().valid());
    // Playing a state that exists by name is still refused, because the controller has no graph to
    // play it from; the call logs this and returns.
    animator->play("Idle");
    EXPECT_TRUE(world.log().contains("Animator on \"Hero\" has a controller with errors: can't play the state \"Idle\""));
}

TEST(AnimatorControllerContent, FieldErrorsRefuseTheFile) {
    Content content;
    // These mistakes are met while single fields are read: an unknown enum name, a text where a
    // number or truth value belongs, and a misspelt key.
    content.write("assets/animators/typo.json", R"({
        "parameters": [{"name": "Speed", "type": "Double"}, {"name": "Dead", "type": "Bool", "default": "yes"}],
        "states": [{"name": "Idle", "lenght": 1}],
        "transitions": [{"from": "Idle", "to": "Idle", "conditions": [{"parameter": "Dead", "mode": "IsTrue"}]}]})");
    engine::AssetDatabase database(content.root(), content.types);
    database.setLogErrors(false);
    EXPECT_EQ(database.load<AnimatorController>("animators/typo"), nullptr);
    const std::string file = database.displayPath("assets", "animators/typo");
    // The third message lists a state's known fields in full, and the others list the enum names,
    // so adding a field or an enum value means changing these texts too.
    const std::vector<std::string> expected = {
        file + ": parameters[0].type: \"Double\" is not one of: Float, Int, Bool, Trigger",
        file + ": parameters[1].default: expected a number, or true or false, got \"yes\"",
        file + ": states[0].lenght: unknown field; known fields: name, length, loop, speed, events, speedParameter, group, clip, blend, blendParameter",
        file + ": transitions[0].conditions[0].mode: \"IsTrue\" is not one of: If, IfNot, Greater, Less, Equals, NotEquals",
    };
    EXPECT_EQ(texts(database.errors()), expected);
}

TEST(AnimatorControllerContent, SpeedParametersAndGroupsAreChecked) {
    AnimatorController controller;
    controller.parameters = {{"Dead", Type::Bool, {}}};
    controller.states = {state("Idle", 1, true), state("Swing", 1), state("Combo1", 1)};
    controller.states[1].speedParameter = "AttackSpeed";
    // Groups and states share one set of names and hashes, so a group may not be called like any
    // state: here one group takes the name of an earlier state, Idle, and the other that of Swing.
    controller.states[1].group = "Idle";
    controller.states[2].speedParameter = "Dead";
    controller.states[2].group = "Swing";
    // The check makes one pass over the states for speed parameters and reports groups afterwards,
    // so the errors are not grouped by state. The "a.json" in front is simply the name handed to
    // check.
    const std::vector<std::string> expected = {
        "a.json: states[1].speedParameter: unknown parameter \"AttackSpeed\"; parameters: Dead",
        "a.json: states[2].speedParameter: a state's speed follows a Float parameter; \"Dead\" is Bool",
        "a.json: states[1].group: \"Idle\" is the name (or has the hash) of a state; a group needs a name of its own",
        "a.json: states[2].group: \"Swing\" is the name (or has the hash) of a state; a group needs a name of its own",
    };
    EXPECT_EQ(texts(controller.check("a.json")), expected);
}

TEST(AnimatorControllerContent, StatesNameClipsAndBlendsInJson) {
    Content content;
    {
        // The folder must exist before the output stream opens, since a stream creates files but
        // not folders. Both streams are binary so the model is copied byte for byte.
        std::ifstream in(testing_support::sourceContentFolder() / "meshes" / "figure.glb", std::ios::binary);
        std::filesystem::create_directories(content.root() / "meshes");
        std::ofstream(content.root() / "meshes" / "figure.glb", std::ios::binary) << in.rdbuf();
    }
    const std::filesystem::path meshes = content.root() / "meshes";
    // This has to be in place before the controllers load, because reading one looks up its clips:
    // a wrong clip name is a load error, and Swing takes its length from its clip. The path is a
    // named variable declared first, so it outlives the installed service.
    engine::ScopedService<const std::filesystem::path> folder(engine::ModelLibrary::meshFolderSlot(), meshes);
    content.write("assets/animators/figure.json", R"({
        "parameters": [{"name": "Speed", "type": "Float"}],
        "states": [
            {"name": "Move", "loop": true, "blendParameter": "Speed",
             "blend": [{"clip": "figure.glb#idle", "threshold": 0}, {"clip": "figure.glb#walk", "threshold": 1},
                       {"clip": "figure.glb#run", "threshold": 3}]},
            {"name": "Swing", "clip": "figure.glb#swing"}],
        "transitions": [{"from": "Move", "to": "Swing", "hasExitTime": true, "exitTime": 2}]})");
    content.write("assets/animators/typo.json", R"({"states": [{"name": "Move", "clip": "figure.glb#wlak"}]})");
    engine::AssetDatabase database(content.root(), content.types);
    database.setLogErrors(false);
    const AnimatorController* controller = database.load<AnimatorController>("animators/figure");
    ASSERT_NE(controller, nullptr) << (database.errors().empty() ? "" : database.errors()[0].text());
    ASSERT_NE(controller->graph(), nullptr);
    ASSERT_EQ(controller->graph()->states()[0].motions.size(), 3u);
    EXPECT_FLOAT_EQ(controller->graph()->states()[0].motions[2].threshold, 3);
    // The JSON gives Swing no length; the 0.6 s come from the clip in the model file.
    EXPECT_FLOAT_EQ(static_cast<float>(controller->graph()->states()[1].length), 0.6f);

    testing_support::TestWorld world;
    Animator* animator = world.create("Figure")->addComponent<Animator>();
    animator->setController(controller);
    // Speed 2 lies halfway between the thresholds 1 and 3, (2 - 1) / (3 - 1) = 0.5, so the length
    // is 0.5 * 1 + 0.5 * 0.6 = 0.8. No frame has run: the state's length is worked out from the
    // parameter when asked for.
    animator->setFloat("Speed", 2);
    EXPECT_NEAR(animator->currentState().length, 0.8, 1e-6);  // half the walk's second, half the run's 0.6

    EXPECT_EQ(database.load<AnimatorController>("animators/typo"), nullptr);
    // The list holds this error alone, so the earlier load of the valid controller added none.
    EXPECT_EQ(texts(database.errors()), (std::vector<std::string>{database.displayPath("assets", "animators/typo") +
                                                                   ": states[0].clip: figure.glb: no clip \"wlak\"; clips: idle, walk, run, swing"}));
}
