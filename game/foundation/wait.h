#pragma once
// The waits a game routine yields on, under the names the game's code uses:
//   co_await Wait::seconds(0.5f, ignoreTimeScale);
//   co_await Wait::endOfFrame();
#include "engine/core/routine.h"

namespace game {

struct Wait {
    // On the unscaled real clock when ignoreTimeScale is true, else on the scaled game clock
    // (which stands still while the time scale is 0).
    static engine::WaitSeconds seconds(float duration, bool ignoreTimeScale = false) {
        return engine::waitSeconds(duration, ignoreTimeScale);
    }
    // Resumes at the end of the current frame, after all per-frame work and drawing.
    static engine::WaitEndOfFrame endOfFrame() { return engine::waitEndOfFrame(); }
};

}  // namespace game
