#pragma once
// The game's sound device through the sound module (libkestrel_openal.so), loaded the first time
// sound is asked for. When the module or a device cannot be had (a headless build machine, a
// machine without a sound card) the game runs silent on a NullAudio, and says so once in the log.
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

namespace engine {

std::unique_ptr<AudioBackend> openAudioDevice(const std::string& deviceName = {});

// The sound module's entry point: the device, or nullptr with the reason in `error`.
using OpenAudioEntry = AudioBackend* (*)(const std::string& deviceName, std::string& error);
inline constexpr const char* kOpenAudioEntry = "kestrel_open_audio";

}  // namespace engine
