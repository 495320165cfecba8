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
    // The sun's shadow on the first directional light (lit only): 0 none, 1 hard edges, 2 soft.
    int shadows = 0;
    // The material shows back faces (lit only): they are lit from their own side.
    bool twoSided = false;

    auto operator<=>(const MeshVariant&) const = default;
    // The preprocessor lines that select this variant in the mesh sources.
    std::string defines() const;
};

// A mesh program's uniform locations, looked up once when it is built (-1: not in this variant).
struct MeshUniforms {
    GLint model = -1, normalMatrix = -1, viewProjection = -1, cameraPosition = -1, color = -1;
    GLint mainTex = -1, mainTexST = -1;
    GLint ambientSky = -1, ambientEquator = -1, ambientGround = -1, fogParams = -1, fogColor = -1;
    GLint lightPosition = -1, lightColor = -1, lightSpot = -1;
    GLint joints = -1;
    GLint greyOrigin = -1, greyDistance = -1, fadeDistance = -1, greyNoise = -1, greyRamp = -1;
    GLint shadowMatrix = -1, shadowOffset = -1, shadowMap = -1, shadowParams = -1;
};

struct MeshProgram {
    ShaderProgram program;
    MeshUniforms at;
    // The pass that last set what every draw of a camera shares (see ScenePass).
    unsigned preparedFor = 0;
};

class MeshPrograms {
public:
    // Compiles the fullest variant, so a driver that cannot build the mesh programs says so at
    // the start; false with the reason in `error`.
    bool build(std::string& error);
    // The program for `variant`, compiled on first use; nullptr when it does not build (the
    // reason is logged once).
    MeshProgram* get(const MeshVariant& variant);

private:
    bool compile(const MeshVariant& variant, std::string& error);
    std::map<MeshVariant, std::unique_ptr<MeshProgram>> programs_;
};

}  // namespace engine::sdl_gl
