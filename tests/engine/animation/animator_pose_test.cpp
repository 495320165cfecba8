// The animator plays clips: states sample their clip (or blend) into the figure's pose, crossfades
// mix poses, the clips' own events fire once per crossing, and speed and freezing reach poses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/model_library.h"
#include "engine/animation/skeleton.h"
#include "engine/core/service_slot.h"
#include "engine/core/time.h"
#include "tests/engine/animation/animator_test_support.h"

using namespace animator_test;
using engine::JointPose;

namespace {

constexpr float kDegrees = 57.29577951308232f;

// The turn of a rotation about x alone, in degrees.
float turnAboutX(const engine::Quaternion& q) { return 2.0f * std::atan2(q.x, q.w) * kDegrees; }
float turnAboutY(const engine::Quaternion& q) { return 2.0f * std::atan2(q.y, q.w) * kDegrees; }

std::shared_ptr<const engine::AnimationClip> figureClip(const std::string& name) {
    std::string error;
    auto clip = engine::ModelLibrary::clip("figure.glb#" + name, error);
    EXPECT_NE(clip, nullptr) << error;
    return clip;
}

const engine::Skeleton& figureSkeleton() {
    std::string error;
    auto model = engine::ModelLibrary::model("figure.glb", error);
    EXPECT_NE(model, nullptr) << error;
    return *model->skeleton();
}

// The test figure's clips are read from the game's mesh folder.
class FigureFolder {
protected:
    FigureFolder() : folder_(testing_support::sourceContentFolder() / "meshes"), installed_(engine::ModelLibrary::meshFolderSlot(), folder_) {}

private:
    const std::filesystem::path folder_;
    engine::ScopedService<const std::filesystem::path> installed_;
};

class AnimatorPoseTest : public FigureFolder, public AnimatorTest {
protected:
    enum Joint { Hips, Body, Arm, LegLeft, LegRight };

    AnimatorPoseTest() {
        controller.parameters = {{"Speed", Type::Float, {}}, {"Attack", Type::Trigger, {}}};
        controller.states = {state("Rest", 1, true), clipState("Walk", "walk", true), clipState("Swing", "swing", false),
                             clipState("Idle", "idle", true)};
        Controller::State move = state("Move", 1, true);
        move.blend = {{"figure.glb#idle", 0}, {"figure.glb#walk", 1}, {"figure.glb#run", 3}};
        move.blendParameter = "Speed";
        controller.states.push_back(move);
        Controller::Transition toWalk = transition("Rest", "Walk", {{"Speed", Mode::Greater, 0.5f}});
        toWalk.duration = 0.4f;
        controller.transitions = {toWalk, anyState("Swing", {{"Attack"}})};
    }

    static Controller::State clipState(std::string name, const std::string& clip, bool loop) {
        Controller::State made = state(std::move(name), 1, loop);
        made.clip = "figure.glb#" + clip;
        return made;
    }

    std::vector<JointPose> pose() const {
        std::vector<JointPose> out(figureSkeleton().jointCount());
        animator->samplePose(figureSkeleton(), out);
        return out;
    }
    // A clip alone at `seconds`, over the rest pose.
    static std::vector<JointPose> clipPose(const std::string& clip, float seconds) {
        std::vector<JointPose> out(figureSkeleton().jointCount());
        figureSkeleton().restPose(out);
        figureClip(clip)->sample(figureSkeleton(), seconds, out);
        return out;
    }
    int count(const std::string& entry) { return static_cast<int>(std::count(journal().begin(), journal().end(), entry)); }
};

}  // namespace

TEST(AnimationClip, SamplesKnownPosesAtKnownTimes) {
    const std::filesystem::path folder = testing_support::sourceContentFolder() / "meshes";
    engine::ScopedService<const std::filesystem::path> installed(engine::ModelLibrary::meshFolderSlot(), folder);
    const engine::Skeleton& skeleton = figureSkeleton();
    enum Joint { Hips, Body, Arm, LegLeft, LegRight };
    enum What { TurnX, TurnY, Height };
    struct Case {
        const char* clip;
        float seconds;
        int joint;
        What what;
        float expected;
    };
    const Case cases[] = {
        // Linear keys: the walk's legs swing +30 / -30 degrees and meet halfway.
        {"walk", 0.0f, LegLeft, TurnX, 30},       {"walk", 0.25f, LegLeft, TurnX, 0},   {"walk", 0.5f, LegLeft, TurnX, -30},
        {"walk", 0.75f, LegLeft, TurnX, 0},       {"walk", 1.0f, LegLeft, TurnX, 30},   {"walk", 0.125f, LegLeft, TurnX, 15},
        {"walk", 0.0f, LegRight, TurnX, -30},     {"walk", 0.5f, LegRight, TurnX, 30},
        // Positions: the hips bob 3 cm at the quarter beats.
        {"walk", 0.25f, Hips, Height, 0.83f},     {"walk", 0.125f, Hips, Height, 0.815f},
        // Outside the keys a channel holds its first or last value.
        {"walk", -1.0f, LegLeft, TurnX, 30},      {"walk", 5.0f, LegLeft, TurnX, 30},
        // The swing's arm goes up 150 degrees in 0.15 s: halfway is 75.
        {"swing", 0.075f, Arm, TurnX, -75},       {"swing", 0.15f, Arm, TurnX, -150},
        // Step keys hold until the next key (the body's turn; its sign mirrored with x).
        {"swing", 0.1f, Body, TurnY, 0},          {"swing", 0.2f, Body, TurnY, 20},     {"swing", 0.4f, Body, TurnY, -25},
        {"swing", 0.6f, Body, TurnY, 0},
        // A joint the clip does not key keeps what it was given (the rest pose here).
        {"idle", 1.0f, LegLeft, TurnX, 0},        {"idle", 1.0f, Arm, TurnX, -8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clip) + " at " + std::to_string(c.seconds) + " s, joint " + std::to_string(c.joint));
        std::vector<JointPose> pose(skeleton.jointCount());
        skeleton.restPose(pose);
        figureClip(c.clip)->sample(skeleton, c.seconds, pose);
        const JointPose& joint = pose[static_cast<size_t>(c.joint)];
        const float got = c.what == TurnX ? turnAboutX(joint.rotation) : c.what == TurnY ? turnAboutY(joint.rotation) : joint.position.y;
        EXPECT_NEAR(got, c.expected, c.what == Height ? 1e-5f : 1e-3f);
    }
}

