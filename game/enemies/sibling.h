#pragma once
// sibling<I>(ref): the interface I of the component a hub reference points at, or none. The hub
// names its members by their own types; a user that needs only one of their interfaces reaches it
// through this, so it does not depend on the whole component.
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace game {

template <typename I, typename T>
I* sibling(const engine::Ref<T>& ref) {
    if (!ref.wasSet()) return nullptr;
    return dynamic_cast<I*>(engine::Object::resolve(ref.id()));
}

}  // namespace game
