#pragma once
// The fonts labels name (Text::font), each a family of up to four faces, one per style. The
// wiring fills it from the content folder's fonts/ (loadContentFonts) and installs it; a label
// whose family or style is missing falls back to the family's normal face, then to the default
// family.
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/core/service_slot.h"
#include "engine/ui/font.h"

namespace engine {

enum class FontFace { Normal, Bold, Italic, BoldItalic };

class FontLibrary {
public:
    static constexpr const char* kDefaultFamily = "Default";

    // Adds or replaces one face of a family.
    void add(const std::string& family, FontFace face, std::shared_ptr<const Font> font);
    // The face to draw `face` of `family` with (see above); nullptr when the library has neither
    // that family nor the default one.
    const Font* find(const std::string& family, FontFace face) const;
    bool empty() const { return families_.empty(); }

    // The game's fonts in `folder` (content/fonts): DejaVu Sans as the default family, with its
    // bold, oblique and bold oblique faces. False with the first problem in `error`; what could
    // be read stays.
    bool loadContentFonts(const std::filesystem::path& folder, std::string& error);
    // The same from a regular face's file and the faces beside it named after it ("X.ttf" with
    // "X-Bold.ttf", "X-Oblique.ttf", "X-BoldOblique.ttf").
    bool loadDefaultFamily(const std::filesystem::path& regular, std::string& error);

    // The installed library; reading it before one is installed stops the program.
    static ServiceSlot<const FontLibrary>& sharedSlot();
    static const FontLibrary* shared() { return sharedSlot().find(); }

private:
    std::map<std::string, std::array<std::shared_ptr<const Font>, 4>, std::less<>> families_;
};

}  // namespace engine
