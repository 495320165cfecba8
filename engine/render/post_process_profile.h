#pragma once
// The settings a post-process volume brings: a vignette and a colour grade. Each value carries an
// override flag: only overridden values take part in blending; the others leave whatever the
// volumes below have set. Profiles are shared between volumes (std::shared_ptr) and copied by value.
//
// The neutral values (the defaults) change nothing: vignette intensity 0, exposure 0 (stops),
// contrast 1, saturation 1 (multipliers) and a white tint; the game's own light colour grade
// uses the same meanings, so one shader serves both.
#include <string>

#include "engine/math/color.h"
#include "engine/math/vector2.h"

namespace engine {

template <typename T>
struct PostProcessParameter {
    T value;
    bool overrideState = false;

    PostProcessParameter(T initial) : value(initial) {}  // implicit: the default of a setting
    // Sets the value and marks it overridden.
    void set(T newValue) {
        value = newValue;
        overrideState = true;
    }
};

struct PostProcessProfile {
    struct Vignette {
        bool enabled = false;
        PostProcessParameter<float> intensity{0.0f};
        PostProcessParameter<Color> color{Color::black()};
        PostProcessParameter<Vector2> center{Vector2{0.5f, 0.5f}};
        PostProcessParameter<float> smoothness{0.2f};
    };
    struct ColorGrading {
        bool enabled = false;
        PostProcessParameter<float> exposure{0.0f};
        PostProcessParameter<float> contrast{1.0f};
        PostProcessParameter<float> saturation{1.0f};
        PostProcessParameter<Color> tint{Color::white()};
    };

    std::string name;
    Vignette vignette;
    ColorGrading colorGrading;
};

}  // namespace engine
