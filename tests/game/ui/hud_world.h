/*
 * Builds a complete small HUD that the UI tests can drive and inspect. The constructor sets the
 * screen size, loads an empty scene, then creates the camera and the canvas, and under the canvas
 * the hearts, items, imagination meter and energy bar inside one activation batch, links them to
 * the game canvas and runs one frame. Tests then reach the parts through public pointers, which
 * the world's objects stand behind, and use the small query methods to read hearts and flights.
 * The screen size is global and is put back by the destructor.
 */
#pragma once
// A heads-up display built in code, as the HUD template builds it but small: a 1280 × 720 screen,
// a main camera at the origin looking along +z, an overlay canvas (scale 1, so canvas units are
// pixels) with the game canvas, a heart row (hidden heart template with break and regain fades,
// a low-health sound and glow), the item panel with its counter template, the flights layer, the
// imagination flask and the energy bar. Two resource kinds: gems and a hidden kind.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/audio/audio_effect.h"
#include "game/audio/sound_effect.h"
#include "game/foundation/image_colour_animation.h"
#include "game/foundation/ui_alpha_animation.h"
#include "game/foundation/ui_move_animation.h"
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
#include "tests/support/test_world.h"

namespace hud_test {

// The sprite carries a name and nothing else; tests tell sprites apart by pointer, so two calls
// with the same name give two different sprites.
inline std::shared_ptr<const engine::Sprite> sprite(const std::string& name) {
    auto made = std::make_shared<engine::Sprite>();
    made->name = name;
    return made;
}

// A linear fade of `duration` seconds on the real clock.
inline void linear(game::AnimationBehaviour& animation, float duration) {
    animation.duration = duration;
    // On the real clock an animation keeps moving while a test holds the time scale at 0. The
    // pickup flight turns this off again after calling here.
    animation.ignoreTimeScale = true;
    animation.curve = engine::AnimationCurve::linear(0, 0, 1, 1);
    // Both curves are set, so a backward run is linear as well.
    animation.backCurve = engine::AnimationCurve::linear(0, 0, 1, 1);
}

// Members are destroyed in reverse order of declaration, and this order matters: the sprites,
// resource kinds and sounds stand before `world` because objects in the scene hold plain pointers
// to some of them, such as `&warning`. Moving `world` above them would leave those pointers
// dangling during teardown.
class HudWorld {
public:
    // Tests wait in terms of this value, for example half of it to interrupt a breaking heart, so
    // they follow if it changes.
    static constexpr float kFadeTime = 0.2f;    // heart break and regain
    static constexpr float kFlightTime = 0.5f;  // a pickup's flight

    std::shared_ptr<const engine::Sprite> heartFull = sprite("heart full");
    std::shared_ptr<const engine::Sprite> heartEmpty = sprite("heart empty");
    game::ResourceType gem;
    game::ResourceType secret;  // hidden outside the hub
    // `warning` keeps only a raw pointer to this clip, so the clip is declared first and outlives
    // it.
    std::unique_ptr<engine::AudioClip> warningClip = engine::AudioClip::silent("low health", 0.5);
    game::SoundEffect warning;

    testing_support::TestWorld world;
    // None of these pointers owns anything. They are filled while the constructor runs and are
    // good only as long as the world keeps the objects; a test that destroys one must not use its
    // pointer again.
    engine::Camera* camera = nullptr;
    engine::Canvas* canvas = nullptr;
    game::GameCanvas* gameCanvas = nullptr;
    game::UIHealthBar* hearts = nullptr;
    engine::HorizontalLayoutGroup* heartStack = nullptr;
    game::UIHealthBarHeart* heartTemplate = nullptr;
    game::AudioEffect* lowHealthSound = nullptr;
    game::ImageColourAnimation* lowHealthGlow = nullptr;
    game::UIItemsPanel* items = nullptr;
    engine::HorizontalLayoutGroup* panelLayout = nullptr;
    game::UIItemCount* itemTemplate = nullptr;
    game::UIPickupAnimation* flights = nullptr;
    game::UIMoveAnimation* flightTemplate = nullptr;
    engine::RectTransform* flightTarget = nullptr;
    game::UIImagination* imagination = nullptr;
    game::UIImaginationContainer* flask = nullptr;
    engine::Text* imaginationLabel = nullptr;
    game::EnergyBarUI* energy = nullptr;
    engine::RectTransform* energyMask = nullptr;

