#pragma once
// The mesh programs, one for each combination of what a draw needs: lit or not, textured or not,
// the fog mode, how many lights of each kind and whether the world is grey somewhere. The software driver runs the whole program for
// every pixel, branches on uniforms included, so each draw uses a program built without the parts
// it does not need. Programs are compiled when first asked for. Private to the backend.
#include <compare>
#include <map>
#include <memory>
#include <string>

#include "engine/backends/sdl_gl/detail/shader_program.h"

namespace engine::sdl_gl {

struct MeshVariant {
    bool lit = true;
    bool textured = true;
    int fogMode = 0;  // 0 off, 1 linear, 2 exponential, 3 exponential squared
    // The light slots hold the directional lights first, then the point lights, then the spots;
    // together at most shaders::kMaxLights.
    int directionalLights = 0;
    int pointLights = 0;
    int spotLights = 0;
    // The grey world (lit only): colour drained around a point, the edge roughened by a noise
    // texture and the grey tinted through a colour ramp when those are given.
    bool grey = false;
    bool greyNoise = false;
    bool greyColors = false;
    // Vertices bent by up to four joints of an array of shaders::kMaxJoints matrices.
    bool skinned = false;

    auto operator<=>(const MeshVariant&) const = default;
    // The preprocessor lines that select this variant in the mesh sources.
    std::string defines() const;
};

class MeshPrograms {
public:
    // Compiles the fullest variant, so a driver that cannot build the mesh programs says so at
    // the start; false with the reason in `error`.
    bool build(std::string& error);
    // The program for `variant`, compiled on first use; nullptr when it does not build (the
    // reason is logged once).
    ShaderProgram* get(const MeshVariant& variant);

private:
    bool compile(const MeshVariant& variant, std::string& error);
    std::map<MeshVariant, std::unique_ptr<ShaderProgram>> programs_;
};

}  // namespace engine::sdl_gl
