#pragma once
// UIHealthBar: the boy's hearts, left to right: `total` hearts, the first `filled` of them full.
// The boy sets both after every change of his health and calls refresh(); the row grows or
// shrinks to `total`, then breaks hearts from the right or regains them from the left one after
// another, 0.1 s apart. Dropping to the last heart plays the low-health warning once.
//
// The row lays out its hearts whenever it adds or removes one, so its layout group may be left
// switched off (it then costs nothing per frame).
//
// It is the heads-up health bar the boy knows (HealthBarDisplay).
#include <optional>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/player/player_level.h"

namespace engine {
class HorizontalLayoutGroup;
}

namespace game {

class AudioEffect;
class ImageColourAnimation;
class UIHealthBarHeart;

class UIHealthBar : public engine::Component, public HealthBarDisplay {
public:
    static constexpr float kHeartInterval = 0.1f;  // seconds between hearts of one refill

    // Settings (level data).
    bool ignoreTimeScale = true;
    engine::Ref<engine::HorizontalLayoutGroup> stack;  // holds the hearts
    engine::Ref<AudioEffect> lowHealthSound;
    engine::Ref<ImageColourAnimation> lowHealthAnimation;
    engine::Ref<UIHealthBarHeart> heartTemplate;  // kept hidden; hearts are copies of it
    int total = 3;
    int filled = 3;

    // State.
    int previousFilled = 3;
    std::vector<engine::Ref<UIHealthBarHeart>> hearts;
    std::optional<engine::RoutineHandle> fillAnimationRoutine;

    // Brings the row to total and filled, animated while the bar shows.
    void refresh();
    // The same at once.
    void refreshInstantly();

    // HealthBarDisplay
    void show(int totalHearts, int filledHearts) override;

    void start() override;

    static void declareFields(engine::Fields<UIHealthBar>& f);

private:
    void addMissingHearts();
    void removeExtraHearts();
    void updateSpacing();
    void checkLowHealth();
    engine::Routine fillAnimation(bool backward);

    size_t laidOutHearts_ = static_cast<size_t>(-1);  // the row's length at its last layout
};

}  // namespace game
