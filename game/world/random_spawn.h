#pragma once
// RandomSpawn: a place that holds one of a few things (a pickup, a prop), chosen at random when it
// is switched on. It fills once per enable cycle until reset: the copy becomes its child,
// `moveUp` above it, unturned.
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"

namespace engine {
class Template;
}

namespace game {

class RandomSpawn : public engine::Component {
public:
    const engine::Template* defaultTemplate = nullptr;
    std::vector<const engine::Template*> templates;
    float moveUp = 0;
    bool filled = false;

    // Empty again: not filled, and the first child (what it held) destroyed.
    void reset();
    // When not filled and there are templates, spawns one chosen uniformly; whether it spawned.
    bool spawnRandomTemplateIfPossible();
    // A copy of the template as the child; filled in every case, even without a template.
    void spawnTemplate(const engine::Template* item);
    // When not filled and the template is one of `templates`: spawns it and answers true.
    bool spawnTemplateIfPossible(const engine::Template* item);
    void spawnDefaultTemplateIfNeeded();

    void awake() override;
    void onEnable() override;

    static void declareFields(engine::Fields<RandomSpawn>& f);
};

}  // namespace game