TEST_F(AnimatorPoseTest, StatesTakeTheirClipsLengthAndPose) {
    makeAnimator();
    animator->play("Swing");
    EXPECT_FLOAT_EQ(static_cast<float>(animator->currentState().length), 0.6f);
    animator->evaluate(0.15f);
    EXPECT_NEAR(turnAboutX(pose()[Arm].rotation), -150, 1e-3);
    // A clip that does not loop holds its last pose.
    animator->evaluate(2.0f);
    EXPECT_NEAR(turnAboutX(pose()[Arm].rotation), 0, 1e-3);
    // A looping one wraps: 1.25 plays of the walk stand where a quarter does.
    animator->play("Walk");
    animator->evaluate(1.25f);
    EXPECT_NEAR(turnAboutX(pose()[LegLeft].rotation), 0, 1e-3);
    EXPECT_NEAR(pose()[Hips].position.y, 0.83f, 1e-5);
    // A state without a clip has the rest pose.
    animator->play("Rest");
    animator->evaluate(0.3f);
    const std::vector<JointPose> rest = pose();
    for (size_t j = 0; j < rest.size(); ++j) {
        EXPECT_EQ(rest[j].rotation, figureSkeleton().joints()[j].rest.rotation);
        EXPECT_EQ(rest[j].position, figureSkeleton().joints()[j].rest.position);
    }
}

TEST_F(AnimatorPoseTest, ACrossfadeHalfwayIsHalfway) {
    makeAnimator();
    animator->evaluate(0.1f);  // in Rest
    animator->setFloat("Speed", 1);
    animator->evaluate(0.2f);  // half of the 0.4 s crossfade: the walk has played 0.2 s
    ASSERT_TRUE(animator->isInTransition());
    const std::vector<JointPose> walk = clipPose("walk", 0.2f);
    const std::vector<JointPose> now = pose();
    const float restHeight = figureSkeleton().joints()[Hips].rest.position.y;
    EXPECT_NEAR(turnAboutX(now[LegLeft].rotation), 0.5f * turnAboutX(walk[LegLeft].rotation), 1e-3);
    EXPECT_NEAR(turnAboutX(now[LegLeft].rotation), 3.0f, 1e-3);  // the walk's leg is at 6 degrees
    EXPECT_NEAR(now[Hips].position.y, 0.5f * (restHeight + walk[Hips].position.y), 1e-5);
    // At the end of the crossfade the walk alone.
    animator->evaluate(0.2f);
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_NEAR(turnAboutX(pose()[LegLeft].rotation), turnAboutX(clipPose("walk", 0.4f)[LegLeft].rotation), 1e-3);
}

TEST_F(AnimatorPoseTest, ABlendMixesTheTwoClipsAroundItsParameter) {
    makeAnimator();
    struct Case {
        float speed;
        float length;      // seconds
        float legAtHalf;   // the left leg half-way through, degrees
    };
    // Walk alone (-30 at half), run alone (-50), half of each (-40); idle keys no legs.
    const Case cases[] = {{0, 2.0f, 0}, {1, 1.0f, -30}, {2, 0.8f, -40}, {3, 0.6f, -50}, {9, 0.6f, -50}, {0.5f, 1.5f, -15}};
    for (const Case& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed));
        animator->setFloat("Speed", c.speed);
        animator->play("Move", 0.5);
        EXPECT_NEAR(animator->currentState().length, c.length, 1e-5);
        EXPECT_NEAR(turnAboutX(pose()[LegLeft].rotation), c.legAtHalf, 1e-3);
    }
}

