#pragma once
// The kestrel command line.
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class Command {
    Play,          // run the game
    CheckContent,  // `kestrel check-content [DIR]`: report every error in the content folder
};

struct CommandLine {
    Command command = Command::Play;
    std::string contentDir = "content";     // the folder check-content reads
    bool headless = false;
    int frames = 600;                       // headless runs stop after this many frames
    std::optional<std::string> dataDir;     // --data-dir
    std::optional<std::string> inputScript; // --input: scripted touches for headless runs
    std::optional<std::string> scene;       // --scene: the scene to start in (content/scenes/NAME.json)
    std::optional<std::string> screenshot;  // --screenshot: a headless run draws its last frame into this PNG
    int width = 1280;                       // --size WxH: the window, or the screenshot
    int height = 720;
    bool help = false;
};

struct ParsedCommandLine {
    CommandLine options;
    std::string error;  // empty when the arguments were understood
};

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);
const char* usage();

}  // namespace app
