#pragma once
// A text label. With `richText` (the default) its text may carry tags: colours, bold, italic,
// strike-through and icons from a sprite sheet (see TextMarkup for the tags, TextLayout for
// lines, wrapping and alignment); without it the text shows exactly as written. The colour of
// the label is the colour outside colour tags; the groups' opacity is applied when drawing.
//
// The label lays its text out itself, in its element's rectangle and in canvas units, with the
// faces of its font family from the installed FontLibrary; glyphMesh() is the result: four
// vertices per visible character (blanks and tags make none) and a quad per icon. The layout is
// made again only when something it depends on changed (text, font, size, style, alignment, line
// spacing, colour, sheet, rectangle). Text effects change the vertices through editGlyphMesh();
// their changes stay until the next layout, after which the mesh modifier (if any) runs again.
// The backend draws the mesh.
#include <functional>
#include <string>

#include "engine/assets/enum_names.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_anchor.h"
#include "engine/ui/text_glyph_mesh.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/text_markup.h"

namespace engine {

class SpriteSheet;

class Text final : public Graphic {
public:
    enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

    static constexpr const char* kDefaultFont = "Default";

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    // A family of the FontLibrary.
    const std::string& font() const { return font_; }
    void setFont(std::string font) { font_ = std::move(font); }
    // Canvas units; at least 1.
    int fontSize() const { return fontSize_; }
    void setFontSize(int size) { fontSize_ = size > 1 ? size : 1; }
    FontStyle fontStyle() const { return fontStyle_; }
    void setFontStyle(FontStyle style) { fontStyle_ = style; }
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor alignment) { alignment_ = alignment; }
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float spacing) { lineSpacing_ = spacing; }
    bool richText() const { return richText_; }
    void setRichText(bool rich) { richText_ = rich; }
    // The icons of sprite tags: its own sheet, else the default one (SpriteSheet::defaultSlot).
    const SpriteSheet* spriteSheet() const;
    void setSpriteSheet(const SpriteSheet* sheet) { spriteSheet_ = sheet; }

    // The laid-out text, made again first when it is out of date.
    const TextGlyphMesh& glyphMesh();
    // The same, for a text effect to move vertices and change their colours.
    TextGlyphMesh& editGlyphMesh();
    // Lays the text out again now, dropping every change made to the mesh since the last layout.
    void regenerateGlyphMesh();
    // Runs on the mesh after each layout (a text effect that must survive a change of text);
    // empty for none.
    void setGlyphMeshModifier(std::function<void(TextGlyphMesh&)> modifier) { modifier_ = std::move(modifier); }
    // How many layouts the label has made (tests see that nothing changed means no new layout).
    int layoutCount() const { return layoutCount_; }

    void populateMesh(UIMesh& mesh) const override { mesh.clear(); }

    template <typename F>
    static void declareFields(F& f) {
        Graphic::declareFields(f);
        f.field("text", &Text::text_)
            .field("font", &Text::font_)
            .field("fontSize", &Text::fontSize_)
            .field("fontStyle", &Text::fontStyle_)
            .field("alignment", &Text::alignment_)
            .field("lineSpacing", &Text::lineSpacing_)
            .field("richText", &Text::richText_)
            .field("spriteSheet", &Text::spriteSheet_);
    }

private:
    // Everything a layout depends on, as it was for the last one.
    struct LayoutKey {
        std::string text, font;
        int fontSize = 0;
        FontStyle fontStyle = FontStyle::Normal;
        TextAnchor alignment = TextAnchor::UpperLeft;
        float lineSpacing = 0.0f;
        bool richText = false;
        const SpriteSheet* sheet = nullptr;
        const FontLibrary* fonts = nullptr;
        Color32 color;
        Rect rect;
        bool operator==(const LayoutKey&) const = default;
    };
    bool upToDate() const;
    void layOut();

    std::string text_;
    std::string font_ = kDefaultFont;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 1.0f;
    bool richText_ = true;
    const SpriteSheet* spriteSheet_ = nullptr;

    bool laidOut_ = false;
    LayoutKey key_;
    std::vector<TextElement> elements_;
    TextLayout layout_;
    TextGlyphMesh base_;  // the layout as made
    TextGlyphMesh mesh_;  // with the effects' changes
    std::function<void(TextGlyphMesh&)> modifier_;
    int layoutCount_ = 0;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::Text::FontStyle> {
    static constexpr EnumName<Text::FontStyle> names[] = {{Text::FontStyle::Normal, "Normal"},
                                                          {Text::FontStyle::Bold, "Bold"},
                                                          {Text::FontStyle::Italic, "Italic"},
                                                          {Text::FontStyle::BoldAndItalic, "BoldAndItalic"}};
};