TEST_F(AnimatorPoseTest, TheClipsEventsFireOncePerCrossingAtTheClipsTimes) {
    makeAnimator();
    animator->play("Walk");
    // Steps at 0.25 and 0.75 of each 1 s loop: two seconds in small steps, then in one step.
    for (int frame = 0; frame < 20; ++frame) animator->evaluate(0.1f);
    EXPECT_EQ(count("step"), 4);
    animator->evaluate(2.0f);
    EXPECT_EQ(count("step"), 8);
    // Just short of a step, then just past it: one more.
    animator->evaluate(0.24f);
    EXPECT_EQ(count("step"), 8);
    animator->evaluate(0.02f);
    EXPECT_EQ(count("step"), 9);

    // The swing's hit at 0.3 s fires once; the clip does not loop.
    journal().clear();
    animator->setTrigger("Attack");
    for (int frame = 0; frame < 60; ++frame) animator->evaluate(0.05f);
    EXPECT_EQ(journal(), (std::vector<std::string>{"enter Swing", "exit Walk", "attack"}));
}

TEST_F(AnimatorPoseTest, TheStatesOwnEventsMergeWithTheClipsByTime) {
    controller.states[1].events = {{0.5f, "say", "half"}, {0.1f, "say", "early"}};
    makeAnimator();
    animator->play("Walk");
    journal().clear();
    animator->evaluate(1.0f);
    EXPECT_EQ(journal(), (std::vector<std::string>{"say early", "step", "say half", "step"}));
}

TEST_F(AnimatorPoseTest, SpeedAndFreezingReachPoses) {
    makeAnimator();
    animator->play("Walk");
    animator->setSpeed(2);
    world.step(15);  // 0.25 s of game time at twice the speed: half the walk
    EXPECT_NEAR(turnAboutX(pose()[LegLeft].rotation), -30, 0.01);

    // Time stands still: so does the pose, and no step fires.
    const int steps = count("step");
    engine::setTimeScale(0);
    world.step(30);
    EXPECT_NEAR(turnAboutX(pose()[LegLeft].rotation), -30, 0.01);
    EXPECT_EQ(count("step"), steps);

    // The freezing operation puts the animator on the real clock: it moves on.
    animator->setUnscaledClock(true);
    world.step(15);
    EXPECT_NEAR(turnAboutX(pose()[LegLeft].rotation), 30, 0.01);
    EXPECT_EQ(count("step"), steps + 1);
    engine::setTimeScale(1);

    // Speed 0 holds the pose.
    animator->setUnscaledClock(false);
    animator->setSpeed(0);
    world.step(20);
    EXPECT_NEAR(turnAboutX(pose()[LegLeft].rotation), 30, 0.01);
}

TEST_F(AnimatorPoseTest, ClipNamesAreCheckedWithTheController) {
    struct Case {
        const char* what;
        void (*spoil)(Controller::State&);
        const char* error;
    };
    const Case cases[] = {
        {"unknown clip", [](Controller::State& s) { s.clip = "figure.glb#fly"; },
         "states[0].clip: figure.glb: no clip \"fly\"; clips: idle, walk, run, swing"},
        {"no such file", [](Controller::State& s) { s.clip = "nobody.glb#walk"; }, "states[0].clip: no model file \"nobody.glb\" in the mesh folder"},
        {"no clip name", [](Controller::State& s) { s.clip = "figure.glb"; },
         "states[0].clip: the clip \"figure.glb\" is not written as model#clip (\"figure.glb#walk\")"},
        {"not a model", [](Controller::State& s) { s.clip = "crystal.obj#walk"; },
         "states[0].clip: the model \"crystal.obj\" is not a .glb or .gltf file in the mesh folder"},
        {"a blend of one", [](Controller::State& s) {
             s.blend = {{"figure.glb#idle", 0}};
             s.blendParameter = "Speed";
         }, "states[0].blend: a blend mixes two clips or more"},
        {"thresholds falling", [](Controller::State& s) {
             s.blend = {{"figure.glb#idle", 1}, {"figure.glb#walk", 0}};
             s.blendParameter = "Speed";
         }, "states[0].blend[1].threshold: a blend's thresholds rise from clip to clip, got 0"},
        {"blend by a trigger", [](Controller::State& s) {
             s.blend = {{"figure.glb#idle", 0}, {"figure.glb#walk", 1}};
             s.blendParameter = "Attack";
         }, "states[0].blendParameter: a blend follows a Float parameter; \"Attack\" is Trigger"},
        {"clip and blend", [](Controller::State& s) {
             s.clip = "figure.glb#idle";
             s.blend = {{"figure.glb#idle", 0}, {"figure.glb#walk", 1}};
         }, "states[0].clip: a state plays a clip or a blend, not both"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Controller checked;
        checked.parameters = {{"Speed", Type::Float, {}}, {"Attack", Type::Trigger, {}}};
        checked.states = {state("Idle", 1, true)};
        c.spoil(checked.states[0]);
        const engine::ContentErrors errors = checked.check("assets/animators/hero.json");
        ASSERT_FALSE(errors.empty());
        EXPECT_TRUE(errors[0].text().starts_with(std::string("assets/animators/hero.json: ") + c.error)) << errors[0].text();
    }
}
