// Textures named by content: PNG pictures of the content folder, and soft noise that tiles and
// colour ramps made from their description.
#include "engine/render/texture_asset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/assets/asset_database.h"
#include "engine/assets/png_file.h"
#include "engine/assets/type_registry.h"
#include "engine/render/render_types.h"

using namespace engine;

namespace {

// A throwaway content root, removed with all its files when the test ends. Descriptions go under
// assets/textures, so the file written as "small" is loaded as "textures/small", while pictures
// are named relative to the root itself. The random suffix keeps test runs going on side by side
// out of each other's files.
struct Folder {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("kestrel-textures-" + std::to_string(std::random_device{}()));
    Folder() { std::filesystem::create_directories(path / "assets/textures"); }
    ~Folder() { std::filesystem::remove_all(path); }
    void write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be loaded straight away.
        std::ofstream(path / "assets/textures" / (name + ".json")) << text;
    }
};

// Reads one channel from row-major pixels: in a 64-wide image, x = 63, y = 1 is index 127. Red
// alone is enough because uncoloured noise has equal red, green and blue.
int level(const std::vector<Color32>& pixels, int size, int x, int y) {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)].r;
}

TEST(TextureAsset, NoiseFillsTheGreyLevelsAndChangesWithItsSeedOnly) {
    TextureAsset noise;
    noise.size = 32;
    noise.cells = 4;
    const std::vector<Color32> pixels = noise.makePixels();
    ASSERT_EQ(pixels.size(), 32u * 32u);
    // Starting at the opposite ends lets the first pixel replace both values.
    int least = 255, most = 0;
    for (const Color32& p : pixels) {
        EXPECT_TRUE(p.r == p.g && p.g == p.b && p.a == 255);
        least = std::min<int>(least, p.r);
        most = std::max<int>(most, p.r);
    }
    // Both ends must be hit exactly, not just approached. Coloured noise depends on this, since
    // levels 0 and 255 are where the first and last colours appear pure.
    EXPECT_EQ(least, 0);
    EXPECT_EQ(most, 255);
    // A second call gives the same pixels, so the result depends on the description alone and not
    // on any running random state.
    EXPECT_EQ(noise.makePixels(), pixels);
    TextureAsset other = noise;
    other.seed = 2;
    EXPECT_NE(other.makePixels(), pixels);
}

// Given colours, noise blends them by its level instead of drawing grey: the same pattern, the
// darkest pixel the first colour and the lightest the last.
TEST(TextureAsset, NoiseWithColoursBlendsThemByItsLevel) {
    TextureAsset grey;
    grey.size = 16;
    grey.cells = 4;
    // Copying the grey description keeps size, cells, octaves and seed equal, so pixel i of both
    // images comes from the same noise value and only the colouring differs.
    TextureAsset wood = grey;
    wood.colors = {Color{0.4f, 0.2f, 0.1f, 1}, Color{0.8f, 0.6f, 0.4f, 1}};
    const std::vector<Color32> levels = grey.makePixels(), pixels = wood.makePixels();
    ASSERT_EQ(pixels.size(), levels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Turns the grey level back into a blend position: level 51 gives t = 0.2, and red becomes
        // 0.4 + 0.2 * (0.8 - 0.4) = 0.48.
        const float t = static_cast<float>(levels[i].r) / 255.0f;
        const Color32 expected = Color32::fromColor(Color::lerp(wood.colors[0], wood.colors[1], t));
        // One step of slack, because t is recovered from a level already reduced to a byte, and
        // the blended colour is rounded again.
        EXPECT_NEAR(pixels[i].r, expected.r, 1) << i;
        EXPECT_NEAR(pixels[i].g, expected.g, 1) << i;
        EXPECT_NEAR(pixels[i].b, expected.b, 1) << i;
        EXPECT_EQ(pixels[i].a, 255);
        // At the two ends there is no rounding to excuse, so the colours must match exactly.
        if (levels[i].r == 0) {
            EXPECT_EQ(pixels[i], Color32::fromColor(wood.colors[0]));
        }
        if (levels[i].r == 255) {
            EXPECT_EQ(pixels[i], Color32::fromColor(wood.colors[1]));
        }
    }
}

TEST(TextureAsset, NoiseRepeatsWithoutASeam) {
    TextureAsset noise;
    noise.size = 64;
    noise.cells = 4;
    noise.octaves = 2;
    const std::vector<Color32> pixels = noise.makePixels();
    // The step from the last column (or row) to the first, across the wrap, is no larger than
    // the steps between neighbours inside: the noise is smooth there too.
    int inside = 0, across = 0;
    // Here a is the row for horizontal steps and the column for vertical ones, so one pair of
    // loops covers both directions. Stopping at b + 1 < 64 leaves the pair 63 and 0 out of the
    // inside steps; that pair is the wrap, measured separately below.
    for (int a = 0; a < 64; ++a) {
        for (int b = 0; b + 1 < 64; ++b) {
            inside = std::max(inside, std::abs(level(pixels, 64, b + 1, a) - level(pixels, 64, b, a)));
            inside = std::max(inside, std::abs(level(pixels, 64, a, b + 1) - level(pixels, 64, a, b)));
        }
        across = std::max(across, std::abs(level(pixels, 64, 0, a) - level(pixels, 64, 63, a)));
        across = std::max(across, std::abs(level(pixels, 64, a, 0) - level(pixels, 64, a, 63)));
    }
    // Without this a flat image would pass, since 0 <= 0.
    EXPECT_GT(inside, 0);
    EXPECT_LE(across, inside);
}

