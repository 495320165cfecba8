// Enemy kinds share one state machine and look their own way: an animator's clip model poses the
// object with that model's clips of the names the machine's states play, while the machine's own
// clips keep the lengths and events; a clip the model lacks plays as the machine names it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/animation/model_library.h"
#include "engine/animation/skeleton.h"
#include "engine/core/service_slot.h"
#include "tests/engine/animation/animator_test_support.h"

using namespace animator_test;
using engine::JointPose;

namespace {

class AnimatorClipModelTest : public AnimatorTest {
protected:
    AnimatorClipModelTest() : folder_(testing_support::sourceContentFolder() / "meshes"), installed_(engine::ModelLibrary::meshFolderSlot(), folder_) {
        Controller::State attack = state("Swing", 1);
        attack.clip = "grunt.glb#attack";
        Controller::State shoot = state("Hit", 1);
        shoot.clip = "shooter.glb#shoot";
        controller.states = {attack, shoot};
    }

    static std::shared_ptr<const engine::GltfModel> model(const std::string& name) {
        std::string error;
        auto found = engine::ModelLibrary::model(name, error);
        EXPECT_NE(found, nullptr) << error;
        return found;
    }
    // The brute's skeleton posed by `clip` of `file` at `seconds`, as a clip alone plays it.
    static std::vector<JointPose> posed(const std::string& file, const std::string& clip, float seconds) {
        const engine::Skeleton& brute = *model("brute.glb")->skeleton();
        std::vector<JointPose> pose(brute.jointCount());
        brute.restPose(pose);
        model(file)->clip(clip)->sample(brute, seconds, pose);
        return pose;
    }
    std::vector<JointPose> animatorPose() const {
        const engine::Skeleton& brute = *model("brute.glb")->skeleton();
        std::vector<JointPose> pose(brute.jointCount());
        animator->samplePose(brute, pose);
        return pose;
    }
    static float gap(const std::vector<JointPose>& a, const std::vector<JointPose>& b) {
        float most = 0;
        for (size_t j = 0; j < a.size(); ++j) {
            most = std::max(most, (a[j].position - b[j].position).magnitude());
            most = std::max(most, 1.0f - std::abs(engine::Quaternion::dot(a[j].rotation, b[j].rotation)));
        }
        return most;
    }

private:
    const std::filesystem::path folder_;
    engine::ScopedService<const std::filesystem::path> installed_;
};

}  // namespace

TEST_F(AnimatorClipModelTest, TheClipModelPosesWithItsClipOfTheSameName) {
    makeAnimator();
    animator->setClipModel("brute.glb");
    animator->play("Swing");
    animator->evaluate(0.25f);  // the weapon raised
    EXPECT_LT(gap(animatorPose(), posed("brute.glb", "attack", 0.25f)), 1e-4f);
    // The brute's swing is its own (two-handed), not the grunt's.
    EXPECT_GT(gap(posed("brute.glb", "attack", 0.25f), posed("grunt.glb", "attack", 0.25f)), 0.05f);
    // Without a clip model the state plays the clip it names.
    animator->setClipModel("");
    EXPECT_LT(gap(animatorPose(), posed("grunt.glb", "attack", 0.25f)), 1e-4f);
}

TEST_F(AnimatorClipModelTest, LengthsAndEventsStayTheMachinesAndMissingClipsPlayAsNamed) {
    makeAnimator();
    animator->setClipModel("brute.glb");
    animator->play("Swing");
    // The grunt's attack: 0.7 s, the blow at 0.35.
    animator->evaluate(0.34f);
    EXPECT_EQ(journal(), (std::vector<std::string>{"enter Swing"}));
    animator->evaluate(0.02f);
    EXPECT_EQ(journal().back(), "attack");
    EXPECT_NEAR(animator->currentState().length, 0.7, 1e-5);
    // The brute has no shot: the shooter's plays.
    animator->play("Hit");
    animator->evaluate(0.2f);
    EXPECT_LT(gap(animatorPose(), posed("shooter.glb", "shoot", 0.2f)), 1e-4f);
}

TEST_F(AnimatorClipModelTest, AClipModelThatCannotBeReadIsSaidOnceAndTheNamedClipsPlay) {
    makeAnimator();
    animator->setClipModel("nobody.glb");
    animator->play("Swing");
    animator->evaluate(0.25f);
    EXPECT_LT(gap(animatorPose(), posed("grunt.glb", "attack", 0.25f)), 1e-4f);
    animatorPose();
    size_t errors = 0;
    for (const engine::LogMessage& m : world.log().messages()) errors += m.text.find("nobody.glb") != std::string::npos ? 1 : 0;
    EXPECT_EQ(errors, 1u);
}
