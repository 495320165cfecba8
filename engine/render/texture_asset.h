#pragma once
// A texture that content names as an asset ({"asset": "textures/grey_noise"}, the file
// content/assets/textures/grey_noise.json). Its pixels are a PNG picture of the content folder,
// read when the asset is loaded:
//
//   {"image": "images/icons.png", "filter": "Point", "wrap": "Clamp"}
//
// or are made from the file's description the first time the texture is asked for:
//
//   {"pattern": "Noise", "size": 64, "cells": 8, "octaves": 3, "seed": 7}   soft grey noise that tiles
//   {"pattern": "Ramp", "size": 64, "colors": ["#202830", "#d8d4cc"]}       colours left to right
//
// Noise is a sum of `octaves` layers of smooth value noise, the first with `cells` cells across,
// each next one twice as fine and half as strong, normalised to 0..1 in red, green and blue (alpha
// 1); it repeats seamlessly. Noise given `colors` takes them instead of grey, dark to light
// ("colors": ["#7a5230", "#d8a870"] for wood). A ramp is `size` × 1 pixels blending the colours,
// evenly spaced.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/enum_names.h"
#include "engine/assets/fields_fwd.h"
#include "engine/math/color.h"
#include "engine/render/texture_2d.h"

namespace engine {

class ReadContext;

class TextureAsset final : public Asset {
public:
    enum class Pattern { Noise, Ramp };
    static constexpr int kMaximumSize = 1024;

    Pattern pattern = Pattern::Noise;
    int size = 64;    // pixels across (and down, for noise): 1 to kMaximumSize
    int cells = 8;    // noise: cells across the first layer, 1 to size
    int octaves = 3;  // noise: layers, 1 to 8
    int seed = 1;     // noise: another seed gives other noise
    std::vector<Color> colors;  // ramp: at least one; noise: optional, dark to light
    // A PNG file inside the content folder ("images/icons.png"); when set the texture is that
    // picture and the pattern fields are unused.
    std::string image;
    Texture::FilterMode filter = Texture::FilterMode::Bilinear;
    // For pictures only: generated noise always repeats, a ramp always clamps.
    Texture::WrapMode wrap = Texture::WrapMode::Clamp;
    static constexpr int kMaximumImageSize = 4096;

    // The texture, made on first use and shared by every user afterwards (the asset is never
    // changed after loading). A description content would refuse, or a picture that was never
    // read, gives a 1 × 1 white texture.
    std::shared_ptr<Texture2D> texture() const;

    // Reads `image` from the content folder into the texture (loading does it); false with the
    // reason in `error` when the picture is missing, unreadable or too large.
    bool loadImage(const std::string& contentFolder, std::string& error) const;

    // The pixels this description makes, rows from the bottom (what texture() carries).
    std::vector<Color32> makePixels() const;

    // What content gets wrong across fields: a ramp without colours; reads the picture, so a
    // missing or unreadable one is an error at `image`.
    void check(ReadContext& context) const;

    static void declareFields(Fields<TextureAsset>& f);

private:
    bool valid() const;
    mutable std::shared_ptr<Texture2D> texture_;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::TextureAsset::Pattern> {
    static constexpr engine::EnumName<engine::TextureAsset::Pattern> names[] = {
        {engine::TextureAsset::Pattern::Noise, "Noise"}, {engine::TextureAsset::Pattern::Ramp, "Ramp"}};
};

template <>
struct engine::EnumNames<engine::Texture::FilterMode> {
    static constexpr engine::EnumName<engine::Texture::FilterMode> names[] = {
        {engine::Texture::FilterMode::Point, "Point"},
        {engine::Texture::FilterMode::Bilinear, "Bilinear"},
        {engine::Texture::FilterMode::Trilinear, "Trilinear"}};
};

template <>
struct engine::EnumNames<engine::Texture::WrapMode> {
    static constexpr engine::EnumName<engine::Texture::WrapMode> names[] = {
        {engine::Texture::WrapMode::Repeat, "Repeat"},
        {engine::Texture::WrapMode::Clamp, "Clamp"},
        {engine::Texture::WrapMode::Mirror, "Mirror"}};
};
