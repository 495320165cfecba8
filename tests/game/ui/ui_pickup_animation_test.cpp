/*
 * Checks where the icons that fly between the world and the HUD start and end, and that they go
 * away on landing. A pickup call makes a flight whose fromPoint and toPoint are set at once, so
 * most tests compare the points without letting time pass. World points go through the camera and
 * HUD points through their transform, and both are divided by the canvas scale. The last flag of a
 * call swaps the two ends.
 */
#include "game/ui/ui_pickup_animation.h"

#include <gtest/gtest.h>

#include "game/state/resource_list.h"
#include "tests/game/ui/hud_world.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using hud_test::HudWorld;

// Half a unit of tolerance takes up the float error of the camera and transform arithmetic.
void expectNear(const Vector2& actual, const Vector2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.5f);
    EXPECT_NEAR(actual.y, expected.y, 0.5f);
}

// Where a world point shows, in canvas units (the canvas's scale is 1 here).
Vector2 screenOf(HudWorld& hud, const Vector3& world) {
    const Vector3 screen = hud.camera->worldToScreenPoint(world);
    return {screen.x, screen.y};
}

// The point of a counter where flights land: 31 units right of its origin, on the canvas.
Vector2 landingOf(game::UIItemCount& counter) {
    // The offset is in the counter's own space, so it goes through the transform and follows the
    // counter's place and scale; z is dropped, as flights move in two dimensions.
    const Vector3 world = counter.transform().transformPoint(Vector3(game::UIPickupAnimation::kCounterOffset, 0, 0));
    return {world.x, world.y};
}

TEST(UIPickupAnimationTest, AFlightGoesFromTheWorldPointToItsKindsCounterAndIsGoneWhenItLands) {
    HudWorld hud;
    game::ResourceList list;
    list.addResource(&hud.gem, 3);
    hud.items->setItems(list);
    hud.world.step();  // the panel's counter is placed
    game::UIItemCount& counter = *hud.items->getItemCountPanel(&hud.gem);
    const Vector3 from(2, 1, 10);

    // With no end point given, the flight looks up the gem's own counter; false sends it towards
    // that counter.
    hud.flights->animateResourcePickup(&hud.gem, from, std::nullopt, false);
    const std::vector<game::UIMoveAnimation*> flying = hud.liveFlights();
    ASSERT_EQ(flying.size(), 1u);
    // The flight is destroyed when it lands, so this reference must not be used after the second
    // runFor below.
    game::UIMoveAnimation& flight = *flying[0];
    EXPECT_EQ(flight.getComponent<engine::Image>()->sprite(), hud.gem.icon.get());
    expectNear(flight.fromPoint, screenOf(hud, from));
    expectNear(flight.toPoint, landingOf(counter));
    // The icon has to stand at its start before the first frame, or it would flash up somewhere
    // else.
    expectNear(flight.rectTransform->anchoredPosition(), screenOf(hud, from));

    hud.world.runFor(HudWorld::kFlightTime / 2);
    const Vector2 halfway = flight.rectTransform->anchoredPosition();
    // Halfway in time need not be halfway in space, so the test asks for a distance from both ends
    // and not for the midpoint.
    EXPECT_GT((halfway - flight.fromPoint).magnitude(), 1.0f);
    EXPECT_GT((halfway - flight.toPoint).magnitude(), 1.0f);
    EXPECT_EQ(hud.flights->flightsUnderWay(), 1);
    // One and a half flight times in all, which leaves room for frames that do not add up exactly.
    hud.world.runFor(HudWorld::kFlightTime);
    EXPECT_TRUE(hud.liveFlights().empty());
    EXPECT_EQ(hud.flights->flightsUnderWay(), 0);
    EXPECT_TRUE(hud.flightTemplate->gameObject().alive()) << "the template stays";
}