TEST(TextureAsset, ARampBlendsItsColoursFromLeftToRight) {
    TextureAsset ramp;
    ramp.pattern = TextureAsset::Pattern::Ramp;
    // Five pixels over three colours put the stops on pixels 0, 2 and 4. Pixel 1 lies halfway
    // between the first two: (0.5, 0.25, 0).
    ramp.size = 5;
    ramp.colors = {Color{0, 0, 0, 1}, Color{1, 0.5f, 0, 1}, Color{1, 1, 1, 1}};
    const std::shared_ptr<Texture2D> texture = ramp.texture();
    ASSERT_EQ(texture->width(), 5);
    ASSERT_EQ(texture->height(), 1);
    EXPECT_EQ(texture->getPixel(0, 0), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(texture->getPixel(2, 0), Color32::fromColor({1, 0.5f, 0, 1}));
    EXPECT_EQ(texture->getPixel(4, 0), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(texture->getPixel(1, 0), Color32::fromColor({0.5f, 0.25f, 0, 1}));
    // The ramp asked for no wrap mode. Clamping keeps filtering at one end from mixing in the
    // colour of the other end, which repeating would do.
    EXPECT_EQ(texture->wrapMode(), Texture::WrapMode::Clamp);
    EXPECT_EQ(ramp.texture(), texture);  // made once, then shared
}

// Each bad description breaks one rule and leaves the other fields at their defaults, so the field
// named in its error can be tied to that rule: a ramp without colours, a size of 5000, 9 cells
// across only 8 pixels, and zero octaves.
TEST(TextureAsset, ContentNamesATextureAndBadDescriptionsAreRefused) {
    Folder folder;
    folder.write("grey_noise", R"({"pattern": "Noise", "size": 16, "cells": 2, "octaves": 2, "seed": 9})");
    folder.write("no_colours", R"({"pattern": "Ramp"})");
    folder.write("huge", R"({"size": 5000})");
    folder.write("fine", R"({"size": 8, "cells": 9})");
    folder.write("layers", R"({"octaves": 0})");
    TypeRegistry types;
    registerRenderTypes(types);
    AssetDatabase database(folder.path, types);
    // Silences the log only; the errors are still collected and read back through errors() below.
    database.setLogErrors(false);

    const TextureAsset* noise = database.load<TextureAsset>("textures/grey_noise");
    ASSERT_NE(noise, nullptr);
    EXPECT_EQ(noise->seed, 9);
    const std::shared_ptr<Texture2D> texture = noise->texture();
    EXPECT_EQ(texture->width(), 16);
    EXPECT_EQ(texture->height(), 16);
    EXPECT_TRUE(texture->hasPixels());
    // The texture carries the asset's content name, without folder root or extension.
    EXPECT_EQ(texture->name(), "textures/grey_noise");

    for (const char* bad : {"textures/no_colours", "textures/huge", "textures/fine", "textures/layers"}) {
        EXPECT_EQ(database.load<TextureAsset>(bad), nullptr) << bad;
    }
    const ContentErrors errors = database.errors();
    // Matches by substring, so the check does not depend on how the file path or the location
    // around the field name is written out.
    auto reported = [&](const std::string& file, const std::string& field) {
        return std::any_of(errors.begin(), errors.end(), [&](const ContentError& e) {
            return e.file.find(file) != std::string::npos && e.location.find(field) != std::string::npos;
        });
    };
    EXPECT_TRUE(reported("no_colours", "colors"));
    EXPECT_TRUE(reported("huge", "size"));
    EXPECT_TRUE(reported("fine", "cells"));
    EXPECT_TRUE(reported("layers", "octaves"));
    // The valid description must not be blamed for its neighbours' mistakes, although all of them
    // went through the same database.
    for (const ContentError& e : errors) EXPECT_EQ(e.file.find("grey_noise"), std::string::npos) << e.text();
}

// Code can fill in a description without passing the checks made on loading, so texture() has to
// cope with a ramp that has nothing to blend. It answers with a single white pixel instead of a
// null texture.
TEST(TextureAsset, ADescriptionBuiltInCodeThatContentWouldRefuseGivesWhite) {
    TextureAsset ramp;
    ramp.pattern = TextureAsset::Pattern::Ramp;  // no colours
    const std::shared_ptr<Texture2D> texture = ramp.texture();
    EXPECT_EQ(texture->width(), 1);
    EXPECT_EQ(texture->getPixel(0, 0), (Color32{255, 255, 255, 255}));
}

// A 3 × 2 picture: top row red, green, blue; bottom row clear, half-clear white, black.
RgbaImage smallPicture() {
    // Four bytes per pixel, red, green, blue, alpha, with the top row first: 3 * 2 * 4 = 24 bytes.
    // All six pixels differ, so a flipped or mirrored result can't pass unnoticed.
    RgbaImage image(3, 2);
    const std::uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                   0, 0, 0, 0,     255, 255, 255, 128, 0, 0, 0, 255};
    image.pixels.assign(std::begin(pixels), std::end(pixels));
    return image;
}

// Pictures store rows from the top and textures count them from the bottom, so picture row r
// becomes texture row height - 1 - r. With two rows, row 0 lands at y = 1.
TEST(TextureAsset, APictureOfTheContentFolderGivesItsPixelsRowsFromTheBottom) {
    Folder folder;
    std::filesystem::create_directories(folder.path / "images");
    std::string error;
    ASSERT_TRUE(writePng((folder.path / "images/small.png").string(), smallPicture(), error)) << error;
    // Both sampling modes are spelled out so the test can see them reach the texture.
    folder.write("small", R"({"image": "images/small.png", "filter": "Point", "wrap": "Repeat"})");
    TypeRegistry types;
    registerRenderTypes(types);
    AssetDatabase database(folder.path, types);
    database.setLogErrors(false);

    const TextureAsset* asset = database.load<TextureAsset>("textures/small");
    ASSERT_NE(asset, nullptr);
    const std::shared_ptr<Texture2D> texture = asset->texture();
    ASSERT_TRUE(texture->hasPixels());
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_EQ(texture->filterMode(), Texture::FilterMode::Point);
    EXPECT_EQ(texture->wrapMode(), Texture::WrapMode::Repeat);
    EXPECT_EQ(texture->getPixel(0, 1), (Color32{255, 0, 0, 255}));  // the picture's top row is the texture's last
    EXPECT_EQ(texture->getPixel(2, 1), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(texture->getPixel(0, 0), (Color32{0, 0, 0, 0}));
    // Colour stays at full 255 beside an alpha of 128: it is not multiplied by the alpha on the
    // way in.
    EXPECT_EQ(texture->getPixel(1, 0), (Color32{255, 255, 255, 128}));
    // Asking again hands back the same texture object instead of building a second one.
    EXPECT_EQ(asset->texture(), texture);
    EXPECT_TRUE(database.errors().empty());
}

TEST(TextureAsset, MissingUnreadableAndOutsidePicturesAreContentErrorsAtImage) {
    Folder folder;
    std::filesystem::create_directories(folder.path / "images");
    // This file exists and has the right extension, so only decoding it can fail. The text file
    // beside it exists too, so its refusal comes from the extension and not from absence.
    std::ofstream(folder.path / "images/broken.png") << "not a picture";
    std::ofstream(folder.path / "images/notes.txt") << "words";
    struct Case {
        const char* image;
        const char* message;
    };
    // Messages are matched as substrings. The broken picture's entry stops after the colon because
    // the decoder's own reason follows. The last two paths end in .png but lead out of the content
    // folder, one by climbing and one by being absolute, so they are refused for where they point.
    const Case cases[] = {
        {"images/gone.png", "no picture \"images/gone.png\" in the content folder"},
        {"images/broken.png", "the picture \"images/broken.png\" can't be read: "},
        {"images/notes.txt", "is not a .png file inside the content folder"},
        {"../images/broken.png", "is not a .png file inside the content folder"},
        {"/etc/broken.png", "is not a .png file inside the content folder"},
    };
    TypeRegistry types;
    registerRenderTypes(types);
    AssetDatabase database(folder.path, types);
    database.setLogErrors(false);
    int n = 0;
    for (const Case& c : cases) {
        // A fresh name per case makes the database load a new description each time instead of
        // meeting one it has already seen.
        const std::string name = "bad" + std::to_string(n++);
        // The raw string ends just after the opening quote of the value, so the pieces join into
        // {"image": "images/gone.png"}.
        folder.write(name, std::string(R"({"image": ")") + c.image + "\"}");
        EXPECT_EQ(database.load<TextureAsset>("textures/" + name), nullptr) << c.image;
        const ContentErrors errors = database.errors();
        ASSERT_FALSE(errors.empty()) << c.image;
        // One database serves all the cases and its errors pile up, so the newest entry is the one
        // for this case.
        const ContentError& last = errors.back();
        EXPECT_NE(last.file.find(name + ".json"), std::string::npos) << last.text();
        EXPECT_EQ(last.location, "image") << last.text();
        EXPECT_NE(last.message.find(c.message), std::string::npos) << last.text();
    }
}

// Pixels of a picture are read while content loads, so a description that only names one has none
// to give. It falls back to the same single white pixel as a ramp without colours.
TEST(TextureAsset, APictureNeverReadGivesWhiteNotAnEmptyTexture) {
    TextureAsset asset;
    asset.image = "images/icons.png";  // built in code: no content folder has read it
    const std::shared_ptr<Texture2D> texture = asset.texture();
    EXPECT_EQ(texture->width(), 1);
    EXPECT_EQ(texture->getPixel(0, 0), (Color32{255, 255, 255, 255}));
}

}  // namespace
