#pragma once
// What a decoder hands back: interleaved 16-bit PCM with its layout.
#include <cstdint>
#include <vector>

namespace engine {

struct DecodedAudio {
    int channels = 0;
    int frequency = 0;
    std::vector<int16_t> pcm;
};

}  // namespace engine
