// Interface costs on the CPU: laying out a rich-text label (target: a 500-glyph label with 20 tags
// in 30 µs or less), and preparing a canvas of 200 images and 20 labels for drawing, which the
// window's interface pass does each frame before its drawing calls (target: 0.2 ms or less).
// Release build, one core: taskset -c 0 build/release/bench/ui_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/content_folder.h"
#include "engine/core/engine.h"
#include "engine/core/service_slot.h"
#include "engine/render/screen.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_draw_list.h"
#include "engine/ui/font_library.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_sheet.h"
#include "engine/ui/text.h"

namespace {

// The game's fonts and a sheet of two icons, installed as the wiring installs them.
struct TextSetup {
    engine::FontLibrary fonts;
    engine::ScopedService<const engine::FontLibrary> fontsInstalled{engine::FontLibrary::sharedSlot(), fonts};
    std::shared_ptr<engine::SpriteSheet> sheet;
    std::optional<engine::ScopedService<const engine::SpriteSheet>> sheetInstalled;

    TextSetup() {
        std::string error;
        if (!fonts.loadContentFonts(app::findContentFolder({}) + "/fonts", error)) std::fprintf(stderr, "ui_bench: %s\n", error.c_str());
        auto texture = std::make_shared<engine::Texture2D>(64, 32);
        std::vector<std::shared_ptr<const engine::Sprite>> sprites;
        for (const char* name : {"imagination", "gem"}) {
            auto sprite = std::make_shared<engine::Sprite>();
            sprite->name = name;
            sprite->texture = texture;
            sprite->textureRect = {sprites.empty() ? 0.0f : 32.0f, 0.0f, 32.0f, 32.0f};
            sprites.push_back(sprite);
        }
        sheet = engine::SpriteSheet::of(sprites);
        sheetInstalled.emplace(engine::SpriteSheet::defaultSlot(), *sheet);
    }
};

// 500 visible characters and 20 tags (colours, bold, italic, two icons), in lines of 20 words.
std::string richParagraphs() {
    const char* words[] = {"sword", "stand", "gems", "imagination", "upgrade", "attack", "meadow", "lantern"};
    const char* tags[] = {"<color=#E18600>", "</color>", "<b>", "</b>", "<i>", "</i>", "<sprite name=gem>",
                          "<color=white>", "<b>", "</b>", "</color>", "<sprite=0>", "<color=#3CF>", "<i>",
                          "</i>", "</color>", "<b>", "<i>", "</i>", "</b>"};
    std::string text;
    size_t visible = 0, tag = 0;
    for (int word = 0; visible < 500; ++word) {
        if (word % 3 == 0 && tag < std::size(tags)) text += tags[tag++];
        std::string next = words[word % 8];
        next.resize(std::min(next.size(), 500 - visible));
        text += next;
        visible += next.size();
        text += (word % 20 == 19) ? "\n" : " ";
    }
    while (tag < std::size(tags)) text += tags[tag++];
    return text;
}

void BM_RichTextLayout(benchmark::State& state) {
    TextSetup setup;
    engine::Screen::setSize(1920, 1080);
    engine::Engine engine;
    engine::GameObject* root = engine.scene().createObject("Canvas");
    root->addComponent<engine::Canvas>();
    engine::GameObject* object = engine.scene().createObject("Label", &root->transform());
    engine::RectTransform::of(*object).setSizeDelta({900, 600});
    auto* label = object->addComponent<engine::Text>();
    label->setFontSize(20);
    // Two texts of the same length that differ in one character, so each round lays out afresh.
    std::string a = richParagraphs(), b = a;
    b[b.find("sword")] = 'S';
    bool flip = false;
    int glyphs = 0;
    for (auto _ : state) {
        label->setText((flip = !flip) ? a : b);
        const engine::TextGlyphMesh& mesh = label->glyphMesh();
        glyphs = mesh.characterCount() + mesh.spriteCount();
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.counters["glyphs"] = glyphs;
    state.counters["quads"] = static_cast<double>(label->glyphMesh().vertices.size() / 4 + label->glyphMesh().spriteVertices.size() / 4);
    state.SetItemsProcessed(state.iterations() * glyphs);
}
BENCHMARK(BM_RichTextLayout)->Unit(benchmark::kMicrosecond);

// Arg: how many of the 20 labels change their text every frame (a ticking counter).
void BM_InterfaceFrame(benchmark::State& state) {
    TextSetup setup;
    engine::Screen::setSize(1920, 1080);
    engine::Engine engine;
    engine::GameObject* root = engine.scene().createObject("Canvas");
    auto* canvas = root->addComponent<engine::Canvas>();
    auto texture = std::make_shared<engine::Texture2D>(64, 64);
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = texture;
    for (int i = 0; i < 200; ++i) {
        engine::GameObject* object = engine.scene().createObject("Image", &root->transform());
        engine::RectTransform::of(*object).setLayout({0, 0}, {0, 0}, {static_cast<float>(i % 20) * 90.0f, static_cast<float>(i / 20) * 90.0f}, {80, 80});
        object->addComponent<engine::Image>()->setSprite(sprite);
    }
    std::vector<engine::Text*> labels;
    for (int i = 0; i < 20; ++i) {
        engine::GameObject* object = engine.scene().createObject("Label", &root->transform());
        engine::RectTransform::of(*object).setLayout({0, 0}, {0, 0}, {static_cast<float>(i) * 90.0f, 950.0f}, {300, 60});
        auto* label = object->addComponent<engine::Text>();
        label->setText("<color=#FFD933>" + std::to_string(100 + i) + "</color><sprite name=gem> Gems");
        labels.push_back(label);
    }
    const auto changing = static_cast<size_t>(state.range(0));
    engine::CanvasDrawList list;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < changing; ++i) {
            labels[i]->setText("<color=#FFD933>" + std::to_string(frame) + "</color><sprite name=gem> Gems");
        }
        canvas->refresh();
        list.build(*canvas);
        benchmark::DoNotOptimize(list.items().data());
    }
    state.counters["items"] = static_cast<double>(list.items().size());
}
BENCHMARK(BM_InterfaceFrame)->Arg(0)->Arg(2)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
