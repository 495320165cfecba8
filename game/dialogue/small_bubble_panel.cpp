/*
 * Makes the panel the shared canvas on waking and records the bubbles added to it.
 */
#include "game/dialogue/small_bubble_panel.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "game/dialogue/ui_small_speech_bubble.h"

namespace game {

void SmallBubblePanel::declareFields(engine::Fields<SmallBubblePanel>&) {}

void SmallBubblePanel::awake() { SmallBubbleCanvas::setShared(this); }

void SmallBubblePanel::addSpeechBubble(UISmallSpeechBubble& bubble) {
    // References to destroyed bubbles are dropped only on an addition, so dead entries can remain
    // until then.
    std::erase_if(speechBubbles, [](const engine::Ref<UISmallSpeechBubble>& entry) { return !entry; });
    speechBubbles.emplace_back(&bubble);
}

}  // namespace game
