/*
 * Stores font faces by family name and style, and resolves a request to the closest face it holds.
 * The loaders read files through Font::load() and register the results with add(); find() then
 * only looks up, so a missing face is never loaded on demand.
 */
#include "engine/ui/font_library.h"

namespace engine {

void FontLibrary::add(const std::string& family, FontFace face, std::shared_ptr<const Font> font) {
    // A new family starts with four null slots, which find() treats as missing styles.
    families_[family][static_cast<size_t>(face)] = std::move(font);
}

const Font* FontLibrary::find(const std::string& family, FontFace face) const {
    auto pick = [face](const std::array<std::shared_ptr<const Font>, 4>& faces) -> const Font* {
        // Asking for BoldItalic in a family holding only Normal and Bold gives Normal, not Bold.
        // The result is null if Normal is missing too. The pointer is borrowed; the library's
        // shared_ptr keeps the font alive until that face is replaced.
        if (const auto& wanted = faces[static_cast<size_t>(face)]) return wanted.get();
        return faces[static_cast<size_t>(FontFace::Normal)].get();
    };
    auto found = families_.find(family);
    if (found != families_.end()) {
        if (const Font* font = pick(found->second)) return font;
    }
    found = families_.find(kDefaultFamily);
    return found != families_.end() ? pick(found->second) : nullptr;
}

bool FontLibrary::loadContentFonts(const std::filesystem::path& folder, std::string& error) {
    return loadDefaultFamily(folder / "DejaVuSans.ttf", error);
}

bool FontLibrary::loadDefaultFamily(const std::filesystem::path& regular, std::string& error) {
    struct File {
        FontFace face;
        const char* suffix;
    };
    constexpr File files[] = {{FontFace::Normal, ""}, {FontFace::Bold, "-Bold"}, {FontFace::Italic, "-Oblique"}, {FontFace::BoldItalic, "-BoldOblique"}};
    bool ok = true;
    for (const File& file : files) {
        std::string problem;
        const std::filesystem::path path = regular.parent_path() / (regular.stem().string() + file.suffix + regular.extension().string());
        std::shared_ptr<const Font> font = Font::load(path, problem);
        if (!font) {
            // Only the first failure is reported, but the loop goes on so the remaining faces
            // still load.
            if (ok) error = problem;
            ok = false;
            continue;
        }
        add(kDefaultFamily, file.face, std::move(font));
    }
    return ok;
}

ServiceSlot<const FontLibrary>& FontLibrary::sharedSlot() {
    static ServiceSlot<const FontLibrary> slot("font library");
    return slot;
}

}  // namespace engine
