// libkestrel_openal.so: the sound device, loaded by engine::openAudioDevice when a run wants sound.
#include <type_traits>

#include "engine/backends/modules/audio_device.h"
#include "engine/backends/openal/openal_audio.h"

extern "C" engine::AudioBackend* kestrel_open_audio(const std::string& deviceName, std::string& error) {
    return engine::OpenAlAudio::open(deviceName, error).release();
}

// The entry keeps the type the loader calls it by.
static_assert(std::is_same_v<decltype(&kestrel_open_audio), engine::OpenAudioEntry>);
