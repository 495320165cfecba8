#pragma once
// Registers the animation types for content: the Animator component and animator controller
// assets (content/assets/animators/<id>.json); listed in the module table
// (app/wiring/module_table.cpp). Clip events find their receivers through TypeRegistry::global().

namespace engine {

class TypeRegistry;

void registerAnimationTypes(TypeRegistry& types);

}  // namespace engine
