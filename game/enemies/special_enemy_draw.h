#pragma once
// The level-wide draw of special enemies, made when the level wakes and before any group starts.
// A count is drawn from `specialEnemies` (both ends included); then placeholders are taken from
// the pool at random, without putting back, until that many `sometimes` placeholders have been
// marked or the pool is empty. Drawing an `always` or `never` one (or an empty entry) does not
// count, so up to the count of `sometimes` placeholders become special: `always` ones are special
// anyway and `never` ones never.
#include <vector>

#include "engine/core/ref.h"
#include "game/foundation/int_range.h"

namespace engine {
class Random;
}

namespace game {

class EnemyPlaceholder;

// Sets `setSpecial` on the drawn placeholders; answers how many it marked.
int drawSpecialEnemies(const IntRange& specialEnemies, const std::vector<engine::Ref<EnemyPlaceholder>>& placeholders,
                       engine::Random& random);

}  // namespace game
