#pragma once
// The kestrel command line.
#include <cstdint>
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
    // --content DIR, or check-content's DIR; empty when not given: the game looks for it (content_folder.h).
    std::string contentDir;
    bool headless = false;
    int frames = 600;                       // headless runs stop after this many frames
    bool framesGiven = false;               // --frames was given (else replays and the random player choose)
    std::optional<std::string> dataDir;     // --data-dir
    std::optional<std::string> inputScript; // --input: scripted touches for headless runs
    std::optional<std::string> scene;       // --scene: the scene to start in (content/scenes/NAME.json)
    std::optional<std::string> screenshot;  // --screenshot: a headless run draws its last frame into this PNG
    int width = 1280;                       // --size WxH: the window, or the screenshot
    int height = 720;
    std::optional<std::string> record;      // --record: every frame's step and input, as --input reads it
    std::optional<double> monkeySeconds;    // --monkey: the random player plays this long
    std::uint64_t seed = 1;                 // --seed: the random player's seed
    std::optional<std::string> report;      // --report: the run's report, as JSON, at its end
    bool audio = false;                     // --audio: a headless run opens the sound device too
    bool help = false;
};

struct ParsedCommandLine {
    CommandLine options;
    std::string error;  // empty when the arguments were understood
};

// The largest window or picture side accepted (a 8192x8192 picture is 256 MB).
inline constexpr int kMaximumSize = 8192;
// The longest random play accepted, in seconds (a day).
inline constexpr double kMaximumMonkeySeconds = 86400;

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);
const char* usage();

// Whether the run plays a new game of its own rather than the player's progress: headless,
// scripted, recorded and random-player runs do, unless --data-dir names a folder.
bool playsANewGame(const CommandLine& options);

}  // namespace app
