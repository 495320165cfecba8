/*
 * Marks a random number of placeholders as special by drawing from a shrinking copy of the list,
 * so the caller's list stays whole.
 */
#include "game/enemies/special_enemy_draw.h"

#include <cstdint>

#include "engine/math/random.h"
#include "game/enemies/enemy_placeholder.h"

namespace game {

int drawSpecialEnemies(const IntRange& specialEnemies, const std::vector<engine::Ref<EnemyPlaceholder>>& placeholders,
                       engine::Random& random) {
    // Wide, as every draw that does not count raises it by one.
    int64_t count = random.rangeInclusive(specialEnemies.from, specialEnemies.to);
    std::vector<engine::Ref<EnemyPlaceholder>> pool = placeholders;
    int marked = 0;
    for (int64_t draw = 0; draw < count && !pool.empty(); ++draw) {
        const int index = random.range(0, static_cast<int>(pool.size()));
        EnemyPlaceholder* placeholder = pool[static_cast<size_t>(index)].get();
        pool.erase(pool.begin() + index);
        if (!placeholder || placeholder->makeSpecialEnemy != EnemyPlaceholder::MakeSpecial::sometimes) {
            // Makes up for a draw that marked nothing: with a count of 2 and draws of never,
            // sometimes, sometimes, the count grows to 3 and two are marked.
            ++count;
            continue;
        }
        placeholder->setSpecial = true;
        ++marked;
    }
    return marked;
}

}  // namespace game
