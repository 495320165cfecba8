/*
 * Holds the GLSL sources for meshes, shadow casters, sprites, the sky and colour grading as string
 * constants. A vertex source and a fragment source work together when their in and out names and
 * types agree: the full-screen triangle supplies the v_uv that grading reads, and the sky triangle
 * supplies v_direction. Vertex attributes keep the same slots across the sources, with position at
 * 0, uv at 2, colour at 3 and the joints at 4 and 5. GLSL wants #version first, so defines have to
 * be inserted after that line.
 */
#include "engine/backends/sdl_gl/detail/shader_sources.h"

namespace engine::sdl_gl::shaders {

// The mesh sources are built with the defines of a MeshVariant: LIT, TEXTURED, FOG_MODE,
// WORLD_POSITION (fog, a point or spot light or the grey world needs it), the number of lights of
// each kind, TWO_SIDED (lit, the material shows back faces), and GREY, GREY_NOISE, GREY_COLORS for
// the grey world.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
#if SKINNED
// Each vertex follows up to four joints; u_joints take rest vertices to posed ones (mesh space).
layout(location = 4) in uvec4 a_joints;
layout(location = 5) in vec4 a_weights;
uniform mat4 u_joints[MAX_JOINTS];
#endif
uniform mat4 u_model;
uniform mat4 u_normalMatrix;
uniform mat4 u_viewProjection;
uniform vec4 u_mainTexST;
uniform vec4 u_color;
#if SHADOWS
// World to the sun's shadow map (0..1 across, stored depth 0..1); the direction towards the sun
// (xyz) and how far, in metres, a surface is pushed along its normal before the lookup (w).
uniform mat4 u_shadowMatrix;
uniform vec4 u_shadowOffset;
out vec3 v_shadow;
#endif
#if WORLD_POSITION
out vec3 v_world;
#endif
#if LIT
// Ambient and directional light are worked out per vertex: the kit's faces are flat, so the
// corners of a face share its normal and the light across it is the same as per pixel, at a
// fraction of the software driver's cost. xyz: the ambient light and every directional light but
// the shadow-casting sun; w: how squarely the sun falls (its colour and shadow come per pixel).
uniform vec4 u_ambientSky;
uniform vec4 u_ambientEquator;
uniform vec4 u_ambientGround;
uniform vec4 u_lightPosition[4];
uniform vec4 u_lightColor[4];
out vec4 v_lightFront;
#if TWO_SIDED
out vec4 v_lightBack;  // the same for the back of the face, which a two-sided material shows
#endif
#if POINT_LIGHTS + SPOT_LIGHTS > 0
out vec3 v_normal;  // point and spot lights fall off across a face: they are lit per pixel
#endif

// Ambient: sky from above, equator from the sides, ground from below (all sky when flat).
vec3 ambient(vec3 n) {
    return n.y >= 0.0 ? mix(u_ambientEquator.rgb, u_ambientSky.rgb, n.y)
                      : mix(u_ambientEquator.rgb, u_ambientGround.rgb, -n.y);
}

vec4 vertexLight(vec3 n) {
    vec4 lit = vec4(ambient(n), 0.0);
    for (int i = 0; i < DIRECTIONAL_LIGHTS; ++i) {
        float facing = max(dot(n, u_lightPosition[i].xyz), 0.0);
#if SHADOWS
        // The shadow-casting sun takes the first slot.
        if (i == 0) {
            lit.w = facing;
            continue;
        }
#endif
        lit.rgb += u_lightColor[i].rgb * facing;
    }
    return lit;
}
#endif
#if TEXTURED
out vec2 v_uv;
#endif
out vec4 v_color;  // the material's colour times the vertex colour
void main() {
#if SKINNED
    mat4 skin = u_joints[a_joints.x] * a_weights.x + u_joints[a_joints.y] * a_weights.y +
                u_joints[a_joints.z] * a_weights.z + u_joints[a_joints.w] * a_weights.w;
    vec4 local = skin * vec4(a_position, 1.0);
    vec3 normal = mat3(skin) * a_normal;
#else
    vec4 local = vec4(a_position, 1.0);
    vec3 normal = a_normal;
#endif
    vec4 world = u_model * local;
#if WORLD_POSITION
    v_world = world.xyz;
#endif
#if LIT
    vec3 worldNormal = normalize(mat3(u_normalMatrix) * normal);
    v_lightFront = vertexLight(worldNormal);
#if TWO_SIDED
    v_lightBack = vertexLight(-worldNormal);
#endif
#if POINT_LIGHTS + SPOT_LIGHTS > 0
    v_normal = worldNormal;
#endif
#endif
#if SHADOWS
    // Pushed off the surface, more where the sun grazes it, so no surface shadows itself.
    float grazing = 1.0 - abs(dot(worldNormal, u_shadowOffset.xyz));
    v_shadow = (u_shadowMatrix * vec4(world.xyz + worldNormal * (u_shadowOffset.w * (0.5 + grazing)), 1.0)).xyz;
#endif
#if TEXTURED
    v_uv = a_uv * u_mainTexST.xy + u_mainTexST.zw;
#endif
    v_color = u_color * a_color;
    gl_Position = u_viewProjection * world;
}
)";

