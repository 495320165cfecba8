#pragma once
// A plain text label. Its glyphs are laid out by the backend from the font's atlas, inside the
// element's rectangle at `alignment`, so populateMesh adds no geometry here.
#include <string>

#include "engine/assets/enum_names.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class Text final : public Graphic {
public:
    enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

    static constexpr const char* kDefaultFont = "Default";

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    const std::string& font() const { return font_; }
    void setFont(std::string font) { font_ = std::move(font); }
    // Pixels of the canvas; at least 1.
    int fontSize() const { return fontSize_; }
    void setFontSize(int size) { fontSize_ = size > 1 ? size : 1; }
    FontStyle fontStyle() const { return fontStyle_; }
    void setFontStyle(FontStyle style) { fontStyle_ = style; }
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor alignment) { alignment_ = alignment; }
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float spacing) { lineSpacing_ = spacing; }

    void populateMesh(UIMesh& mesh) const override { mesh.clear(); }

    template <typename F>
    static void declareFields(F& f) {
        Graphic::declareFields(f);
        f.field("text", &Text::text_)
            .field("font", &Text::font_)
            .field("fontSize", &Text::fontSize_)
            .field("fontStyle", &Text::fontStyle_)
            .field("alignment", &Text::alignment_)
            .field("lineSpacing", &Text::lineSpacing_);
    }

private:
    std::string text_;
    std::string font_ = kDefaultFont;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 1.0f;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::Text::FontStyle> {
    static constexpr EnumName<Text::FontStyle> names[] = {{Text::FontStyle::Normal, "Normal"},
                                                          {Text::FontStyle::Bold, "Bold"},
                                                          {Text::FontStyle::Italic, "Italic"},
                                                          {Text::FontStyle::BoldAndItalic, "BoldAndItalic"}};
};