    // The display is built in an empty scene of this name.
    explicit HudWorld(const std::string& sceneName = "Level") {
        // The size is set before the canvas is created, so the canvas never sees another size.
        engine::Screen::setSize(1280, 720);
        // Whatever name is asked for, the loader answers with a builder that adds nothing. The
        // load is requested first and carried out by loadPendingScene(), so the scene is in place
        // before the first object is created.
        world.engine().setSceneLoader([](const std::string&) { return std::optional<engine::SceneBuilder>([](engine::Scene&) {}); });
        world.engine().loadScene(sceneName);
        world.engine().loadPendingScene();
        gem.id = "gem";
        gem.icon = sprite("gem");
        gem.textColour = engine::Color(1.0f, 0.85f, 0.2f, 1.0f);
        secret.id = "secret";
        secret.icon = sprite("secret");
        secret.isHidden = true;
        warning.singleClip = warningClip.get();

        engine::Engine& running = world.engine();
        // The batch spans the whole build, so references such as the heart template and the
        // canvas's health bar are filled in before it ends. A component added outside it could
        // come alive with its fields still null.
        running.beginActivationBatch();
        engine::GameObject* cameraObject = world.create("Camera");
        cameraObject->setTag(engine::Camera::kMainCameraTag);
        camera = cameraObject->addComponent<engine::Camera>();
        engine::GameObject* root = world.create("Game Canvas");
        canvas = root->addComponent<engine::Canvas>();
        gameCanvas = root->addComponent<game::GameCanvas>();
        buildHearts(*root);
        buildItems(*root);
        buildImagination(*root);
        buildEnergy(*root);
        // These links come after the build methods because those set the pointers copied here.
        gameCanvas->healthBar = hearts;
        gameCanvas->itemsPanel = items;
        gameCanvas->imaginationCollector = imagination;
        gameCanvas->energyBar = energy;
        running.endActivationBatch();
        world.step();  // everything starts
    }
    ~HudWorld() { engine::Screen::setSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight); }

    // The filled state of every heart, left to right ("110" = two full, one empty).
    std::string heartStates() const {
        std::string states;
        // A heart that is gone counts as '0', so the string is always as long as the list.
        for (const auto& heart : hearts->hearts) states += heart && heart->isFilled() ? '1' : '0';
        return states;
    }
    // The sprite each heart's image shows, as 'F' (full) and 'E' (empty).
    std::string heartPictures() const {
        std::string pictures;
        for (const auto& heart : hearts->hearts) {
            const engine::Sprite* shown = heart ? heart->image->sprite() : nullptr;
            // '?' marks a missing heart, an image without a sprite, or any sprite other than the
            // two heart sprites.
            pictures += shown == heartFull.get() ? 'F' : shown == heartEmpty.get() ? 'E' : '?';
        }
        return pictures;
    }
    // Flights under way (copies of the hidden template).
    std::vector<game::UIMoveAnimation*> liveFlights() const {
        std::vector<game::UIMoveAnimation*> found;
        const engine::Transform& layer = flights->transform();
        for (size_t i = 0; i < layer.childCount(); ++i) {
            engine::GameObject& child = layer.child(i).gameObject();
            auto* flight = child.getComponent<game::UIMoveAnimation>();
            // The template lives in the same layer as its copies and is left out by pointer.
            // Flights that are destroyed or switched off may still be children of the layer, so
            // both are tested too.
            if (flight && flight != flightTemplate && child.alive() && child.activeSelf()) found.push_back(flight);
        }
        return found;
    }

private:
    // Only the size is set here; callers that need another position, pivot or anchors set them
    // afterwards.
    engine::GameObject* element(const std::string& name, engine::GameObject& parent, engine::Vector2 size) {
        engine::GameObject* made = world.create(name, &parent);
        engine::RectTransform::of(*made).setSizeDelta(size);
        return made;
    }

