/*
 * Checks how materials hold their values and how renderers share or copy them. A renderer's slots
 * hold shared materials until material() or materials() is called; that call puts private copies
 * in the slots, and later calls return the same copies. Values are stored under ids that stand for
 * property names, so a value set by name can be read by id and the other way round. Shader queues
 * and global values belong to the shader system rather than to one material, so the test of
 * globals clears them before and after.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture_2d.h"
#include "tests/support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Sets a name, a colour, a float and a keyword, so a copy that drops one of these kinds of value
// is noticed.
std::shared_ptr<Material> makeShared(const char* name) {
    auto material = std::make_shared<Material>("Kestrel/Lit");
    material->setName(name);
    material->setColor(Color::red());
    material->setFloat("_Progress", 0.25f);
    material->enableKeyword("GLOW_ON");
    return material;
}

}  // namespace

TEST(Material, PrivateCopyLeavesTheSharedMaterialAlone) {
    TestWorld world;
    auto shared = makeShared("Body");
    auto* mine = world.create("Mine")->addComponent<MeshRenderer>();
    // A second kind of renderer shares the material, to show that a copy made by one renderer
    // leaves the other's slot alone.
    auto* other = world.create("Other")->addComponent<SkinnedMeshRenderer>();
    mine->setSharedMaterial(shared);
    other->setSharedMaterial(shared);

    EXPECT_EQ(mine->sharedMaterial(), shared.get());  // asking for the shared one copies nothing
    EXPECT_FALSE(mine->hasPrivateMaterial(0));
    // This call makes the copy. From here on, changes through mine no longer reach the shared
    // material.
    Material* copy = mine->material();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, shared.get());
    EXPECT_TRUE(mine->hasPrivateMaterial(0));
    EXPECT_EQ(copy->name(), "Body (Instance)");
    EXPECT_EQ(copy->shader(), shared->shader());
    EXPECT_EQ(copy->color(), Color::red());
    EXPECT_FLOAT_EQ(copy->getFloat("_Progress"), 0.25f);
    EXPECT_TRUE(copy->isKeywordEnabled("GLOW_ON"));

    copy->setColor(Color::blue());
    copy->setFloat("_Progress", 1.0f);
    copy->disableKeyword("GLOW_ON");
    EXPECT_EQ(shared->color(), Color::red());
    EXPECT_FLOAT_EQ(shared->getFloat("_Progress"), 0.25f);
    EXPECT_TRUE(shared->isKeywordEnabled("GLOW_ON"));
    EXPECT_EQ(other->sharedMaterial(), shared.get());

    EXPECT_EQ(mine->material(), copy);        // made once
    EXPECT_EQ(mine->sharedMaterial(), copy);  // the slot now holds the copy

    mine->setSharedMaterial(shared);  // assigning again: the next private copy is a new one
    EXPECT_FALSE(mine->hasPrivateMaterial(0));
    EXPECT_NE(mine->material(), shared.get());
}

TEST(Material, MaterialsCopiesEverySlotOnce) {
    TestWorld world;
    auto first = makeShared("First");
    auto second = makeShared("Second");
    auto* renderer = world.create("R")->addComponent<MeshRenderer>();
    renderer->setSharedMaterials({first, second});
    std::vector<Material*> copies = renderer->materials();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(copies[0], first.get());
    EXPECT_NE(copies[1], second.get());
    EXPECT_EQ(copies[1]->name(), "Second (Instance)");
    // Compares the pointers: a second call makes no new copies, so pointers taken earlier still
    // name the materials in use.
    EXPECT_EQ(renderer->materials(), copies);
    EXPECT_EQ(renderer->sharedMaterials()[1].get(), copies[1]);

    // With no slots there is nothing to copy. material() then returns null, so callers must check
    // before using it.
    auto* empty = world.create("Empty")->addComponent<MeshRenderer>();
    EXPECT_EQ(empty->material(), nullptr);
    EXPECT_TRUE(empty->materials().empty());
}

TEST(Material, ValuesByNameAndById) {
    Material material;
    const int progress = Shader::propertyToId("_Progress");
    EXPECT_EQ(Shader::propertyToId("_Progress"), progress);
    EXPECT_NE(Shader::propertyToId("_Opacity"), progress);
    EXPECT_EQ(Shader::propertyName(progress), "_Progress");
    // An id that was never given out has an empty name; it is not an error.
    EXPECT_EQ(Shader::propertyName(-3), "");

    EXPECT_FALSE(material.hasProperty(progress));
    EXPECT_FLOAT_EQ(material.getFloat(progress), 0.0f);
    EXPECT_EQ(material.color(), Color::white());  // an unset tint draws untinted
    material.setFloat(progress, 0.5f);
    material.setVector("_VignetteOffset", {0, 1, 0, 0});
    auto texture = std::make_shared<Texture2D>(4, 4, "Flask");
    material.setMainTexture(texture);
    EXPECT_FLOAT_EQ(material.getFloat("_Progress"), 0.5f);
    EXPECT_TRUE(material.hasProperty("_Progress"));
    EXPECT_EQ(material.getVector("_VignetteOffset"), (Vector4{0, 1, 0, 0}));
    EXPECT_EQ(material.mainTexture(), texture);
    // The vector and the texture set above are kept apart from the floats, so the count is 1.
    EXPECT_EQ(material.floats().size(), 1u);
    material.setFloat("_Progress", 0.75f);  // overwrites, no second entry
    EXPECT_EQ(material.floats().size(), 1u);
}

TEST(Material, Keywords) {
    Material material;
    material.enableKeyword("FOG_ON");
    material.enableKeyword("FOG_ON");
    material.enableKeyword("OUTLINE");
    EXPECT_TRUE(material.isKeywordEnabled("FOG_ON"));
    // Enabling a keyword twice stores it once: three calls, two keywords. One disableKeyword is
    // therefore enough to turn it off, and disabling one that was never set does nothing.
    EXPECT_EQ(material.keywords().size(), 2u);
    material.disableKeyword("FOG_ON");
    material.disableKeyword("NEVER_SET");
    EXPECT_FALSE(material.isKeywordEnabled("FOG_ON"));
    EXPECT_TRUE(material.isKeywordEnabled("OUTLINE"));
}

TEST(Material, RenderQueueFollowsTheShaderUntilSet) {
    // The queue is registered under the shader's name, and a material with no queue of its own
    // reads it from there.
    Shader::setRenderQueue("Kestrel/Glass", Shader::kTransparentQueue);
    Material glass("Kestrel/Glass");
    Material plain;
    EXPECT_EQ(plain.renderQueue(), Shader::kGeometryQueue);
    EXPECT_EQ(glass.renderQueue(), Shader::kTransparentQueue);
    glass.setRenderQueue(2450);
    EXPECT_EQ(glass.renderQueue(), 2450);
    // -1 removes the material's own queue, so the shader's counts again.
    glass.setRenderQueue(-1);
    EXPECT_EQ(glass.renderQueue(), Shader::kTransparentQueue);
    // An empty shader name falls back to the default shader here, whereas Shader::find("") returns
    // null.
    EXPECT_EQ(Material(std::string_view{}).shader()->name(), Material::kDefaultShader);
}

TEST(Shader, GlobalValues) {
    // Globals outlive a single test, so values left by an earlier one would spoil the check for 0
    // on the next line.
    Shader::clearGlobals();
    EXPECT_FLOAT_EQ(Shader::getGlobalFloat("_WindStrength"), 0.0f);
    Shader::setGlobalFloat("_WindStrength", 2.5f);
    Shader::setGlobalColor("_AmbientTint", Color::cyan());
    Shader::setGlobalVector(Shader::propertyToId("_WindDirection"), {1, 0, 0, 0});
    EXPECT_FLOAT_EQ(Shader::getGlobalFloat(Shader::propertyToId("_WindStrength")), 2.5f);
    EXPECT_EQ(Shader::getGlobalColor("_AmbientTint"), Color::cyan());
    EXPECT_EQ(Shader::getGlobalVector("_WindDirection"), (Vector4{1, 0, 0, 0}));
    auto noise = std::make_shared<Texture2D>(4, 4);
    Shader::setGlobalTexture("_Noise", noise);
    EXPECT_EQ(Shader::getGlobalTexture("_Noise"), noise);
    EXPECT_EQ(Shader::getGlobalTexture("_NeverSet"), nullptr);
    // Finding a name twice gives the same shader object, so shaders can be compared by pointer.
    EXPECT_EQ(Shader::find("Standard"), Shader::find("Standard"));
    EXPECT_EQ(Shader::find(""), nullptr);
    Shader::clearGlobals();
    EXPECT_FLOAT_EQ(Shader::getGlobalFloat("_WindStrength"), 0.0f);
    EXPECT_EQ(Shader::getGlobalTexture("_Noise"), nullptr);
}
