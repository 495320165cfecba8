#include "engine/backends/openal/openal_audio.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/support/ogg_vorbis_writer.h"

namespace {

// Sets an environment variable for the life of the object, then puts back what was there.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// OpenAL Soft picks its drivers once per process, at the first device it opens. Every test here
// asks for the null driver, so whichever runs first the choice is the same, and no test touches a
// real sound card.
constexpr const char* kNoSuchDevice = "Kestrel test: no such device";

TEST(OpenAlAudio, WithoutADeviceTheGameRunsSilentAndSaysSoOnce) {
    ScopedEnvironment drivers("ALSOFT_DRIVERS", "null");
    engine::log::Capture log;
    std::unique_ptr<engine::AudioBackend> backend = engine::createAudioBackend(kNoSuchDevice);
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->name(), "null");
    ASSERT_EQ(log.messages().size(), 1u);
    EXPECT_EQ(log.messages()[0].level, engine::LogLevel::Warning);
    EXPECT_TRUE(log.containsPrefix("Audio: no audio device, running silent"));
    EXPECT_NE(log.messages()[0].text.find(kNoSuchDevice), std::string::npos);

    // Playing on the silent backend says nothing more.
    auto clip = engine::AudioClip::silent("beep", 0.1);
    const engine::VoiceId voice = backend->createVoice(*clip);
    backend->play(voice);
    backend->update(0.05f);
    EXPECT_TRUE(backend->isPlaying(voice));
    EXPECT_EQ(log.messages().size(), 1u);
}

TEST(OpenAlAudio, PlaysOnTheNullDriver) {
    ScopedEnvironment drivers("ALSOFT_DRIVERS", "null");
    std::string error;
    std::unique_ptr<engine::OpenAlAudio> audio = engine::OpenAlAudio::open("", error);
    ASSERT_NE(audio, nullptr) << error;
    EXPECT_EQ(audio->name(), "OpenAL (No Output)");

    std::string second;
    EXPECT_EQ(engine::OpenAlAudio::open("", second), nullptr);  // one context per process
    EXPECT_EQ(second, "another OpenAL backend is open");

    // 1000 frames per second, so offsets are whole frames.
    auto clip = engine::AudioClip::silent("tick", 1.0, 1, 1000);
    const engine::VoiceId voice = audio->createVoice(*clip);
    ASSERT_NE(voice, 0u);
    engine::VoiceParams params;
    params.volume = 0.5f;
    params.spatialBlend = 1;
    params.position = {3, 0, 4};
    audio->setParams(voice, params);
    audio->play(voice);
    EXPECT_TRUE(audio->isPlaying(voice));
    audio->pause(voice);
    EXPECT_FALSE(audio->isPlaying(voice));
    audio->seek(voice, 0.25);
    EXPECT_DOUBLE_EQ(audio->position(voice), 0.25);
    audio->seek(voice, 5);  // past the end: held on the last frame
    EXPECT_DOUBLE_EQ(audio->position(voice), 0.999);
    audio->stop(voice);
    EXPECT_FALSE(audio->isPlaying(voice));
    EXPECT_DOUBLE_EQ(audio->position(voice), 0.0);
    audio->destroyVoice(voice);
    EXPECT_FALSE(audio->isPlaying(voice));

    // A short clip ends by itself on the device's own clock.
    auto blip = engine::AudioClip::silent("blip", 0.02, 2, 8000);
    const engine::VoiceId blipVoice = audio->createVoice(*blip);
    audio->setParams(blipVoice, {});
    audio->play(blipVoice);
    for (int i = 0; i < 1000 && audio->isPlaying(blipVoice); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(audio->isPlaying(blipVoice));
}

// A streamed clip longer than the queue the device holds: it plays on only because update refills
// the queue, loops without ending, reports where it is, and ends by itself when it does not loop.
TEST(OpenAlAudio, StreamedClipPlaysFromItsQueue) {
    ScopedEnvironment drivers("ALSOFT_DRIVERS", "null");
    std::string error;
    std::unique_ptr<engine::OpenAlAudio> audio = engine::OpenAlAudio::open("", error);
    ASSERT_NE(audio, nullptr) << error;
    const auto file = std::filesystem::path(testing::TempDir()) / ("streamed-" + std::to_string(::getpid()) + ".ogg");
    ASSERT_EQ(testing_support::writeOggVorbis(file, {1.5, 1, 8000, 0.0f}), "");
    auto clip = engine::AudioClip::streamed("long", file, 1, 8000, 12000);

    // Updates the device as the frame loop would; answers the furthest position seen.
    auto playFor = [&](engine::VoiceId voice, double seconds) {
        double furthest = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until && audio->isPlaying(voice)) {
            furthest = std::max(furthest, audio->position(voice));
            audio->update(0.01f);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return furthest;
    };

    const engine::VoiceId looping = audio->createVoice(*clip);
    ASSERT_NE(looping, 0u);
    engine::VoiceParams params;
    params.loop = true;
    audio->setParams(looping, params);
    audio->seek(looping, 0.5);  // stopped: it starts there
    EXPECT_DOUBLE_EQ(audio->position(looping), 0.5);
    audio->play(looping);
    playFor(looping, 2.0);  // past its end and past the queue
    EXPECT_TRUE(audio->isPlaying(looping));
    EXPECT_LT(audio->position(looping), 1.5);
    audio->pause(looping);
    EXPECT_FALSE(audio->isPlaying(looping));
    audio->seek(looping, 1.25);  // paused: it waits there
    EXPECT_DOUBLE_EQ(audio->position(looping), 1.25);
    EXPECT_FALSE(audio->isPlaying(looping));
    audio->stop(looping);
    EXPECT_DOUBLE_EQ(audio->position(looping), 0.0);
    audio->destroyVoice(looping);

    const engine::VoiceId once = audio->createVoice(*clip);
    audio->setParams(once, {});
    audio->play(once);
    EXPECT_TRUE(audio->isPlaying(once));
    // Further than the first queue reached (a second), then the end.
    EXPECT_GT(playFor(once, 10.0), 1.1);
    EXPECT_FALSE(audio->isPlaying(once));
    audio->play(once);  // again after its end: from the start
    EXPECT_TRUE(audio->isPlaying(once));
    EXPECT_LT(audio->position(once), 0.5);
    audio->destroyVoice(once);
    std::filesystem::remove(file);
}

TEST(OpenAlAudio, HeadlessEngineRunsFramesWithoutADevice) {
    ScopedEnvironment drivers("ALSOFT_DRIVERS", "null");
    engine::log::Capture log;
    std::unique_ptr<engine::AudioBackend> backend = engine::createAudioBackend(kNoSuchDevice);
    engine::Engine engine;
    engine::AudioSystem audio(engine, *backend);
    engine.addSystem(&audio);

    auto clip = engine::AudioClip::silent("door", 0.5);
    auto* source = engine.scene().createObject("Door")->addComponent<engine::AudioSource>();
    source->setClip(clip.get());
    source->play();
    for (int frame = 0; frame < 20; ++frame) engine.runFrame(1.0f / 60);
    EXPECT_TRUE(source->isPlaying());
    for (int frame = 0; frame < 20; ++frame) engine.runFrame(1.0f / 60);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio.voiceCount(), 0u);
    EXPECT_EQ(log.count("Audio: no audio device, running silent (device '" + std::string(kNoSuchDevice) +
                        "' cannot be opened)"),
              1u);
    engine.removeSystem(&audio);
}

}  // namespace
