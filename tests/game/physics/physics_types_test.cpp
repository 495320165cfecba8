// Content can name every component of this folder and set its fields.
#include <gtest/gtest.h>

#include "engine/assets/asset_database.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/type_registry.h"
#include "game/physics/aoe_damage.h"
#include "game/physics/box_probe.h"
#include "game/physics/damage_on_touch.h"
#include "game/physics/damageable.h"
#include "game/physics/layer_probe.h"
#include "game/physics/levitating.h"
#include "game/physics/physics_types.h"
#include "game/physics/projectile.h"
#include "game/physics/sphere_probe.h"
#include "tests/game/physics/physics_fixture.h"

using namespace engine;
using physics_tests::TemporaryFolder;

// Goes the whole way from text to object: a template is written to disk, loaded through the
// registered types and copied into a scene, and the fields are then read back from the copy.
TEST(PhysicsTypes, ATemplateSetsTheFieldsOfEveryComponent) {
    TemporaryFolder folder;
    // The ids "probe" and "area" exist so that later components can point at these two by
    // reference. The first layerMask is 2 to the power of 31, layer 31 alone, which a signed
    // 32-bit integer could not hold.
    folder.write("templates/hazard.json", R"({
      "id": "root", "name": "Hazard",
      "components": [
        {"type": "Damageable", "fields": {"health": 5, "maxHealth": 20, "type": "enemy", "invincibilityTimeAfterHit": 0.5}},
        {"type": "LayerProbe", "id": "probe", "fields": {"layerMask": 2147483648, "keepListOfObjectsInside": true}},
        {"type": "SphereProbe", "id": "area", "fields": {"radius": 2, "position": [0, 1, 0], "layerMask": 3}},
        {"type": "BoxProbe", "fields": {"size": [1, 2, 3]}},
        {"type": "Levitating", "fields": {"raycastCount": 3, "gravityModifier": 0.25, "pullToGroundOnStart": false}},
        {"type": "DamageOnTouch", "fields": {"damage": 7, "stayDamage": 2, "probe": {"ref": "probe"}}},
        {"type": "Projectile", "fields": {"speed": 3, "lifetime": 9, "collisionProbe": {"ref": "probe"}}},
        {"type": "AOEDamage", "fields": {"damageEffects": ["stun"], "damageLayer": 32, "probe": {"ref": "area"}}}
      ]
    })");
    TypeRegistry types;
    game::registerPhysicsTypes(types);
    game::registerPhysicsTypes(types);  // twice is fine
    // DamageNumber is registered too but has no entry in the template, so this lookup is its only
    // check here.
    for (const char* name : {"LayerProbe", "BoxProbe", "SphereProbe", "Damageable", "DamageNumber", "Levitating",
                             "DamageOnTouch", "Projectile", "AOEDamage"}) {
        EXPECT_NE(types.component(name), nullptr) << name;
    }
    // The database is given the folder above "templates", and "hazard" then leads to
    // templates/hazard.json.
    AssetDatabase database(folder.path(), types);
    const Template* hazard = database.loadTemplate("hazard");
    // Fatal, because the template is dereferenced from here on.
    ASSERT_NE(hazard, nullptr);
    ASSERT_TRUE(hazard->ready());

    testing_support::TestWorld world;
    GameObject* copy = instantiate(*hazard, world.scene());
    ASSERT_NE(copy, nullptr);
    const auto* damageable = copy->getComponent<game::Damageable>();
    EXPECT_FLOAT_EQ(damageable->health(), 5.0f);
    EXPECT_FLOAT_EQ(damageable->maxHealth, 20.0f);
    // Enum fields are written by name in the content; "enemy" must arrive as the enumerator.
    EXPECT_EQ(damageable->type, game::Damageable::Type::enemy);
    EXPECT_FLOAT_EQ(damageable->invincibilityTimeAfterHit, 0.5f);
    const auto* probe = copy->getComponent<game::LayerProbe>();
    EXPECT_EQ(probe->layerMask, 0x80000000u);
    EXPECT_TRUE(probe->keepListOfObjectsInside);
    const auto* area = copy->getComponent<game::SphereProbe>();
    EXPECT_FLOAT_EQ(area->radius, 2.0f);
    EXPECT_EQ(area->position, Vector3(0, 1, 0));
    EXPECT_EQ(copy->getComponent<game::BoxProbe>()->size, Vector3(1, 2, 3));
    EXPECT_EQ(copy->getComponent<game::Levitating>()->raycastCount, 3);
    EXPECT_FALSE(copy->getComponent<game::Levitating>()->pullToGroundOnStart);
    const auto* touch = copy->getComponent<game::DamageOnTouch>();
    EXPECT_FLOAT_EQ(touch->damage, 7.0f);
    // References have to lead to the probe on this very copy, so the pointers are compared with
    // what getComponent finds on it. DamageOnTouch and Projectile share the one LayerProbe, while
    // AOEDamage takes the SphereProbe.
    EXPECT_EQ(touch->probe.get(), probe);
    EXPECT_EQ(copy->getComponent<game::Projectile>()->collisionProbe.get(), probe);
    const auto* aoe = copy->getComponent<game::AOEDamage>();
    // A list of names becomes a vector of enumerators, here with a single entry.
    EXPECT_EQ(aoe->damageEffects, std::vector<game::Damageable::Effect>{game::Damageable::Effect::stun});
    EXPECT_EQ(aoe->damageLayer, 32u);
    EXPECT_EQ(aoe->probe.get(), area);
}
