#pragma once
// How the enemy's components follow their hub's animation while they are switched on: `listening`
// remembers which animation they registered with, so they register once, move to a new animation
// when the hub's changes, and leave it when switched off.
#include "engine/core/ref.h"
#include "game/enemies/enemy_animation.h"

namespace game {

inline void listenTo(engine::Ref<EnemyAnimation>& listening, EnemyAnimation* animation, EnemyAnimation::Callback* listener) {
    if (!animation || listening.get() == animation) return;
    if (EnemyAnimation* old = listening.get()) old->removeCallback(listener);
    animation->registerCallback(listener);
    listening = animation;
}

inline void stopListening(engine::Ref<EnemyAnimation>& listening, EnemyAnimation::Callback* listener) {
    if (EnemyAnimation* animation = listening.get()) animation->removeCallback(listener);
    listening = nullptr;
}

}  // namespace game
