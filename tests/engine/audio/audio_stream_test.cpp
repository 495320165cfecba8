// Streamed clips: long Ogg Vorbis files load from their headers alone, decode a piece at a time
// exactly as they would whole, and a voice's chunks loop without a gap.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/ogg_vorbis_stream.h"
#include "engine/audio/streamed_playback.h"
#include "tests/support/ogg_vorbis_writer.h"

namespace {

using engine::AudioClip;
using engine::OggVorbisStream;
using engine::StreamedPlayback;

std::filesystem::path sourceFolder() {
    const char* source = std::getenv("KESTREL_SOURCE_DIR");
    return source ? std::filesystem::path(source) : std::filesystem::current_path();
}

const std::filesystem::path kTone = sourceFolder() / "tests" / "engine" / "audio" / "data" / "tone_stereo_22050.ogg";

std::vector<uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::filesystem::path trackFile(const std::string& name, const testing_support::OggVorbisTrack& track) {
    const auto path = std::filesystem::path(testing::TempDir()) / (name + "-" + std::to_string(::getpid()) + ".ogg");
    const std::string error = testing_support::writeOggVorbis(path, track);
    EXPECT_EQ(error, "");
    return path;
}

TEST(OggVorbisStream, ReadsInPiecesWhatTheWholeDecodeGives) {
    const std::vector<uint8_t> bytes = readBytes(kTone);
    engine::AudioClipLoad whole = engine::decodeAudioClip(bytes, "tone", "tone");
    ASSERT_TRUE(whole.ok()) << whole.error;
    const std::span<const int16_t> expected = whole.clip->pcm();

    std::string error;
    std::unique_ptr<OggVorbisStream> stream = OggVorbisStream::open(kTone, error);
    ASSERT_NE(stream, nullptr) << error;
    EXPECT_EQ(stream->channels(), 2);
    EXPECT_EQ(stream->frequency(), 22050);
    EXPECT_EQ(stream->frames(), whole.clip->samples());

    // Odd piece sizes, so pieces end inside the decoder's own packets.
    std::vector<int16_t> pieces;
    std::vector<int16_t> piece(2 * 777);
    while (int64_t got = stream->read(piece.data(), 777)) pieces.insert(pieces.end(), piece.begin(), piece.begin() + got * 2);
    EXPECT_EQ(pieces, std::vector<int16_t>(expected.begin(), expected.end()));
    EXPECT_EQ(stream->error(), "");

    // A seek lands on the exact frame.
    ASSERT_TRUE(stream->seek(5000));
    ASSERT_EQ(stream->read(piece.data(), 100), 100);
    EXPECT_EQ(std::vector<int16_t>(piece.begin(), piece.begin() + 200),
              std::vector<int16_t>(expected.begin() + 10000, expected.begin() + 10200));
}

TEST(OggVorbisStream, RefusesWhatIsNoVorbisFile) {
    std::string error;
    EXPECT_EQ(OggVorbisStream::open(std::filesystem::path(testing::TempDir()) / "no_such.ogg", error), nullptr);
    EXPECT_EQ(error, "cannot open the file");
    const std::vector<uint8_t> garbage(64, 0x5A);
    EXPECT_EQ(OggVorbisStream::open(std::span<const uint8_t>(garbage), error), nullptr);
    EXPECT_EQ(error, "not an Ogg Vorbis stream");
}

struct LengthCase {
    double seconds;
    bool streamed;
};

class ClipLength : public testing::TestWithParam<LengthCase> {};

// Long files stream; short ones are decoded whole. Either way the clip's length is the file's.
TEST_P(ClipLength, DecidesWhetherTheClipStreams) {
    const LengthCase& c = GetParam();
    const auto path = trackFile("length", {c.seconds, 1, 8000, 0.0f});
    const int64_t decodedBefore = OggVorbisStream::decodedFrames();
    engine::AudioClipLoad load = engine::loadAudioClip(path);
    ASSERT_TRUE(load.ok()) << load.error;
    const int64_t decoded = OggVorbisStream::decodedFrames() - decodedBefore;
    EXPECT_EQ(load.clip->streamed(), c.streamed);
    EXPECT_EQ(load.clip->samples(), static_cast<int64_t>(std::llround(c.seconds * 8000)));
    EXPECT_EQ(decoded, c.streamed ? 0 : load.clip->samples());
    EXPECT_EQ(load.clip->pcm().size(), c.streamed ? 0u : static_cast<size_t>(load.clip->samples()));

    // The whole decode of the same file has the same length, so silent voices end at the same time.
    const std::vector<uint8_t> bytes = readBytes(path);
    EXPECT_EQ(engine::decodeAudioClip(bytes, "whole", "whole").clip->samples(), load.clip->samples());
    std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Lengths, ClipLength,
                         testing::Values(LengthCase{0.5, false}, LengthCase{4.9, false}, LengthCase{5.0, true},
                                         LengthCase{180.0, true}),
                         [](const auto& test) { return "Tenths" + std::to_string(std::lround(test.param.seconds * 10)); });

TEST(AudioClip, StreamedClipOpensItsFileAndSaysWhenItCannot) {
    const auto path = trackFile("opens", {6.0, 2, 8000, 0.0f});
    engine::AudioClipLoad load = engine::loadAudioClip(path);
    ASSERT_TRUE(load.ok() && load.clip->streamed());
    std::string error;
    std::unique_ptr<engine::AudioStream> stream = load.clip->openStream(error);
    ASSERT_NE(stream, nullptr) << error;
    EXPECT_EQ(stream->channels(), 2);
    std::filesystem::remove(path);
    EXPECT_EQ(load.clip->openStream(error), nullptr);
    EXPECT_EQ(error, path.string() + ": cannot open the file");
    EXPECT_EQ(AudioClip::silent("held", 1)->openStream(error), nullptr);
    EXPECT_EQ(error, "'held' is held in memory, not streamed");
}

// A stream whose sample n is n, so every chunk shows which frames it carries.
class CountingStream final : public engine::AudioStream {
public:
    explicit CountingStream(int64_t frames) : frames_(frames) {}
    int channels() const override { return 1; }
    int frequency() const override { return 100; }
    int64_t read(int16_t* out, int64_t frames) override {
        const int64_t got = std::min(frames, frames_ - at_);
        for (int64_t i = 0; i < got; ++i) out[i] = static_cast<int16_t>(at_ + i);
        at_ += got;
        return got;
    }
    bool seek(int64_t frame) override {
        if (frame > frames_) return false;
        at_ = frame;
        return true;
    }
    const std::string& error() const override { return error_; }

private:
    int64_t frames_;
    int64_t at_ = 0;
    std::string error_;
};

std::vector<int16_t> counting(int from, int to) {
    std::vector<int16_t> values;
    for (int i = from; i < to; ++i) values.push_back(static_cast<int16_t>(i));
    return values;
}

TEST(StreamedPlayback, ChunksRunOnAcrossTheLoopAndTellThePosition) {
    StreamedPlayback playback(std::make_unique<CountingStream>(250), 250);
    playback.setLoop(true);
    std::vector<int16_t> chunk;
    ASSERT_EQ(playback.nextChunk(chunk, 100), 100);
    ASSERT_EQ(playback.nextChunk(chunk, 100), 100);
    // The third chunk holds the clip's last 50 frames and its first 50: no gap at the loop.
    ASSERT_EQ(playback.nextChunk(chunk, 100), 100);
    std::vector<int16_t> expected = counting(200, 250);
    const std::vector<int16_t> start = counting(0, 50);
    expected.insert(expected.end(), start.begin(), start.end());
    EXPECT_EQ(chunk, expected);

    EXPECT_EQ(playback.queuedChunks(), 3u);
    EXPECT_EQ(playback.positionAt(0), 0);
    EXPECT_EQ(playback.positionAt(130), 130);
    EXPECT_EQ(playback.positionAt(260), 10);  // past the loop
    playback.chunkPlayed();
    playback.chunkPlayed();
    EXPECT_EQ(playback.positionAt(70), 20);

    // A seek drops the queue and goes on from there.
    playback.restartAt(240);
    EXPECT_EQ(playback.queuedChunks(), 0u);
    ASSERT_EQ(playback.nextChunk(chunk, 20), 20);
    expected = counting(240, 250);
    const std::vector<int16_t> wrapped = counting(0, 10);
    expected.insert(expected.end(), wrapped.begin(), wrapped.end());
    EXPECT_EQ(chunk, expected);
    EXPECT_EQ(playback.positionAt(5), 245);
}

TEST(StreamedPlayback, WithoutLoopItEndsAndALaterLoopStartsOver) {
    StreamedPlayback playback(std::make_unique<CountingStream>(150), 150);
    std::vector<int16_t> chunk;
    EXPECT_EQ(playback.nextChunk(chunk, 100), 100);
    EXPECT_EQ(playback.nextChunk(chunk, 100), 50);
    EXPECT_EQ(chunk, counting(100, 150));
    EXPECT_EQ(playback.nextChunk(chunk, 100), 0);
    EXPECT_TRUE(playback.exhausted());
    EXPECT_TRUE(chunk.empty());

    // Looping turned on after the last chunk: decoding goes on from the start.
    playback.setLoop(true);
    EXPECT_EQ(playback.nextChunk(chunk, 30), 30);
    EXPECT_EQ(chunk, counting(0, 30));
    EXPECT_FALSE(playback.exhausted());

    // A seek to the very end of a voice that does not loop has nothing more to give.
    playback.setLoop(false);
    playback.restartAt(1000);
    EXPECT_EQ(playback.nextChunk(chunk, 30), 0);
    EXPECT_TRUE(playback.exhausted());
}

TEST(StreamedPlayback, AFileShorterThanItsClipEndsTheVoice) {
    // The file lost its end after loading: what is there plays, then the voice ends, looping or not.
    StreamedPlayback playback(std::make_unique<CountingStream>(80), 100);
    playback.setLoop(true);
    std::vector<int16_t> chunk;
    EXPECT_EQ(playback.nextChunk(chunk, 100), 80);
    EXPECT_TRUE(playback.exhausted());
}

}  // namespace
