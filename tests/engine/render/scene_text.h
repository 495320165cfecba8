#pragma once
// What the render content tests share: building a scene file's text into a test world.
#include <gtest/gtest.h>

#include <string_view>

#include "engine/assets/asset_database.h"
#include "engine/assets/blueprint.h"
#include "engine/assets/content_file.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/type_registry.h"
#include "tests/support/test_world.h"

namespace render_test {

// Builds a scene file's objects into the world; the errors it finds instead when there are any.
inline engine::ContentErrors load(testing_support::TestWorld& world, const engine::TypeRegistry& types, std::string_view json) {
    engine::AssetDatabase database("/nonexistent-content", types);
    engine::ContentFile file = engine::parseContent(json);
    EXPECT_TRUE(file.ok()) << file.error;
    engine::ContentErrors errors;
    auto blueprint =
        engine::compileBlueprint(database, file.root, engine::BlueprintKind::Scene, "test.json", file.document, errors);
    if (!errors.empty()) return errors;
    world.engine().beginActivationBatch();
    engine::buildBlueprint(*blueprint, world.scene(), nullptr, database);
    world.engine().endActivationBatch();
    return errors;
}

}  // namespace render_test