    // Break runs from 1 to 0 and regain from 0 to 1, both over the full-heart sprite and at the
    // heart's own 36 × 36 size. A breaking heart therefore fades out above the empty sprite, and a
    // regained one fades in above it.
    game::UIAlphaAnimation* fade(const std::string& name, engine::GameObject& heart, float from, float to) {
        engine::GameObject* object = element(name, heart, {36, 36});
        object->addComponent<engine::Image>()->setSprite(heartFull);
        object->addComponent<engine::CanvasGroup>();
        auto* animation = object->addComponent<game::UIAlphaAnimation>();
        animation->fromValue = from;
        animation->toValue = to;
        linear(*animation, kFadeTime);
        // Fades wait switched off; an active fade object is how tests see that a heart is
        // changing.
        object->setActive(false);
        return animation;
    }

    void buildHearts(engine::GameObject& root) {
        engine::GameObject* glow = element("Low Health Glow", root, {140, 50});
        auto* glowImage = glow->addComponent<engine::Image>();
        lowHealthGlow = glow->addComponent<game::ImageColourAnimation>();
        lowHealthGlow->image = glowImage;
        lowHealthGlow->from = engine::Color(1, 0, 0, 0);
        lowHealthGlow->to = engine::Color(1, 0, 0, 1);
        linear(*lowHealthGlow, 0.5f);
        glow->setActive(false);

        engine::GameObject* row = element("Hearts", root, {400, 40});
        heartStack = row->addComponent<engine::HorizontalLayoutGroup>();
        // Hearts keep their width of 36 instead of sharing out the row's 400, so neighbours stand
        // 36 apart at spacing 0 and 41 apart at spacing 5.
        heartStack->setChildForceExpandWidth(false);
        heartStack->setEnabled(false);  // as in the HUD template: the bar lays it out
        row->addComponent<engine::AudioSource>();
        lowHealthSound = row->addComponent<game::AudioEffect>();
        lowHealthSound->sound = &warning;
        hearts = row->addComponent<game::UIHealthBar>();
        hearts->stack = heartStack;
        hearts->lowHealthSound = lowHealthSound;
        hearts->lowHealthAnimation = lowHealthGlow;

        engine::GameObject* heart = element("Heart", *row, {36, 36});
        heart->addComponent<engine::Image>();
        heartTemplate = heart->addComponent<game::UIHealthBarHeart>();
        heartTemplate->heartFull = heartFull;
        heartTemplate->heartEmpty = heartEmpty;
        heartTemplate->heartBreakAnimation = fade("Break", *heart, 1, 0);
        heartTemplate->heartRegainAnimation = fade("Regain", *heart, 0, 1);
        hearts->heartTemplate = heartTemplate;
    }

