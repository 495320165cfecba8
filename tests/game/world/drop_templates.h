/*
 * Writes five small template files into a temporary folder and loads them through an asset
 * database, so that tests of drops need no game content. The constructor does it in order: folder,
 * files, database, then the loads. Tests take the templates through the plain pointers, which are
 * for use while this object lives.
 */
#pragma once
// Small templates of our own for drops, in a temporary content folder: two plain objects, one
// turned 30 degrees about x, one with a rigid body and an ItemSpawn, one with a hovering body.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/asset_database.h"
#include "engine/assets/template.h"
#include "tests/engine/platform/temp_folder.h"
#include "tests/support/test_world.h"

namespace world_test {

// Members are destroyed in reverse order, so the database goes before the folder it reads from.
struct DropTemplates {
    platform_test::TempFolder folder;
    std::unique_ptr<engine::AssetDatabase> database;
    const engine::Template* a = nullptr;
    const engine::Template* b = nullptr;
    const engine::Template* tilted = nullptr;
    const engine::Template* body = nullptr;
    const engine::Template* hovering = nullptr;

    explicit DropTemplates(testing_support::TestWorld& world) {
        // The database is given the folder above "templates" and is asked for "drops/a", so the
        // files must lie in templates/drops.
        const std::filesystem::path root = folder.path() / "templates" / "drops";
        std::filesystem::create_directories(root);
        platform_test::writeText(root / "a.json", R"({"name": "A"})");
        platform_test::writeText(root / "b.json", R"({"name": "B"})");
        platform_test::writeText(root / "tilted.json", R"({"name": "Tilted", "rotation": [30, 0, 0]})");
        platform_test::writeText(root / "body.json", R"({"name": "Body", "components": [
            {"type": "Rigidbody", "fields": {"useGravity": false}}, {"type": "SphereCollider"},
            {"type": "ItemSpawn", "fields": {"verticalForce": 7, "horizontalForceMax": 2}}]})");
        platform_test::writeText(root / "hovering.json", R"({"name": "Hovering", "components": [
            {"type": "Rigidbody", "fields": {"useGravity": false}}, {"type": "CapsuleCollider"},
            {"type": "Levitating", "fields": {"pullToGroundOnStart": false, "gravityModifier": 0}},
            {"type": "ItemSpawn", "fields": {"spawnMode": "slingOut"}}]})");
        // The world lends its type registry, which has to know the component names used in the
        // files above.
        database = std::make_unique<engine::AssetDatabase>(folder.path(), world.services().types());
        a = database->loadTemplate("drops/a");
        b = database->loadTemplate("drops/b");
        tilted = database->loadTemplate("drops/tilted");
        body = database->loadTemplate("drops/body");
        hovering = database->loadTemplate("drops/hovering");
    }
};

}  // namespace world_test
