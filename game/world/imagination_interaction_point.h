#pragma once
// ImaginationInteractionPoint: the simplest client of an interaction point: striking the orb
// makes an imagined object appear (a bridge, a crate). Once its story point is done the spot
// starts used up with the object already there.
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/world/interaction_point.h"

namespace game {

class GameState;
struct SoundEffect;
struct StoryPoint;

class ImaginationInteractionPoint : public engine::Component, public InteractionPoint::Callback {
public:
    // Settings (level data).
    engine::Ref<engine::GameObject> imaginedObject;
    const StoryPoint* storyPoint = nullptr;         // optional
    const SoundEffect* overrideHitSound = nullptr;  // optional: the point's hit sound from now on
    engine::Ref<InteractionPoint> interactionPoint;
    const GameState* gameState = nullptr;  // when unset: the point's inventory controller's

    void start() override;

    void onInteract(InteractionPoint& iPoint) override;
    void onReEnable(InteractionPoint&) override {}

    static void declareFields(engine::Fields<ImaginationInteractionPoint>& f);

private:
    GameState* progressStore() const;
};

}  // namespace game
