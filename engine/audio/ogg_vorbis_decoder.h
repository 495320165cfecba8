#pragma once
// Ogg Vorbis streams, decoded whole (through OggVorbisStream).
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/decoded_audio.h"

namespace engine {

// Answers an empty string on success, else the reason (the caller adds the file name).
std::string decodeOggVorbis(std::span<const uint8_t> bytes, DecodedAudio& out);
bool looksLikeOgg(std::span<const uint8_t> bytes);

}  // namespace engine
