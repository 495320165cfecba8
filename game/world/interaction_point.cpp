/*
 * Drives an interaction point from three kinds of event: hits on the orb, changes in the carried
 * resources, and colliders at the bubble probe. start() registers for those whose source is set.
 * State changes go through changeState, which shows the parts, switches the for-sale look and
 * recolours through checkVisuals; checkAffordable builds the price text and picks between the two
 * sale states. use() tells the clients, empties the point, takes the price and may start the
 * routine that brings it back.
 */
#include "game/world/interaction_point.h"

#include <algorithm>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/math/color32.h"
#include "engine/render/material.h"
#include "engine/render/material_codec.h"
#include "engine/render/mesh_renderer.h"
#include "game/audio/audio_effect.h"
#include "game/dialogue/ui_small_speech_bubble.h"
#include "game/foundation/scale_animation.h"
#include "game/state/resource_type.h"
#include "game/world/interaction_point_bubble.h"

namespace game {

namespace {

// Shows or hides a part; `pop` runs its scale animation forwards when it comes into view.
void show(engine::GameObject* part, bool visible, ScaleAnimation* pop = nullptr) {
    if (!part) return;
    // Read before setActive, which would otherwise hide the difference: a part already in view
    // must not pop again.
    const bool wasVisible = part->activeSelf();
    part->setActive(visible);
    if (visible && !wasVisible && pop) pop->beginAnimation();
}

// "RRGGBB", upper case, of the colour as 8-bit channels.
std::string hexRgb(const engine::Color& colour) { return engine::Color32::fromColor(colour).toHex().substr(1, 6); }

}  // namespace

void InteractionPoint::declareFields(engine::Fields<InteractionPoint>& f) {
    f.field("editorState", &InteractionPoint::editorState)
        .field("reUsable", &InteractionPoint::reUsable)
        .field("price", &InteractionPoint::price)
        .field("titleText", &InteractionPoint::titleText)
        .field("subtitleText", &InteractionPoint::subtitleText)
        .field("descriptionText", &InteractionPoint::descriptionText)
        .field("orb", &InteractionPoint::orb)
        .field("closedScrew", &InteractionPoint::closedScrew)
        .field("objectInside", &InteractionPoint::objectInside)
        .field("particles", &InteractionPoint::particles)
        .field("inventoryController", &InteractionPoint::inventoryController)
        .field("uiProbe", &InteractionPoint::uiProbe)
        .field("hitSoundPlayer", &InteractionPoint::hitSoundPlayer)
        .field("uiBubbleTemplate", &InteractionPoint::uiBubbleTemplate)
        .field("normalMaterial", &InteractionPoint::normalMaterial)
        .field("blueprintMaterial", &InteractionPoint::blueprintMaterial)
        .field("usableHeaderText", &InteractionPoint::usableHeaderText)
        .field("affordableHeaderText", &InteractionPoint::affordableHeaderText)
        .field("unaffordableHeaderText", &InteractionPoint::unaffordableHeaderText)
        .field("usableOutlineColour", &InteractionPoint::usableOutlineColour)
        .field("affordableOutlineColour", &InteractionPoint::affordableOutlineColour)
        .field("unaffordableOutlineColour", &InteractionPoint::unaffordableOutlineColour)
        .field("affordablePriceColour", &InteractionPoint::affordablePriceColour)
        .field("unaffordablePriceColour", &InteractionPoint::unaffordablePriceColour)
        .field("unaffordableResourceColour", &InteractionPoint::unaffordableResourceColour)
        .field("orbMesh", &InteractionPoint::orbMesh)
        .field("orbAnimation", &InteractionPoint::orbAnimation);
}

void InteractionPoint::start() {
    if (Damageable* target = orb.get()) {
        if (!orbMesh) orbMesh = target->gameObject().getComponentInChildren<engine::Renderer>(true);
        if (!orbAnimation) orbAnimation = target->gameObject().getComponentInChildren<ScaleAnimation>(true);
        target->registerCallback(this);
    }
    // A point placed from a template cannot name the level's inventory: it takes the scene's.
    if (!inventoryController) inventoryController = gameObject().scene().findObjectOfType<InventoryController>(true);
    // Comes after the lookup, so a controller found in the scene reports its changes too.
    if (InventoryController* carried = inventoryController.get()) carried->registerCallback(this);
    if (LayerProbe* probe = uiProbe.get()) probe->registerCallback(this);
    // With a price, the carried resources decide the state whatever was authored; a free point
    // only gets the colours of its authored state.
    if (!price.elements.empty()) {
        checkAffordable();
    } else {
        checkVisuals();
    }
}

void InteractionPoint::onEnable() {
    // The wait for a reusable point to come back belongs to this object: when it was switched off
    // during the wait, the wait starts again instead of leaving the point used up for good.
    if (reEnablePending_) startRoutine(reEnableLater());
}

void InteractionPoint::changeState(State newState) {
    if (newState == currentState_) return;
    const State before = currentState_;
    show(closedScrew.get(), newState == State::Closed);

    const bool viewable = newState != State::OpenEmpty && newState != State::Closed;
    if (ScaleAnimation* inside = objectInside.get()) show(&inside->gameObject(), viewable, inside);
    show(particles.get(), viewable);
    // A probe on the point's own object is left alone: hiding it would switch off the point
    // itself.
    if (LayerProbe* probe = uiProbe.get(); probe && &probe->gameObject() != &gameObject()) {
        show(&probe->gameObject(), viewable);
    }

    const bool interactable = newState == State::Usable || newState == State::Affordable;
    if (Damageable* target = orb.get()) show(&target->gameObject(), interactable, orbAnimation.get());

    // The for-sale look changes only on entering or leaving the pair Affordable and Unaffordable.
    // Usable to Affordable turns it on, Affordable to OpenEmpty turns it off, and Affordable to
    // Unaffordable does neither. Turning it off within the pair would also empty the price text
    // that checkAffordable has just built.
    if ((before == State::Affordable && newState != State::Unaffordable) ||
        (before == State::Unaffordable && newState != State::Affordable)) {
        setBuyable(false);
    }
    if ((newState == State::Affordable && before != State::Unaffordable) ||
        (newState == State::Unaffordable && before != State::Affordable)) {
        setBuyable(true);
    }

    // Both copies are set before checkVisuals, which picks its colours by editorState.
    currentState_ = newState;
    editorState = newState;
    if (newState != State::OpenEmpty) checkVisuals();
}

void InteractionPoint::changeState(std::string_view stateName) {
    // The match is exact, including case: "Closed" is found, "closed" is not.
    for (const auto& entry : engine::enumNames<State>()) {
        if (entry.name == stateName) {
            changeState(entry.value);
            return;
        }
    }
}

void InteractionPoint::setPrice(const ResourceList& newPrice) {
    price = newPrice;
    // This puts the point up for sale from any state, Closed and OpenEmpty included. An empty
    // price counts as covered, so it gives Affordable, not Usable.
    checkAffordable();
}

void InteractionPoint::setBuyable(bool on) {
    ScaleAnimation* inside = objectInside.get();
    engine::MeshRenderer* renderer =
        inside ? inside->gameObject().getComponentInChildren<engine::MeshRenderer>(true) : nullptr;
    if (renderer && blueprintMaterial) {
        // Saved only on the first switch to the for-sale look; a repeated call would save the
        // blueprint material as the original.
        if (on && !showsBlueprint_) originalMaterials_ = renderer->sharedMaterials();
        // Every material slot is filled with the same material, so a renderer with three slots
        // gets it three times; one without slots still gets one.
        const size_t slots = std::max<size_t>(1, renderer->materialCount());
        if (on) {
            renderer->setSharedMaterials(std::vector<std::shared_ptr<engine::Material>>(slots, blueprintMaterial));
        } else if (normalMaterial) {
            renderer->setSharedMaterials(std::vector<std::shared_ptr<engine::Material>>(slots, normalMaterial));
        } else if (showsBlueprint_) {
            // No normal material to put back: the object gets back what it wore before.
            renderer->setSharedMaterials(originalMaterials_);
        }
        showsBlueprint_ = on;
    }
    if (!on) priceText_.clear();
}

void InteractionPoint::checkVisuals() {
    // In start() this is still the authored state, as changeState may not have run.
    switch (editorState) {
        case State::Affordable:
            currentPriceColour_ = affordablePriceColour;
            currentOutlineColour_ = affordableOutlineColour;
            currentHeaderText_ = affordableHeaderText;
            break;
        case State::Unaffordable:
            currentPriceColour_ = unaffordablePriceColour;
            currentOutlineColour_ = unaffordableOutlineColour;
            currentHeaderText_ = unaffordableHeaderText;
            break;
        default:
            // Usable, Closed and OpenEmpty share this look. The price colour keeps its last value
            // unless an override text needs one.
            currentOutlineColour_ = usableOutlineColour;
            currentHeaderText_ = usableHeaderText;
            if (overridePriceText) currentPriceColour_ = affordablePriceColour;
            break;
    }
    if (InteractionPointBubble* content = iPointBubble_.get()) {
        content->setVisuals(currentHeaderText_, currentPriceColour_, currentOutlineColour_);
    }
    if (engine::Renderer* renderer = orbMesh.get()) {
        for (engine::Material* material : renderer->materials()) material->setColor(currentOutlineColour_);
    }
}

void InteractionPoint::checkAffordable() {
    priceText_.clear();
    // One uncovered element is enough to make the whole price unaffordable. With a price of 5 and
    // 2 and 7 and 1 carried, the first element gets its kind's colour, the second
    // unaffordableResourceColour, and the state becomes Unaffordable.
    bool covered = true;
    const InventoryController* carried = inventoryController.get();
    bool first = true;
    for (const ResourceAndCount& element : price.elements) {
        // An element without a kind is left out of both the text and the check, so it cannot block
        // the purchase.
        if (!element.type) {
            engine::log::error("A price element has no resource kind", &gameObject());
            continue;
        }
        // Without a controller nothing counts as carried, so any element asking for one or more is
        // uncovered.
        const int count = carried ? carried->countCollectedResources(element.type) : 0;
        const bool elementCovered = count >= element.count;
        if (!elementCovered) covered = false;
        const engine::Color& colour = elementCovered ? element.type->textColour : unaffordableResourceColour;
        if (!first) priceText_ += "   ";
        first = false;
        priceText_ += "<color=#" + hexRgb(colour) + ">" + std::to_string(element.count) + "</color><sprite name=" +
                      element.type->id + ">";
    }
    changeState(covered ? State::Affordable : State::Unaffordable);
    // Needed even when the state stays the same: changeState then returns early, and setVisuals
    // carries no price text, so a new amount would not reach the bubble.
    updateBubbleContent();
}

void InteractionPoint::use() {
    // Only a point whose orb shows can be used: a second hit in the same frame, or one that
    // arrives while the clients are still being told, finds the point used.
    if (using_ || (currentState_ != State::Usable && currentState_ != State::Affordable)) return;
    // Set before the clients are told, so a client that causes another hit cannot start a second
    // use.
    using_ = true;
    if (AudioEffect* sound = hitSoundPlayer.get()) sound->play();
    callbacks_.notify([this](Callback& client) { client.onInteract(*this); });
    // Read after the clients have run: if one of them changes the state in onInteract, the new
    // state decides whether the price is taken.
    const State before = currentState_;
    // Emptied before payment, so a resource update raised by the payment finds no sale state and
    // cannot put the point back up for sale.
    changeState(State::OpenEmpty);
    if (before == State::Affordable) {
        if (InventoryController* carried = inventoryController.get()) {
            carried->removeResources(price, true, transform().position());
        } else {
            engine::log::error("Interaction point without an inventory controller: the price is not taken", &gameObject());
        }
    }
    dismissBubble();
    using_ = false;
    if (reUsable) {
        // Marks the wait as open, so that onEnable can start it again after an interruption.
        reEnablePending_ = true;
        startRoutine(reEnableLater());
    }
}

engine::Routine InteractionPoint::reEnableLater() {
    co_await engine::waitSeconds(kReEnableDelay);
    // If onEnable has started a second wait, the first to finish clears the flag and the other
    // ends here, so clients hear onReEnable once.
    if (!reEnablePending_) co_return;
    reEnablePending_ = false;
    changeState(State::Usable);
    // Told after the change, so a client sees Usable and can call setPrice to offer the point for
    // sale again.
    callbacks_.notify([this](Callback& client) { client.onReEnable(*this); });
}

// Amount, pushback and effects play no part: any hit counts as one use.
void InteractionPoint::onDamage(Damageable&, float, const Pushback&, std::span<const Damageable::Effect>) { use(); }

void InteractionPoint::collectedResourcesUpdated(InventoryController&) {
    // checkAffordable always ends in a sale state, so running it in another state would reopen a
    // closed or used-up point whenever a resource is picked up.
    if (currentState_ == State::Affordable || currentState_ == State::Unaffordable) checkAffordable();
}

void InteractionPoint::onProbeEnter(LayerProbe&, engine::Collider&) { showBubble(); }

void InteractionPoint::onProbeExit(LayerProbe&, engine::Collider&) { dismissBubble(); }

void InteractionPoint::showBubble() {
    // A second collider of the boy coming in keeps the one bubble.
    if (bubbleShown_ && speechBubble_) return;
    // A subtitle alone does not bring up a bubble.
    if (titleText.empty() && descriptionText.empty() && priceText_.empty()) return;
    if (!uiBubbleTemplate) {
        engine::log::error("Interaction point without a bubble template", &gameObject());
        return;
    }
    UISmallSpeechBubble* bubble = UISmallSpeechBubble::templateShow(*uiBubbleTemplate, "", &gameObject(), kBubbleOffset, &gameObject());
    if (!bubble) return;
    speechBubble_ = bubble;
    iPointBubble_ = bubble->gameObject().getComponentInChildren<InteractionPointBubble>(true);
    bubbleShown_ = true;
    // Filled before onBecameVisible, so the listener finds the finished bubble.
    updateBubbleContent();
    if (onBecameVisible) onBecameVisible();
}

void InteractionPoint::dismissBubble() {
    // Both use() and the probe exit lead here; the flag lets onBecameHidden run once for each
    // bubble shown.
    if (!bubbleShown_) return;
    if (UISmallSpeechBubble* bubble = speechBubble_.get()) bubble->dismiss();
    speechBubble_ = nullptr;
    iPointBubble_ = nullptr;
    bubbleShown_ = false;
    if (onBecameHidden) onBecameHidden();
}

void InteractionPoint::updateBubbleContent() {
    InteractionPointBubble* content = iPointBubble_.get();
    // With no bubble in view there is nothing to fill, so checkAffordable may call this at any
    // time; showBubble fills a new bubble from the stored texts and colours.
    if (!content) return;
    content->setup(titleText, subtitleText, descriptionText, overridePriceText ? *overridePriceText : priceText_,
                   currentHeaderText_, currentPriceColour_, currentOutlineColour_);
}

}  // namespace game
