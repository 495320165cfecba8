#pragma once
// UISmallSpeechBubble: a small bubble that floats over a world object (interaction points, cinema
// events). It is made from a template under the level's game canvas (behind the rest of the
// interface, and on the canvas's list so that it steps aside for a conversation), fades in with
// alphaAnimation, follows its object through floatingUI, points at it with one of its three tips,
// and fades out on dismiss() (the fade's backward run; the template's alphaAnimation destroys the
// bubble when that run ends). With hideAfter it dismisses itself after that many seconds of game
// time; one whose object is gone fades out.
#include <string>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "game/ui/small_speech_bubble_view.h"

namespace engine {
class Button;
class Template;
class Text;
}  // namespace engine

namespace game {

class AudioEffect;
class FloatingUI;
class UIAlphaAnimation;

class UISmallSpeechBubble : public engine::Component, public SmallSpeechBubbleView {
public:
    // Settings (the bubble's template).
    engine::Ref<UIAlphaAnimation> alphaAnimation;  // shows and hides the bubble
    engine::Ref<engine::Text> label;
    engine::Ref<FloatingUI> floatingUI;
    engine::Ref<engine::GameObject> bottomTip;
    engine::Ref<engine::GameObject> rightTip;
    engine::Ref<engine::GameObject> leftTip;
    engine::Ref<AudioEffect> tapSound;  // optional: played, detached, when the button is tapped
    engine::Ref<engine::Button> button;
    engine::Ref<UIAlphaAnimation> hideAnimation;  // the canvas's: steps aside for a conversation
    float hideAfter = 0;                          // seconds; 0 or less: never

    // State.
    float timeCounter = 0;  // seconds of game time since shown

    // A new bubble from `source` (whose root carries a UISmallSpeechBubble), as the first child of
    // the scene's game canvas (at the scene root, logged, when there is none), registered with the
    // canvas, floating `offset` world units above `attachedTo`, with `text`. Null (logged)
    // when the template makes no bubble.
    static UISmallSpeechBubble* templateShow(const engine::Template& source, const std::string& text,
                                             engine::GameObject* attachedTo, float offset, engine::GameObject* context);

    void updateText(const std::string& text);
    // Starts the fade out unless one is under way.
    void dismiss();
    bool isDismissing() const { return dismissing_; }

    // SmallSpeechBubbleView
    AnimationBehaviour* stepAsideAnimation() override;

    bool keepOnScreen() const;
    void setKeepOnScreen(bool keep);

    void awake() override;
    void onEnable() override;
    void lateUpdate() override;

    static void declareFields(engine::Fields<UISmallSpeechBubble>& f);

private:
    void placeTips();
    void playTapSound();

    bool dismissing_ = false;
    bool tapBound_ = false;
};

}  // namespace game
