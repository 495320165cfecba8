#pragma once
// One fault in a content file, worded for the designer who has to fix it:
//   content/scenes/Hub.json: Boy/Sword [Weapon].damage: expected a number, got "ten"
#include <string>
#include <vector>

namespace engine {

struct ContentError {
    std::string file;      // the file as the designer knows it: "content/scenes/Hub.json"
    std::string location;  // object path, component and field ("Boy/Sword [Weapon].damage"); empty for the file as a whole
    std::string message;   // what is wrong

    std::string text() const { return location.empty() ? file + ": " + message : file + ": " + location + ": " + message; }
    bool operator==(const ContentError&) const = default;
};

using ContentErrors = std::vector<ContentError>;

}  // namespace engine
