#pragma once
// SmallBubblePanel: stands in for the level's game canvas as the home of small speech bubbles
// until that canvas exists: new bubbles go under this object, first, and the panel keeps the list
// of the live ones. The panel that woke last is the shared one.
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/dialogue/small_bubble_canvas.h"

namespace game {

class SmallBubblePanel : public engine::Component, public SmallBubbleCanvas {
public:
    // State: the bubbles shown on this panel that still exist.
    std::vector<engine::Ref<UISmallSpeechBubble>> speechBubbles;

    engine::Transform& smallBubbleParent() override { return transform(); }
    void addSpeechBubble(UISmallSpeechBubble& bubble) override;

    void awake() override;

    static void declareFields(engine::Fields<SmallBubblePanel>& f);
};

}  // namespace game
