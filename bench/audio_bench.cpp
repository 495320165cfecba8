// Loading a scene's sounds when one of them is a three-minute music track (44.1 kHz stereo, the
// size a real track has): the clips a level names, read through the sound library the way the
// content loader reads them. BM_SceneSoundsLoad is the game's load, where the track streams;
// BM_SceneSoundsLoadDecodedWhole decodes every file whole, as every load did before tracks
// streamed. BM_StreamedChunk is what playing the track then costs: one quarter-second chunk,
// decoded about four times a second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/content_folder.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/streamed_playback.h"
#include "game/audio/sound_clip_library.h"
#include "tests/support/ogg_vorbis_writer.h"

namespace {

// The demo level's sounds, and the long track beside them in a folder of their own.
struct SoundFolder {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kestrel-audio-bench-" + std::to_string(::getpid()));
    std::vector<std::string> names = {"sword_swing", "sword_hit", "pickup", "player_hurt", "button_click",
                                      "wind_ambience", "music_calm", "music_combat", "long_theme"};

    SoundFolder() {
        std::filesystem::create_directories(folder);
        const std::filesystem::path content = std::filesystem::path(app::findContentFolder({})) / "sounds";
        for (const std::string& name : names) {
            if (name != "long_theme") std::filesystem::copy_file(content / (name + ".ogg"), folder / (name + ".ogg"));
        }
        const std::string error = testing_support::writeOggVorbis(folder / "long_theme.ogg", {180.0, 2, 44100, 0.3f});
        if (!error.empty()) throw std::runtime_error(error);
    }
    ~SoundFolder() { std::filesystem::remove_all(folder); }
};

SoundFolder& sounds() {
    static SoundFolder made;
    return made;
}

void BM_SceneSoundsLoad(benchmark::State& state) {
    SoundFolder& folder = sounds();
    for (auto _ : state) {
        game::SoundClipLibrary library;  // a fresh library: every clip is read again
        library.setFolder(folder.folder);
        for (const std::string& name : folder.names) {
            std::string problem;
            benchmark::DoNotOptimize(library.find(name, problem));
        }
    }
}
BENCHMARK(BM_SceneSoundsLoad)->Unit(benchmark::kMillisecond);

void BM_SceneSoundsLoadDecodedWhole(benchmark::State& state) {
    SoundFolder& folder = sounds();
    for (auto _ : state) {
        for (const std::string& name : folder.names) {
            const std::filesystem::path file = folder.folder / (name + ".ogg");
            std::ifstream in(file, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            benchmark::DoNotOptimize(engine::decodeAudioClip(bytes, file.string(), name));
        }
    }
}
BENCHMARK(BM_SceneSoundsLoadDecodedWhole)->Unit(benchmark::kMillisecond);

void BM_StreamedChunk(benchmark::State& state) {
    engine::AudioClipLoad load = engine::loadAudioClip(sounds().folder / "long_theme.ogg");
    std::string error;
    engine::StreamedPlayback playback(load.clip->openStream(error), load.clip->samples());
    playback.setLoop(true);
    std::vector<int16_t> chunk;
    for (auto _ : state) {
        benchmark::DoNotOptimize(playback.nextChunk(chunk, 44100 / 4));
        playback.chunkPlayed();
    }
}
BENCHMARK(BM_StreamedChunk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