TEST(UIPickupAnimationTest, SpendingFliesBackAndAKindWithoutACounterFliesToTheTarget) {
    HudWorld hud;
    const Vector3 from(-3, 0, 12);
    // No items were set, so the gem has no counter and flightTarget stands in with the same
    // offset. True makes it the start and the world point the end.
    hud.flights->animateResourcePickup(&hud.gem, from, std::nullopt, true);
    ASSERT_EQ(hud.liveFlights().size(), 1u);
    game::UIMoveAnimation& flight = *hud.liveFlights()[0];
    const Vector3 target = hud.flightTarget->transform().transformPoint(Vector3(game::UIPickupAnimation::kCounterOffset, 0, 0));
    expectNear(flight.fromPoint, {target.x, target.y});
    expectNear(flight.toPoint, screenOf(hud, from));

    // A given end point is used as it is.
    hud.flights->animateResourcePickup(&hud.gem, from, Vector2(50, 60), false);
    // No time has passed, so the first flight is still in the air and the new one is at index 1.
    ASSERT_EQ(hud.liveFlights().size(), 2u);
    expectNear(hud.liveFlights()[1]->toPoint, {50, 60});
}

TEST(UIPickupAnimationTest, PointsAreDividedByTheCanvasScale) {
    HudWorld hud;
    hud.canvas->setScaleFactor(2);
    hud.world.step();
    const Vector3 from(1, 2, 10);
    // The offset (32, -32) is applied in the target's space first and the result divided by the
    // scale: a screen point of (400, 300) becomes (200, 150) at scale 2.
    hud.flights->animateResourcePickupTo(&hud.gem, from, hud.flightTarget, Vector2(32, -32), false);
    ASSERT_EQ(hud.liveFlights().size(), 1u);
    game::UIMoveAnimation& flight = *hud.liveFlights()[0];
    expectNear(flight.fromPoint, screenOf(hud, from) / 2);
    const Vector3 end = hud.flightTarget->transform().transformPoint(Vector3(32, -32, 0));
    expectNear(flight.toPoint, Vector2(end.x, end.y) / 2);
}

TEST(UIPickupAnimationTest, AMoveFliesFromTheOriginsCentreToTheTargetsCentre) {
    HudWorld hud;
    engine::GameObject* origin = hud.world.create("Origin", &hud.canvas->gameObject());
    engine::RectTransform& originRect = engine::RectTransform::of(*origin);
    originRect.setLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {-100, 40}, {50, 50});
    hud.flights->pickupAnimationOrigin = &originRect;
    hud.flights->animateResourceMove(&hud.gem);
    ASSERT_EQ(hud.liveFlights().size(), 1u);
    game::UIMoveAnimation& flight = *hud.liveFlights()[0];
    const Vector3 originCentre = origin->transform().position();
    expectNear(flight.fromPoint, {originCentre.x, originCentre.y});
    // The pivot need not be in the middle of the target, so the centre is taken from its rectangle
    // and then carried to the canvas.
    const Vector3 targetCentre = hud.flightTarget->transform().transformPoint(
        Vector3(hud.flightTarget->rect().center().x, hud.flightTarget->rect().center().y, 0));
    expectNear(flight.toPoint, {targetCentre.x, targetCentre.y});
}

TEST(UIPickupAnimationTest, WithoutATemplateOrAHiddenLayerNothingFlies) {
    HudWorld hud;
    hud.flights->gameObject().setActive(false);
    hud.flights->animateResourcePickup(&hud.gem, Vector3(0, 0, 10), std::nullopt, false);
    // The layer is shown again before the look, so that the empty result is not owed to the layer
    // being hidden, and the second half tests the missing template alone.
    hud.flights->gameObject().setActive(true);
    EXPECT_TRUE(hud.liveFlights().empty());
    hud.flights->pickupAnimationTemplate = nullptr;
    hud.flights->animateResourcePickup(&hud.gem, Vector3(0, 0, 10), std::nullopt, false);
    EXPECT_TRUE(hud.liveFlights().empty());
}

}  // namespace
