/*
 * Plays the demo level one frame per step, with a recorder between the given source and the
 * world's input, and gathers what the run left into one result. A replay writes a recording to a
 * file, opens it as a headless session and takes the steps from that. It then goes through the
 * same play function, so the two results compare field by field.
 */
#include "tests/scenarios/session_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "app/command_line.h"
#include "app/run_report.h"
#include "app/session_input.h"
#include "engine/assets/type_registry.h"
#include "engine/input/input_recorder.h"
#include "game/state/game_state.h"
#include "tests/engine/platform/temp_folder.h"

namespace scenario_test {

SessionResult playDemoLevel(ContentWorld& content, engine::InputSource* source, const std::vector<float>& steps,
                            const std::function<void(int)>& beforeFrame, const std::function<bool(int)>& until) {
    game::GameState::dropCurrentSaveData();
    app::LogCounter log;
    app::RunTally tally;
    engine::InputRecorder recorder(source);
    content.world().input().setSource(&recorder);
    content.scenes().loadScene("Platformer Level");
    SessionResult result;
    size_t frames = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        if (beforeFrame) beforeFrame(static_cast<int>(i));
        recorder.beginFrame(steps[i]);
        content.world().engine().runFrame(steps[i]);
        tally.observe(content.world().scene());
        // The level replaces the running scene during frame 0, so its boy can first be looked up
        // after that frame.
        if (i == 0) {
            if (engine::GameObject* boy = content.find("Boy")) result.boyStart = boy->transform().position();
        }
        frames = i + 1;
        if (until && until(static_cast<int>(i))) break;
    }
    if (engine::GameObject* boy = content.find("Boy")) result.boyEnd = boy->transform().position();
    result.digest = app::digestState(content.world().scene());
    result.recording = recorder.json();
    result.frames = static_cast<int>(frames);
    result.report = app::runReport(content.world().engine(), result.frames, log, tally);
    // The recorder is a local, so the world must let go of it before this returns.
    content.world().input().setSource(nullptr);
    return result;
}

SessionResult replayHeadless(const std::string& recording) {
    ContentWorld content;
    return replayHeadless(recording, content);
}

SessionResult replayHeadless(const std::string& recording, ContentWorld& content) {
    platform_test::TempFolder folder;
    const std::string file = (folder / "session.json").string();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // session opens it.
    std::ofstream(file) << recording;
    app::CommandLine options;
    options.headless = true;
    options.inputScript = file;
    std::string error;
    std::unique_ptr<app::SessionInput> session = app::SessionInput::create(options, nullptr, error);
    EXPECT_TRUE(session) << error;
    if (!session) return {};
    const std::optional<int> frames = session->naturalFrameCount(1.0f / 60);
    EXPECT_TRUE(frames) << "a recording knows its length";
    std::vector<float> steps;
    for (int i = 0; i < frames.value_or(0); ++i) steps.push_back(session->beginFrame(i, 1.0f / 60));
    return playDemoLevel(content, session->source(), steps);
}

std::vector<float> unevenSteps(int frames) {
    std::vector<float> steps;
    // 7 and 8 share no factor, so the remainders run 0, 7, 6 down to 1 and repeat every 8 frames:
    // 14, 21, 20 down to 15 ms.
    for (int i = 0; i < frames; ++i) steps.push_back(0.014f + 0.001f * static_cast<float>((i * 7) % 8));
    return steps;
}

}  // namespace scenario_test
