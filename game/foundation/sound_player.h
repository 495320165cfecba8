#pragma once
// SoundPlayer: something that plays its sound when asked. Effects that make a noise (a dissolve,
// a particle burst) hold one of these rather than the sound component itself, so the foundation
// does not depend on the sound code: the game's sound component (AudioEffect) implements it.
namespace game {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void play() = 0;
};

}  // namespace game
