#pragma once
// InteractionPoint: a pedestal with an orb that the boy uses by striking the orb with his sword.
// It may show an object inside, carry a price in resources and show a bubble while the boy
// stands near. Weapon stands, upgrade stations, level entrances, checkpoints, robot gates and
// imagination spots register as clients (Callback) and react; the point owns the state machine,
// the affordability check against what the boy carries, the payment and the bubble.
//
// States and what shows:
//   Usable        orb shown, object inside shown;        Closed     only the closed cover;
//   Affordable    orb, object and price shown;           OpenEmpty  nothing inside, no orb.
//   Unaffordable  object and price shown, no orb;
// The object inside wears blueprintMaterial while the point is for sale (Affordable or
// Unaffordable) and normalMaterial otherwise.
//
// A hit on the orb is refused (the orb never loses health) but acted on: clients hear onInteract
// first, in registration order, then the point goes OpenEmpty, takes its price when it was
// Affordable (which writes the stash), dismisses the bubble and, when reUsable, is Usable again
// after 3 s of game time (clients then hear onReEnable). A hit is acted on only while the point is
// Usable or Affordable: the orb is hidden in the other states, but a second hit in the same frame
// (the sword and the force field) or a direct call would otherwise reach a used-up point and run
// every client again.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/enum_names.h"
#include "engine/assets/fields_fwd.h"
#include "engine/core/callback_list.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"
#include "game/physics/damageable.h"
#include "game/physics/layer_probe.h"
#include "game/state/resource_list.h"
#include "game/world/inventory_controller.h"

namespace engine {
class Material;
class Renderer;
class Template;
}  // namespace engine

