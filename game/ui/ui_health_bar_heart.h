#pragma once
// UIHealthBarHeart: one heart of the heart row. It shows the full or the empty sprite; an animated
// change plays the break (losing) or regain (gaining) animation over the empty sprite and puts the
// full sprite back after a regain. Both animation objects are hidden when the heart starts.
#include <memory>
#include <optional>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

namespace game {

class AnimationBehaviour;

class UIHealthBarHeart : public engine::Component {
public:
    // Settings (level data).
    engine::Ref<engine::Image> image;  // the one on this object when not set
    std::shared_ptr<const engine::Sprite> heartFull;
    std::shared_ptr<const engine::Sprite> heartEmpty;
    engine::Ref<AnimationBehaviour> heartBreakAnimation;
    engine::Ref<AnimationBehaviour> heartRegainAnimation;

    // State.
    std::optional<engine::RoutineHandle> animationRoutine;

    bool isFilled() const { return filled_; }
    // The sprite for `filled` at once.
    void setFilled(bool filled);
    // Nothing when the heart already is so; otherwise the break or regain animation.
    void setFilledAnimated(bool filled);

    void awake() override;
    void start() override;

    static void declareFields(engine::Fields<UIHealthBarHeart>& f);

private:
    engine::Routine animate(bool filled);
    void stopAnimation();
    void showSprite(bool full);

    bool filled_ = false;
};

}  // namespace game
