#pragma once
// SmallSpeechBubbleView: what the game canvas needs of a small speech bubble that registers with
// it (UISmallSpeechBubble, game/dialogue, which builds on the interface, implements it): the
// animation that hides the bubble, so small bubbles step aside while a conversation shows.
namespace game {

class AnimationBehaviour;

class SmallSpeechBubbleView {
public:
    virtual ~SmallSpeechBubbleView() = default;
    // Nullptr when the bubble has none.
    virtual AnimationBehaviour* stepAsideAnimation() = 0;
};

}  // namespace game
