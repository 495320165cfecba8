/*
 * Turns a label's text into a flat list of elements, each a character or an icon with the colour,
 * face and strike-through in force at that point. parse() walks the bytes and tries each '<' as a
 * tag; a tag that is accepted changes the running state or adds an icon, and anything else is
 * decoded as UTF-8 and shown as written. Malformed input never stops the parse.
 */
#include "engine/ui/text_markup.h"

#include <algorithm>
#include <array>

#include "engine/ui/sprite_sheet.h"

namespace engine {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Folds ASCII letters alone, whatever the locale.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// "abc" or abc: the value without its quotes; a lone or mismatched quote is no value.
bool unquote(std::string_view& value) {
    if (value.empty()) return false;
    // A single quote character can open but not close, so it counts as mismatched.
    const bool opens = value.front() == '"', closes = value.size() >= 2 && value.back() == '"';
    if (opens != closes) return false;
    if (opens) value = value.substr(1, value.size() - 2);
    return !value.empty() && value.find('"') == std::string_view::npos;
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Counts of open tags rather than flags, so in "<b><b>x</b>y</b>" the y is still bold.
struct FaceBits {
    int bold = 0;
    int italic = 0;
    int struck = 0;
};

// Tags add to the label's own style and can't take it away: a bold label stays bold after "</b>".
FontFace faceOf(FontFace base, const FaceBits& bits) {
    const bool bold = bits.bold > 0 || base == FontFace::Bold || base == FontFace::BoldItalic;
    const bool italic = bits.italic > 0 || base == FontFace::Italic || base == FontFace::BoldItalic;
    if (bold && italic) return FontFace::BoldItalic;
    if (bold) return FontFace::Bold;
    return italic ? FontFace::Italic : FontFace::Normal;
}

}  // namespace

// Needs i inside the text. Length stays 1 on every failure, so the caller shows one replacement
// character and tries again at the next byte. The bytes C3 A9 give (3 << 6) | 0x29 = 0xE9 with
// length 2.
uint32_t decodeUtf8At(std::string_view text, size_t i, size_t& length) {
    const auto lead = static_cast<unsigned char>(text[i]);
    length = 1;
    if (lead < 0x80) return lead;
    int extra = 0;
    uint32_t cp = 0, minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        cp = lead & 0x1Fu, extra = 1, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        cp = lead & 0x0Fu, extra = 2, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        cp = lead & 0x07u, extra = 3, minimum = 0x10000;
    } else {
        return 0xFFFD;
    }
    if (i + static_cast<size_t>(extra) >= text.size()) return 0xFFFD;
    for (int k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
        if ((next & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (next & 0x3Fu);
    }
    // Rejects values written with more bytes than they need (C0 80 for 0), those past the end of
    // Unicode and the surrogate halves.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    length = static_cast<size_t>(extra) + 1;
    return cp;
}

// Leaves the colour untouched when it returns false.
bool TextMarkup::parseColor(std::string_view value, Color32& color) {
    if (!unquote(value)) return false;
    if (value.front() == '#') {
        const std::string_view digits = value.substr(1);
        if (digits.size() != 3 && digits.size() != 6 && digits.size() != 8) return false;
        std::array<int, 8> d{};
        for (size_t i = 0; i < digits.size(); ++i) {
            d[i] = hexDigit(digits[i]);
            if (d[i] < 0) return false;
        }
        auto byte = [&](size_t at) { return static_cast<std::uint8_t>(d[at] * 16 + d[at + 1]); };
        if (digits.size() == 3) {
            // Times 17 doubles a hex digit, as f becomes ff: "#f80" gives 255, 136, 0.
            color = Color32(static_cast<std::uint8_t>(d[0] * 17), static_cast<std::uint8_t>(d[1] * 17),
                            static_cast<std::uint8_t>(d[2] * 17), 255);
        } else {
            color = Color32(byte(0), byte(2), byte(4), digits.size() == 8 ? byte(6) : 255);
        }
        return true;
    }
    struct Named {
        const char* name;
        Color32 color;
    };
    static constexpr Named kNames[] = {
        {"white", {255, 255, 255}},  {"black", {0, 0, 0}},        {"red", {255, 0, 0}},       {"green", {0, 255, 0}},
        {"blue", {0, 0, 255}},       {"yellow", {255, 255, 0}},   {"orange", {255, 128, 0}},  {"purple", {160, 32, 240}},
        {"cyan", {0, 255, 255}},     {"magenta", {255, 0, 255}},  {"grey", {128, 128, 128}},  {"gray", {128, 128, 128}},
        {"lightblue", {173, 216, 230}}};
    for (const Named& named : kNames) {
        if (equalsIgnoringCase(value, named.name)) {
            color = named.color;
            return true;
        }
    }
    return false;
}

void TextMarkup::parse(std::string_view text, const Options& options, std::vector<TextElement>& out) {
    out.clear();
    std::array<Color32, kMaximumColorDepth> colors{};
    size_t depth = 0;
    FaceBits bits;
    auto current = [&] {
        TextElement e;
        e.color = depth ? colors[depth - 1] : options.color;
        // A colour tag's opacity is multiplied by the label's, so a faded label fades its coloured
        // parts too. 128 with 128 gives (16384 + 127) / 255 = 64, where the 127 rounds to nearest.
        if (depth) e.color.a = static_cast<std::uint8_t>((e.color.a * options.color.a + 127) / 255);
        e.face = faceOf(options.face, bits);
        e.struck = bits.struck > 0;
        return e;
    };
    // Reads the tag between '<' and '>' and applies it; false when it is no tag this label knows.
    auto apply = [&](std::string_view tag) {
        if (tag == "b") return ++bits.bold, true;
        if (tag == "i") return ++bits.italic, true;
        if (tag == "s") return ++bits.struck, true;
        // A closing tag with nothing open is refused and so appears as text. The kinds are counted
        // apart, so tags of different kinds may overlap.
        if (tag == "/s") return bits.struck > 0 ? (--bits.struck, true) : false;
        if (tag == "/b") return bits.bold > 0 ? (--bits.bold, true) : false;
        if (tag == "/i") return bits.italic > 0 ? (--bits.italic, true) : false;
        if (tag == "/color") return depth > 0 ? (--depth, true) : false;
        if (startsWith(tag, "color=")) {
            Color32 color;
            // The depth test comes first, as the array has no room for another colour.
            if (depth == kMaximumColorDepth || !parseColor(tag.substr(6), color)) return false;
            colors[depth++] = color;
            return true;
        }
        if (!startsWith(tag, "sprite") || !options.sprites) return false;
        std::string_view rest = tag.substr(6);
        const Sprite* sprite = nullptr;
        if (startsWith(rest, "=")) {
            std::string_view number = rest.substr(1);
            // Six digits at most keep the index below a million, so the sum can't overflow.
            if (!unquote(number) || number.size() > 6) return false;
            int index = 0;
            for (char c : number) {
                if (c < '0' || c > '9') return false;
                index = index * 10 + (c - '0');
            }
            sprite = options.sprites->at(index);
        } else if (startsWith(rest, " ")) {
            // When only blanks follow, the search returns npos, and the minimum cuts that to the
            // length left.
            rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
            if (!startsWith(rest, "name=")) return false;
            std::string_view name = rest.substr(5);
            if (!unquote(name)) return false;
            sprite = options.sprites->find(name);
        }
        if (!sprite) return false;
        // The icon takes the current state like a character, which gives it the text's opacity and
        // any stroke.
        TextElement e = current();
        e.sprite = sprite;
        out.push_back(e);
        return true;
    };

    // No step in the loop header, because a tag and a character move i by different amounts.
    for (size_t i = 0; i < text.size() && out.size() < kMaximumElements;) {
        if (options.richText && text[i] == '<') {
            // The search for '>' is bounded and also ends at another '<' or a line break, so a
            // stray '<' can't swallow a real tag after it.
            const size_t limit = std::min(text.size(), i + 1 + kMaximumTagLength);
            size_t close = i + 1;
            while (close < limit && text[close] != '>' && text[close] != '<' && text[close] != '\n') ++close;
            if (close < limit && text[close] == '>' && apply(text.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        size_t length = 1;
        const uint32_t cp = decodeUtf8At(text, i, length);
        i += length;
        // Dropped so that "\r\n" makes a single line break.
        if (cp == '\r') continue;
        TextElement e = current();
        e.codepoint = cp;
        out.push_back(e);
    }
}

}  // namespace engine
