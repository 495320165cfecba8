#include "app/command_line.h"

#include <charconv>

namespace app {

const char* usage() {
    return "usage: kestrel [--headless] [--frames N] [--input FILE] [--data-dir DIR] [--help]\n"
           "       kestrel check-content [DIR]\n"
           "  --headless      run without a window or sound, at a fixed 60 frames per second\n"
           "  --frames N      stop after N frames (headless; default 600)\n"
           "  --input FILE    play scripted touches, mouse and keys from a JSON file\n"
           "  --data-dir DIR  keep the save file, preferences and analytics in DIR\n"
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
        } else {
            parsed.error = "unknown option '" + argument + "'";
            break;
        }
    }
    return parsed;
}

}  // namespace app
