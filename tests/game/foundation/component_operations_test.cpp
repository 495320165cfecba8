/*
 * Exercises helpers that work from a component or object: logging under its name, searching the
 * hierarchy around it, and marking its name with an error prefix. The two searches differ in reach
 * and in how they treat inactive objects: the hierarchy search restarts from the topmost object
 * and skips inactive descendants, while the direct-children search looks at one level and accepts
 * inactive ones. Each test builds its own world, so objects and log lines don't carry over.
 */
#include "game/foundation/component_operations.h"

#include <gtest/gtest.h>

#include "tests/game/foundation/foundation_world.h"

using engine::GameObject;
using foundation_tests::FoundationWorld;

namespace {

struct Tagged : engine::Component {};
struct Other : engine::Component {};

TEST(ComponentOperations, LogNamesTheObject) {
    FoundationWorld world;
    GameObject* object = world.create("Door");
    game::log(*object->addComponent<Tagged>(), "opened");
    ASSERT_EQ(world.log.count("opened"), 1u);
    const engine::LogMessage& line = world.log.messages().back();
    EXPECT_EQ(line.context, "Door");
    EXPECT_EQ(line.level, engine::LogLevel::Info);
}

// root
// ├── a (inactive)      Tagged
// │   └── a1            Tagged
// ├── b
// │   └── b1            Tagged   <- first active one, depth first
// └── c                 Tagged
struct Hierarchy {
    // Members initialise in declaration order, so the world must come first and each parent before
    // its children.
    FoundationWorld world;
    GameObject* root = world.create("root");
    GameObject* a = world.create("a", root);
    GameObject* a1 = world.create("a1", a);
    GameObject* b = world.create("b", root);
    GameObject* b1 = world.create("b1", b);
    GameObject* c = world.create("c", root);
    Tagged* onA = a->addComponent<Tagged>();
    Tagged* onA1 = a1->addComponent<Tagged>();
    Tagged* onB1 = b1->addComponent<Tagged>();
    Tagged* onC = c->addComponent<Tagged>();
    Hierarchy() { a->setActive(false); }
};

TEST(ComponentOperations, GetComponentInHierarchyClimbsThenSkipsInactiveDescendants) {
    Hierarchy h;
    // From anywhere in the hierarchy, even an inactive object.
    EXPECT_EQ(game::getComponentInHierarchy<Tagged>(*h.c), h.onB1);
    // a1 and its parent a both hold a Tagged, yet the result is b1's: the search goes up to root
    // first and does not stop on the way.
    EXPECT_EQ(game::getComponentInHierarchy<Tagged>(*h.a1), h.onB1);
    EXPECT_EQ(game::getComponentInHierarchy<Other>(*h.b1), nullptr);

    Tagged* onRoot = h.root->addComponent<Tagged>();
    EXPECT_EQ(game::getComponentInHierarchy<Tagged>(*h.b1), onRoot);

    engine::destroy(onRoot);
    // b1 is switched off only through its parent, which is enough to skip it and leaves c.
    h.b->setActive(false);
    EXPECT_EQ(game::getComponentInHierarchy<Tagged>(*h.b1), h.onC);
}

TEST(ComponentOperations, GetComponentInDirectChildrenLooksOneLevelDown) {
    Hierarchy h;
    // a is inactive but still a direct child; a1 and b1 are grandchildren.
    EXPECT_EQ(game::getComponentInDirectChildren<Tagged>(*h.root), h.onA);
    EXPECT_EQ(game::getComponentInDirectChildren<Tagged>(*h.b), h.onB1);
    EXPECT_EQ(game::getComponentInDirectChildren<Tagged>(*h.b1), nullptr);

    // b has no Tagged of its own and b1 is a level too deep, so the next match is c.
    engine::destroy(h.onA);
    EXPECT_EQ(game::getComponentInDirectChildren<Tagged>(*h.root), h.onC);
    EXPECT_EQ(game::getComponentInDirectChildren<Other>(*h.root), nullptr);
}

TEST(ComponentOperations, ShowErrorName) {
    struct Case {
        const char* name;
        bool when;
        const char* result;
    };
    // The prefix is "!! " with its space, so "!!Event" counts as unmarked: it gains a prefix when
    // true and is left alone when false.
    const Case cases[] = {
        {"Event", true, "!! Event"},  {"!! Event", true, "!! Event"}, {"!! Event", false, "Event"},
        {"Event", false, "Event"},    {"!!Event", false, "!!Event"},  {"!!Event", true, "!! !!Event"},
        {"", true, "!! "},            {"!! ", false, ""},
    };
    FoundationWorld world;
    for (const Case& c : cases) {
        GameObject* object = world.create(c.name);
        game::showErrorName(*object->addComponent<Tagged>(), c.when);
        EXPECT_EQ(object->name(), c.result) << '"' << c.name << "\" " << c.when;
    }

    GameObject* object = world.create("Handler");
    Tagged* component = object->addComponent<Tagged>();
    game::showErrorName(*component, true);
    game::showErrorName(*component, true);
    EXPECT_EQ(object->name(), "!! Handler");
    game::showErrorName(*component, false);
    EXPECT_EQ(object->name(), "Handler");
}

}  // namespace
