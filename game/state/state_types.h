#pragma once
// Makes the progress store and the content definitions known to content loading:
//   content/assets/story_points/, levels/, locations/, weapons/, weapon_ability_types/,
//   resource_types/, pickup_types/, save_data_keys/ and game_states/ (the progress store).
// Safe to call more than once.
namespace engine {
class TypeRegistry;
}

namespace game {

void registerStateTypes(engine::TypeRegistry& types);

}  // namespace game