namespace game {

class AudioEffect;
class InteractionPointBubble;
class ScaleAnimation;
class UISmallSpeechBubble;

class InteractionPoint : public engine::Component,
                         public Damageable::Callback,
                         public InventoryController::Callback,
                         public LayerProbe::Callback {
public:
    enum class State { Usable = 0, Closed = 1, Affordable = 2, Unaffordable = 3, OpenEmpty = 4 };

    static constexpr float kReEnableDelay = 3;  // seconds of game time
    static constexpr float kBubbleOffset = 5;   // world units above the point

    // The clients. They must be components (they are held weakly).
    class Callback {
    public:
        virtual ~Callback() = default;
        // The orb was struck; called before the point changes state or takes its price.
        virtual void onInteract(InteractionPoint& iPoint) = 0;
        // A reusable point has become Usable again.
        virtual void onReEnable(InteractionPoint& iPoint) = 0;
    };

    // Settings (level data).
    State editorState = State::Usable;  // the authored state; afterwards always the current one
    bool reUsable = false;
    ResourceList price;  // empty: free
    std::string titleText;
    std::string subtitleText;
    std::string descriptionText;
    engine::Ref<Damageable> orb;
    engine::Ref<engine::GameObject> closedScrew;
    engine::Ref<ScaleAnimation> objectInside;
    engine::Ref<engine::GameObject> particles;
    engine::Ref<InventoryController> inventoryController;
    engine::Ref<LayerProbe> uiProbe;
    engine::Ref<AudioEffect> hitSoundPlayer;
    const engine::Template* uiBubbleTemplate = nullptr;  // a small speech bubble with an InteractionPointBubble
    std::shared_ptr<engine::Material> normalMaterial;  // none: the object keeps what it wore
    std::shared_ptr<engine::Material> blueprintMaterial;
    std::string usableHeaderText;
    std::string affordableHeaderText;
    std::string unaffordableHeaderText;
    engine::Color usableOutlineColour;
    engine::Color affordableOutlineColour;
    engine::Color unaffordableOutlineColour;
    engine::Color affordablePriceColour;
    engine::Color unaffordablePriceColour;
    engine::Color unaffordableResourceColour;
    engine::Ref<engine::Renderer> orbMesh;       // taken from the orb when unset
    engine::Ref<ScaleAnimation> orbAnimation;  // taken from the orb when unset

    // When present, the bubble shows this instead of the price text.
    std::optional<std::string> overridePriceText;
    // Told when the bubble is shown and when it is dismissed.
    std::function<void()> onBecameVisible;
    std::function<void()> onBecameHidden;

    // Appends (duplicates allowed); removeCallback removes the first registration.
    void registerCallback(Callback* callback) { callbacks_.add(callback); }
    void removeCallback(Callback* callback) { callbacks_.remove(callback); }

    // Shows and hides the parts for the new state; nothing at all when it is the current state.
    void changeState(State newState);
    // By state name ("Usable", "Closed", ...); a name that is no state is ignored.
    void changeState(std::string_view stateName);
    // Replaces the price and checks at once whether the carried resources cover it.
    void setPrice(const ResourceList& newPrice);
    const ResourceList& getPrice() const { return price; }
    State getCurrentState() const { return editorState; }

    // The price as rich text: each element "<color=#RRGGBB>N</color><sprite name=ID>" in its
    // kind's text colour (unaffordableResourceColour when not covered), three spaces between.
    const std::string& priceText() const { return priceText_; }
    // Sets the state to Affordable or Unaffordable by what the boy carries, and refreshes the bubble.
    void checkAffordable();
    // The bubble's colours and header for the state, and the orb's colour.
    void checkVisuals();
    // The for-sale look of the object inside; turning it off also empties the price text.
    void setBuyable(bool on);
    // What a hit on the orb does, when the point is Usable or Affordable; ignored otherwise.
    void use();

    // What the bubble shows now.
    const std::string& currentHeaderText() const { return currentHeaderText_; }
    const engine::Color& currentPriceColour() const { return currentPriceColour_; }
    const engine::Color& currentOutlineColour() const { return currentOutlineColour_; }
    // The bubble and its content while it shows, else null.
    UISmallSpeechBubble* speechBubble() const { return speechBubble_.get(); }
    InteractionPointBubble* iPointBubble() const { return iPointBubble_.get(); }
    void dismissBubble();

    void start() override;
    void onEnable() override;

    // Damageable::Callback (the orb): hits are refused and acted on.
    engine::GameObject* sceneObject() override { return &gameObject(); }
    void onDamage(Damageable& damageable, float amount, const Pushback& pushback,
                  std::span<const Damageable::Effect> effects) override;
    void onDeath(Damageable&) override {}
    Opinion shouldReceiveDamage(float, const Pushback&, std::span<const Damageable::Effect>) override {
        return Opinion::no;
    }
    void onTargetedChange(Damageable&, bool) override {}

    // InventoryController::Callback.
    void collectedResourcesUpdated(InventoryController& controller) override;

    // LayerProbe::Callback (the bubble probe).
    void onProbeEnter(LayerProbe& probe, engine::Collider& other) override;
    void onProbeStay(LayerProbe&, engine::Collider&) override {}
    void onProbeExit(LayerProbe& probe, engine::Collider& other) override;

    static void declareFields(engine::Fields<InteractionPoint>& f);

private:
    void showBubble();
    void updateBubbleContent();
    engine::Routine reEnableLater();

    engine::CallbackList<Callback> callbacks_;
    engine::Ref<UISmallSpeechBubble> speechBubble_;
    engine::Ref<InteractionPointBubble> iPointBubble_;
    std::string currentHeaderText_;
    engine::Color currentPriceColour_;
    engine::Color currentOutlineColour_;
    State currentState_ = State::Usable;
    std::string priceText_;
    bool bubbleShown_ = false;
    bool using_ = false;
    bool reEnablePending_ = false;
    bool showsBlueprint_ = false;
    std::vector<std::shared_ptr<engine::Material>> originalMaterials_;  // worn before the for-sale look
};

}  // namespace game

template <>
struct engine::EnumNames<game::InteractionPoint::State> {
    using S = game::InteractionPoint::State;
    static constexpr EnumName<S> names[] = {{S::Usable, "Usable"},
                                            {S::Closed, "Closed"},
                                            {S::Affordable, "Affordable"},
                                            {S::Unaffordable, "Unaffordable"},
                                            {S::OpenEmpty, "OpenEmpty"}};
};
