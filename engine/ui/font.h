#pragma once
// One TrueType face (DejaVu Sans, its bold, its oblique...) read into memory, with the metrics the
// engine lays text out with, in ems: one em is the font size, so a 20-unit label multiplies these
// by 20. The backend rasterises glyphs from the same bytes. Read once and kept for the process.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/rect.h"

namespace engine {

class Font {
public:
    struct Glyph {
        int index = 0;          // the glyph in the face (0 is the face's "missing" glyph)
        float advance = 0.0f;   // ems the pen moves on
        Rect box;               // ems around the pen on the baseline, y up; empty for a blank
    };

    // nullptr with the reason in `error` when the file cannot be read or is no TrueType font.
    static std::shared_ptr<const Font> load(const std::filesystem::path& file, std::string& error);
    static std::shared_ptr<const Font> fromBytes(std::vector<unsigned char> bytes, std::string name, std::string& error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The file name without its folder ("DejaVuSans-Bold.ttf").
    const std::string& name() const { return name_; }
    const std::vector<unsigned char>& bytes() const { return bytes_; }

    float ascent() const { return ascent_; }    // ems above the baseline
    float descent() const { return descent_; }  // ems below it (negative)
    float lineGap() const { return lineGap_; }

    // Looked up once per code point and remembered.
    const Glyph& glyph(uint32_t codepoint) const;
    // Extra advance between two code points, ems.
    float kerning(uint32_t left, uint32_t right) const;

private:
    struct Info;  // stb_truetype's data
    Font();
    Glyph lookUp(uint32_t codepoint) const;

    std::string name_;
    std::vector<unsigned char> bytes_;
    std::unique_ptr<Info> info_;
    float ascent_ = 0.0f, descent_ = 0.0f, lineGap_ = 0.0f;
    float emScale_ = 1.0f;  // font units to ems
    // Latin-1 in a table, everything else in a map; kerning of ASCII pairs in a table (NaN: not yet asked).
    mutable std::vector<Glyph> latin_;
    mutable std::vector<bool> latinKnown_;
    mutable std::unordered_map<uint32_t, Glyph> others_;
    mutable std::vector<float> asciiKerning_;
    mutable std::unordered_map<uint64_t, float> otherKerning_;
};

}  // namespace engine