// Light is applied first, then grey, then fog, so fog keeps its own colour over drained ground.
// Falloff reaches exactly 0 at a light's range and is about 0.08 at half of it. With grey distance
// 10 and fade 4, the edge sits at 12 and colour returns between 10 and 14; noise shifts that by up
// to 2, hence the early exit at 16. With 5 ramp keys, luma 0.6 lands at 2.4 and mixes keys 2 and 3
// by 0.4; capping the key at 3 keeps key + 1 inside the array when luma is 1.
const char* const kMeshFragment = R"(#version 330 core
#if WORLD_POSITION
in vec3 v_world;
#endif
#if LIT
in vec4 v_lightFront;  // see the vertex program
#if TWO_SIDED
in vec4 v_lightBack;
#endif
#if POINT_LIGHTS + SPOT_LIGHTS > 0
in vec3 v_normal;
#endif
#endif
#if TEXTURED
in vec2 v_uv;
uniform sampler2D u_mainTex;
#endif
in vec4 v_color;
#if SHADOWS
// SHADOWS 1: one lookup (hard edges); 2: four, a texel apart (soft edges). Each lookup compares
// the 2×2 texels around it in hardware. u_shadowParams: x strength, y one texel (0..1 units),
// z the depth bias (stored depth units).
in vec3 v_shadow;
uniform sampler2DShadow u_shadowMap;
uniform vec3 u_shadowParams;
#endif
uniform vec3 u_cameraPosition;
// Lights, directional ones first, then point lights, then spots. Position: xyz the position
// (point, spot) or the direction towards the light (directional). Colour: rgb times intensity,
// a the range. Spot: xyz the direction it shines, w the cosine of half its cone.
uniform vec4 u_lightPosition[4];
uniform vec4 u_lightColor[4];
uniform vec4 u_lightSpot[4];
// Fog params: start, end, density.
uniform vec3 u_fogParams;
uniform vec4 u_fogColor;
#if GREY
// The grey world: within u_greyDistance of the origin colour is drained, and it comes back over
// u_fadeDistance beyond; the edge sits half-way, at the radius the origin's scale gives.
uniform vec4 u_greyOrigin;
uniform float u_greyDistance;
uniform float u_fadeDistance;
#if GREY_NOISE
uniform sampler2D u_greyNoise;
#endif
#if GREY_COLORS
// The colours texture read at evenly spaced grey levels, dark to light: a lookup in uniforms
// costs the software driver far less than a second texture read per pixel.
uniform vec4 u_greyRamp[GREY_RAMP_KEYS];
#endif
#endif
out vec4 o_color;

#if WORLD_POSITION
// How much of light `i` (point or spot) reaches here, and the direction towards it.
float falloff(int i, out vec3 toLight) {
    vec3 offset = u_lightPosition[i].xyz - v_world;
    float d = length(offset);
    toLight = offset / max(d, 1e-4);
    float range = max(u_lightColor[i].a, 1e-4);
    float r = clamp(d / range, 0.0, 1.0);
    return (1.0 - r * r) * (1.0 - r * r) / (1.0 + 25.0 * r * r);
}
#endif

float fogFactor(float d) {
#if FOG_MODE == 1
    if (u_fogParams.y <= u_fogParams.x) return d < u_fogParams.x ? 1.0 : 0.0;
    return clamp((u_fogParams.y - d) / (u_fogParams.y - u_fogParams.x), 0.0, 1.0);
#elif FOG_MODE == 2
    return exp(-d * u_fogParams.z);
#elif FOG_MODE == 3
    float x = d * u_fogParams.z;
    return exp(-x * x);
#else
    return 1.0;
#endif
}

