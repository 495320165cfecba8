// Pose sampling and skinning per frame: what characters cost the CPU before drawing (the vertices
// themselves are bent on the GPU). Target: 30 characters in at most 0.3 ms a frame on one core.
//   taskset -c 0 build/release/bench/animation_bench
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/model_library.h"
#include "engine/animation/skeleton.h"
#include "engine/assets/fields.h"
#include "engine/assets/type_registry.h"
#include "engine/core/engine.h"
#include "engine/core/service_slot.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Hears the figure's clip events, as the game's character components do.
class Receiver : public engine::Component {
public:
    int steps = 0;
    int hits = 0;
    void animationEventStep() { ++steps; }
    void animationEventAttack() { ++hits; }
    static void declareFields(engine::Fields<Receiver>& f) {
        f.operation("animationEventStep", &Receiver::animationEventStep).operation("animationEventAttack", &Receiver::animationEventAttack);
    }
};

// The test figure's animator: idle, walk and run blended by speed, and a swing crossfaded in.
engine::AnimatorController& figureController() {
    static engine::AnimatorController c;
    static const bool made = [] {
        c.parameters = {{"Speed", engine::AnimatorController::ParameterType::Float, {}},
                        {"Attack", engine::AnimatorController::ParameterType::Trigger, {}}};
        engine::AnimatorController::State move;
        move.name = "Move";
        move.loop = true;
        move.blend = {{"figure.glb#idle", 0}, {"figure.glb#walk", 1}, {"figure.glb#run", 3}};
        move.blendParameter = "Speed";
        engine::AnimatorController::State swing;
        swing.name = "Swing";
        swing.clip = "figure.glb#swing";
        c.states = {move, swing};
        engine::AnimatorController::Transition attack;
        attack.fromAnyState = true;
        attack.to = "Swing";
        attack.conditions = {{"Attack", engine::AnimatorController::Condition::Mode::If, 0}};
        attack.duration = 1.0e6f;  // these stay mid-crossfade: the dearest pose, three clips mixed
        c.transitions = {attack};
        return true;
    }();
    (void)made;
    return c;
}

// 30 figures: a third walking, a third running between walk and run, a third crossfading from
// their blend into a swing; per frame each animator advances and each renderer works out its pose.
void BM_AnimateFigures(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::path(KESTREL_CONTENT_DIR) / "meshes";
    engine::ScopedService<const std::filesystem::path> installed(engine::ModelLibrary::meshFolderSlot(), folder);
    engine::TypeRegistry types;
    types.registerComponent<Receiver>("Receiver");
    engine::ScopedService<engine::TypeRegistry> registry(engine::TypeRegistry::globalSlot(), types);
    engine::Engine engine;
    const auto count = static_cast<int>(state.range(0));
    std::vector<engine::Animator*> animators;
    std::vector<engine::SkinnedMeshRenderer*> renderers;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* object = engine.scene().createObject("Figure");
        object->addComponent<Receiver>();
        auto* renderer = object->addComponent<engine::SkinnedMeshRenderer>();
        if (!renderer->setModel("figure.glb")) {
            state.SkipWithError("figure.glb did not load");
            return;
        }
        auto* animator = object->addComponent<engine::Animator>();
        animator->setController(&figureController());
        animator->setFloat("Speed", 0.5f + static_cast<float>(i % 3));
        animator->evaluate(0.01f * static_cast<float>(i));
        if (i % 3 == 2) animator->setTrigger("Attack");
        animators.push_back(animator);
        renderers.push_back(renderer);
    }
    for (auto _ : state) {
        for (engine::Animator* animator : animators) animator->evaluate(kFrame);
        for (engine::SkinnedMeshRenderer* renderer : renderers) benchmark::DoNotOptimize(renderer->skinMatrices().data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AnimateFigures)->Arg(30)->Unit(benchmark::kMicrosecond);

// A character of the size the art kit's will have (24 joints, every joint keyed in position and
// rotation, 30 keys a channel), three clips mixed as in a crossfade out of a blend, 30 of them.
void BM_SampleAndSkin24Joints(benchmark::State& state) {
    constexpr size_t kJoints = 24;
    std::vector<engine::Skeleton::Joint> joints(kJoints);
    for (size_t j = 0; j < kJoints; ++j) {
        joints[j].name = "joint" + std::to_string(j);
        joints[j].parent = j == 0 ? -1 : static_cast<int>((j - 1) / 2);
        joints[j].rest.position = {0.0f, 0.1f, 0.0f};
    }
    engine::Skeleton skeleton;
    skeleton.setJoints(joints);
    std::vector<engine::AnimationClip> clips;
    for (int c = 0; c < 3; ++c) {
        std::vector<engine::AnimationClip::Channel> channels;
        for (size_t j = 0; j < kJoints; ++j) {
            for (auto path : {engine::AnimationClip::Path::Position, engine::AnimationClip::Path::Rotation}) {
                engine::AnimationClip::Channel channel;
                channel.joint = joints[j].name;
                channel.path = path;
                for (int k = 0; k < 30; ++k) {
                    const float t = static_cast<float>(k) / 29.0f;
                    channel.times.push_back(t);
                    const float a = std::sin(t * 6.28f + static_cast<float>(j + static_cast<size_t>(c))) * 0.4f;
                    if (path == engine::AnimationClip::Path::Position) {
                        channel.values.insert(channel.values.end(), {0.0f, 0.1f + a * 0.01f, 0.0f});
                    } else {
                        channel.values.insert(channel.values.end(), {std::sin(a / 2), 0.0f, 0.0f, std::cos(a / 2)});
                    }
                }
                channels.push_back(std::move(channel));
            }
        }
        clips.emplace_back("clip" + std::to_string(c), 1.0f, std::move(channels), std::vector<engine::AnimationClip::Event>{});
    }
    const auto count = static_cast<int>(state.range(0));
    std::vector<engine::JointPose> a(kJoints), b(kJoints), c(kJoints);
    std::vector<engine::Matrix4x4> modelSpace(kJoints), skin(kJoints);
    float time = 0;
    for (auto _ : state) {
        time += kFrame;
        for (int character = 0; character < count; ++character) {
            const float t = std::fmod(time + 0.03f * static_cast<float>(character), 1.0f);
            skeleton.restPose(a);
            clips[0].sample(skeleton, t, a);
            skeleton.restPose(b);
            clips[1].sample(skeleton, t, b);
            skeleton.restPose(c);
            clips[2].sample(skeleton, t, c);
            for (size_t j = 0; j < kJoints; ++j) a[j] = engine::JointPose::blend(engine::JointPose::blend(a[j], b[j], 0.3f), c[j], 0.6f);
            skeleton.skinMatrices(a, modelSpace, skin);
            benchmark::DoNotOptimize(skin.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SampleAndSkin24Joints)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
