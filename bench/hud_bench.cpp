// The heads-up display's work in a frame with 10 hearts and 10 resource counters, the imagination
// flask (31 surface samples) and the energy bar: a quiet frame, a frame in which the boy is hit
// and his hearts and counters change, and the flask's mesh as the backend asks for it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/wiring/module_table.h"
#include "engine/assets/type_registry.h"
#include "engine/core/engine.h"
#include "engine/core/service_slot.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/ui_alpha_animation.h"
#include "game/foundation/ui_move_animation.h"
#include "game/state/resource_list.h"
#include "game/state/resource_type.h"
#include "game/ui/energy_bar_ui.h"
#include "game/ui/game_canvas.h"
#include "game/ui/ui_health_bar.h"
#include "game/ui/ui_health_bar_heart.h"
#include "game/ui/ui_imagination.h"
#include "game/ui/ui_imagination_container.h"
#include "game/ui/ui_item_count.h"
#include "game/ui/ui_items_panel.h"
#include "game/ui/ui_pickup_animation.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kHearts = 10;
constexpr int kCounters = 10;

struct Hud {
    // Copies of the hidden templates (hearts, counters, flights) go through the field registry.
    engine::TypeRegistry types;
    engine::ScopedService<engine::TypeRegistry> installed{engine::TypeRegistry::globalSlot(), types};
    engine::Engine engine;
    std::vector<std::unique_ptr<game::ResourceType>> kinds;
    game::UIHealthBar* hearts = nullptr;
    game::UIItemsPanel* items = nullptr;
    game::UIImagination* imagination = nullptr;
    game::UIImaginationContainer* flask = nullptr;
    game::EnergyBarUI* energy = nullptr;

    engine::GameObject* element(const char* name, engine::GameObject& parent, engine::Vector2 size) {
        engine::GameObject* made = engine.scene().createObject(name, &parent.transform());
        engine::RectTransform::of(*made).setSizeDelta(size);
        return made;
    }

    game::UIAlphaAnimation* fade(engine::GameObject& heart, const char* name) {
        engine::GameObject* object = element(name, heart, {36, 36});
        object->addComponent<engine::Image>();
        object->addComponent<engine::CanvasGroup>();
        auto* animation = object->addComponent<game::UIAlphaAnimation>();
        animation->curve = engine::AnimationCurve::linear(0, 0, 1, 1);
        animation->backCurve = animation->curve;
        object->setActive(false);
        return animation;
    }

