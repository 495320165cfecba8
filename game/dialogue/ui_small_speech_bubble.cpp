/*
 * Builds a bubble from a template, keeps its tips pointed at the object it floats over, and ends
 * it. templateShow places the new bubble, attaches its follower and sets the text; after that
 * lateUpdate places the tips and counts towards hideAfter. A lost object and the timer both end in
 * dismiss(), which acts only once. Separately, a tap on the button can play a sound that outlives
 * the bubble.
 */
#include "game/dialogue/ui_small_speech_bubble.h"

#include "engine/assets/fields.h"
#include "engine/assets/instantiate.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/audio/audio_effect.h"
#include "game/foundation/ui_alpha_animation.h"
#include "game/ui/floating_ui.h"
#include "game/ui/game_canvas.h"

namespace game {

namespace {

constexpr float kTipMargin = 60;  // interface units the bubble's corners leave to a bottom tip

void show(const engine::Ref<engine::GameObject>& part, bool visible) {
    // Touches the part only when its state differs, since placeTips asks for this every frame. An
    // unset or destroyed part is skipped.
    if (engine::GameObject* object = part.get(); object && object->activeSelf() != visible) object->setActive(visible);
}

}  // namespace

void UISmallSpeechBubble::declareFields(engine::Fields<UISmallSpeechBubble>& f) {
    f.field("alphaAnimation", &UISmallSpeechBubble::alphaAnimation)
        .field("label", &UISmallSpeechBubble::label)
        .field("floatingUI", &UISmallSpeechBubble::floatingUI)
        .field("bottomTip", &UISmallSpeechBubble::bottomTip)
        .field("rightTip", &UISmallSpeechBubble::rightTip)
        .field("leftTip", &UISmallSpeechBubble::leftTip)
        .field("tapSound", &UISmallSpeechBubble::tapSound)
        .field("button", &UISmallSpeechBubble::button)
        .field("hideAnimation", &UISmallSpeechBubble::hideAnimation)
        .field("hideAfter", &UISmallSpeechBubble::hideAfter);
    f.operation("dismiss", &UISmallSpeechBubble::dismiss);
}

UISmallSpeechBubble* UISmallSpeechBubble::templateShow(const engine::Template& source, const std::string& text,
                                                       engine::GameObject* attachedTo, float offset,
                                                       engine::GameObject* context) {
    // The anchor only supplies the scene to build in. With neither object there is no scene, and
    // the call returns null without a log entry.
    engine::GameObject* anchor = attachedTo ? attachedTo : context;
    if (!anchor) return nullptr;
    GameCanvas* canvas = GameCanvas::in(anchor->scene());
    engine::Transform* parent = canvas ? &canvas->transform() : nullptr;
    if (!canvas) engine::log::warning("No canvas for small speech bubbles: the bubble goes to the scene root", context);
    engine::GameObject* made = engine::instantiate(source, anchor->scene(), parent);
    UISmallSpeechBubble* bubble = made ? made->getComponent<UISmallSpeechBubble>() : nullptr;
    if (!bubble) {
        engine::log::error("The small speech bubble template has no UISmallSpeechBubble", context);
        // Without the component nothing could follow, fade or dismiss the object, so it is removed
        // rather than left in the scene.
        if (made) engine::destroy(made);
        return nullptr;
    }
    // Drawn behind the rest of the interface.
    if (parent) made->transform().setSiblingIndex(0);
    if (canvas) canvas->addSpeechBubble(bubble);
    if (FloatingUI* follow = bubble->floatingUI.get()) follow->attach(attachedTo, engine::Vector3{0, offset, 0});
    bubble->updateText(text);
    return bubble;
}

void UISmallSpeechBubble::updateText(const std::string& text) {
    if (engine::Text* shown = label.get()) shown->setText(text);
}

void UISmallSpeechBubble::dismiss() {
    // A second call must not restart the fade or destroy the object again. The flag is never
    // cleared, so a dismissed bubble cannot be brought back.
    if (dismissing_) return;
    dismissing_ = true;
    if (UIAlphaAnimation* fade = alphaAnimation.get()) {
        fade->performBack();
    } else {
        engine::destroy(&gameObject());  // nothing to fade: gone at once
    }
}

AnimationBehaviour* UISmallSpeechBubble::stepAsideAnimation() { return hideAnimation.get(); }

bool UISmallSpeechBubble::keepOnScreen() const {
    const FloatingUI* follow = floatingUI.get();
    return follow && follow->keepOnScreen;
}

void UISmallSpeechBubble::setKeepOnScreen(bool keep) {
    if (FloatingUI* follow = floatingUI.get()) follow->keepOnScreen = keep;
}

void UISmallSpeechBubble::awake() {
    // A follower set by the template wins; the one on this object is only the fallback.
    if (!floatingUI) floatingUI = getComponent<FloatingUI>();
}

void UISmallSpeechBubble::onEnable() {
    // Enabling can happen repeatedly, and tapBound_ keeps a second listener from being added.
    // Without a sound nothing is bound, and a later enable tries again.
    if (tapBound_ || !tapSound) return;
    if (engine::Button* tapped = button.get()) {
        tapBound_ = true;
        // The listener holds a reference instead of `this`, so a tap that arrives after the bubble
        // is destroyed does nothing.
        const engine::Ref<UISmallSpeechBubble> self(this);
        tapped->onClick().addListener([self] {
            if (UISmallSpeechBubble* bubble = self.get()) bubble->playTapSound();
        });
    }
}

void UISmallSpeechBubble::playTapSound() {
    AudioEffect* sound = tapSound.get();
    if (!sound) return;
    // The sound leaves the bubble so that it plays to the end when the bubble goes.
    sound->detachFromObject();
    sound->play();
    // The sound no longer belongs to the bubble. Clearing the reference makes later taps return
    // early, so it plays once at most.
    tapSound = nullptr;
}

void UISmallSpeechBubble::lateUpdate() {
    FloatingUI* follow = floatingUI.get();
    // Tells an object that was attached and has since gone from one that was never attached; only
    // the first dismisses the bubble.
    if (follow && follow->attachedTo.wasSet() && !follow->attachedTo) {
        dismiss();
        return;
    }
    // Until the follower has a canvas there is no position to point from. The timer waits as well,
    // so that time does not count towards hideAfter.
    if (!follow || !follow->canvas) return;
    placeTips();
    timeCounter += engine::time().deltaTime;
    if (hideAfter > 0.001f && timeCounter > hideAfter) {
        // Zeroing the setting stops this branch from running again during the fade.
        hideAfter = 0;
        dismiss();
    }
}

void UISmallSpeechBubble::placeTips() {
    FloatingUI& follow = *floatingUI;
    engine::RectTransform* own = follow.rectTransform.get();
    if (!own) return;
    // Horizontal distance from the bubble's centre line to its target: negative when the target
    // lies to the left.
    const float b = follow.targetCanvasPosition().x - own->anchoredPosition().x;
    if (engine::GameObject* tip = bottomTip.get()) {
        if (auto* rect = tip->getComponent<engine::RectTransform>()) {
            rect->setAnchoredPosition({b, rect->anchoredPosition().y});
        }
    }
    const float w = own->rect().width - kTipMargin;
    // The bottom tip is used while the target is under the bubble, clear of the corners. A width
    // of 300 gives w = 240, so b = 50 shows the bottom tip, b = -150 the left one and b = 150 the
    // right one. The limits themselves, here -120 and 120, go to the side tips.
    const bool bottom = -w / 2 < b && b < w / 2;
    show(bottomTip, bottom);
    show(leftTip, !bottom && b < 0);
    show(rightTip, !bottom && b > 0);
}

}  // namespace game
