/*
 * Keeps a list of the live listeners in creation order, which each joins when made and leaves when
 * destroyed.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>

namespace engine {

std::vector<AudioListener*>& AudioListener::instances() {
    static std::vector<AudioListener*> all;
    return all;
}

AudioListener::AudioListener() { instances().push_back(this); }

AudioListener::~AudioListener() {
    auto& all = instances();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

}  // namespace engine
