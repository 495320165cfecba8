// Whether a renderer shows in a camera's picture.
#include "game/foundation/renderer_visibility.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/screen.h"
#include "tests/support/test_world.h"

using namespace engine;

namespace {

// A world with one camera. Cubes are added by the tests, and the camera is created in the
// constructor body once the world exists.
struct View {
    testing_support::TestWorld world;
    Camera* camera = nullptr;

    View() {
        // The view's width follows the screen's aspect ratio. Setting the size here keeps a size
        // left by another test from moving the side edges.
        Screen::setSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
        camera = world.create("Camera")->addComponent<Camera>();  // at the origin, looking along +z
    }
    // A cube of the given side at `position`.
    MeshRenderer* cube(const Vector3& position, float side = 1.0f, int layer = 0) {
        GameObject* object = world.create("Cube");
        object->transform().setPosition(position);
        // The cube grows around its centre, so a side of 2 reaches 1 unit either way from the
        // position.
        object->transform().setLocalScale(Vector3::one() * side);
        object->setLayer(layer);
        object->addComponent<MeshFilter>()->setSharedMesh(std::make_shared<Mesh>(PrimitiveMesh::cube()));
        return object->addComponent<MeshRenderer>();
    }
};

}  // namespace

// A 60 degree camera at 16:9 sees up to about 10.26 units to each side at a distance of 10.
TEST(RendererVisibility, ABoxIsSeenWhenAnyPartOfItReachesIntoTheView) {
    struct Case {
        const char* what;
        Vector3 position;
        float side;
        bool seen;
    };
    // At distance 10 the right edge lies near 10.26. A side of 2 at x = 10.9 starts at 9.9 and is
    // seen. At x = 13 it starts at 12, which is outside even at the cube's back face, where the
    // edge is near 11.29. The large cube at 1000 spans 995 to 1005, so its front part is still in
    // range.
    const Case cases[] = {
        {"straight ahead", {0, 0, 10}, 1, true},
        {"behind", {0, 0, -10}, 1, false},
        {"far to the right", {30, 0, 10}, 1, false},
        {"far above", {0, 30, 10}, 1, false},
        {"across the right edge", {10.9f, 0, 10}, 2, true},
        {"past the right edge", {13.0f, 0, 10}, 2, false},
        {"across the near plane", {0, 0, 0.1f}, 1, true},
        {"beyond the far plane", {0, 0, 1200}, 1, false},
        {"across the far plane", {0, 0, 1000}, 10, true},
    };
    for (const Case& c : cases) {
        // A fresh world for each case leaves one camera and one cube, so both functions must give
        // the same answer.
        View view;
        const MeshRenderer* renderer = view.cube(c.position, c.side);
        EXPECT_EQ(game::isVisibleToCamera(*renderer, *view.camera), c.seen) << c.what;
        EXPECT_EQ(game::isVisibleToAnyCamera(*renderer), c.seen) << c.what;
    }
}

TEST(RendererVisibility, FollowsTheCamerasTurnAndItsCullingAndWhatIsSwitchedOff) {
    View view;
    MeshRenderer* behind = view.cube({0, 0, -10});
    EXPECT_FALSE(game::isVisibleToAnyCamera(*behind));
    // Half a turn about the y axis makes the camera look along -z, towards the cube.
    view.camera->transform().setRotation(Quaternion::euler(0, 180, 0));
    EXPECT_TRUE(game::isVisibleToAnyCamera(*behind));

    // It stands exactly where the other cube stands, so the layer is the one thing that can tell
    // their results apart.
    MeshRenderer* onLayer5 = view.cube({0, 0, -10}, 1, 5);
    view.camera->setCullingMask(Layers::kAll & ~Layers::bit(5));
    EXPECT_FALSE(game::isVisibleToAnyCamera(*onLayer5));
    EXPECT_TRUE(game::isVisibleToAnyCamera(*behind));

    behind->setEnabled(false);
    EXPECT_FALSE(game::isVisibleToAnyCamera(*behind));
    // Switched on again so that the next negative answer can come only from the inactive camera.
    behind->setEnabled(true);
    view.camera->gameObject().setActive(false);
    EXPECT_FALSE(game::isVisibleToAnyCamera(*behind));

    // A second camera looking the other way takes over.
    view.world.create("Other")->addComponent<Camera>();
    MeshRenderer* ahead = view.cube({0, 0, 10});
    EXPECT_TRUE(game::isVisibleToAnyCamera(*ahead));
    // The first camera still points this way, but its object is inactive and must not count. The
    // second one looks along +z.
    EXPECT_FALSE(game::isVisibleToAnyCamera(*behind));
}
