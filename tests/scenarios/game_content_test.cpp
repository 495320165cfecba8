// The whole shipped content folder, read with every type the game registers: no errors, and every
// scene the game loads by name loads.
#include <gtest/gtest.h>

#include "engine/assets/check_content.h"
#include "tests/scenarios/scenario_content.h"

namespace scenario_test {
namespace {

TEST(GameContent, EveryFileIsSoundAndEverySceneTheGameLoadsLoads) {
    ContentWorld content;  // the game's wiring: every module's types, the sound and mesh folders
    const engine::ContentCheck check = engine::checkContent(contentFolder(), content.world().services().types());
    for (const engine::ContentError& error : check.errors) ADD_FAILURE() << error.text();
    EXPECT_GT(check.assets, 0);

    for (const char* name : {"Intro", "Wait", "Platformer Level", "Tam's Room", "Tallowby Store", "Robot Hub", "Splash screen"}) {
        EXPECT_TRUE(content.load(name)) << name;
    }
}

}  // namespace
}  // namespace scenario_test
