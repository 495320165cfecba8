/*
 * Keeps a label's mesh in step with its properties by comparing them with a stored key whenever
 * the mesh is asked for. A difference sends the text through markup parsing and layout into a
 * clean mesh, which is copied for effects to change. The setters therefore have nothing to mark as
 * changed.
 */
#include "engine/ui/text.h"

#include "engine/ui/font_library.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_sheet.h"

namespace engine {

const SpriteSheet* Text::spriteSheet() const { return spriteSheet_ ? spriteSheet_ : SpriteSheet::defaultSlot().find(); }

// Sheet and font library are compared by address, so a change inside either goes unnoticed.
bool Text::upToDate() const {
    if (!laidOut_) return false;
    const RectTransform* rt = findRectTransform();
    const Rect rect = rt ? rt->rect() : Rect{};
    return key_.text == text_ && key_.rect == rect && key_.fontSize == fontSize_ && key_.fontStyle == fontStyle_ &&
           key_.alignment == alignment_ && key_.lineSpacing == lineSpacing_ && key_.richText == richText_ &&
           key_.sheet == spriteSheet() && key_.fonts == FontLibrary::shared() && key_.color == Color32::fromColor(color()) &&
           key_.font == font_;
}

void Text::layOut() {
    const RectTransform* rt = findRectTransform();
    // Filled by position, in the order of LayoutKey's members. A new layout input belongs in the
    // struct, here and in upToDate().
    key_ = LayoutKey{text_,       font_,     fontSize_,     fontStyle_,          alignment_,
                     lineSpacing_, richText_, spriteSheet(), FontLibrary::shared(), Color32::fromColor(color()),
                     rt ? rt->rect() : Rect{}};
    // Set before the modifier runs, so a modifier that calls glyphMesh() gets the mesh instead of
    // starting another layout.
    laidOut_ = true;
    ++layoutCount_;

    TextMarkup::Options options;
    options.richText = richText_;
    options.color = key_.color;
    options.face = static_cast<FontFace>(fontStyle_);  // the same four, in the same order
    options.sprites = key_.sheet;
    TextMarkup::parse(text_, options, elements_);

    TextLayout::Settings settings;
    settings.fonts = key_.fonts;
    settings.family = font_;
    settings.fontSize = static_cast<float>(fontSize_);
    settings.alignment = alignment_;
    settings.lineSpacing = lineSpacing_;
    settings.rect = key_.rect;
    layout_.build(elements_, settings, base_);
    mesh_ = base_;
    if (modifier_) modifier_(mesh_);
}

const TextGlyphMesh& Text::glyphMesh() {
    if (!upToDate()) layOut();
    return mesh_;
}

TextGlyphMesh& Text::editGlyphMesh() {
    if (!upToDate()) layOut();
    return mesh_;
}

void Text::regenerateGlyphMesh() {
    if (!upToDate()) {
        layOut();
        return;
    }
    // Nothing changed, so the clean copy is restored without parsing again, and layoutCount()
    // stays the same.
    mesh_ = base_;
    if (modifier_) modifier_(mesh_);
}

}  // namespace engine