    void buildItems(engine::GameObject& root) {
        engine::GameObject* panel = element("Items Panel", root, {480, 40});
        engine::RectTransform::of(*panel).setAnchoredPosition({300, 300});
        panelLayout = panel->addComponent<engine::HorizontalLayoutGroup>();
        panelLayout->setChildForceExpandWidth(false);
        panelLayout->setEnabled(false);  // as in the HUD template: the panel lays it out
        items = panel->addComponent<game::UIItemsPanel>();
        // The default scene is "Level", so a plain HudWorld is outside the hub; passing "Hub" to
        // the constructor puts it inside.
        items->hubSceneName = "Hub";
        engine::GameObject* counter = element("Item Count", *panel, {120, 36});
        // With the pivot on the left edge, a counter's position is where it begins, whatever its
        // width.
        engine::RectTransform::of(*counter).setPivot({0, 0.5f});
        itemTemplate = counter->addComponent<game::UIItemCount>();
        itemTemplate->iconImage = element("Icon", *counter, {32, 32})->addComponent<engine::Image>();
        itemTemplate->countLabel2 = element("Count", *counter, {68, 32})->addComponent<engine::Text>();
        items->itemTemplate = itemTemplate;

        engine::GameObject* target = element("Flight Target", root, {120, 36});
        flightTarget = &engine::RectTransform::of(*target);
        flightTarget->setAnchoredPosition({400, 250});

        engine::GameObject* layer = element("Pickup Flights", root, {0, 0});
        // Anchored to both corners with no offsets, the layer covers the whole canvas.
        engine::RectTransform::of(*layer).setLayout({0, 0}, {1, 1}, {0, 0}, {0, 0});
        flights = layer->addComponent<game::UIPickupAnimation>();
        engine::GameObject* flight = element("Flight", *layer, {32, 32});
        // The flight is anchored to the layer's lower left corner, so its position is measured
        // from there.
        engine::RectTransform::of(*flight).setLayout({0, 0}, {0, 0}, {0, 0}, {32, 32});
        flight->addComponent<engine::Image>();
        flightTemplate = flight->addComponent<game::UIMoveAnimation>();
        linear(*flightTemplate, kFlightTime);
        // This must follow linear(), which switches the game clock off. Flights run on game time
        // and so stand still while the time scale is 0.
        flightTemplate->ignoreTimeScale = false;
        flights->pickupAnimationTemplate = flightTemplate;
        flights->pickupAnimationTarget = flightTarget;
        // Panel and flights layer refer to each other. A test that wants a HUD without flights
        // clears the panel's side, `items->pickupAnimation`.
        flights->uiItemsPanel = items;
        items->pickupAnimation = flights;
    }

    void buildImagination(engine::GameObject& root) {
        engine::GameObject* meter = element("Imagination Meter", root, {64, 64});
        // The meter is far from the item panel at (300, 300) and the flight target at (400, 250),
        // so a flight sent to the wrong place shows clearly in its end point.
        engine::RectTransform::of(*meter).setAnchoredPosition({-500, 200});
        imagination = meter->addComponent<game::UIImagination>();
        // The liquid's 64 × 64 rectangle gives the half-size of 32 that the mesh test counts on.
        flask = element("Liquid", *meter, {64, 64})->addComponent<game::UIImaginationContainer>();
        flask->waveCurve = engine::AnimationCurve::linear(0, 1, 1, 0);
        imaginationLabel = element("Count", *meter, {80, 30})->addComponent<engine::Text>();
        imagination->container = flask;
        imagination->label = imaginationLabel;
    }

    void buildEnergy(engine::GameObject& root) {
        engine::GameObject* bar = element("Energy Bar", root, {200, 16});
        energy = bar->addComponent<game::EnergyBarUI>();
        engine::GameObject* mask = element("Charge", *bar, {0, 12});
        energyMask = &engine::RectTransform::of(*mask);
        // Anchored along the bar's left edge, the mask has a width equal to its size delta, 0 at
        // first, and a height of 16 - 4 = 12.
        energyMask->setLayout({0, 0}, {0, 1}, {0, 0}, {0, -4});
        // The left pivot keeps that edge in place, so a wider mask grows to the right.
        energyMask->setPivot({0, 0.5f});
        energy->barMask = energyMask;
        engine::GameObject* fill = element("Fill", *mask, {0, 0});
        energy->fill = &engine::RectTransform::of(*fill);
        energy->valueLabel1 = element("Level", *bar, {40, 24})->addComponent<engine::Text>();
    }
};

}  // namespace hud_test
