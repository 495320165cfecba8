#pragma once
// VignetteControl: the strength of the game's own vignette (the custom post-processing on the
// camera implements it), read and written by the post-process animation.
namespace game {

class VignetteControl {
public:
    virtual ~VignetteControl() = default;
    virtual float vignetteStrength() const = 0;
    virtual void setVignetteStrength(float strength) = 0;
};

}  // namespace game