#if GREY
float greyAmount() {
    float halfFade = 0.5 * u_fadeDistance;
    float edge = u_greyDistance + halfFade;
    // A sphere shrunk to nothing leaves nothing grey, however wide the fade.
    if (edge <= 0.0) return 0.0;
    halfFade = min(halfFade, edge);
    float d = length(v_world - u_greyOrigin.xyz);
    // Beyond the edge and all the noise could move it: nothing to sample.
    if (d >= edge + 2.0 * halfFade) return 0.0;
#if GREY_NOISE
    // Sampled on a slanted plane so floors and walls both get a ragged edge; the noise is soft
    // enough to need no smaller copies far away.
    vec2 p = (v_world.xz + v_world.y * vec2(0.37, 0.61)) * 0.09;
    d += (textureLod(u_greyNoise, p, 0.0).r - 0.5) * 2.0 * halfFade;
#endif
    if (halfFade <= 1e-4) return d <= edge ? 1.0 : 0.0;
    return 1.0 - smoothstep(edge - halfFade, edge + halfFade, d);
}

vec3 drained(vec3 rgb) {
    float amount = greyAmount();
    if (amount <= 0.0) return rgb;
    float luma = dot(rgb, vec3(0.2126, 0.7152, 0.0722));
#if GREY_COLORS
    float at = clamp(luma, 0.0, 1.0) * float(GREY_RAMP_KEYS - 1);
    int key = min(int(at), GREY_RAMP_KEYS - 2);
    vec3 grey = mix(u_greyRamp[key].rgb, u_greyRamp[key + 1].rgb, at - float(key));
#else
    vec3 grey = vec3(luma);
#endif
    return mix(rgb, grey, amount);
}
#endif

#if SHADOWS
// How much of the sun reaches here, 0..1; outside the map everything is in the sun.
float sunlight() {
    vec3 p = v_shadow;
    bool outside = p.z >= 1.0 || any(lessThan(p.xy, vec2(0.0))) || any(greaterThan(p.xy, vec2(1.0)));
    p.z -= u_shadowParams.z;
#if SHADOWS == 2
    // Two filtered lookups half a texel either side on a diagonal: together a tent over 3×3
    // texels, soft enough at half the cost of four (the software driver pays per lookup).
    float t = 0.5 * u_shadowParams.y;
    float seen = 0.5 * (textureLod(u_shadowMap, p + vec3(-t, -t, 0.0), 0.0) + textureLod(u_shadowMap, p + vec3(t, t, 0.0), 0.0));
#else
    float seen = textureLod(u_shadowMap, p, 0.0);
#endif
    return outside ? 1.0 : mix(1.0, seen, u_shadowParams.x);
}
#endif

void main() {
#if TEXTURED
    vec4 albedo = texture(u_mainTex, v_uv) * v_color;
#else
    vec4 albedo = v_color;
#endif
    vec3 rgb = albedo.rgb;
#if LIT
#if TWO_SIDED
    vec4 lit = gl_FrontFacing ? v_lightFront : v_lightBack;
#else
    vec4 lit = v_lightFront;
#endif
    vec3 light = lit.rgb;
#if SHADOWS
    // Looked up everywhere, unbranched: the software driver draws that faster than with a
    // branch around the lookup.
    light += u_lightColor[0].rgb * (lit.w * sunlight());
#endif
#if POINT_LIGHTS + SPOT_LIGHTS > 0
    vec3 n = normalize(v_normal);
#if TWO_SIDED
    if (!gl_FrontFacing) n = -n;
#endif
    for (int i = DIRECTIONAL_LIGHTS; i < DIRECTIONAL_LIGHTS + POINT_LIGHTS; ++i) {
        vec3 toLight;
        float attenuation = falloff(i, toLight);
        light += u_lightColor[i].rgb * max(dot(n, toLight), 0.0) * attenuation;
    }
    for (int i = DIRECTIONAL_LIGHTS + POINT_LIGHTS; i < DIRECTIONAL_LIGHTS + POINT_LIGHTS + SPOT_LIGHTS; ++i) {
        vec3 toLight;
        float attenuation = falloff(i, toLight);
        float edge = u_lightSpot[i].w;
        attenuation *= smoothstep(edge, mix(edge, 1.0, 0.2), dot(-toLight, u_lightSpot[i].xyz));
        light += u_lightColor[i].rgb * max(dot(n, toLight), 0.0) * attenuation;
    }
#endif
    rgb = albedo.rgb * light;
#endif
#if GREY
    rgb = drained(rgb);
#endif
#if FOG_MODE != 0
    rgb = mix(u_fogColor.rgb, rgb, fogFactor(length(v_world - u_cameraPosition)));
#endif
    o_color = vec4(rgb, albedo.a);
}
)";

// The sun's shadow map: depth only.
const char* const kShadowCasterVertexRigid = R"(#version 330 core
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_lightViewProjection;
void main() {
    gl_Position = u_lightViewProjection * (u_model * vec4(a_position, 1.0));
}
)";

