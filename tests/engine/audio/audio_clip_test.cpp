/*
 * Checks that WAV and Ogg Vorbis bytes become clips with the right format, length and samples, and
 * that bad input gives an error and no clip. WAV input is built in memory by wavBytes, so a case
 * is described by its layout and samples alone. It goes straight to decodeAudioClip, or through a
 * temporary file to loadAudioClip where the clip's name or the path in the error matters.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/engine/audio/wav_bytes.h"

using audio_testing::WavLayout;
using audio_testing::wavBytes;
using engine::AudioClipLoad;

namespace {

// From the source folder the tests run in (__FILE__ may be relative to the build folder when the
// compiler cache rewrites paths).
const std::filesystem::path kData = std::filesystem::path("tests/engine/audio/data");

// The stream is a temporary, so the file is flushed and closed at the end of that statement,
// before the caller opens the path. The caller removes the file.
std::filesystem::path writeTemp(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

struct WavCase {
    const char* name;
    WavLayout layout;
    int frames;
    bool extraChunk;
};

class WavLoad : public testing::TestWithParam<WavCase> {};

TEST_P(WavLoad, LayoutAndLength) {
    const WavCase& c = GetParam();
    const int midpoint = c.layout.bits == 8 ? 128 : 0;
    std::vector<int> samples(static_cast<size_t>(c.frames * c.layout.channels), midpoint);
    AudioClipLoad load = engine::decodeAudioClip(wavBytes(c.layout, samples, c.extraChunk), "test.wav", "test");
    ASSERT_TRUE(load.ok()) << load.error;
    EXPECT_EQ(load.clip->channels(), c.layout.channels);
    EXPECT_EQ(load.clip->frequency(), c.layout.frequency);
    // samples() counts frames, not interleaved values: Stereo8 gives 11025 although 22050 values
    // went in.
    EXPECT_EQ(load.clip->samples(), c.frames);
    // Stereo16 lasts 66150 / 44100 = 1.5 s. Empty gives 0 s and must still load: a data chunk
    // without samples is no error.
    EXPECT_DOUBLE_EQ(load.clip->length(), static_cast<double>(c.frames) / c.layout.frequency);
}

INSTANTIATE_TEST_SUITE_P(Formats, WavLoad,
                         testing::Values(WavCase{"Mono8", {1, 8, 8000}, 4000, false},
                                         WavCase{"Stereo8", {2, 8, 11025}, 11025, false},
                                         WavCase{"Mono16", {1, 16, 22050}, 5512, false},
                                         WavCase{"Stereo16", {2, 16, 44100}, 66150, true},
                                         WavCase{"Empty", {1, 16, 8000}, 0, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(WavLoad, SamplesBecomeSigned16BitInterleaved) {
    // 8-bit WAV is unsigned around 128; 16-bit is signed. Stereo frames are left, right.
    AudioClipLoad eight = engine::decodeAudioClip(wavBytes({2, 8, 8000}, {0, 255, 128, 129}), "a.wav", "a");
    ASSERT_TRUE(eight.ok()) << eight.error;
    // The expected values are (v - 128) * 256: 0 gives -32768, 129 gives 256, and 255 gives 127 *
    // 256 = 32512, so 8-bit input does not reach 32767.
    EXPECT_EQ(std::vector<int16_t>(eight.clip->pcm().begin(), eight.clip->pcm().end()),
              (std::vector<int16_t>{-32768, 32512, 0, 256}));

    AudioClipLoad sixteen = engine::decodeAudioClip(wavBytes({2, 16, 8000}, {-32768, 32767, -1, 300}), "b.wav", "b");
    ASSERT_TRUE(sixteen.ok()) << sixteen.error;
    EXPECT_EQ(std::vector<int16_t>(sixteen.clip->pcm().begin(), sixteen.clip->pcm().end()),
              (std::vector<int16_t>{-32768, 32767, -1, 300}));
}

TEST(AudioClipLoad, FileIsNamedAfterItsStem) {
    const auto path = writeTemp("footstep_grass.wav", wavBytes({1, 16, 16000}, std::vector<int>(8000, 0)));
    AudioClipLoad load = engine::loadAudioClip(path);
    ASSERT_TRUE(load.ok()) << load.error;
    EXPECT_EQ(load.clip->name(), "footstep_grass");
    EXPECT_DOUBLE_EQ(load.clip->length(), 0.5);
    std::filesystem::remove(path);
}

TEST(AudioClipLoad, OggVorbis) {
    // Made with: sox -n -r 22050 -c 2 tone_stereo_22050.ogg synth 0.5 sine 440 vol 0.5
    AudioClipLoad load = engine::loadAudioClip(kData / "tone_stereo_22050.ogg");
    ASSERT_TRUE(load.ok()) << load.error;
    EXPECT_EQ(load.clip->name(), "tone_stereo_22050");
    EXPECT_EQ(load.clip->channels(), 2);
    EXPECT_EQ(load.clip->frequency(), 22050);
    EXPECT_EQ(load.clip->samples(), 11025);
    EXPECT_DOUBLE_EQ(load.clip->length(), 0.5);
    // A tone at half volume, not silence.
    int peak = 0;
    for (int16_t s : load.clip->pcm()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // Half of full scale is about 16384; the range around it leaves room for lossy coding.
    EXPECT_GT(peak, 12000);
    EXPECT_LT(peak, 20000);
}

struct BadCase {
    const char* name;
    std::vector<uint8_t> bytes;
    // The test compares the whole message, so rewording an error in the loader fails here.
    std::string reason;
};

// Works on its own copy. drop must not exceed the size, or the unsigned subtraction wraps round to
// a huge length.
std::vector<uint8_t> truncated(std::vector<uint8_t> bytes, size_t drop) {
    bytes.resize(bytes.size() - drop);
    return bytes;
}

// With its magic intact the file is still taken for Ogg and fails one stage later, in the Vorbis
// decoder. So its case expects a different reason from Garbage, which matches neither format.
std::vector<uint8_t> damagedOgg() {
    std::ifstream file(kData / "tone_stereo_22050.ogg", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::fill(bytes.begin() + 4, bytes.end(), uint8_t{0x5A});  // keeps only the "OggS" magic
    return bytes;
}

class BadFile : public testing::TestWithParam<BadCase> {};

TEST_P(BadFile, ErrorNamesTheFileAndTheReason) {
    const BadCase& c = GetParam();
    // DamagedOgg gets a .wav name too and still expects the Ogg error, so the format has to come
    // from the content, not the extension.
    const auto path = writeTemp(std::string(c.name) + ".wav", c.bytes);
    AudioClipLoad load = engine::loadAudioClip(path);
    EXPECT_FALSE(load.ok());
    EXPECT_EQ(load.clip, nullptr);
    EXPECT_EQ(load.error, path.string() + ": " + c.reason);
    std::filesystem::remove(path);
}

// TruncatedData holds 100 samples of 2 bytes; dropping 10 bytes leaves 190 where the chunk header
// announces 200. NoData starts without samples, so its last 8 bytes are the data chunk's id and
// size, and the cut removes the chunk itself.
INSTANTIATE_TEST_SUITE_P(
    Errors, BadFile,
    testing::Values(
        BadCase{"Empty", {}, "the file is empty"},
        BadCase{"Garbage", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, "not a WAV or Ogg Vorbis file"},
        BadCase{"TwentyFourBit", wavBytes({1, 24, 8000}, {0, 0}), "unsupported sample size of 24 bits (8 or 16)"},
        BadCase{"SixChannels", wavBytes({6, 16, 8000}, std::vector<int>(6, 0)), "unsupported channel count 6 (1 or 2)"},
        BadCase{"Float", wavBytes({1, 16, 8000, 3}, {0}), "unsupported sample format 3 (only PCM is read)"},
        BadCase{"TruncatedData", truncated(wavBytes({1, 16, 8000}, std::vector<int>(100, 0)), 10),
                "data chunk runs past the end of the file"},
        BadCase{"NoData", truncated(wavBytes({1, 16, 8000}, {}), 8), "no data chunk"},
        BadCase{"DamagedOgg", damagedOgg(), "not an Ogg Vorbis stream"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(AudioClipLoad, MissingFile) {
    const auto path = std::filesystem::path(testing::TempDir()) / "no_such_sound.ogg";
    AudioClipLoad load = engine::loadAudioClip(path);
    EXPECT_FALSE(load.ok());
    EXPECT_EQ(load.error, path.string() + ": cannot open the file");
}

TEST(AudioClip, SilentClipOfAGivenLength) {
    // 1.5 s at 8000 Hz is 12000 frames, and two channels make 24000 values.
    auto clip = engine::AudioClip::silent("pause", 1.5, 2, 8000);
    EXPECT_EQ(clip->samples(), 12000);
    EXPECT_EQ(clip->pcm().size(), 24000u);
    EXPECT_DOUBLE_EQ(clip->length(), 1.5);
    EXPECT_NE(clip->serial(), engine::AudioClip::silent("other", 1.0)->serial());
}

}  // namespace
