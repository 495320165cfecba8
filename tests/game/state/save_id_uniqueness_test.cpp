// Ids that reach the save file must be unique within their kind: two weapons saved as "sword"
// would share one record. The content check reports the second one, naming the first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/assets/check_content.h"
#include "engine/assets/type_registry.h"
#include "game/state/state_types.h"

namespace {

namespace fs = std::filesystem;

// An output stream does not create missing folders and would fail without a word, so the parents
// are made first. The temporary stream closes at the end of its statement, so the text is on disk
// before the next call.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(SaveIds, TwoAssetsOfOneKindMayNotShareTheIdTheSaveFileStores) {
    // The process id keeps two test runs on one machine out of each other's folder, and the
    // removal below clears leftovers of an earlier run that had the same id.
    const fs::path root = fs::temp_directory_path() / ("kestrel-save-ids-" + std::to_string(::getpid()));
    fs::remove_all(root);
    write(root / "assets/weapons/sword.json", R"({"id": "sword", "weaponName": "Sword"})");
    write(root / "assets/weapons/sword_copy.json", R"({"id": "sword", "weaponName": "Another sword"})");
    write(root / "assets/weapons/axe.json", R"({"id": "axe"})");
    write(root / "assets/story_points/a.json", R"({"idHash": 7})");
    write(root / "assets/story_points/b.json", R"({"idHash": 7})");
    write(root / "assets/levels/one.json", R"({"levelId": "one"})");
    write(root / "assets/resource_types/coin.json", R"({"id": "axe"})");  // another kind: no clash

    engine::TypeRegistry types;
    game::registerStateTypes(types);
    const engine::ContentCheck check = engine::checkContent(root, types);
    std::vector<std::string> texts;
    for (const engine::ContentError& error : check.errors) texts.push_back(error.text());
    const std::string prefix = root.generic_string() + "/assets/";
    // The whole list is compared, so a third error fails the test too: the weapon "axe" and the
    // resource type "axe" must not clash. The order counts as well: story points come before
    // weapons, and within a folder the path that sorts later is the one blamed.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         prefix + "story_points/b.json: idHash: the id \"7\" is already used by " + prefix + "story_points/a.json",
                         prefix + "weapons/sword_copy.json: id: the id \"sword\" is already used by " + prefix + "weapons/sword.json",
                     }));
    fs::remove_all(root);
}

}  // namespace