// Built with MAX_JOINTS defined, as the mesh programs are.
const char* const kShadowCasterVertexSkinned = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 4) in uvec4 a_joints;
layout(location = 5) in vec4 a_weights;
uniform mat4 u_joints[MAX_JOINTS];
uniform mat4 u_model;
uniform mat4 u_lightViewProjection;
void main() {
    mat4 skin = u_joints[a_joints.x] * a_weights.x + u_joints[a_joints.y] * a_weights.y +
                u_joints[a_joints.z] * a_weights.z + u_joints[a_joints.w] * a_weights.w;
    gl_Position = u_lightViewProjection * (u_model * (skin * vec4(a_position, 1.0)));
}
)";

// The body is empty because the rasteriser writes depth by itself and there is no colour output to
// fill. It reads nothing from the vertex stage, so it links with the rigid and the skinned caster
// alike. No texture or alpha is looked at, so a caster throws the shadow of its whole geometry,
// including parts a material would draw transparent.
const char* const kShadowCasterFragment = R"(#version 330 core
void main() {}
)";

// v_local carries the position from before the matrix, so the fragment stage can measure fills and
// wipes in the element's own space, and rotating or scaling the element turns the pattern with it.
// The vertices and u_fillRect must therefore use the same units: with a rectangle of (10, 20, 100,
// 50), a point at (60, 45) becomes (0.5, 0.5), its middle. The slots for position, uv and colour
// skip 1, where meshes keep their normal.
const char* const kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_modelViewProjection;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_local = a_position.xy;
    gl_Position = u_modelViewProjection * vec4(a_position, 1.0);
}
)";

// Mode 1 uses the texture's red channel as coverage, mode 2 draws a soft disc that is solid to
// half its radius and gone at the rim, and other values tint the texture. The wipe edge runs from
// -0.08 to 1, so the feather lies outside the picture at both ends; progress 0.5 fades between
// 0.46 and 0.54. In a radial fill, mod wraps negative angles into one turn: start 0, direction 1,
// a full-turn range and amount 0.25 keep the first quarter, and direction -1 sweeps the other way.
// Discarded pixels leave depth and stencil alone too.
const char* const kSpriteFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
uniform sampler2D u_texture;
uniform int u_mode;
// Radial fill of an image: the rectangle (x, y, width, height) in the element's space, the
// centre in 0..1 of it, the angle where the sweep starts and its range (radians), and the part
// shown; u_fillRange 0 draws everything.
uniform vec4 u_fillRect;
uniform vec2 u_fillCenter;
uniform float u_fillStart;
uniform float u_fillRange;
uniform float u_fillAmount;
uniform float u_fillDirection;
// The scene wipe (u_wipe 1), over the rectangle u_fillRect: progress 0 covers all of it, 1 none.
// Directions 0..3 open the picture behind a slanted edge from the left, right, bottom or top;
// 4 opens a ring from the centre.
uniform int u_wipe;
uniform float u_wipeProgress;
uniform float u_wipeDirection;
out vec4 o_color;
const float kTwoPi = 6.28318530718;
const float kWipeFeather = 0.08;
float wipeCover(vec2 p) {
    int direction = int(u_wipeDirection + 0.5);
    float d;
    if (direction == 4) {
        d = length(p - 0.5) / 0.7072;
    } else if (direction == 1) {
        d = (1.0 - p.x) * 0.85 + p.y * 0.15;
    } else if (direction == 2) {
        d = p.y * 0.85 + p.x * 0.15;
    } else if (direction == 3) {
        d = (1.0 - p.y) * 0.85 + p.x * 0.15;
    } else {
        d = p.x * 0.85 + (1.0 - p.y) * 0.15;
    }
    float edge = u_wipeProgress * (1.0 + kWipeFeather) - kWipeFeather;
    return smoothstep(edge, edge + kWipeFeather, d);
}
void main() {
    vec4 color = v_color;
    if (u_mode == 1) {
        color.a *= texture(u_texture, v_uv).r;
    } else if (u_mode == 2) {
        float r = length(v_uv * 2.0 - 1.0);
        color.a *= 1.0 - smoothstep(0.5, 1.0, r);
    } else {
        color *= texture(u_texture, v_uv);
    }
    if (u_wipe == 1) color.a *= wipeCover((v_local - u_fillRect.xy) / max(u_fillRect.zw, vec2(1e-4)));
    if (u_fillRange > 0.0) {
        vec2 p = (v_local - u_fillRect.xy) / max(u_fillRect.zw, vec2(1e-4)) - u_fillCenter;
        float angle = atan(p.y, p.x);
        float swept = mod(u_fillDirection * (angle - u_fillStart), kTwoPi);
        if (swept > u_fillAmount * u_fillRange + 1e-4) discard;
    }
    if (color.a <= 0.0) discard;
    o_color = color;
}
)";

