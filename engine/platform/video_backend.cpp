/*
 * Holds the program's single video backend slot, built on first call.
 */
#include "engine/platform/video_backend.h"

namespace engine {

ServiceSlot<VideoBackend>& videoBackendSlot() {
    static ServiceSlot<VideoBackend> slot("video backend");
    return slot;
}

}  // namespace engine
