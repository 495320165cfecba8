/*
 * Looks up the sound module's entry once, then opens a device through it on each call. The entry
 * and the reason for a failed load are both static, so a failure is not retried and later calls
 * report the same reason.
 */
#include "engine/backends/modules/audio_device.h"

#include "engine/backends/modules/backend_module.h"
#include "engine/backends/null/null_audio.h"

namespace engine {

std::unique_ptr<AudioBackend> openAudioDevice(const std::string& deviceName) {
    static std::string problem;
    static OpenAudioEntry entry = [] {
        BackendModule module;
        if (!module.load("kestrel_openal", problem)) return OpenAudioEntry{nullptr};
        return reinterpret_cast<OpenAudioEntry>(module.entry(kOpenAudioEntry, problem));
    }();
    if (!entry) return deviceOrSilence(nullptr, "the sound module cannot be loaded: " + problem);
    std::string error;
    std::unique_ptr<AudioBackend> device(entry(deviceName, error));
    return deviceOrSilence(std::move(device), error);
}

}  // namespace engine
