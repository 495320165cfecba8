#pragma once
// AudioListener: the ears of the scene, usually on the camera. The AudioSystem hears through one
// listener: the earliest made of those active and enabled (it warns when there are more). With
// none, it hears from the world origin.
#include <vector>

#include "engine/core/component.h"

namespace engine {

class AudioListener : public Component {
public:
    AudioListener();
    ~AudioListener() override;

private:
    friend class AudioSystem;
    static std::vector<AudioListener*>& instances();
};

}  // namespace engine
