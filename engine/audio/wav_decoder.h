#pragma once
// RIFF WAVE files with PCM samples of 8 (unsigned) or 16 (signed) bits, one or two channels.
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/decoded_audio.h"

namespace engine {

// Answers an empty string on success, else the reason (the caller adds the file name).
std::string decodeWav(std::span<const uint8_t> bytes, DecodedAudio& out);
bool looksLikeWav(std::span<const uint8_t> bytes);

}  // namespace engine
