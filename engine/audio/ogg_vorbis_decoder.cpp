#include "engine/audio/ogg_vorbis_decoder.h"

#include <algorithm>
#include <cstring>

#include "engine/audio/ogg_vorbis_stream.h"

namespace engine {

bool looksLikeOgg(std::span<const uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

std::string decodeOggVorbis(std::span<const uint8_t> bytes, DecodedAudio& out) {
    std::string error;
    std::unique_ptr<OggVorbisStream> stream = OggVorbisStream::open(bytes, error);
    if (!stream) return error;
    const auto channels = static_cast<size_t>(stream->channels());
    // The length from the headers is a good first guess, but only a guess: a damaged last page can
    // claim any length, so the room starts at most a few minutes long and grows as samples come.
    constexpr int64_t kFirstGuess = int64_t{1} << 23;
    std::vector<int16_t> pcm(static_cast<size_t>(std::min(stream->frames(), kFirstGuess) + 1) * channels);
    size_t frames = 0;
    for (;;) {
        if (frames * channels == pcm.size()) pcm.resize(pcm.size() * 2);
        const int64_t got = stream->read(pcm.data() + frames * channels, static_cast<int64_t>(pcm.size() / channels - frames));
        if (got == 0) break;
        frames += static_cast<size_t>(got);
    }
    if (!stream->error().empty()) return stream->error();
    pcm.resize(frames * channels);
    out.channels = stream->channels();
    out.frequency = stream->frequency();
    out.pcm = std::move(pcm);
    return {};
}

}  // namespace engine
