// The demo level's imagination spot, played through the level's own boy: a swipe walks him up to
// it, its bubble shows while he stands by, a tap swings his sword at the orb, and the imagined
// crates appear.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "game/physics/damageable.h"
#include "game/world/interaction_point.h"
#include "game/world/interaction_point_bubble.h"
#include "tests/scenarios/scenario_content.h"

namespace scenario_test {
namespace {

TEST(ImaginationSpot, TheBoyWalksUpStrikesTheOrbWithHisSwordAndTheCratesAppear) {
    ContentWorld content;
    ASSERT_TRUE(content.load("Platformer Level"));
    engine::GameObject* boy = content.find("Boy");
    engine::GameObject* spot = content.find("Imagination Spot");
    engine::GameObject* crates = content.find("Imagined Crates");
    ASSERT_TRUE(boy && spot && crates);
    auto* point = spot->getComponent<game::InteractionPoint>();
    ASSERT_NE(point, nullptr);
    game::Damageable* orb = point->orb.get();
    ASSERT_NE(orb, nullptr);
    content.world().step();
    EXPECT_EQ(point->getCurrentState(), game::InteractionPoint::State::Usable);
    EXPECT_FALSE(crates->activeSelf());
    EXPECT_EQ(point->speechBubble(), nullptr);

    // Down and to the left on the screen: towards the spot behind him.
    const double now = content.world().time().unscaledTime;
    content.world().script().swipe(now + 0.1, 0.3, {960, 540}, {905, 455});
    content.world().runFor(2.0);
    const engine::Vector3 toOrb = orb->transform().position() - boy->transform().position();
    EXPECT_LT(engine::Vector3(toOrb.x, 0, toOrb.z).magnitude(), 3.0f);
    game::InteractionPointBubble* shown = point->iPointBubble();
    ASSERT_NE(shown, nullptr) << "the bubble shows while he stands by the spot";
    EXPECT_EQ(shown->titleLabel->text(), "Imagine!");
    EXPECT_EQ(shown->headerLabel->text(), point->usableHeaderText);

    content.world().script().tap(content.world().time().unscaledTime + 0.1, {960, 540}, 0, 0.05);
    content.world().runFor(1.0);
    EXPECT_EQ(point->getCurrentState(), game::InteractionPoint::State::OpenEmpty);
    EXPECT_TRUE(crates->activeSelf());
    EXPECT_FALSE(orb->gameObject().activeSelf());
    EXPECT_EQ(orb->health(), orb->maxHealth);
    EXPECT_EQ(point->speechBubble(), nullptr);

    content.world().runFor(1.0);  // popped in
    EXPECT_NEAR(crates->transform().child(0).localScale().x, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace scenario_test
