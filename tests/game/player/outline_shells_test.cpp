// The outline as drawn: a shell around every outlined mesh of each target, standing out by the
// thickness on every side whatever the mesh's scale, shown only while its target is outlined.
#include "game/player/outline_shells.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/animation/model_library.h"
#include "engine/core/service_slot.h"
#include "game/foundation/outline_effect.h"
#include "tests/support/test_world.h"

namespace {

struct ShellWorld {
    testing_support::TestWorld world;
    game::OutlineEffect* outline = nullptr;
    game::OutlineShells* shells = nullptr;

    ShellWorld() {
        engine::GameObject* camera = world.create("Main Camera");
        outline = camera->addComponent<game::OutlineEffect>();
        shells = camera->addComponent<game::OutlineShells>();
        shells->thickness = 0.1f;
    }
    // A unit cube drawn at `scale`.
    engine::MeshRenderer* cube(const std::string& name, const engine::Vector3& scale, engine::GameObject* parent = nullptr) {
        engine::GameObject* object = world.create(name, parent);
        object->transform().setLocalScale(scale);
        object->addComponent<engine::MeshFilter>()->setSharedMesh(engine::PrimitiveMesh::shared(engine::PrimitiveType::Cube));
        return object->addComponent<engine::MeshRenderer>();
    }
};

TEST(OutlineShells, AShellWrapsEachOutlinedMeshByTheThicknessOnEverySide) {
    ShellWorld w;
    engine::MeshRenderer* body = w.cube("Target", {0.6f, 1.0f, 2.0f});
    engine::MeshRenderer* head = w.cube("Head", {0.5f, 0.5f, 0.5f}, &body->gameObject());
    engine::MeshRenderer* hidden = w.cube("Hidden", {1, 1, 1}, &body->gameObject());
    hidden->setEnabled(false);  // not drawn, so not outlined
    w.outline->targets.emplace_back(&body->gameObject());
    w.world.step();

    for (engine::MeshRenderer* wrapped : {body, head}) {
        SCOPED_TRACE(wrapped->gameObject().name());
        engine::GameObject* shell = w.shells->shellOf(*wrapped);
        ASSERT_NE(shell, nullptr);
        EXPECT_TRUE(shell->activeInHierarchy());
        EXPECT_EQ(&shell->transform().parent()->gameObject(), &wrapped->gameObject());  // it follows the mesh
        const engine::Vector3 inner = wrapped->transform().lossyScale();
        const engine::Vector3 outer = shell->transform().lossyScale();
        EXPECT_NEAR(outer.x - inner.x, 0.2f, 1e-4f);
        EXPECT_NEAR(outer.y - inner.y, 0.2f, 1e-4f);
        EXPECT_NEAR(outer.z - inner.z, 0.2f, 1e-4f);
        // Drawn from the inside, so the mesh stays in front of it.
        const engine::Material* material = shell->getComponent<engine::MeshRenderer>()->sharedMaterial();
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->getFloat("_Cull"), 1.0f);
        EXPECT_EQ(material->color(), w.shells->color);
    }
    EXPECT_EQ(w.shells->shellOf(*hidden), nullptr);
}

TEST(OutlineShells, ASkinnedFigureIsWrappedByAFigureOfTheSameModelThatBendsWithIt) {
    const std::filesystem::path meshes = testing_support::sourceContentFolder() / "meshes";
    engine::ScopedService<const std::filesystem::path> folder(engine::ModelLibrary::meshFolderSlot(), meshes);
    ShellWorld w;
    engine::GameObject* grunt = w.world.create("Grunt");
    engine::GameObject* body = w.world.create("Figure", grunt);
    auto* figure = body->addComponent<engine::SkinnedMeshRenderer>();
    ASSERT_TRUE(figure->setModel("grunt.glb"));
    w.outline->targets.emplace_back(grunt);
    w.world.step();

    engine::GameObject* shell = w.shells->shellOf(*figure);
    ASSERT_NE(shell, nullptr);
    EXPECT_TRUE(shell->activeInHierarchy());
    EXPECT_EQ(&shell->transform().parent()->gameObject(), body);
    auto* drawn = shell->getComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->sharedMesh(), figure->sharedMesh());
    EXPECT_EQ(drawn->skeleton(), figure->skeleton());
    EXPECT_TRUE(drawn->skinsBySkeleton());  // bent on the GPU by the pose above it, like the figure
    EXPECT_GT(shell->transform().lossyScale().y, 1.0f);
    ASSERT_NE(drawn->sharedMaterial(), nullptr);
    EXPECT_EQ(drawn->sharedMaterial()->getFloat("_Cull"), 1.0f);
    // The shell itself is never wrapped again.
    w.world.step();
    EXPECT_EQ(w.shells->shellOf(*drawn), nullptr);
    w.outline->targets.clear();
    w.world.step();
    EXPECT_FALSE(shell->activeInHierarchy());
}

TEST(OutlineShells, ShellsShowOnlyWhileTheirTargetIsOutlinedAndGoWithIt) {
    ShellWorld w;
    engine::MeshRenderer* a = w.cube("A", {1, 1, 1});
    engine::MeshRenderer* b = w.cube("B", {1, 1, 1});
    w.outline->targets = {engine::Ref<engine::GameObject>(&a->gameObject())};
    w.world.step();
    engine::GameObject* shellA = w.shells->shellOf(*a);
    ASSERT_NE(shellA, nullptr);
    EXPECT_EQ(w.shells->shellOf(*b), nullptr);

    // The targeting moves on to B: A's shell hides (and is kept for later), B gets one.
    w.outline->targets = {engine::Ref<engine::GameObject>(&b->gameObject())};
    w.world.step();
    EXPECT_FALSE(shellA->activeSelf());
    ASSERT_NE(w.shells->shellOf(*b), nullptr);
    EXPECT_TRUE(w.shells->shellOf(*b)->activeInHierarchy());
    w.outline->targets = {engine::Ref<engine::GameObject>(&a->gameObject())};
    w.world.step();
    EXPECT_EQ(w.shells->shellOf(*a), shellA);
    EXPECT_TRUE(shellA->activeSelf());
    EXPECT_FALSE(w.shells->shellOf(*b)->activeSelf());

    // A target destroyed while outlined takes its shell along; nothing dangles.
    engine::Ref<engine::GameObject> shellRef(shellA);
    engine::destroy(&a->gameObject());
    w.world.step(2);
    EXPECT_FALSE(shellRef);
    w.shells->setEnabled(false);
    EXPECT_FALSE(w.shells->shellOf(*b)->activeSelf());
}

}  // namespace
