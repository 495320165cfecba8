// The game finds its content from any folder: given, the source tree's, or the installed one.
#include <gtest/gtest.h>

#include "app/content_folder.h"
#include "tests/engine/platform/temp_folder.h"

// Each case varies the given folder, the source tree's content and the executable's path, and
// expects the first usable one in that order. The installed folder is worked out from the
// executable: usr/bin/kestrel leads to usr/share/kestrel/content.
TEST(ContentFolder, TheFirstPlaceThatHoldsScenesIsTaken) {
    platform_test::TempFolder root;
    const std::filesystem::path source = root / "src" / "content";
    const std::filesystem::path installed = root / "usr" / "share" / "kestrel" / "content";
    const std::filesystem::path executable = root / "usr" / "bin" / "kestrel";
    const std::filesystem::path gone = root / "deleted-checkout" / "content";
    std::filesystem::create_directories(source / "scenes");
    std::filesystem::create_directories(installed / "scenes");
    std::filesystem::create_directories(root / "empty" / "content");  // no scenes: not content
    struct Case {
        const char* name;
        std::string given;
        std::filesystem::path sourceContent;
        std::filesystem::path executable;
        std::string expected;
    };
    // A given folder is returned as it stands, without the test making it or any scenes in it.
    // When neither the source tree nor the installation has scenes, or the executable's path is
    // empty, the answer falls back to the relative path content.
    const Case cases[] = {
        {"given wins", "/mods/content", source, executable, "/mods/content"},
        {"the source tree", "", source, executable, source.string()},
        {"installed, the source tree gone", "", gone, executable, installed.string()},
        {"a folder without scenes does not count", "", root / "empty" / "content", executable, installed.string()},
        {"nothing found", "", gone, root / "elsewhere" / "kestrel", "content"},
        {"no executable known", "", gone, "", "content"},
    };
    for (const Case& c : cases) EXPECT_EQ(app::findContentFolder(c.given, c.sourceContent, c.executable), c.expected) << c.name;
}
