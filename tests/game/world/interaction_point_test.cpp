// The interaction point made from the game's template: what each state shows, the price check
// against what the boy carries, the for-sale look, using the point (payment, the save file, the
// reusable point's return), the bubble the probe shows, and the imagination spot.
#include "game/world/interaction_point.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backends/null/null_audio.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/audio_effect.h"
#include "game/audio/sound_effect.h"
#include "game/state/story_point.h"
#include "game/ui/floating_ui.h"
#include "game/world/imagination_interaction_point.h"
#include "tests/game/world/interaction_point_world.h"

namespace world_test {
namespace {

// Builds a fresh PointWorld for each test or table row, sets the point's fields by hand and lets
// the first step start it with them. After that the tests push from three sides: carried
// resources, which re-check the price within the call; takeDamage on the orb, which uses the
// point; and bodies moved into the bubble probe, which are given a few frames to be noticed.
// Results are read from the point's parts, from the client's log with the state at each call, from
// the save file and from the null audio's events.
const std::string kGemsCovered = "<color=#FFD933>3</color><sprite name=gem>";
// A covered count wears the kind's own text colour. PointWorld gives the shard 0.2, 0.4, 1.0, and
// times 255 that is 51, 102, 255, or 3366FF in hex.
const std::string kShardCovered = "<color=#3366FF>1</color><sprite name=shard>";
// A count that is not covered wears the point's unaffordableResourceColour instead. PointWorld
// sets that to pure red, so this string does not hang on the template's colour.
const std::string kShardMissing = "<color=#FF0000>1</color><sprite name=shard>";

// Strikes the orb twice in its update, as the sword and the force field do when they land in the
// same frame.
class TwoStrikes : public engine::Component {
public:
    // A Ref and not a bare pointer, so that it reads as null once the orb is destroyed.
    engine::Ref<game::Damageable> target;
    // Set by the test to pick the frame in which both strikes land.
    bool armed = false;
    void update() override {
        if (!armed) return;
        // Disarmed before striking, so one arming gives two strikes in one frame and none in the
        // next.
        armed = false;
        for (int i = 0; i < 2; ++i) {
            // The target is looked up again for the second strike, because the first one runs the
            // whole use of the point and its callbacks.
            if (game::Damageable* orb = target.get()) orb->takeDamage(4);
        }
    }
};

// Counts the Play events whose clip has exactly this name. The log is not cleared in these tests,
// so the count covers the world's whole life so far.
int playsOf(PointWorld& w, const std::string& clip) {
    int count = 0;
    for (const auto& event : w.world.audio().events(engine::NullAudio::EventType::Play)) count += event.clip == clip ? 1 : 0;
    return count;
}

TEST(InteractionPointPrice, EachElementIsColouredByWhetherItIsCoveredAndTheStateFollowsTheCarriedResources) {
    PointWorld w;
    // Gems alone: they cover their part of the price and leave the shard missing, which gives one
    // element of each colour.
    w.carry(w.gems, 3);
    // Written straight into the field, so nothing is checked until the step below; setPrice would
    // check at once.
    w.point->price = w.threeGemsOneShard();
    w.world.step();

    // One missing kind is enough to make the whole price unaffordable, although the gems keep
    // their covered colour in the text.
    EXPECT_EQ(w.point->getCurrentState(), State::Unaffordable);
    EXPECT_EQ(w.point->priceText(), kGemsCovered + "   " + kShardMissing);
    // The orb goes, so there is nothing to strike, while the object inside stays as a view of what
    // is for sale.
    EXPECT_FALSE(w.orbObject()->activeSelf());
    EXPECT_TRUE(w.inside()->activeSelf());
    EXPECT_EQ(w.point->currentPriceColour(), w.point->unaffordablePriceColour);
    EXPECT_EQ(w.point->currentOutlineColour(), w.point->unaffordableOutlineColour);
    EXPECT_EQ(w.point->currentHeaderText(), w.point->unaffordableHeaderText);

    // No step follows: the point hears of the new shard inside this call, and state, text and orb
    // have changed when it returns.
    w.carry(&w.shard, 1);
    EXPECT_EQ(w.point->getCurrentState(), State::Affordable);
    EXPECT_EQ(w.point->priceText(), kGemsCovered + "   " + kShardCovered);
    EXPECT_TRUE(w.orbObject()->activeSelf());
    EXPECT_EQ(w.point->currentPriceColour(), w.point->affordablePriceColour);
    EXPECT_EQ(w.point->currentHeaderText(), w.point->affordableHeaderText);
    // The orb pops in and takes the outline colour.
    w.world.runFor(0.5);
    EXPECT_NEAR(w.orbObject()->transform().localScale().x, 1.0f, 1e-4f);
    ASSERT_NE(w.point->orbMesh->sharedMaterial(), nullptr);
    EXPECT_EQ(w.point->orbMesh->sharedMaterial()->color(), w.point->affordableOutlineColour);
}

TEST(InteractionPointLook, TheBlueprintStaysWhileForSaleAndUsedUpRestoresTheNormalMaterial) {
    PointWorld w;
    // Two fresh materials, so that comparing pointers tells exactly which one the renderer wears.
    auto blueprint = std::make_shared<engine::Material>();
    auto normal = std::make_shared<engine::Material>();
    w.point->blueprintMaterial = blueprint;
    w.point->normalMaterial = normal;
    w.world.step();
    // Without a price the point is not for sale, so starting it must not put the blueprint on.
    EXPECT_NE(w.insideRenderer()->sharedMaterial(), blueprint.get());

    w.point->setPrice(w.threeGemsOneShard());  // nothing carried: checked at once
    EXPECT_EQ(w.point->getCurrentState(), State::Unaffordable);
    EXPECT_EQ(w.insideRenderer()->sharedMaterial(), blueprint.get());

    // Three gems still leave the shard missing; the state turns only with the next call.
    w.carry(w.gems, 3);
    w.carry(&w.shard, 1);
    EXPECT_EQ(w.point->getCurrentState(), State::Affordable);
    EXPECT_EQ(w.insideRenderer()->sharedMaterial(), blueprint.get());

    // One gem less leaves 2 of the 3 needed, so the point falls back to Unaffordable. The
    // blueprint has to survive moves between the two for-sale states in both directions.
    game::ResourceList oneGem;
    oneGem.addResource(w.gems, 1);
    // The false asks for no flights, so the empty position after it does not matter.
    w.controller->removeResources(oneGem, false, {});
    EXPECT_EQ(w.point->getCurrentState(), State::Unaffordable);
    EXPECT_EQ(w.insideRenderer()->sharedMaterial(), blueprint.get());
    EXPECT_FALSE(w.point->priceText().empty());

    // Leaving the for-sale states is what ends the look: the normal material returns and the price
    // text is emptied.
    w.point->changeState(State::OpenEmpty);
    EXPECT_EQ(w.insideRenderer()->sharedMaterial(), normal.get());
    EXPECT_TRUE(w.point->priceText().empty());
}

TEST(InteractionPointLook, WithoutANormalMaterialTheObjectGetsBackWhatItWoreBeforeTheBlueprint) {
    PointWorld w;  // the template's blueprint, no normal material
    // Both facts come from the template. If its data changed, the checks below would pass or fail
    // for the wrong reason, so the test stops here.
    ASSERT_NE(w.point->blueprintMaterial, nullptr);
    ASSERT_EQ(w.point->normalMaterial, nullptr);
    w.world.step();
    // Taken after the start and before the price, so it is the material the object wore just
    // before the blueprint.
    engine::Material* own = w.insideRenderer()->sharedMaterial();
    ASSERT_NE(own, nullptr);
    w.point->setPrice(w.threeGemsOneShard());
    EXPECT_EQ(w.insideRenderer()->sharedMaterial(), w.point->blueprintMaterial.get());
    w.point->changeState(State::OpenEmpty);
    // The very same material object has to come back, not an equal copy.
    EXPECT_EQ(w.insideRenderer()->sharedMaterial(), own);
}

TEST(InteractionPointLook, WithoutABlueprintMaterialTheObjectKeepsItsLookAndOnlyThePriceTextGoes) {
    PointWorld w;
    // Cleared before the first step, so the point never has a blueprint to put on.
    w.point->blueprintMaterial = nullptr;
    w.world.step();
    engine::Material* own = w.insideRenderer()->sharedMaterial();
    ASSERT_NE(own, nullptr);
    w.point->setPrice(w.threeGemsOneShard());
    EXPECT_EQ(w.insideRenderer()->sharedMaterial(), own);
    // Closed is the other state that is neither usable nor for sale, and it empties the price text
    // just as OpenEmpty does above.
    w.point->changeState(State::Closed);
    EXPECT_EQ(w.insideRenderer()->sharedMaterial(), own);
    EXPECT_TRUE(w.point->priceText().empty());
}

TEST(InteractionPointUse, BuyingTakesThePriceOnceReachesTheStashAndAReusablePointComesBackAfterThreeSeconds) {
    PointWorld w;
    w.point->reUsable = true;
    // Two gems more than the price, so what is left tells one payment from none or two: 5 - 3 = 2
    // gems and 1 - 1 = 0 shards.
    w.carry(w.gems, 5);
    w.carry(&w.shard, 1);
    w.point->price = w.threeGemsOneShard();
    w.world.step();
    ASSERT_EQ(w.point->getCurrentState(), State::Affordable);

    // The strike is only the trigger. The point is used within this call, yet the damage is
    // refused and health stays at 10.
    EXPECT_FALSE(w.orb->takeDamage(4));  // refused: the orb never loses health
    EXPECT_EQ(w.orb->health(), 10);
    EXPECT_EQ(w.point->getCurrentState(), State::OpenEmpty);
    // The client is told before the state changes: it still reads Affordable, although the point
    // is OpenEmpty when the strike returns.
    EXPECT_EQ(w.client->heard, std::vector<std::string>{"interact in Affordable"});
    EXPECT_EQ(w.carried(w.gems), 2);
    EXPECT_EQ(w.carried(&w.shard), 0);
    // Read with no step since the strike, so the payment is in the file by the time the use is
    // over.
    EXPECT_EQ(w.stashOnDisk("gem"), 2);
    EXPECT_EQ(w.stashOnDisk("shard"), 0);
    EXPECT_FALSE(w.orbObject()->activeSelf());
    EXPECT_FALSE(w.inside()->activeSelf());

    // Just short of the three seconds; the 0.2 further down brings the wait to 3.1 and past its
    // end.
    w.world.runFor(2.9);
    EXPECT_EQ(w.point->getCurrentState(), State::OpenEmpty);
    EXPECT_EQ(w.client->heard.size(), 1u);
    // What was spent flew from the counters back to the point.
    int flightsBack = 0;
    for (const auto& flight : w.manager->display.flights) {
        // Counts flights that go back and aim at the point itself, so any flight towards the
        // counters is left out.
        flightsBack += flight.back && flight.worldPoint == w.pointObject->transform().position() ? 1 : 0;
    }
    EXPECT_EQ(flightsBack, 4);  // three gems and a shard
    w.world.runFor(0.2);
    // Two gems and no shard would not cover the price again, yet the point comes back as Usable:
    // once bought, it is no longer for sale.
    EXPECT_EQ(w.point->getCurrentState(), State::Usable);
    // The order is the reverse of the interaction's: the state is already Usable when the client
    // hears of the return.
    EXPECT_EQ(w.client->heard, (std::vector<std::string>{"interact in Affordable", "re-enable in Usable"}));
    EXPECT_TRUE(w.orbObject()->activeSelf());
    EXPECT_EQ(w.carried(w.gems), 2);  // nothing more taken
}

TEST(InteractionPointUse, APointThatIsNotReusableStaysUsedUp) {
    PointWorld w;
    w.world.step();
    // The point has no price here, so it starts Usable and one strike uses it up.
    w.orb->takeDamage(1);
    // Longer than the three-second wait, so a return would have shown by now.
    w.world.runFor(4);
    EXPECT_EQ(w.point->getCurrentState(), State::OpenEmpty);
    EXPECT_EQ(w.client->heard, std::vector<std::string>{"interact in Usable"});
}

TEST(InteractionPointUse, AReusablePointSwitchedOffDuringItsWaitStillComesBack) {
    PointWorld w;
    w.point->reUsable = true;
    w.world.step();
    w.orb->takeDamage(1);
    // One second of the wait is spent before the object is switched off.
    w.world.runFor(1);
    w.pointObject->setActive(false);  // its wait goes with its routines
    w.world.runFor(3);
    w.pointObject->setActive(true);
    // The wait starts over in full when the object is switched on. Had the first second counted,
    // the point would be back after 2 more; at 2.9 it is still used up, and at 3.1 it is back.
    w.world.runFor(2.9);
    EXPECT_EQ(w.point->getCurrentState(), State::OpenEmpty);
    w.world.runFor(0.2);
    EXPECT_EQ(w.point->getCurrentState(), State::Usable);
    EXPECT_EQ(w.client->heard, (std::vector<std::string>{"interact in Usable", "re-enable in Usable"}));
}

TEST(InteractionPointUse, TwoHitsInOneFrameUseThePointOnce) {
    struct Case {
        const char* name;
        bool priced;
        const char* heard;
    };
    for (const Case& c : {Case{"free", false, "interact in Usable"}, Case{"priced", true, "interact in Affordable"}}) {
        SCOPED_TRACE(c.name);
        PointWorld w;
        // Enough for two purchases. A second payment would leave 0 gems and 0 shards instead of
        // being hidden by a lack of resources.
        w.carry(w.gems, 6);
        w.carry(&w.shard, 2);
        if (c.priced) w.point->price = w.threeGemsOneShard();
        auto* strikes = w.world.create("Strikes")->addComponent<TwoStrikes>();
        strikes->target = w.orb;
        // Lets the point start and settle into Usable or Affordable before the strikes are armed.
        w.world.step();

        strikes->armed = true;
        w.world.step();
        // Comparing the whole log catches a second interaction as well as one heard in the wrong
        // state.
        EXPECT_EQ(w.client->heard, std::vector<std::string>{c.heard});
        EXPECT_EQ(w.point->getCurrentState(), State::OpenEmpty);
        EXPECT_EQ(w.carried(w.gems), c.priced ? 3 : 6);
        EXPECT_EQ(w.carried(&w.shard), c.priced ? 1 : 2);
        EXPECT_EQ(w.orb->health(), 10);
        // The second strike must stay silent too, not just free of charge.
        EXPECT_EQ(playsOf(w, "orb_chime"), 1);

        // Calls past the orb, so it is the point's own state that has to turn the use away.
        w.point->use();  // a direct call on a used-up point changes nothing either
        EXPECT_EQ(w.client->heard.size(), 1u);
        EXPECT_EQ(w.carried(w.gems), c.priced ? 3 : 6);
    }
}

TEST(InteractionPointStates, EachStateShowsItsParts) {
    struct Case {
        State state;
        bool screw, inside, particles, probe, orb;
    };
    // The flags follow the order of the fields above. Usable and Affordable show the same parts,
    // and Unaffordable differs from them by the missing orb alone.
    const Case cases[] = {
        {State::Usable, false, true, true, true, true},       {State::Closed, true, false, false, false, false},
        {State::Affordable, false, true, true, true, true},   {State::Unaffordable, false, true, true, true, false},
        {State::OpenEmpty, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(stateName(c.state));
        // A new world for each row, so no part keeps what an earlier state left behind.
        PointWorld w;
        w.world.step();
        // Through another state first, so that every case is a real change.
        w.point->changeState(c.state == State::Closed ? State::OpenEmpty : State::Closed);
        w.point->changeState(c.state);
        EXPECT_EQ(w.point->getCurrentState(), c.state);
        EXPECT_EQ(w.point->closedScrew->activeSelf(), c.screw);
        EXPECT_EQ(w.inside()->activeSelf(), c.inside);
        EXPECT_EQ(w.point->particles->activeSelf(), c.particles);
        EXPECT_EQ(w.point->uiProbe->gameObject().activeSelf(), c.probe);
        EXPECT_EQ(w.orbObject()->activeSelf(), c.orb);
        // States switch the parts and not the point's own object, which would stop its routines
        // and with them a reusable point's return.
        EXPECT_TRUE(w.pointObject->activeSelf());
    }
}

TEST(InteractionPointStates, ChangingToTheCurrentStateDoesNothingAndNamesThatAreNoStateAreIgnored) {
    PointWorld w;
    w.world.step();
    // A copy, so that it keeps the old colour when the field is changed below.
    const engine::Color before = w.point->currentOutlineColour();
    ASSERT_EQ(before, w.point->usableOutlineColour);
    // Changed behind the point's back. Any refresh would show up as green, on the outline colour
    // or on the orb.
    w.point->usableOutlineColour = {0, 1, 0, 1};
    w.point->changeState(State::Usable);
    EXPECT_EQ(w.point->currentOutlineColour(), before);  // no refresh
    EXPECT_EQ(w.point->orbMesh->sharedMaterial()->color(), before);

    w.point->changeState("Closed");
    EXPECT_EQ(w.point->getCurrentState(), State::Closed);
    // Close to OpenEmpty but not its name: the text has to match a state's name in full.
    w.point->changeState("Open");
    w.point->changeState("");
    EXPECT_EQ(w.point->getCurrentState(), State::Closed);
    w.point->changeState("Usable");
    // A real change of state reads the field again, so the green set earlier shows only now.
    EXPECT_EQ(w.point->getCurrentState(), State::Usable);
    EXPECT_EQ(w.point->currentOutlineColour(), (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(w.point->orbMesh->sharedMaterial()->color(), (engine::Color{0, 1, 0, 1}));
}

// The bubble, shown by a body walking into the probe.
struct BubbleWorld : PointWorld {
    // The base class is built before this initializer runs, so the world is there to create the
    // body in. It starts far from the probe.
    engine::GameObject* visitor = makeVisitor();
    int shown = 0;
    int hidden = 0;
    BubbleWorld() {
        // Both handlers hold this object's address, so a BubbleWorld has to stay where it was
        // made.
        point->onBecameVisible = [this] { ++shown; };
        point->onBecameHidden = [this] { ++hidden; };
    }
    void walkIn() {
        // One unit up and one to the side of the point, within the probe's reach; the four frames
        // give physics time to report the body.
        visitor->transform().setPosition(pointObject->transform().position() + engine::Vector3{0, 1, 1});
        world.step(4);
    }
    void walkOut() {
        // Back to the place where makeVisitor puts a new body.
        visitor->transform().setPosition({30, 1, 0});
        world.step(4);
    }
    // Valid only while a bubble is up, since the pointer is not checked. The name hides the
    // inherited content member that loads assets.
    game::InteractionPointBubble& content() { return *point->iPointBubble(); }
};

TEST(InteractionPointBubbleShow, TheProbeShowsTheBubbleWithThePointsTextsAndColoursAndTakesItAway) {
    BubbleWorld w;
    w.point->titleText = "Sword";
    w.point->descriptionText = "Sharp and light";
    // With nothing carried, 3 gems are enough to start the point as Unaffordable.
    w.point->price.addResource(w.gems, 3);
    w.world.step();
    ASSERT_EQ(w.point->getCurrentState(), State::Unaffordable);

    w.walkIn();
    game::UISmallSpeechBubble* bubble = w.point->speechBubble();
    ASSERT_NE(bubble, nullptr);
    ASSERT_NE(w.point->iPointBubble(), nullptr);
    EXPECT_EQ(w.shown, 1);
    // Behind the canvas's other widgets, floating 5 units over the point.
    EXPECT_EQ(bubble->transform().parent(), &w.bubbleCanvas->transform());
    EXPECT_EQ(&w.bubbleCanvas->transform().child(0), &bubble->transform());
    ASSERT_EQ(w.bubbleCanvas->speechBubbles.size(), 1u);
    ASSERT_NE(bubble->floatingUI.get(), nullptr);
    EXPECT_EQ(bubble->floatingUI->attachedTo.get(), w.pointObject);
    EXPECT_EQ(bubble->floatingUI->offset, (engine::Vector3{0, 5, 0}));

    game::InteractionPointBubble& content = w.content();
    EXPECT_EQ(content.titleLabel->text(), "Sword");
    EXPECT_EQ(content.descriptionLabel->text(), "Sharp and light");
    EXPECT_EQ(content.priceLabel->text(), "<color=#FF0000>3</color><sprite name=gem>");
    EXPECT_EQ(content.headerLabel->text(), w.point->unaffordableHeaderText);
    // A label with no text is switched off rather than left empty in the layout.
    EXPECT_FALSE(content.subtitleLabel->gameObject().activeSelf());
    EXPECT_TRUE(content.descriptionLabel->gameObject().activeSelf());
    EXPECT_TRUE(content.priceBubble->activeSelf());
    EXPECT_TRUE(content.headerContainer->activeSelf());
    EXPECT_EQ(content.bottomImages.at(0)->color(), w.point->unaffordablePriceColour);
    EXPECT_EQ(content.outlineImages.at(0)->color(), w.point->unaffordableOutlineColour);

    // What the boy carries changes what the bubble says.
    w.carry(w.gems, 3);
    // This is still the content taken before the gems arrived, so the open bubble is updated in
    // place and not replaced.
    EXPECT_EQ(content.priceLabel->text(), kGemsCovered);
    EXPECT_EQ(content.headerLabel->text(), w.point->affordableHeaderText);
    EXPECT_EQ(content.bottomImages.at(0)->color(), w.point->affordablePriceColour);
    EXPECT_EQ(content.outlineImages.at(0)->color(), w.point->affordableOutlineColour);

    // The bubble is destroyed at the end of its fade, so it is watched through a Ref, which then
    // turns false.
    const engine::Ref<game::UISmallSpeechBubble> old(bubble);
    w.walkOut();
    // The point lets go of the bubble as soon as the body leaves, while the bubble itself is still
    // fading.
    EXPECT_EQ(w.point->speechBubble(), nullptr);
    EXPECT_EQ(w.hidden, 1);
    ASSERT_TRUE(old);
    EXPECT_TRUE(old->isDismissing());
    w.world.runFor(0.5);  // faded out and gone
    EXPECT_FALSE(old);
}

TEST(InteractionPointBubbleShow, ThereIsABubbleOnlyWhenThereIsSomethingToRead) {
    struct Case {
        const char* title;
        const char* subtitle;
        const char* description;
        bool priced;
        bool bubble;
    };
    const Case cases[] = {
        {"", "", "", false, false},     {"Sword", "", "", false, true}, {"", "", "Sharp", false, true},
        {"", "", "", true, true},       {"", "Only a subtitle", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + "|" + c.subtitle + "|" + c.description + (c.priced ? "|priced" : ""));
        BubbleWorld w;
        w.point->titleText = c.title;
        w.point->subtitleText = c.subtitle;
        w.point->descriptionText = c.description;
        if (c.priced) w.point->price.addResource(w.gems, 3);
        w.world.step();
        w.walkIn();
        // Title, description or price is enough for a bubble; a subtitle alone is not. Without a
        // bubble the visible handler must stay silent as well.
        EXPECT_EQ(w.point->speechBubble() != nullptr, c.bubble);
        EXPECT_EQ(w.shown, c.bubble ? 1 : 0);
        EXPECT_EQ(w.bubbleCanvas->speechBubbles.size(), c.bubble ? 1u : 0u);
    }
}

TEST(InteractionPointBubbleShow, TwoBodiesComingInShareOneBubble) {
    BubbleWorld w;
    w.point->titleText = "Sword";
    engine::GameObject* second = w.makeVisitor();
    w.world.step();
    w.walkIn();
    // About 1.41 from the first body, more than their two radii of 0.5 together, so both stand in
    // the probe without touching.
    second->transform().setPosition(w.pointObject->transform().position() + engine::Vector3{1, 1, 0});
    w.world.step(4);
    EXPECT_EQ(w.shown, 1);
    EXPECT_EQ(w.bubbleCanvas->speechBubbles.size(), 1u);
    EXPECT_EQ(w.bubbleCanvas->transform().childCount(), 2u);  // the bubble and the canvas's widget
}

TEST(InteractionPointBubbleShow, UsingThePointDismissesTheBubbleAndTheEmptyPriceHidesThePriceStrip) {
    BubbleWorld w;
    w.point->titleText = "Strike me";
    w.world.step();
    w.walkIn();
    ASSERT_NE(w.point->speechBubble(), nullptr);
    // An empty price takes the strip and its spacer away, while the header keeps the usable text.
    EXPECT_FALSE(w.content().priceBubble->activeSelf());
    EXPECT_FALSE(w.content().spacer->activeSelf());
    EXPECT_EQ(w.content().headerLabel->text(), w.point->usableHeaderText);

    // The body has not moved, so it is the use that takes the bubble away here and reports it
    // hidden once.
    w.orb->takeDamage(1);
    EXPECT_EQ(w.point->speechBubble(), nullptr);
    EXPECT_EQ(w.hidden, 1);
    // The probe is hidden with the used-up point: no new bubble while he stands there.
    w.world.step(10);
    EXPECT_EQ(w.shown, 1);
}

TEST(InteractionPointBubbleShow, AnOverriddenPriceIsShownInTheAffordableColourWhateverTheState) {
    BubbleWorld w;
    w.point->titleText = "Upgrade";
    // There is no price, so the point is Usable; the text alone has to bring up the price strip.
    w.point->overridePriceText = "Max level";
    w.world.step();
    w.walkIn();
    ASSERT_NE(w.point->speechBubble(), nullptr);
    EXPECT_EQ(w.content().priceLabel->text(), "Max level");
    EXPECT_TRUE(w.content().priceBubble->activeSelf());
    EXPECT_EQ(w.content().bottomImages.at(0)->color(), w.point->affordablePriceColour);
}

// The imagination spot beside the point.
struct ImaginationWorld : PointWorld {
    engine::GameObject* imagined = world.create("Imagined Bridge");
    // Added to the point's own object, beside the client that PointWorld registered.
    game::ImaginationInteractionPoint* spot = pointObject->addComponent<game::ImaginationInteractionPoint>();
    game::StoryPoint bridgeBuilt;
    ImaginationWorld() {
        // Hidden from the start, so that being active later can only come from the spot or the
        // test.
        imagined->setActive(false);
        spot->imaginedObject = imagined;
        spot->interactionPoint = point;
        bridgeBuilt.idHash = 4711;
        store->storyPoints = {&bridgeBuilt};
    }
};

TEST(ImaginationInteractionPointTest, StrikingTheOrbImaginesTheObjectWithTheSpotsOwnSound) {
    ImaginationWorld w;
    const game::SoundEffect* pickupSound = w.content.load<game::SoundEffect>("sounds/pickup");
    ASSERT_NE(pickupSound, nullptr);
    // Set before the first step, in which the spot hands the sound to the point's hit sound
    // player.
    w.spot->overrideHitSound = pickupSound;
    // A story point that is set but not done must not keep the spot from working.
    w.spot->storyPoint = &w.bridgeBuilt;  // not done
    w.world.step();
    EXPECT_FALSE(w.imagined->activeSelf());
    EXPECT_EQ(w.point->hitSoundPlayer->sound, pickupSound);

    w.orb->takeDamage(1);
    EXPECT_TRUE(w.imagined->activeSelf());
    EXPECT_EQ(w.point->getCurrentState(), State::OpenEmpty);
    w.world.step();  // the sound starts with the frame's audio
    EXPECT_EQ(playsOf(w, "pickup"), 1);
    // The spot's sound takes the place of the orb's chime and is not played on top of it.
    EXPECT_EQ(playsOf(w, "orb_chime"), 0);
}

TEST(ImaginationInteractionPointTest, ASpotWhoseStoryPointIsDoneStartsUsedUpWithItsObjectShown) {
    ImaginationWorld w;
    // Done before the first step, because the spot looks at its story point when it starts.
    w.store->setStoryPointDone(&w.bridgeBuilt, true);
    w.spot->storyPoint = &w.bridgeBuilt;
    w.world.step();
    EXPECT_EQ(w.point->getCurrentState(), State::OpenEmpty);
    EXPECT_TRUE(w.imagined->activeSelf());
    EXPECT_FALSE(w.orbObject()->activeSelf());

    // It did not register: a point made usable again by someone else imagines nothing.
    w.imagined->setActive(false);
    w.point->changeState(State::Usable);
    w.orb->takeDamage(1);
    EXPECT_FALSE(w.imagined->activeSelf());
    // The client did hear the strike, so the point was really used and it is the spot that stayed
    // out of it.
    EXPECT_EQ(w.client->heard, std::vector<std::string>{"interact in Usable"});
}

}  // namespace
}  // namespace world_test
