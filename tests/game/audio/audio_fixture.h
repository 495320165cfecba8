#pragma once
// A test world with sounds, clips and ready-made effect objects (source, fade, effect) for the
// audio tests. The player's switches are forgotten before and after each test, so each one reads
// its own in-memory preference store.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/backends/null/null_audio.h"
#include "game/audio/audio_effect.h"
#include "game/audio/audio_effect_fade.h"
#include "game/audio/sound_effect.h"
#include "tests/support/test_world.h"

namespace audio_test {

using EventType = engine::NullAudio::EventType;

struct Track {
    engine::GameObject* object = nullptr;
    engine::AudioSource* source = nullptr;
    game::AudioEffectFade* fade = nullptr;
    game::AudioEffect* effect = nullptr;
};

class AudioFixture : public testing::Test {
protected:
    AudioFixture() { game::SoundEffect::forgetCachedSwitches(); }
    ~AudioFixture() override { game::SoundEffect::forgetCachedSwitches(); }

    const engine::AudioClip* clip(const std::string& name, double seconds = 1.0) {
        clips_.push_back(engine::AudioClip::silent(name, seconds));
        return clips_.back().get();
    }

    game::SoundEffect& sound(game::SoundEffect::Type type, const engine::AudioClip* single, bool looping = false) {
        sounds_.push_back(std::make_unique<game::SoundEffect>());
        game::SoundEffect& made = *sounds_.back();
        made.type = type;
        made.singleClip = single;
        made.looping = looping;
        return made;
    }

    // An object with a source, a fade (unless `withFade` is false) and an effect playing `played`.
    // `configure` runs before the effect wakes, so it may set what awake reads.
    Track track(const std::string& name, const game::SoundEffect* played,
                const std::function<void(game::AudioEffect&)>& configure = {}, bool withFade = true,
                engine::GameObject* parent = nullptr) {
        engine::Engine& running = world.engine();
        running.beginActivationBatch();
        Track made;
        made.object = world.create(name, parent);
        made.source = made.object->addComponent<engine::AudioSource>();
        if (withFade) made.fade = made.object->addComponent<game::AudioEffectFade>();
        made.effect = made.object->addComponent<game::AudioEffect>();
        made.effect->sound = played;
        if (configure) configure(*made.effect);
        running.endActivationBatch();
        return made;
    }

    // Names of the clips the device was told to play, in order.
    std::vector<std::string> playedClips() {
        std::vector<std::string> names;
        for (const auto& event : world.audio().events(EventType::Play)) names.push_back(event.clip);
        return names;
    }

    // Declared before the world, so they outlive every source that points at them.
    std::vector<std::unique_ptr<engine::AudioClip>> clips_;
    std::vector<std::unique_ptr<game::SoundEffect>> sounds_;
    testing_support::TestWorld world;
};

}  // namespace audio_test
