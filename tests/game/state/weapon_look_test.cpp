// A weapon names what the boy holds as content names meshes and materials elsewhere: the mesh as
// MeshFilter does, the material as an asset; both are shared, and a wrong name is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/assets/asset_database.h"
#include "engine/render/material_asset.h"
#include "engine/render/mesh.h"
#include "engine/render/named_mesh.h"
#include "game/state/weapon.h"
#include "tests/engine/platform/temp_folder.h"
#include "tests/support/test_world.h"

namespace {

// Two content roots are in play: the mesh comes from the world's real content, while weapons and
// materials come from the temporary folder. A test that names a mesh therefore depends on a file
// it does not write.
class WeaponLook : public ::testing::Test {
protected:
    void write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path path = folder.path() / "assets" / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    // The game's own meshes (content/meshes), a weapon folder of the test's own.
    testing_support::TestWorld world{testing_support::TestWorld::withContent()};
    platform_test::TempFolder folder;
};

TEST_F(WeaponLook, AWeaponHoldsTheSharedMeshAndMaterialItNames) {
    write("materials/oak.json", R"({"colors": {"_Color": "#a07040"}})");
    // The mesh is a plain file name, but the material is a reference object with an "asset" key,
    // given without extension.
    write("weapons/sword.json", R"({"id": "sword", "mesh": "wooden_sword.obj", "material": {"asset": "materials/oak"}})");
    write("weapons/bare.json", R"({"id": "bare"})");
    // The world's own type registry is used, so weapons and materials are registered as they are
    // there and not by hand.
    engine::AssetDatabase database(folder.path(), world.services().types());
    const game::Weapon* sword = database.load<game::Weapon>("weapons/sword");
    ASSERT_NE(sword, nullptr) << (database.errors().empty() ? "" : database.errors().front().text());
    std::string error;
    // Loading the name again must return the same pointer, which shows that the mesh is shared and
    // not read twice. Two failed loads would compare equal as null, so the null check that follows
    // is needed.
    EXPECT_EQ(sword->mesh, engine::NamedMesh::load("wooden_sword.obj", error));
    ASSERT_NE(sword->mesh, nullptr);
    // The height is that of the real model, about 1.2 units give or take 0.02; reshaping the model
    // means changing this number.
    EXPECT_NEAR(sword->mesh->bounds().size().y, 1.2f, 0.02f);
    EXPECT_EQ(sword->material, database.load<engine::MaterialAsset>("materials/oak")->material());

    // Both fields are optional: a weapon that leaves them out loads without an error and holds
    // null for each.
    const game::Weapon* bare = database.load<game::Weapon>("weapons/bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->mesh, nullptr);
    EXPECT_EQ(bare->material, nullptr);
}

TEST_F(WeaponLook, AWrongMeshOrMaterialIsAnErrorAtItsField) {
    // The mesh name is misspelt on purpose, and no material called "gone" is written, so each
    // field has a fault of its own.
    write("weapons/lost.json", R"({"id": "lost", "mesh": "wooden_swrod.obj", "material": {"asset": "materials/gone"}})");
    engine::AssetDatabase database(folder.path(), world.services().types());
    database.setLogErrors(false);
    EXPECT_EQ(database.load<game::Weapon>("weapons/lost"), nullptr);
    const engine::ContentErrors errors = database.errors();
    // One load must report both fields, so reading may not stop at the first fault. Further errors
    // would not fail this check, and only the end of the file path is compared.
    for (const char* field : {"mesh", "material"}) {
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const engine::ContentError& e) {
            return e.file.ends_with("weapons/lost.json") && e.location == field;
        })) << field;
    }
}

}  // namespace
