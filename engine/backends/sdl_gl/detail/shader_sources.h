#pragma once
// The backend's GLSL programs. Private to the backend.
#include "engine/animation/skeleton.h"

namespace engine::sdl_gl::shaders {

// Meshes: lit (ambient, up to four lights, fog, the grey world) or unlit, colour times texture
// times vertex colour; compiled with the defines of a MeshVariant (mesh_programs.h).
// Texture units: 0 the main texture, 1 the grey world's noise (its colours texture is read on
// the CPU into kGreyRampKeys uniform colours), 2 the sun's shadow map.
// Attributes: 0 position, 1 normal, 2 uv, 3 colour, 4 joint indices and 5 joint weights (skinned).
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
inline constexpr int kMaxLights = 4;
// Joint matrices per skinned draw: 48 of them and the other vertex uniforms stay within the 1024
// components every OpenGL 3.3 driver gives a vertex program.
inline constexpr int kMaxJoints = static_cast<int>(Skeleton::kMaximumJoints);
inline constexpr int kGreyNoiseUnit = 1;
inline constexpr int kGreyRampKeys = 8;

// Casters drawn into the sun's shadow map: depth only, rigid or skinned (the skinned source wants
// MAX_JOINTS defined after its #version line).
extern const char* const kShadowCasterVertexRigid;
extern const char* const kShadowCasterVertexSkinned;
extern const char* const kShadowCasterFragment;
inline constexpr int kShadowMapUnit = 2;

// Interface graphics, text and particles: colour-per-vertex quads with one texture.
// Attributes: 0 position, 2 uv, 3 colour. u_mode: 0 texture, 1 text (alpha from the red channel),
// 2 soft round particle.
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

// Full-screen passes drawn as one triangle without vertex data.
extern const char* const kFullScreenVertex;
extern const char* const kSkyVertex;      // the full-screen triangle with the view ray of each corner
extern const char* const kSkyFragment;    // the sky gradient
extern const char* const kGradeFragment;  // exposure, contrast, saturation, tint, vignette

}  // namespace engine::sdl_gl::shaders
