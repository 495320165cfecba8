// Which body a loaded collider belongs to, whatever order the content lists the components in, and
// queries that see a body's parts the moment they join or leave it (before any fixed step).
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "tests/engine/physics/scene_text.h"
#include "tests/support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Kinematic, so gravity cannot carry the blocks away from where the rays look for them.
constexpr const char* kBody = R"({"type": "Rigidbody", "fields": {"isKinematic": true}})";
constexpr const char* kDisabledBody = R"({"type": "Rigidbody", "enabled": false, "fields": {"isKinematic": true}})";
// Three blocks in a row along x, 5 apart, on the object "Part".
constexpr const char* kBlocks = R"({"type": "BoxCollider", "fields": {"center": [0, 0, 0]}},
    {"type": "BoxCollider", "fields": {"center": [5, 0, 0]}},
    {"type": "BoxCollider", "fields": {"center": [10, 0, 0]}})";

// One scene to load and what must come of it. The component strings are pasted between the
// brackets of a JSON array, so each is a comma-separated list without brackets, and an empty one
// means no components.
struct OwnerCase {
    std::string name;
    std::string holderComponents;  // on "Holder", the parent of "Part"
    std::string partComponents;
    std::string owner;  // the object whose body the blocks are parts of; empty: they stand alone
    // What bodyCount() must answer; a disabled Rigidbody is not counted.
    size_t bodies;
};

class BodyOfLoadedColliders : public testing::TestWithParam<OwnerCase> {
protected:
    // Builds a Holder object with a child named Part from the case's two component lists. No step
    // is run here, so the checks see the world just as loading left it.
    void load(const OwnerCase& c) {
        physics_test::buildSceneText(world, database, R"({"objects": [{"name": "Holder", "components": [)" +
                                                          c.holderComponents +
                                                          R"(], "children": [{"name": "Part", "components": [)" +
                                                          c.partComponents + "]}]}]}");
    }
    // Shoots a ray straight down from y = 10 at the given x and answers the first collider hit, or
    // null when there is none.
    Collider* blockHitFromAbove(float x) {
        auto hit = physics.raycast({x, 10, 0}, {0, -1, 0});
        return hit ? hit->collider : nullptr;
    }

    BodyOfLoadedColliders() { registerPhysicsEngineTypes(types); }

    // The order of these members matters: physics is built from the world's engine and database
    // from types, so each must come after what it uses.
    TestWorld world;
    PhysicsWorld physics{world.engine()};
    TypeRegistry types;
    AssetDatabase database{"/nonexistent-content", types};
};

TEST_P(BodyOfLoadedColliders, EveryBlockBelongsToTheNearestLiveBody) {
    const OwnerCase& c = GetParam();
    load(c);
    // A fatal assertion inside a helper only leaves that helper, so the test has to stop here by
    // itself.
    if (HasFatalFailure()) return;
    GameObject* part = world.scene().find("Part");
    ASSERT_NE(part, nullptr);
    std::vector<BoxCollider*> blocks;
    part->getComponents(blocks);
    ASSERT_EQ(blocks.size(), 3u);
    Rigidbody* expected = c.owner.empty() ? nullptr : world.scene().find(c.owner)->getComponent<Rigidbody>();
    // Compared with null when the owner is empty, which also proves that a disabled body on Part
    // does not pass the blocks on to the live body of Holder.
    for (BoxCollider* block : blocks) EXPECT_EQ(block->attachedRigidbody(), expected);
    EXPECT_EQ(physics.bodyCount(), c.bodies);
    // Queries see every part at once, before the first step.
    for (size_t i = 0; i < blocks.size(); ++i) EXPECT_EQ(blockHitFromAbove(5.0f * static_cast<float>(i)), blocks[i]);
}

// The same components in both orders, since a body listed after its colliders must still take them
// in.
const std::string kBlocksAndBody = std::string(kBlocks) + ", " + kBody;
const std::string kBodyAndBlocks = std::string(kBody) + ", " + kBlocks;
const std::string kBlocksAndDisabledBody = std::string(kBlocks) + ", " + kDisabledBody;
const std::string kDisabledBodyAndBlocks = std::string(kDisabledBody) + ", " + kBlocks;

// With bodies on both objects the nearer one wins and both are counted, hence 2. In the two
// disabled cases the single body is Holder's, and it has no blocks. The lambda turns each name
// into part of the test's name, so names must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BodyOfLoadedColliders,
    testing::Values(OwnerCase{"BodyBeforeTheBlocks", "", kBodyAndBlocks, "Part", 1},
                    OwnerCase{"BodyAfterTheBlocks", "", kBlocksAndBody, "Part", 1},
                    OwnerCase{"BodyOnTheParent", kBody, kBlocks, "Holder", 1},
                    OwnerCase{"OwnBodyBeatsTheParents", kBody, kBlocksAndBody, "Part", 2},
                    OwnerCase{"DisabledOwnBodyAfterTheBlocksKeepsThemAlone", kBody, kBlocksAndDisabledBody, "", 1},
                    OwnerCase{"DisabledOwnBodyBeforeTheBlocksKeepsThemAlone", kBody, kDisabledBodyAndBlocks, "", 1},
                    OwnerCase{"NoBody", "", kBlocks, "", 0}),
    [](const testing::TestParamInfo<OwnerCase>& param) { return param.param.name; });

// Takes parts away from a body in two ways, by destroying one and disabling another, and asks the
// raycasts before any step runs. The part in between must answer throughout, and the disabled one
// must rejoin the same body once enabled.
TEST(BodyParts, PartsThatLeaveABodyAreGoneFromQueriesAtOnceAndTheRestStay) {
    TestWorld world;
    PhysicsWorld physics(world.engine());
    GameObject* part = world.create("Part");
    part->addComponent<Rigidbody>()->setKinematic(true);
    std::vector<BoxCollider*> blocks;
    for (int i = 0; i < 3; ++i) {
        blocks.push_back(part->addComponent<BoxCollider>());
        // The blocks sit at x = 0, 5 and 10, far enough apart that a ray aimed at one cannot hit
        // its neighbour.
        blocks.back()->setCenter({5.0f * static_cast<float>(i), 0, 0});
    }
    world.step(2);
    auto hitAt = [&](float x) -> Collider* {
        auto hit = physics.raycast({x, 10, 0}, {0, -1, 0});
        return hit ? hit->collider : nullptr;
    };
    // From here on blocks[0] must not be used; only its place at x = 0 is still asked about.
    destroy(blocks[0]);
    blocks[2]->setEnabled(false);
    EXPECT_EQ(hitAt(0), nullptr);
    EXPECT_EQ(hitAt(5), blocks[1]);
    EXPECT_EQ(hitAt(10), nullptr);
    world.step(2);  // the freed part's shape must not be reached through the body
    EXPECT_EQ(hitAt(5), blocks[1]);
    blocks[2]->setEnabled(true);
    EXPECT_EQ(hitAt(10), blocks[2]);
    EXPECT_EQ(blocks[2]->attachedRigidbody(), part->getComponent<Rigidbody>());
}

}  // namespace
