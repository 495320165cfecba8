/*
 * Keeps the shared canvas in one function-local static reference, created on first use, that both
 * shared() and setShared() go through.
 */
#include "game/dialogue/small_bubble_canvas.h"

namespace game {

engine::Ref<SmallBubbleCanvas>& SmallBubbleCanvas::sharedRef() {
    static engine::Ref<SmallBubbleCanvas> canvas;
    return canvas;
}

SmallBubbleCanvas* SmallBubbleCanvas::shared() { return sharedRef().get(); }

void SmallBubbleCanvas::setShared(SmallBubbleCanvas* canvas) { sharedRef() = engine::Ref<SmallBubbleCanvas>(canvas); }

}  // namespace game
