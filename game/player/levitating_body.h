#pragma once
// LevitatingBody: lets the boy drive a real Levitating through the small CharacterBody interface
// he was written against. It only forwards; the body's state stays on the Levitating.
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/player/character_body.h"

namespace game {

class Levitating;

class LevitatingBody : public engine::Component, public CharacterBody {
public:
    engine::Ref<Levitating> levitating;  // when unset: the one on this object

    // The body forwarded to, or nullptr (then movement does nothing and reads as standing still).
    Levitating* body() const;

    void setMovement(float angle, float speed) override;
    float getAngle() const override;
    float getVelocity() const override;
    void addForce(const engine::Vector3& force) override;
    engine::Vector3 calculateOutsideForces() const override;

    static void declareFields(engine::Fields<LevitatingBody>& f);
};

}  // namespace game
