// OutlineEffect: which meshes get an outline, in which pass, with which matrix.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/math/matrix4x4.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/foundation/immediate_mesh_drawer.h"
#include "game/foundation/outline_effect.h"
#include "tests/support/test_world.h"

using engine::Vector3;

namespace {

// One recorded draw call. The material is kept as a bare address that owns nothing, which is
// enough to tell the two passes apart while the effect still holds its materials.
struct Draw {
    std::vector<Vector3> worldVertices;  // what the call covers in the world
    const engine::Material* material;
};

// Stands in for the real drawer and records the calls in the order they arrive, so a test can
// check the pass order as well as the geometry.
struct Drawer : game::ImmediateMeshDrawer {
    std::vector<Draw> draws;
    void drawMesh(const engine::Mesh& mesh, const engine::Material& material, const engine::Matrix4x4& matrix) override {
        Draw draw{{}, &material};
        // The matrix is applied during the call because the mesh reference need not outlive it.
        // Comparing world points also lets a test accept whatever split between vertices and
        // matrix the effect chooses.
        for (const Vector3& v : mesh.vertices()) draw.worldVertices.push_back(matrix.multiplyPoint(v));
        draws.push_back(std::move(draw));
    }
};

// One effect with one target. The world is declared first because the initialisers of outline and
// enemy create their objects in it, and members are built in declaration order.
struct Rig {
    testing_support::TestWorld world;
    std::shared_ptr<engine::Mesh> cube = std::make_shared<engine::Mesh>(engine::PrimitiveMesh::cube());
    game::OutlineEffect* outline = world.create("Main Camera")->addComponent<game::OutlineEffect>();
    engine::GameObject* enemy = world.create("Enemy");

    Rig() {
        // Two separate materials, so a recorded address says which pass a call belongs to.
        outline->stencilMaterial = std::make_shared<engine::Material>();
        outline->normalOutlineMaterial = std::make_shared<engine::Material>();
        // The target has no mesh of its own. The tests hang meshes below it, so the effect has to
        // search the children.
        outline->targets.emplace_back(enemy);
    }
    // Adds a child cube at a world position. The renderer is returned so that a caller can go on
    // to change its object, as the Off part does.
    engine::MeshRenderer* part(const std::string& name, const Vector3& position, bool enabled, const std::string& tag) {
        engine::GameObject* object = world.create(name, enemy);
        object->transform().setPosition(position);
        object->setTag(tag);
        object->addComponent<engine::MeshFilter>()->setSharedMesh(cube);
        auto* renderer = object->addComponent<engine::MeshRenderer>();
        renderer->setEnabled(enabled);
        return renderer;
    }
};

}  // namespace

// Five parts stand at x = 1 to 5, so the x offset of a drawn cube names its part. An untagged part
// follows its renderer's enabled flag, while the two tags override that flag in either direction.
TEST(OutlineEffect, OutlinesByTagAndRendererStateInTwoPasses) {
    Rig rig;
    rig.part("Body", {1, 0, 0}, true, "Untagged");
    rig.part("Hidden", {2, 0, 0}, false, "Untagged");
    rig.part("Never", {3, 0, 0}, true, game::OutlineEffect::kDontOutlineTag);
    rig.part("Always", {4, 0, 0}, false, game::OutlineEffect::kForceOutlineTag);
    // The renderer itself stays enabled here. The part must be left out because its object is
    // inactive.
    rig.part("Off", {5, 0, 0}, true, "Untagged")->gameObject().setActive(false);

    Drawer drawer;
    rig.outline->drawOutlines(drawer);
    // Two parts in two passes make four calls. This stops the test on a mismatch, because the loop
    // below indexes the list.
    ASSERT_EQ(drawer.draws.size(), 4u);
    // Stencil pass over everything, then the outline pass: Body and Always each time.
    const engine::Material* stencil = rig.outline->stencilMaterial.get();
    const engine::Material* normal = rig.outline->normalOutlineMaterial.get();
    const float centres[] = {1, 4, 1, 4};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(drawer.draws[i].material, i < 2 ? stencil : normal);
        const Vector3 corner = drawer.draws[i].worldVertices.front();
        // The parts are neither turned nor scaled, so taking the mesh's own corner away from the
        // drawn corner leaves the part's x position: 1 for Body, 4 for Always.
        EXPECT_NEAR(corner.x - rig.cube->vertices().front().x, centres[i], 1e-5f);
    }
}

