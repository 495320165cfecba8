/*
 * Walks the chunks of a RIFF file, checks the format chunk and converts the samples of the first
 * data chunk to 16 bits. The format must come before the data, since it tells how to read it.
 * `out` is written only after all checks have passed, so a failure leaves it untouched.
 */
#include "engine/audio/wav_decoder.h"

#include <cstring>

namespace engine {
namespace {

// Little-endian reads; the caller has checked the bounds.
uint16_t read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Bytes are widened to unsigned first: as an int, p[3] << 24 would reach the sign bit from 128 up.
uint32_t read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
bool tagIs(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

bool looksLikeWav(std::span<const uint8_t> bytes) {
    return bytes.size() >= 12 && tagIs(bytes.data(), "RIFF") && tagIs(bytes.data() + 8, "WAVE");
}

std::string decodeWav(std::span<const uint8_t> bytes, DecodedAudio& out) {
    if (!looksLikeWav(bytes)) return "not a RIFF WAVE file";
    const uint8_t* begin = bytes.data();
    const size_t size = bytes.size();

    bool haveFormat = false;
    int channels = 0;
    int frequency = 0;
    int bits = 0;
    size_t blockAlign = 0;
    // Chunks follow the 12-byte header, each an id, a size and the body padded to an even length.
    for (size_t at = 12; at + 8 <= size;) {
        const uint8_t* chunk = begin + at;
        // Held in 64 bits, so adding a size as large as 0xFFFFFFFF to `body` cannot wrap past the
        // bounds check.
        const uint64_t chunkSize = read32(chunk + 4);
        const size_t body = at + 8;
        if (tagIs(chunk, "fmt ")) {
            if (chunkSize < 16 || body + 16 > size) return "format chunk is truncated";
            uint16_t format = read16(begin + body);
            channels = read16(begin + body + 2);
            frequency = static_cast<int>(read32(begin + body + 4));
            blockAlign = read16(begin + body + 12);
            bits = read16(begin + body + 14);
            if (format == kFormatExtensible) {
                // The sub-format GUID starts with the plain format code.
                if (chunkSize < 40 || body + 26 > size) return "extensible format chunk is truncated";
                format = read16(begin + body + 24);
            }
            if (format != kFormatPcm) return "unsupported sample format " + std::to_string(format) + " (only PCM is read)";
            if (channels != 1 && channels != 2) return "unsupported channel count " + std::to_string(channels) + " (1 or 2)";
            if (bits != 8 && bits != 16) return "unsupported sample size of " + std::to_string(bits) + " bits (8 or 16)";
            // A rate of 2^31 or more turns negative in the cast above and is refused here too.
            if (frequency <= 0) return "sample rate is 0";
            // Leaves blockAlign at 1, 2 or 4 (stereo 16-bit: 2 * 16 / 8 = 4), so the division for
            // the data chunk never meets 0.
            if (blockAlign != static_cast<size_t>(channels * bits / 8)) return "block size does not match the format";
            haveFormat = true;
        } else if (tagIs(chunk, "data")) {
            if (!haveFormat) return "data chunk comes before the format chunk";
            if (body + chunkSize > size) return "data chunk runs past the end of the file";
            // An incomplete last frame is dropped: 10 bytes in blocks of 4 give 2 frames.
            const size_t frames = static_cast<size_t>(chunkSize) / blockAlign;
            const uint8_t* data = begin + body;
            out.channels = channels;
            out.frequency = frequency;
            out.pcm.resize(frames * static_cast<size_t>(channels));
            for (size_t i = 0; i < out.pcm.size(); ++i) {
                if (bits == 8) {
                    // Centred on 128, then scaled: 0 becomes -32768, 128 becomes 0 and 255 becomes
                    // 32512.
                    out.pcm[i] = static_cast<int16_t>((data[i] - 128) * 256);  // 8-bit WAV is unsigned
                } else {
                    out.pcm[i] = static_cast<int16_t>(read16(data + 2 * i));
                }
            }
            return {};
        }
        // Skips the pad byte of an odd size: a 5-byte body at 44 ends at 49, and the next chunk
        // starts at 50.
        at = body + static_cast<size_t>(chunkSize) + (chunkSize & 1);
    }
    return haveFormat ? "no data chunk" : "no format chunk";
}

}  // namespace engine
