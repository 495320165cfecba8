#pragma once
// The fades the music and ambience controllers apply to their tracks. A missing fade is logged
// by the effect (fadeEffect) and that track is then simply started or left as it is.
namespace game {

class AudioEffect;

// Fades `track` in over `duration`. A silent track starts from silence and is played first;
// with `restart` a playing one is played again from its start.
void fadeTrackIn(AudioEffect& track, float duration, bool restart = false);
// Fades `track` out over `duration`; it plays on, silent, until faded in again.
void fadeTrackOut(AudioEffect& track, float duration);

}  // namespace game
