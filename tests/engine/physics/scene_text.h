#pragma once
// Builds a scene written as content text into a test world the way a scene load does: checked,
// built whole, then woken together.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/asset_database.h"
#include "engine/assets/blueprint.h"
#include "engine/assets/content_file.h"
#include "tests/support/test_world.h"

namespace physics_test {

// Fails the test (and builds nothing) when the text has errors.
inline void buildSceneText(testing_support::TestWorld& world, engine::AssetDatabase& database, const std::string& text) {
    engine::ContentFile file = engine::parseContent(text);
    ASSERT_TRUE(file.ok()) << file.error;
    engine::ContentErrors errors;
    auto blueprint = engine::compileBlueprint(database, file.root, engine::BlueprintKind::Scene, "test.json",
                                              file.document, errors);
    ASSERT_TRUE(errors.empty()) << errors.front().text();
    world.engine().beginActivationBatch();
    engine::buildBlueprint(*blueprint, world.scene(), nullptr, database);
    world.engine().endActivationBatch();
}

}  // namespace physics_test
