/*
 * Loads small JSON assets from a temporary content folder and checks what callers of the database
 * rely on: one object per path, references resolved even when two assets name each other, and null
 * plus a log line when a load fails. The files are written before the first load, and the log
 * capture is already open by then, so the message counts cover all loads.
 */
#include <gtest/gtest.h>

#include "engine/assets/asset_database.h"
#include "tests/engine/assets/content_folder.h"
#include "tests/engine/assets/content_types.h"
#include "tests/support/test_world.h"

using namespace engine;
using namespace content_test;

TEST(Assets, ReadOnceSharedByPointerAndSafeInCycles) {
    ContentFolder folder;
    TypeRegistry types;
    registerContentTestTypes(types);
    folder.write("assets/sounds/creak.json", R"({"clip": "creak.ogg", "fallback": {"asset": "sounds/hum"}})");
    folder.write("assets/sounds/hum.json", R"({"clip": "hum.ogg", "fallback": {"asset": "sounds/creak"}})");
    folder.write("assets/sounds/bad.json", R"({"volum": 1})");
    folder.write("assets/progress/main.json", R"({"counter": 1})");
    AssetDatabase database(folder.root(), types);
    engine::log::Capture log;

    const Sound* creak = database.load<Sound>("sounds/creak");
    ASSERT_NE(creak, nullptr);
    EXPECT_EQ(database.load<Sound>("sounds/creak"), creak);
    EXPECT_EQ(creak->assetPath(), "sounds/creak");
    EXPECT_EQ(creak->assetName(), "creak");
    EXPECT_EQ(creak->clip, "creak.ogg");
    ASSERT_NE(creak->fallback, nullptr);
    EXPECT_EQ(creak->fallback, database.load<Sound>("sounds/hum"));
    // creak names hum and hum names creak, so two steps along `fallback` must return to the first
    // pointer; reading each reference afresh would never end.
    EXPECT_EQ(creak->fallback->fallback, creak);

    // The wrong type, and a file with errors: nothing, logged (the file's errors once).
    EXPECT_EQ(database.load<Progress>("sounds/creak"), nullptr);
    EXPECT_TRUE(log.contains("Asset \"sounds/creak\" is not of the type asked for"));
    const std::string error = folder.file("assets/sounds/bad.json") + ": volum: unknown field; sounds assets have: clip, volume, fallback";
    EXPECT_EQ(database.load<Sound>("sounds/bad"), nullptr);
    // The repeated load still gives null, but must not log the file's errors again.
    EXPECT_EQ(database.load<Sound>("sounds/bad"), nullptr);
    EXPECT_EQ(log.count(error), 1u);
    EXPECT_EQ(database.load<Sound>("../outside"), nullptr);

    // The progress store is the one asset written to while the game runs; everyone sees the change.
    const Progress* progress = database.load<Progress>("progress/main");
    ASSERT_NE(progress, nullptr);
    // load hands out const pointers, so the write goes through mutableAsset. The next load sees 5,
    // not the 1 in the file.
    mutableAsset(*progress).counter = 5;
    EXPECT_EQ(database.load<Progress>("progress/main")->counter, 5);
}
