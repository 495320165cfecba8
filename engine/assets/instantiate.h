#pragma once
// Copies of templates and of live hierarchies. Both name the copy's root name + "(Clone)" and
// wake the copy as one batch, so every reference inside it is wired before any awake runs.
#include "engine/assets/template.h"
#include "engine/assets/type_registry.h"
#include "engine/core/game_object.h"

namespace engine {

class Scene;
class Transform;

// A new copy of `source` in `scene`, under `parent` (nullptr: at the scene's root), placed at the
// template root's local placement. nullptr (logged) when the template has errors or `parent` is destroyed.
GameObject* instantiate(const Template& source, Scene& scene, Transform* parent = nullptr);

// A copy of `live` and everything under it, with the current values of every declared field:
// references to objects and components inside the copied hierarchy go to their copies, the rest
// keep pointing where they did. The copy goes under `parent` (nullptr: the running scene's root)
// at the original's world position and rotation. Components of types that `registry` does not
// know are left out (logged). nullptr when `live` is gone, or (logged) when `parent` is.
GameObject* instantiate(GameObject& live, Transform* parent = nullptr, const TypeRegistry& registry = TypeRegistry::global());

}  // namespace engine
