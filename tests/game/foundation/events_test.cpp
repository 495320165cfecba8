/*
 * Checks how events hand their argument to registered actions. An action added with an owner
 * object and a label runs only while that object lives, and the label and object name identify it
 * in the log if it throws; an action added alone has no owner to check. Invoking walks the list in
 * the order of adding.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/foundation/float_event.h"
#include "game/foundation/object_event.h"
#include "tests/game/foundation/foundation_world.h"

using foundation_tests::FoundationWorld;

namespace {

TEST(Events, FloatEventRunsItsActionsInListOrder) {
    FoundationWorld world;
    engine::GameObject* gone = world.create("gone");
    engine::GameObject* kept = world.create("kept");
    std::vector<std::string> calls;
    game::FloatEvent event;
    event.add(kept, "kept.first", [&](float v) { calls.push_back("first " + std::to_string(static_cast<int>(v))); });
    event.add(gone, "gone.set", [&](float) { calls.push_back("gone"); });
    event.add(kept, "kept.fail", [](float) { throw std::runtime_error("bad value"); });
    event.add([&](float v) { calls.push_back("last " + std::to_string(static_cast<int>(v))); });
    // Destroying the owner after registering, not before, makes invoke deal with an owner that
    // died in between.
    engine::destroy(gone);

    event.invoke(3.0f);
    // The action whose object is gone is skipped, the one that throws stops only itself.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 3", "last 3"}));
    EXPECT_EQ(world.log.count("Exception in kept.fail of 'kept': bad value"), 1u);
}

TEST(Events, ObjectEventPassesTheObject) {
    FoundationWorld world;
    engine::GameObject* target = world.create("target");
    engine::GameObject* argument = world.create("argument");
    std::vector<engine::GameObject*> received;
    game::ObjectEvent event;
    event.add(target, "target.receive", [&](engine::GameObject* o) { received.push_back(o); });
    event.add(target, "target.again", [&](engine::GameObject* o) { received.push_back(o); });
    event.invoke(argument);
    // Two actions on one target both run; sharing a target does not replace the earlier one.
    EXPECT_EQ(received, (std::vector<engine::GameObject*>{argument, argument}));
}

}  // namespace
