#pragma once
// Builds WAV files in memory for the audio tests, so they need no fixture files.
#include <cstdint>
#include <string>
#include <vector>

namespace audio_testing {

struct WavLayout {
    int channels = 1;
    int bits = 16;
    int frequency = 8000;
    uint16_t format = 1;  // 1: PCM
};

inline void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
inline void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
inline void putTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// `samples` are raw values as stored: 0..255 for 8 bits, -32768..32767 for 16 bits.
// `extraChunk` puts an odd-sized chunk before the data, as some editors write.
inline std::vector<uint8_t> wavBytes(const WavLayout& layout, const std::vector<int>& samples, bool extraChunk = false) {
    const uint32_t bytesPerSample = static_cast<uint32_t>(layout.bits / 8);
    const uint32_t dataSize = static_cast<uint32_t>(samples.size()) * bytesPerSample;
    std::vector<uint8_t> body;
    putTag(body, "WAVE");
    putTag(body, "fmt ");
    put32(body, 16);
    put16(body, layout.format);
    put16(body, static_cast<uint32_t>(layout.channels));
    put32(body, static_cast<uint32_t>(layout.frequency));
    put32(body, static_cast<uint32_t>(layout.frequency * layout.channels) * bytesPerSample);
    put16(body, static_cast<uint32_t>(layout.channels) * bytesPerSample);
    put16(body, static_cast<uint32_t>(layout.bits));
    if (extraChunk) {
        putTag(body, "LIST");
        put32(body, 3);
        body.insert(body.end(), {'a', 'b', 'c', 0});  // 3 bytes and the pad byte
    }
    putTag(body, "data");
    put32(body, dataSize);
    for (int s : samples) {
        if (layout.bits == 8) {
            body.push_back(static_cast<uint8_t>(s));
        } else {
            put16(body, static_cast<uint16_t>(static_cast<int16_t>(s)));
        }
    }
    std::vector<uint8_t> file;
    putTag(file, "RIFF");
    put32(file, static_cast<uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

}  // namespace audio_testing