    Hud() {
        app::registerModuleTypes(types);
        engine::Scene& scene = engine.scene();
        engine::GameObject* eye = scene.createObject("Main Camera");
        eye->setTag(engine::Camera::kMainCameraTag);
        eye->addComponent<engine::Camera>();
        engine::GameObject* root = scene.createObject("Game Canvas");
        root->addComponent<engine::Canvas>();
        auto* canvas = root->addComponent<game::GameCanvas>();

        engine::GameObject* row = element("Hearts", *root, {400, 40});
        auto* stack = row->addComponent<engine::HorizontalLayoutGroup>();
        stack->setEnabled(false);  // as in the HUD template: the bar lays it out
        hearts = row->addComponent<game::UIHealthBar>();
        hearts->stack = stack;
        engine::GameObject* heart = element("Heart", *row, {36, 36});
        heart->addComponent<engine::Image>();
        auto* heartTemplate = heart->addComponent<game::UIHealthBarHeart>();
        heartTemplate->heartBreakAnimation = fade(*heart, "Break");
        heartTemplate->heartRegainAnimation = fade(*heart, "Regain");
        hearts->heartTemplate = heartTemplate;
        hearts->total = hearts->filled = hearts->previousFilled = kHearts;

        engine::GameObject* panel = element("Items Panel", *root, {1200, 40});
        panel->addComponent<engine::HorizontalLayoutGroup>()->setEnabled(false);  // the panel lays it out
        items = panel->addComponent<game::UIItemsPanel>();
        engine::GameObject* counter = element("Item Count", *panel, {120, 36});
        auto* itemTemplate = counter->addComponent<game::UIItemCount>();
        itemTemplate->iconImage = element("Icon", *counter, {32, 32})->addComponent<engine::Image>();
        itemTemplate->countLabel2 = element("Count", *counter, {68, 32})->addComponent<engine::Text>();
        items->itemTemplate = itemTemplate;
        engine::GameObject* layer = element("Pickup Flights", *root, {0, 0});
        auto* flights = layer->addComponent<game::UIPickupAnimation>();
        engine::GameObject* flight = element("Flight", *layer, {32, 32});
        flight->addComponent<engine::Image>();
        flights->pickupAnimationTemplate = flight->addComponent<game::UIMoveAnimation>();
        flights->uiItemsPanel = items;
        items->pickupAnimation = flights;

        engine::GameObject* meter = element("Imagination Meter", *root, {64, 64});
        imagination = meter->addComponent<game::UIImagination>();
        flask = element("Liquid", *meter, {64, 64})->addComponent<game::UIImaginationContainer>();
        flask->waveCurve = engine::AnimationCurve::linear(0, 1, 1, 0);
        imagination->container = flask;
        imagination->label = element("Count", *meter, {80, 30})->addComponent<engine::Text>();

        engine::GameObject* bar = element("Energy Bar", *root, {200, 16});
        energy = bar->addComponent<game::EnergyBarUI>();
        energy->barMask = &engine::RectTransform::of(*element("Charge", *bar, {0, 12}));
        energy->fill = &engine::RectTransform::of(*element("Fill", *element("Charge Fill", *bar, {0, 0}), {0, 0}));

        canvas->healthBar = hearts;
        canvas->itemsPanel = items;
        canvas->imaginationCollector = imagination;
        canvas->energyBar = energy;

        for (int i = 0; i < kCounters; ++i) {
            auto kind = std::make_unique<game::ResourceType>();
            kind->id = "kind " + std::to_string(i);
            kind->icon = std::make_shared<engine::Sprite>();
            kinds.push_back(std::move(kind));
        }
        showCounts(1);
        imagination->setAmount(50, 200);
        // Started, counters counted and the splash over: the display at rest.
        for (int i = 0; i < 200; ++i) engine.runFrame(kFrame);
    }

    void showCounts(int base) {
        game::ResourceList list;
        for (int i = 0; i < kCounters; ++i) list.addResource(kinds[static_cast<size_t>(i)].get(), base + i);
        items->setItems(list);
    }
};

// A frame of the display at rest: the canvas's rules, the layouts, the flask's surface.
void BM_HudQuietFrame(benchmark::State& state) {
    Hud hud;
    for (auto _ : state) hud.engine.runFrame(kFrame);
}
BENCHMARK(BM_HudQuietFrame)->Unit(benchmark::kMicrosecond);

// A frame in which the boy loses or regains a heart and every counter changes: the refill, the
// heart's fade, ten counts and a splash start, on top of the quiet frame's work.
void BM_HudFrameWithChanges(benchmark::State& state) {
    Hud hud;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        hud.hearts->show(kHearts, frame % 2 == 0 ? kHearts : kHearts - 1);
        hud.showCounts(frame % 2 == 0 ? 1 : 3);
        hud.imagination->setAmount(frame % 2 == 0 ? 50 : 60, 200);
        hud.energy->setFilled(static_cast<float>(frame % 100) / 100.0f);
        hud.engine.runFrame(kFrame);
    }
}
BENCHMARK(BM_HudFrameWithChanges)->Unit(benchmark::kMicrosecond);

// The flask's mesh, rebuilt for every draw.
void BM_FlaskMesh(benchmark::State& state) {
    Hud hud;
    engine::UIMesh mesh;
    for (auto _ : state) {
        hud.flask->populateMesh(mesh);
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
}
BENCHMARK(BM_FlaskMesh)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
