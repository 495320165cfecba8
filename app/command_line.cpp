/*
 * Turns the argument strings, without the program's name, into a ParsedCommandLine. A first
 * argument of check-content has a small grammar of its own; otherwise one pass over the list fills
 * the options, and those that need a value take the argument after them. The first problem ends
 * the pass and leaves its message in error, with the options holding what was read before it, so
 * callers must look at error first. Rules that join two options are checked after the pass, which
 * lets the options come in either order.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace app {
namespace {

// "1280x720": two whole numbers of pixels, each 1..kMaximumSize.
bool parseSize(const std::string& text, int& width, int& height) {
    // For "1280x720" x is 4, so the halves are characters 0 to 3 and 5 to 7. Only a lower-case x
    // divides them.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    // from_chars skips no spaces and reports an empty half or a number too big for int as an
    // error. The end == to test refuses leftovers: "720p" stops at the p, and in "1x2x3" the
    // second half stops at its own x.
    auto number = [](const char* from, const char* to, int& out) {
        auto [end, error] = std::from_chars(from, to, out);
        return error == std::errc() && end == to && out >= 1 && out <= kMaximumSize;
    };
    // Both halves go into locals first, so a good width with a bad height leaves the caller's size
    // as it was.
    int w = 0, h = 0;
    if (!number(text.data(), text.data() + x, w) || !number(text.data() + x + 1, text.data() + text.size(), h)) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace

const char* usage() {
    // The defaults and limits here are plain text: 600 frames, seed 1, 1280x720 and 8192 repeat
    // CommandLine's initial values and kMaximumSize, and have to be changed along with them.
    return "usage: kestrel [--headless] [--frames N] [--input FILE] [--data-dir DIR] [--scene NAME]\n"
           "               [--size WxH] [--screenshot OUT.png] [--record FILE] [--monkey SECONDS]\n"
           "               [--seed N] [--report OUT.json] [--audio] [--content DIR] [--help]\n"
           "       kestrel check-content [DIR]\n"
           "       kestrel save show FILE | kestrel save write FROM.json FILE\n"
           "  --headless      run without a window or sound, at a fixed 60 frames per second\n"
           "  --frames N      stop after N frames (headless; default 600, or as many as --input\n"
           "                  recorded, or as long as --monkey plays)\n"
           "  --input FILE    play scripted touches, mouse and keys from a JSON file; a recorded\n"
           "                  session also replays its frame times\n"
           "  --record FILE   write every frame's time and input to FILE, for --input to replay\n"
           "  --monkey SECONDS  a random player taps, holds and swipes for SECONDS, then the run ends\n"
           "  --seed N        the random player's seed (default 1)\n"
           "  --report OUT.json  at the end write frames, time, scene, objects, the state digest,\n"
           "                  log error and warning counts, the boy's state, his combat, the\n"
           "                  enemies, the inventory, and the enemy groups and arenas\n"
           "  --audio         (headless) play sound on the device instead of silently\n"
           "  --content DIR   the content folder (default: found next to the build, see README)\n"
           "  --data-dir DIR  keep the save file, preferences and analytics in DIR (default: the\n"
           "                  player's data folder; headless, --input, --record and --monkey runs\n"
           "                  play a new game in a scratch folder removed at the end)\n"
           "  --scene NAME    start in content/scenes/NAME.json (default \"Wait\": the launch screens)\n"
           "  --size WxH      the window's size, or the screenshot's (default 1280x720, at most 8192)\n"
           "  --screenshot OUT.png  (headless) draw the last frame offscreen and write it as a PNG\n"
           "  check-content   read every asset, template and scene under DIR (default: the one the game uses),\n"
           "                  print every error found, and fail when there is one\n";
}

// The optionals are tested for being set, not for their contents, so even an empty --data-dir
// value counts as a named folder. main() makes a scratch folder when this is true.
bool playsANewGame(const CommandLine& options) {
    if (options.dataDir) return false;
    return options.headless || options.inputScript || options.record || options.monkeySeconds;
}

// An option given twice keeps its last value, since each branch simply overwrites the field.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    ParsedCommandLine parsed;
    CommandLine& options = parsed.options;
    if (!arguments.empty() && arguments[0] == "check-content") {
        options.command = Command::CheckContent;
        size_t next = 1;
        // A dash marks an option, so in "check-content --help" next stays 1 and the loop sees the
        // option. With a folder next becomes 2. The folder must come first: after --help it is
        // refused below.
        if (arguments.size() > 1 && !arguments[1].starts_with("-")) options.contentDir = arguments[next++];
        for (size_t i = next; i < arguments.size(); ++i) {
            if (arguments[i] == "--help" || arguments[i] == "-h") {
                options.help = true;
            } else {
                parsed.error = "check-content takes one content folder, not '" + arguments[i] + "'";
                break;
            }
        }
        return parsed;
    }
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Moves i onto the value, so the loop's own ++i then steps past it. The next argument is
        // taken whatever it looks like, even with a leading dash. On false the error is already
        // set and the caller only has to break, which leaves the for loop.
        auto value = [&](std::string& out) {
            if (i + 1 >= arguments.size()) {
                parsed.error = argument + " needs a value";
                return false;
            }
            out = arguments[++i];
            return true;
        };
        std::string text;
        if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--frames") {
            if (!value(text)) break;
            int frames = 0;
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), frames);
            // "12abc" parses as 12 but stops at the a, so the end test refuses it; an empty value
            // is a from_chars error. 0 is accepted: main() then steps no frame and draws any
            // screenshot from the loaded scene.
            if (error != std::errc() || end != text.data() + text.size() || frames < 0) {
                parsed.error = "--frames needs a whole number of frames, not '" + text + "'";
                break;
            }
            options.frames = frames;
            // A typed 600 looks the same as the default, so this flag is what tells main() not to
            // ask the session for its own length.
            options.framesGiven = true;
        } else if (argument == "--data-dir") {
            if (!value(text)) break;
            options.dataDir = text;
        } else if (argument == "--input") {
            if (!value(text)) break;
            options.inputScript = text;
        } else if (argument == "--scene") {
            if (!value(text)) break;
            options.scene = text;
        } else if (argument == "--screenshot") {
            if (!value(text)) break;
            options.screenshot = text;
        } else if (argument == "--size") {
            if (!value(text)) break;
            // options.width and options.height are passed by reference and change only when the
            // whole text is valid.
            if (!parseSize(text, options.width, options.height)) {
                parsed.error = "--size needs WIDTHxHEIGHT in pixels (1 to " + std::to_string(kMaximumSize) +
                               " each), not '" + text + "'";
                break;
            }
        } else if (argument == "--record") {
            if (!value(text)) break;
            options.record = text;
        } else if (argument == "--report") {
            if (!value(text)) break;
            options.report = text;
        } else if (argument == "--content") {
            if (!value(text)) break;
            options.contentDir = text;
        } else if (argument == "--audio") {
            options.audio = true;
        } else if (argument == "--monkey") {
            if (!value(text)) break;
            char* end = nullptr;
            const double seconds = std::strtod(text.c_str(), &end);
            // strtod stops at the first character it can't use, so "2.5s" is refused because end
            // is short of the text's end. It also reads "nan", which compares false with both
            // limits and would get through without isfinite. Exactly 86400 is still accepted.
            if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(seconds) || seconds <= 0 ||
                seconds > kMaximumMonkeySeconds) {
                parsed.error = "--monkey needs a number of seconds above 0 (at most a day), not '" + text + "'";
                break;
            }
            options.monkeySeconds = seconds;
        } else if (argument == "--seed") {
            if (!value(text)) break;
            // For an unsigned type from_chars knows no minus sign, so "-1" is an error, as is a
            // number beyond 64 bits.
            std::uint64_t seed = 0;
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
            if (error != std::errc() || end != text.data() + text.size()) {
                parsed.error = "--seed needs a whole number from 0, not '" + text + "'";
                break;
            }
            options.seed = seed;
        } else {
            parsed.error = "unknown option '" + argument + "'";
            break;
        }
    }
    // Checked only now because --headless may follow --screenshot. The error.empty() tests here
    // and below keep the first message from being replaced.
    if (parsed.error.empty() && options.screenshot && !options.headless) {
        parsed.error = "--screenshot is for headless runs: add --headless";
    }
    if (parsed.error.empty() && options.monkeySeconds && options.inputScript) {
        parsed.error = "--monkey and --input both play the input: choose one";
    }
    return parsed;
}

}  // namespace app
