/*
 * Ties the bubble component to the name that content loading looks it up by.
 */
#include "game/dialogue/dialogue_types.h"

#include "engine/assets/type_registry.h"
#include "game/dialogue/ui_small_speech_bubble.h"

namespace game {

void registerDialogueTypes(engine::TypeRegistry& types) {
    types.registerComponent<UISmallSpeechBubble>("UISmallSpeechBubble");
}

}  // namespace game
