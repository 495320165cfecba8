#pragma once
// A level with one interaction point made from the game's own template (content/templates/props/
// interaction_point.json, its bubble from ui/interaction_bubble.json) on top of the inventory's
// level: the point takes the level's inventory controller, its bubbles go on the game
// canvas. Two resource kinds to price with: gems (content) and shards (made here).
#include <string>
#include <vector>

#include "engine/assets/instantiate.h"
#include "engine/assets/template.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/dialogue/ui_small_speech_bubble.h"
#include "game/foundation/scale_animation.h"
#include "game/physics/damageable.h"
#include "game/physics/layer_probe.h"
#include "game/world/interaction_point.h"
#include "game/world/interaction_point_bubble.h"
#include "tests/game/dialogue/small_bubble_canvas_fixture.h"
#include "tests/game/world/inventory_world.h"

namespace world_test {

using State = game::InteractionPoint::State;

inline std::string stateName(State state) { return std::string(engine::enumName(state)); }

// A client that writes down what it hears, with the point's state at that moment.
class ClientLog : public engine::Component, public game::InteractionPoint::Callback {
public:
    std::vector<std::string> heard;
    void onInteract(game::InteractionPoint& point) override {
        heard.push_back("interact in " + stateName(point.getCurrentState()));
    }
    void onReEnable(game::InteractionPoint& point) override {
        heard.push_back("re-enable in " + stateName(point.getCurrentState()));
    }
};

class PointWorld : public InventoryWorld {
public:
    PointWorld() {
        shard.id = "shard";
        shard.typeName = "Shards";
        shard.textColour = {0.2f, 0.4f, 1.0f, 1.0f};
        store->resourceTypes.push_back(&shard);

        bubbleCanvas = dialogue_test::makeSmallBubbleCanvas(world);

        pointObject = engine::instantiate(*pointTemplate, world.scene());
        point = pointObject->getComponent<game::InteractionPoint>();
        orb = point->orb.get();
        client = pointObject->addComponent<ClientLog>();
        point->registerCallback(client);
        point->unaffordableResourceColour = {1, 0, 0, 1};
    }

    // The point's parts, found by their names in the template.
    engine::GameObject* part(const std::string& name) { return world.scene().find(name, true); }
    engine::GameObject* orbObject() const { return &orb->gameObject(); }
    engine::GameObject* inside() const { return &point->objectInside->gameObject(); }
    engine::MeshRenderer* insideRenderer() const {
        return inside()->getComponentInChildren<engine::MeshRenderer>(true);
    }

    void carry(const game::ResourceType* type, int count) { controller->addCollectedResource(type, count); }
    int carried(const game::ResourceType* type) const { return controller->countCollectedResources(type); }

    // 3 gems and 1 shard.
    game::ResourceList threeGemsOneShard() const {
        game::ResourceList list;
        list.addResource(gems, 3);
        list.addResource(&shard, 1);
        return list;
    }

    // A body on the boy's layer that can walk into the bubble probe, placed far away.
    engine::GameObject* makeVisitor() {
        engine::GameObject* visitor = world.create("Visitor");
        visitor->setLayer(*engine::Layers::fromName("Player"));
        visitor->transform().setPosition({30, 1, 0});
        auto* body = visitor->addComponent<engine::Rigidbody>();
        body->setKinematic(true);
        visitor->addComponent<engine::SphereCollider>()->setRadius(0.5f);
        return visitor;
    }

    game::ResourceType shard;
    const engine::Template* pointTemplate = content.loadTemplate("props/interaction_point");
    game::GameCanvas* bubbleCanvas = nullptr;
    engine::GameObject* pointObject = nullptr;
    game::InteractionPoint* point = nullptr;
    game::Damageable* orb = nullptr;
    ClientLog* client = nullptr;
};

}  // namespace world_test