// Draws from gl_VertexID alone, so the call needs three vertices and no vertex data, though a core
// profile still wants a vertex array bound. Id 1 shifts to x = 4 - 1 = 3 and id 2 does the same
// for y. v_uv then runs from 0 to 2 along each leg, which is 0 to 1 over the visible part. A
// single triangle has no diagonal where two halves would meet. Its depth is at the far plane, so a
// strict less-than test against a cleared depth buffer would reject it.
const char* const kFullScreenVertex = R"(#version 330 core
out vec2 v_uv;
void main() {
    // One triangle over the whole target: (-1,-1), (3,-1), (-1,3).
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    v_uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The rays are indexed by gl_VertexID and must follow the same corner order: lower left, far
// right, far top. The last two belong to points beyond the screen, twice as far along as the
// visible corner. If the lower left ray is (-1, -1, -1) and the lower right (1, -1, -1), entry 1
// is (3, -1, -1), and halfway along the edge gives the lower right ray again. Normalising the rays
// before upload would break this linear relation and bend the sky.
const char* const kSkyVertex = R"(#version 330 core
// The view rays through the triangle's corners: the far plane's points follow the screen
// position linearly, so they interpolate exactly and each pixel only normalises its ray.
uniform vec4 u_cornerRays[3];  // xyz
out vec3 v_direction;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    v_direction = u_cornerRays[gl_VertexID].xyz;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Interpolated rays vary in length, so they are normalised before y is read as the sine of the
// angle above the horizon. The sky colour is reached at 0.6, about 37 degrees up, and the ground
// colour at 0.15, about 9 degrees down, so the lower blend is much tighter. At up = 0.3 the result
// is half horizon and half sky. Both branches give the pure horizon colour at 0, so no seam shows
// where they meet.
const char* const kSkyFragment = R"(#version 330 core
in vec3 v_direction;
uniform vec4 u_skyColor;
uniform vec4 u_horizonColor;
uniform vec4 u_groundColor;
out vec4 o_color;
void main() {
    float up = normalize(v_direction).y;
    vec3 rgb = up >= 0.0 ? mix(u_horizonColor.rgb, u_skyColor.rgb, smoothstep(0.0, 0.6, up))
                         : mix(u_horizonColor.rgb, u_groundColor.rgb, smoothstep(0.0, 0.15, -up));
    o_color = vec4(rgb, 1.0);
}
)";

// The steps depend on their order, and clamping waits until the end so that values above 1 or
// below 0 survive between them. Exposure 0, contrast 1, saturation 1, a white tint and no vignette
// leave colours within 0..1 unchanged. Exposure 1 doubles the light, and contrast 2 takes 0.75 to
// 1. A vignette of intensity 0.4 and smoothness 0.2 starts at radius 0.54, is full at 0.84 and
// covers at most 60 percent. The floor on smoothness keeps the two smoothstep edges apart, since
// GLSL leaves equal ones undefined.
const char* const kGradeFragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_source;
uniform float u_exposure;     // stops
uniform float u_contrast;     // around mid grey
uniform float u_saturation;
uniform vec4 u_tint;
uniform float u_vignetteIntensity;
uniform vec4 u_vignetteColor;
uniform vec2 u_vignetteCenter;
uniform float u_vignetteSmoothness;
uniform float u_aspect;
out vec4 o_color;
void main() {
    vec3 c = texture(u_source, v_uv).rgb;
    c *= exp2(u_exposure);
    c = (c - 0.5) * u_contrast + 0.5;
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(luma), c, u_saturation);
    c *= u_tint.rgb;
    if (u_vignetteIntensity > 0.0) {
        // 0 at the centre, 1 in the corners of a 16:9 picture, rounder on narrower ones.
        vec2 d = (v_uv - u_vignetteCenter) * vec2(u_aspect, 1.0);
        float r = length(d) / length(vec2(u_aspect, 1.0) * 0.5);
        float edge = 1.0 - clamp(u_vignetteIntensity, 0.0, 1.0);
        float amount = smoothstep(edge * 0.9, edge * 0.9 + max(u_vignetteSmoothness, 0.01) * 1.5, r);
        c = mix(c, u_vignetteColor.rgb, amount * clamp(u_vignetteIntensity * 1.5, 0.0, 1.0));
    }
    o_color = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

}  // namespace engine::sdl_gl::shaders
