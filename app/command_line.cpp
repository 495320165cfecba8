#include "app/command_line.h"

#include <charconv>

namespace app {
namespace {

// "1280x720": two whole numbers of pixels, each 1..16384.
bool parseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    auto number = [](const char* from, const char* to, int& out) {
        auto [end, error] = std::from_chars(from, to, out);
        return error == std::errc() && end == to && out >= 1 && out <= 16384;
    };
    int w = 0, h = 0;
    if (!number(text.data(), text.data() + x, w) || !number(text.data() + x + 1, text.data() + text.size(), h)) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace

const char* usage() {
    return "usage: kestrel [--headless] [--frames N] [--input FILE] [--data-dir DIR] [--scene NAME]\n"
           "               [--size WxH] [--screenshot OUT.png] [--help]\n"
           "       kestrel check-content [DIR]\n"
           "       kestrel save show FILE | kestrel save write FROM.json FILE\n"
           "  --headless      run without a window or sound, at a fixed 60 frames per second\n"
           "  --frames N      stop after N frames (headless; default 600)\n"
           "  --input FILE    play scripted touches, mouse and keys from a JSON file\n"
           "  --data-dir DIR  keep the save file, preferences and analytics in DIR\n"
           "  --scene NAME    start in content/scenes/NAME.json\n"
           "  --size WxH      the window's size, or the screenshot's (default 1280x720)\n"
           "  --screenshot OUT.png  (headless) draw the last frame offscreen and write it as a PNG\n"
           "  check-content   read every asset, template and scene under DIR (default content),\n"
           "                  print every error found, and fail when there is one\n";
}

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    ParsedCommandLine parsed;
    CommandLine& options = parsed.options;
    if (!arguments.empty() && arguments[0] == "check-content") {
        options.command = Command::CheckContent;
        size_t next = 1;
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
            if (error != std::errc() || end != text.data() + text.size() || frames < 0) {
                parsed.error = "--frames needs a whole number of frames, not '" + text + "'";
                break;
            }
            options.frames = frames;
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
            if (!parseSize(text, options.width, options.height)) {
                parsed.error = "--size needs WIDTHxHEIGHT in pixels (1 to 16384 each), not '" + text + "'";
                break;
            }
        } else {
            parsed.error = "unknown option '" + argument + "'";
            break;
        }
    }
    if (parsed.error.empty() && options.screenshot && !options.headless) {
        parsed.error = "--screenshot is for headless runs: add --headless";
    }
    return parsed;
}

}  // namespace app
