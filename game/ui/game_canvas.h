#pragma once
// GameCanvas: the root of a level's interface, holding the heads-up display (hearts, the energy
// bar, the imagination meter, the resource counters and their flights) and the places where the
// later screens hang: the pause screen and its button, the quest log, the conversation's big
// speech bubble, the small speech bubbles, the death screen and the scene-change wipe. Any of
// those may be missing; the canvas reads a missing screen as not showing.
//
// Each frame: the pause button shows while the pause screen shows, or while the game runs (time
// scale above 0) where the level allows pausing; the quest log shows unless a conversation or the
// death screen does; small speech bubbles hide while a conversation shows.
//
// It is the level's canvas for the level manager (LevelCanvas), what the inventory shows its
// resources on (InventoryDisplay), and the home of small speech bubbles: they go in as its first
// children, behind the rest of the interface. Its health bar is the boy's.
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/callback_list.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/ui/level_canvas.h"
#include "game/world/inventory_display.h"

namespace engine {
class Scene;
}

namespace game {

class AnimationBehaviour;
class DeathScreenUI;
class EnergyBarUI;
class HealthBarDisplay;
class ShowingScreen;
class SmallSpeechBubbleView;
class UIAlphaAnimation;
class UIHealthBar;
class UIImagination;
class UIItemsPanel;

class GameCanvas : public engine::Component, public LevelCanvas, public InventoryDisplay {
public:
    class Callback {
    public:
        virtual ~Callback() = default;
        virtual void shouldReturnToVillage() = 0;
        virtual void shouldReload() = 0;
    };

    // Settings (level data).
    engine::Ref<UIHealthBar> healthBar;
    engine::Ref<UIItemsPanel> itemsPanel;
    engine::Ref<engine::GameObject> questLog;      // the quest log, when the level has one
    engine::Ref<engine::GameObject> transition;    // where the scene-change wipe sits
    engine::Ref<ShowingScreen> speechBubble;       // the conversation's big bubble
    engine::Ref<engine::GameObject> levelIntro;    // the level's title banner (held for the level data)
    engine::Ref<EnergyBarUI> energyBar;
    engine::Ref<UIImagination> imaginationCollector;
    engine::Ref<DeathScreenUI> deathScreen;
    engine::Ref<ShowingScreen> pauseScreen;
    std::vector<engine::Ref<SmallSpeechBubbleView>> speechBubbles;
    engine::Ref<UIAlphaAnimation> pauseButtonFade;
    engine::Ref<UIAlphaAnimation> questLogFade;

    // The first game canvas of the scene (inactive ones included), or nullptr.
    static GameCanvas* in(const engine::Scene& scene);

    bool pauseButtonVisible() const { return pauseButtonVisible_; }

    void registerCallback(Callback* callback) { callbacks_.add(callback); }
    void shouldReturnToVillage();
    void shouldReload();
    void addSpeechBubble(SmallSpeechBubbleView* bubble);

    // LevelCanvas (each nullptr when the canvas lacks that part)
    void setPauseButtonVisible(bool visible) override { pauseButtonVisible_ = visible; }
    // The pause screen, when the one hung on the canvas is the level's kind.
    LevelPauseScreen* levelPauseScreen() override;
    HealthBarDisplay* healthBarDisplay() override;
    InventoryDisplay* inventoryDisplay() override { return this; }
    DeathScreenUI* deathScreenUi() override { return deathScreen.get(); }

    // InventoryDisplay
    void showItems(const ResourceList& resources) override;
    void showImagination(std::int32_t count, std::int32_t max) override;
    bool hasPickupAnimation() const override;
    void animatePickup(const ResourceType* resource, const engine::Vector3& worldPoint, FlightTarget target,
                       const engine::Vector2& screenOffset, bool back) override;

    void update() override;

    static void declareFields(engine::Fields<GameCanvas>& f);

private:
    bool isShowing(const engine::Ref<ShowingScreen>& screen) const;
    bool deathScreenShowing() const;

    bool pauseButtonVisible_ = true;
    engine::CallbackList<Callback> callbacks_;
};

}  // namespace game
