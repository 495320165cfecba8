#pragma once
// SceneTransition: a request to change scene, the scene's name and an optional payload that the
// scene changer carries and never reads.
#include <any>
#include <string>

namespace game {

struct SceneTransition {
    std::string name;
    std::any data;
};

}  // namespace game