// A skinned mesh can pick up its object's scale both in the posed vertices and in the draw matrix.
// With a scale of 2, doing both would enlarge the cube four times instead of twice.
TEST(OutlineEffect, SkinnedMeshesAreDrawnInTheirPoseWithoutScalingTwice) {
    Rig rig;
    engine::GameObject* body = rig.world.create("Skin", rig.enemy);
    body->transform().setPosition({0, 1, 0});
    body->transform().setLocalScale({2, 2, 2});
    auto* skin = body->addComponent<engine::SkinnedMeshRenderer>();
    skin->setSharedMesh(rig.cube);

    Drawer drawer;
    rig.outline->drawOutlines(drawer);
    // One skin gives one stencil call and one outline call.
    ASSERT_EQ(drawer.draws.size(), 2u);
    const engine::Matrix4x4 world = body->transform().localToWorldMatrix();
    // Vertices are compared index by index, so the posed mesh has to keep the vertex order of the
    // source mesh. The call examined is the stencil one.
    for (size_t i = 0; i < rig.cube->vertices().size(); ++i) {
        const Vector3 expected = world.multiplyPoint(rig.cube->vertices()[i]);
        const Vector3 drawn = drawer.draws[0].worldVertices[i];
        EXPECT_NEAR(drawn.x, expected.x, 1e-4f);
        EXPECT_NEAR(drawn.y, expected.y, 1e-4f);
        EXPECT_NEAR(drawn.z, expected.z, 1e-4f);
    }
}

// The list starts with the enemy from the rig, followed by one inactive and one destroyed object.
// Drawing prunes the list itself, and the enemy stays although it has no mesh to draw.
TEST(OutlineEffect, TargetsThatAreGoneOrInactiveAreDropped) {
    Rig rig;
    engine::GameObject* asleep = rig.world.create("Asleep");
    engine::GameObject* gone = rig.world.create("Gone");
    rig.outline->targets.emplace_back(asleep);
    rig.outline->targets.emplace_back(gone);
    // Both objects were valid when they were listed, so the effect has to notice the change at
    // draw time.
    asleep->setActive(false);
    engine::destroy(gone);

    Drawer drawer;
    rig.outline->drawOutlines(drawer);
    ASSERT_EQ(rig.outline->targets.size(), 1u);
    EXPECT_EQ(rig.outline->targets[0].get(), rig.enemy);
}

TEST(OutlineEffect, SetColorTintsTheOutline) {
    Rig rig;
    rig.outline->setColor(engine::Color::red());
    // The material is read through the member after the call, because setColor may put a different
    // material there.
    EXPECT_EQ(rig.outline->normalOutlineMaterial->getColor("_Color"), engine::Color::red());
    EXPECT_FALSE(rig.outline->stencilMaterial->hasProperty("_Color"));
}

// The outline material may be an asset content shares: tinting the outline leaves the asset alone,
// and a second tint changes the same private copy.
TEST(OutlineEffect, SetColorLeavesASharedMaterialAsItWas) {
    Rig rig;
    // The test keeps its own pointer to the material, so it can still inspect the asset after the
    // effect has moved on to a copy.
    const auto shared = std::make_shared<engine::Material>();
    shared->setColor("_Color", engine::Color::white());
    rig.outline->normalOutlineMaterial = shared;
    rig.outline->setColor(engine::Color::red());
    EXPECT_EQ(shared->getColor("_Color"), engine::Color::white());
    ASSERT_NE(rig.outline->normalOutlineMaterial, shared);
    // The address is taken after the first tint. If the second tint copied again, this address
    // would no longer match and each colour change would cost another material.
    const engine::Material* copy = rig.outline->normalOutlineMaterial.get();
    rig.outline->setColor(engine::Color::blue());
    EXPECT_EQ(rig.outline->normalOutlineMaterial.get(), copy);
    EXPECT_EQ(copy->getColor("_Color"), engine::Color::blue());
    EXPECT_EQ(shared->getColor("_Color"), engine::Color::white());
}
