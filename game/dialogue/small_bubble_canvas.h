#pragma once
// SmallBubbleCanvas: what a small speech bubble needs of the level's interface: where new bubbles
// go (drawn behind the rest of the interface) and a list that shows and hides them together. The
// level's game canvas implements it; until it does, SmallBubblePanel stands in. The one that
// started last is the shared one.
#include "engine/core/ref.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class UISmallSpeechBubble;

class SmallBubbleCanvas {
public:
    virtual ~SmallBubbleCanvas() = default;
    // The parent of new bubbles; they go in as its first child.
    virtual engine::Transform& smallBubbleParent() = 0;
    virtual void addSpeechBubble(UISmallSpeechBubble& bubble) = 0;

    // The shared canvas, or none (also once it has been destroyed).
    static SmallBubbleCanvas* shared();
    static void setShared(SmallBubbleCanvas* canvas);

private:
    static engine::Ref<SmallBubbleCanvas>& sharedRef();
};

}  // namespace game
