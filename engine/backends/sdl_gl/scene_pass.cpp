/*
 * Draws the scene as one camera sees it. prepare() gathers lights, shadow casters and visible
 * surfaces into lists and draws the sun's shadow map; draw() then clears, draws the opaque items,
 * the sky, the transparent items, the particles and the camera's UI, in that order. The lists hold
 * raw pointers to meshes, materials and programs, so they are good only until the scene or the
 * caches change. pass_ counts the prepared cameras and tells each program whether its per-camera
 * uniforms are still those of an earlier one.
 */
#include "engine/backends/sdl_gl/detail/scene_pass.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/backends/sdl_gl/detail/shader_sources.h"
#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/shader.h"
#include "engine/render/shadow_fit.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture_2d.h"

namespace engine::sdl_gl {
namespace {

constexpr int kTransparentAbove = 2500;  // render queues above this blend

const RenderSettings& lookOf() {
    // A scene without settings draws with their defaults.
    static const RenderSettings defaults;
    const RenderSettings* settings = RenderSettings::find();
    return settings ? *settings : defaults;
}

// Stands in only for a renderer with no materials at all; an empty slot among others is skipped by
// collect() instead.
const std::shared_ptr<Material>& fallbackMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>(Material::kDefaultShader);
        m->setName("Default Material");
        return m;
    }();
    return material;
}

// Goes by the start of the shader's name. "Unlit" is listed without a slash, so a name such as
// "UnlitGlow" matches as well.
bool isUnlit(const Material& material) {
    const std::string& name = material.shader()->name();
    for (const char* prefix : {"Unlit", "UI/", "Sprites/", "Particles/", "Skybox/"}) {
        if (name.starts_with(prefix)) return true;
    }
    return false;
}

using Planes = std::array<Vector4, 6>;

// A point is in view when its clip coordinates satisfy -w <= x, y, z <= w. The left side, x + w >=
// 0, is the dot product of the point with row 3 plus row 0, and the others follow likewise. The
// planes face inwards but are not normalised, so only the sign of a result means anything, not its
// size. With an identity matrix the first plane is (1, 0, 0, 1), and x = -2 gives -1: outside.
Planes frustumPlanes(const Matrix4x4& m) {
    const Vector4 r0 = m.getRow(0), r1 = m.getRow(1), r2 = m.getRow(2), r3 = m.getRow(3);
    auto add = [](const Vector4& a, const Vector4& b) { return Vector4{a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; };
    auto sub = [](const Vector4& a, const Vector4& b) { return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; };
    return {add(r3, r0), sub(r3, r0), add(r3, r1), sub(r3, r1), add(r3, r2), sub(r3, r2)};
}

// A box is out only if it lies wholly behind a single plane. One near a corner of the view may
// pass though nothing of it shows, which costs a draw but does not lose a visible surface.
bool inside(const Planes& planes, const Bounds& box) {
    for (const Vector4& p : planes) {
        // The box corner farthest along the plane's normal.
        const Vector3 corner{box.center.x + (p.x >= 0 ? box.extents.x : -box.extents.x),
                             box.center.y + (p.y >= 0 ? box.extents.y : -box.extents.y),
                             box.center.z + (p.z >= 0 ? box.extents.z : -box.extents.z)};
        if (p.x * corner.x + p.y * corner.y + p.z * corner.z + p.w < 0.0f) return false;
    }
    return true;
}

// How a material culls: 0 neither side, 1 fronts, 2 backs (the default).
int cullOf(const Material& material) {
    static const int cullId = Shader::propertyToId("_Cull");
    return material.hasProperty(cullId) ? static_cast<int>(material.getFloat(cullId)) : 2;
}

// Whether a renderer's mesh is taken as closed for its shadow: it is not flat (a plane or a quad
// has no far side), every material it draws with hides back faces, as a solid's do, and the
// renderer does not ask for both sides.
bool castsClosed(const Renderer& renderer, const Mesh& mesh, int subMeshes) {
    if (renderer.shadowCastingMode() == Renderer::ShadowCasting::TwoSided) return false;
    const Vector3 size = mesh.bounds().size();
    // Thickness is judged against the longest side: a box 10 by 10 by 0.005 is flat, as 0.005 is
    // below 0.01. A mesh of no size counts as flat too, since 0 <= 0.
    if (std::min({size.x, size.y, size.z}) <= 1e-3f * std::max({size.x, size.y, size.z})) return false;
    const size_t materials = renderer.materialCount();
    for (int s = 0; s < subMeshes; ++s) {
        const Material* material = materials == 0 ? fallbackMaterial().get() : renderer.sharedMaterialAt(static_cast<size_t>(s));
        // An empty material slot draws nothing, so it has no say here.
        if (material && cullOf(*material) != 2) return false;
    }
    return true;
}

// The numbers go into MeshVariant::fogMode and from there into the shader's FOG_MODE define; 0
// means no fog.
int fogModeOf(const RenderSettings& look) {
    if (!look.fog()) return 0;
    switch (look.fogMode()) {
        case RenderSettings::FogMode::Linear: return 1;
        case RenderSettings::FogMode::Exponential: return 2;
        case RenderSettings::FogMode::ExponentialSquared: return 3;
    }
    return 0;
}

}  // namespace

void ScenePass::prepare(const Camera& camera, GlRenderer::FrameStats& stats) {
    // A new number makes each program's preparedFor out of date, so its per-camera uniforms are
    // set again on its first draw.
    ++pass_;
    prepared_ = &camera;
    // With no layer to show, the lists of the last camera are left standing; draw() tests the same
    // mask before it uses them.
    if (camera.cullingMask() == 0) return;
    // Baked meshes are reused from the start of the pool for each camera.
    skinnedUsed_ = 0;
    // Must come before collect(), which picks the shader variants by the grey's reach, noise and
    // ramp.
    grey_ = readGrey();
    collect(camera, camera.projectionMatrix() * camera.worldToCameraMatrix());
    // The sun's map goes into its own target; the caller binds the camera's target after.
    if (sun_.light) drawShadowMap(stats);
}

void ScenePass::draw(const Camera& camera, const Rect& viewport, bool toScreen, GlRenderer::FrameStats& stats) {
    // If the caller did not prepare this camera just before, it is done now. The shadow map may
    // bind a framebuffer of its own, so the current target is noted first and bound again
    // afterwards.
    if (prepared_ != &camera) {
        GLint target = 0;
        gl::GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
        prepare(camera, stats);
        gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    }
    // A prepared camera is good for one draw; the next draw of the same camera gathers the scene
    // afresh.
    prepared_ = nullptr;
    const Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    const auto x = static_cast<GLint>(std::lround(viewport.x)), y = static_cast<GLint>(std::lround(viewport.y));
    // A width of 0.3 rounds to 0 and becomes 1, so neither the viewport nor the scissor is ever
    // empty or negative, which GL would refuse.
    const auto w = static_cast<GLsizei>(std::max(1L, std::lround(viewport.width)));
    const auto h = static_cast<GLsizei>(std::max(1L, std::lround(viewport.height)));
    gl::Viewport(x, y, w, h);
    gl::Enable(GL_SCISSOR_TEST);
    // Clearing ignores the viewport but obeys the scissor. Without it a camera with a small
    // rectangle would wipe the whole target.
    gl::Scissor(x, y, w, h);
    const Material* sky = clear(camera, toScreen);
    ++stats.cameras;
    if (camera.cullingMask() != 0) drawItems(camera, viewProjection, false, stats);
    // The sky goes behind the opaque surfaces, only where they left the far depth: the software
    // driver then shades just the pixels it shows.
    if (sky) drawSky(*sky, camera, viewProjection);
    // Transparent surfaces and particles come after the sky, because they blend with what is
    // already there and leave no depth to keep the sky off them.
    if (camera.cullingMask() != 0) {
        drawItems(camera, viewProjection, true, stats);
        drawParticles(camera, viewProjection, stats);
    }
    // The camera's UI goes over everything else, still inside the scissor rectangle.
    ui_.drawForCamera(camera, viewProjection, stats);
    gl::Disable(GL_SCISSOR_TEST);
}

// Returns the sky material draw() has to draw later, or null when there is none. The colour is
// cleared in the skybox case as well, so a scene without a sky still gets the background.
const Material* ScenePass::clear(const Camera& camera, bool toScreen) {
    // Clearing obeys the write masks, so a mask left closed by an earlier draw would leave old
    // depth or colour behind.
    gl::DepthMask(GL_TRUE);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const Color background = camera.backgroundColor();
    // The screen is cleared to full alpha; an offscreen target keeps the alpha of the camera's
    // background.
    const float alpha = toScreen ? 1.0f : background.a;
    switch (camera.clearFlags()) {
        case Camera::ClearFlags::Skybox: {
            const RenderSettings* settings = RenderSettings::find();
            const Material* sky = settings ? settings->skybox() : nullptr;
            gl::ClearColor(background.r, background.g, background.b, alpha);
            gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            return sky;
        }
        case Camera::ClearFlags::SolidColor:
            gl::ClearColor(background.r, background.g, background.b, alpha);
            gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            return nullptr;
        case Camera::ClearFlags::Depth: gl::Clear(GL_DEPTH_BUFFER_BIT); return nullptr;
        case Camera::ClearFlags::Nothing: return nullptr;
    }
    return nullptr;
}

// Draws the sky as one triangle over the whole screen, giving the shader a world-space ray for
// each corner. A material with at least one of the three gradient colours is drawn as a gradient;
// otherwise its plain colour goes into all three.
void ScenePass::drawSky(const Material& sky, const Camera& camera, const Matrix4x4& viewProjection) {
    const bool gradient = sky.hasProperty("_SkyColor") || sky.hasProperty("_HorizonColor") || sky.hasProperty("_GroundColor");
    const Color flat = sky.color();
    ShaderProgram& program = resources_.sky;
    program.use();
    const Matrix4x4 screenToWorld = viewProjection.inverse();
    const Vector3 eye = camera.transform().position();
    std::array<Vector4, 3> rays;
    for (int i = 0; i < 3; ++i) {
        // The full-screen triangle's corners: (-1,-1), (3,-1), (-1,3).
        const Vector4 far = screenToWorld * Vector4{i == 1 ? 3.0f : -1.0f, i == 2 ? 3.0f : -1.0f, 1.0f, 1.0f};
        // From the eye to the corner's point on the far plane, after the divide by w. The rays are
        // not normalised: points on that plane vary evenly between corners, as the interpolation
        // does, and unit vectors would not.
        rays[static_cast<size_t>(i)] = {far.x / far.w - eye.x, far.y / far.w - eye.y, far.z / far.w - eye.z, 0.0f};
    }
    program.setArray("u_cornerRays[0]", rays.data(), 3);
    program.set("u_skyColor", gradient ? sky.getColor("_SkyColor") : flat);
    program.set("u_horizonColor", gradient ? sky.getColor("_HorizonColor") : flat);
    program.set("u_groundColor", gradient ? sky.getColor("_GroundColor") : flat);
    // At the far plane: it shows only where the depth is still the cleared one.
    gl::Enable(GL_DEPTH_TEST);
    // The sky lies exactly at the cleared depth, so a plain "less" test would reject it
    // everywhere.
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    resources_.drawFullScreen();
    gl::DepthMask(GL_TRUE);
}

// Fills the lists for one camera. Active lights come first, together with the choice of the sun,
// because the variants depend on them. Then each renderer may become a shadow caster, a set of
// draw items, both or neither. Items are sorted through order_ at the end, and the shadow map is
// fitted last, once the depth of the visible scene is known.
void ScenePass::collect(const Camera& camera, const Matrix4x4& viewProjection) {
    items_.clear();
    order_.clear();
    lightSlots_.clear();
    casters_.clear();
    lights_.clear();
    Light::allLights(allLights_);
    sun_ = Sun{};
    for (Light* light : allLights_) {
        if (!light->isActiveAndEnabled() || light->intensity() <= 0.0f) continue;
        lights_.push_back(light);
        // The brightest directional light with shadows throws them.
        if (light->type() == Light::Type::Directional && light->shadows() != Light::Shadows::None && light->shadowStrength() > 0.0f &&
            (!sun_.light || light->intensity() > sun_.light->intensity())) {
            // The comparison is strict, so of two equally bright lights the first one listed stays
            // the sun.
            sun_.light = light;
        }
    }
    // 2 asks for soft shadows and 1 for hard ones; the value reaches the shader as the SHADOWS
    // define.
    if (sun_.light) sun_.mode = sun_.light->shadows() == Light::Shadows::Soft ? 2 : 1;

    const RenderSettings& look = lookOf();
    const int fogMode = fogModeOf(look);
    const Vector3 greyOrigin{grey_.origin.x, grey_.origin.y, grey_.origin.z};
    const Planes planes = frustumPlanes(viewProjection);
    const Matrix4x4 view = camera.worldToCameraMatrix();
    float deepest = 0.0f;  // the farthest point seen, along the view
    Renderer::allRenderers(renderers_);
    for (Renderer* renderer : renderers_) {
        if (!renderer->isActiveAndEnabled()) continue;
        const Bounds bounds = renderer->bounds();
        const int layer = renderer->gameObject().layer();
        // The camera's view is left out on purpose: something off screen can still throw its
        // shadow into the picture. fitShadows() later drops the casters that cannot reach the map.
        const bool casts = sun_.light && renderer->shadowCastingMode() != Renderer::ShadowCasting::Off &&
                           (sun_.light->cullingMask() & Layers::bit(layer)) != 0;
        // A renderer set to ShadowsOnly may be a caster but never becomes a draw item.
        const bool seen = renderer->shadowCastingMode() != Renderer::ShadowCasting::ShadowsOnly &&
                          camera.passesLayerCulling(layer, bounds.center) && inside(planes, bounds);
        if (!casts && !seen) continue;

        const GpuMesh* gpu = nullptr;
        const Mesh* source = nullptr;
        const std::vector<Matrix4x4>* joints = nullptr;
        // Mesh and placement are settled together. `joints` stays null for whatever is drawn
        // rigid, and a renderer without a mesh is passed over.
        Matrix4x4 model = renderer->transform().localToWorldMatrix();
        if (dynamic_cast<const MeshRenderer*>(renderer)) {
            const MeshFilter* filter = renderer->getComponent<MeshFilter>();
            if (!filter || !filter->sharedMeshPointer()) continue;
            gpu = &resources_.meshes.get(filter->sharedMeshPointer());
            source = filter->sharedMeshPointer().get();
        } else if (auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(renderer)) {
            const std::shared_ptr<Mesh>& mesh = skinned->sharedMeshPointer();
            if (!mesh) continue;
            source = mesh.get();
            // A skinned renderer goes one of three ways: posed by the shader with joint matrices,
            // baked on the CPU, or drawn as its plain mesh when weights or bones are missing.
            if (skinned->skinsBySkeleton()) {
                gpu = &resources_.meshes.get(mesh);
                joints = &skinned->skinMatrices();
                // drawItems() takes the address of the first matrix, so an empty list must count
                // as no joints.
                if (joints->empty()) joints = nullptr;
            } else if (!mesh->boneWeights().empty() && !skinned->bones().empty()) {
                // The pose is baked on the CPU and drawn with the unscaled placement.
                if (skinnedUsed_ == skinned_.size()) skinned_.push_back(std::make_unique<GpuMesh>());
                // The pool grows only when all its meshes are in use for this camera. It holds
                // pointers, so growing does not move the meshes that casters and items already
                // refer to.
                GpuMesh& baked = *skinned_[skinnedUsed_++];
                baked.upload(*skinned->bakeMesh());
                gpu = &baked;
                model = Matrix4x4::trs(renderer->transform().position(), renderer->transform().rotation(), Vector3::one());
            } else {
                gpu = &resources_.meshes.get(mesh);
            }
        } else {
            continue;
        }
        // A negative determinant means the placement mirrors the mesh, as a scale of (-1, 1, 1)
        // does, and its triangles then wind the other way.
        const bool mirrored = model.determinant() < 0.0f;
        if (casts) casters_.push_back({gpu, model, joints, bounds, {castsClosed(*renderer, *source, gpu->subMeshCount()), mirrored}});
        if (!seen) continue;

        // Depth along the view, growing away from the camera.
        const float distance = view.multiplyPoint3x4(bounds.center).z;
        // The length of the extents reaches the farthest corner whichever way the box is turned. A
        // centre at depth 10 with extents (1, 2, 2) gives 10 + 3 = 13.
        deepest = std::max(deepest, distance + bounds.extents.magnitude());
        // Normals need the inverse transpose to stay at right angles to the surface under uneven
        // scale: where x is stretched by 2, a normal's x shrinks to half.
        const Matrix4x4 normalMatrix = model.inverse().transpose();
        const bool receives = sun_.light && renderer->receiveShadows();
        // An index into lightSlots_ once chosen: -2 is undecided and -1 means no light reaches it.
        // The submeshes of a mesh drawn whole share this one choice.
        int slotsIndex = -2;  // not chosen yet: only lit materials need them
        const size_t materialCount = renderer->materialCount();
        for (int s = 0; s < gpu->subMeshCount(); ++s) {
            const Material* material = materialCount == 0 ? fallbackMaterial().get() : renderer->sharedMaterialAt(static_cast<size_t>(s));
            // An empty slot leaves its submesh undrawn.
            if (!material) continue;
            const GLuint texture = resources_.textures.get(material->mainTexture());
            const int cull = cullOf(*material);
            // A large mesh draws patch by patch (see GpuMesh::Patch); others whole.
            const std::vector<GpuMesh::Patch>& patches = gpu->patches(s);
            // A mesh posed by joints draws whole, since patch boxes are cut from the unposed
            // vertices. With a single patch, too, `patch` stays null below and the whole submesh
            // is drawn.
            const size_t parts = joints || patches.empty() ? 1 : patches.size();
            for (size_t part = 0; part < parts; ++part) {
                const GpuMesh::Patch* patch = parts > 1 ? &patches[part] : nullptr;
                Bounds partBounds = bounds;
                float partDistance = distance;
                int patchSlots = -2;
                // A patch picks lights by its own box, so a large floor can have different lights
                // in different places. Its choice must not spill over to the next patch, hence the
                // separate variable.
                int& partSlots = patch ? patchSlots : slotsIndex;
                if (patch) {
                    partBounds = patch->bounds.transformed(model);
                    // Patches out of view are dropped one by one, even though the mesh as a whole
                    // is in view.
                    if (!inside(planes, partBounds)) continue;
                    partDistance = view.multiplyPoint3x4(partBounds.center).z;
                }
                MeshVariant variant;
                variant.lit = !isUnlit(*material);
                // Without a texture the white one would be sampled: the colour alone is the same picture.
                variant.textured = texture != resources_.textures.white();
                variant.fogMode = fogMode;
                variant.skinned = joints != nullptr;
                // Surfaces wholly beyond the grey's reach draw with the cheaper program.
                variant.grey = variant.lit && grey_.on && partBounds.sqrDistance(greyOrigin) < grey_.reach * grey_.reach;
                variant.greyNoise = variant.grey && grey_.noise != 0;
                variant.greyColors = variant.grey && grey_.ramp;
                // Not hiding back faces means they can be seen, so a lit material with a cull
                // value other than 2 asks for the two-sided program.
                variant.twoSided = variant.lit && cull != 2;
                int lights = -1;
                if (variant.lit) {
                    if (partSlots == -2) {
                        LightSlots& slots = lightSlots_.emplace_back();
                        chooseLights(layer, partBounds, slots);
                        partSlots = slots.directional + slots.point + slots.spot > 0 ? static_cast<int>(lightSlots_.size() - 1) : -1;
                        // Empty slots are taken back, so lightSlots_ keeps only sets that some
                        // item refers to.
                        if (partSlots < 0) lightSlots_.pop_back();
                    }
                    lights = partSlots;
                    if (lights >= 0) {
                        const LightSlots& slots = lightSlots_[static_cast<size_t>(lights)];
                        // The counts are compiled into the program, so they must be those of the
                        // very slots the item later sends as uniforms.
                        variant.directionalLights = slots.directional;
                        variant.pointLights = slots.point;
                        variant.spotLights = slots.spot;
                        // The sun sits in the first slot when it lights this layer.
                        if (receives && slots.directional > 0 && (sun_.light->cullingMask() & Layers::bit(layer)) != 0) variant.shadows = sun_.mode;
                    }
                }
                MeshProgram* program = resources_.meshPrograms.get(variant);
                // The variant did not build, so the surface is left out.
                if (!program) continue;
                Item& item = items_.emplace_back();
                item.mesh = gpu;
                item.submesh = s;
                item.patch = patch;
                item.material = material;
                item.program = program;
                // 0 tells drawItems() that the program samples no texture, and neither tiling nor
                // binding is needed.
                item.texture = variant.textured ? texture : 0;
                item.model = model;
                item.normalMatrix = normalMatrix;
                item.queue = material->renderQueue();
                item.transparent = item.queue > kTransparentAbove;
                item.distance = partDistance;
                item.mirrored = mirrored;
                item.cull = cull;
                item.lights = lights;
                item.joints = joints;
            }
        }
    }
    // Opaque draws grouped by what they set (program, material, mesh), near ones first within a
    // group; transparent ones far to near, so nearer ones blend over them.
    order_.resize(items_.size());
    for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::sort(order_.begin(), order_.end(), [this](uint32_t ia, uint32_t ib) {
        const Item& a = items_[ia];
        const Item& b = items_[ib];
        // The queue comes first for both kinds, so a material can force its place whatever its
        // distance. In the transparent part, distances 9, 4 and 6 draw as 9, 6, 4.
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.transparent) {
            if (a.distance != b.distance) return a.distance > b.distance;
            return ia < ib;
        }
        if (a.program != b.program) return a.program < b.program;
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.distance != b.distance) return a.distance < b.distance;
        // The index settles ties, so equal items keep the order they were collected in.
        return ia < ib;
    });
    if (sun_.light) fitShadows(camera, deepest);
}

// Places the sun's map around the visible part of the scene and works out what the shaders need to
// read it. With nothing in front of the camera, or no casters, the sun is cleared here, which
// makes prepare() skip the map.
void ScenePass::fitShadows(const Camera& camera, float deepest) {
    if (deepest <= 0.0f || casters_.empty()) {
        sun_.light = nullptr;
        return;
    }
    const Light& sun = *sun_.light;
    // The map reaches no farther than the scene does. If kShadowDistance were 50 and the farthest
    // point 20, it would cover 20, and its texels would be spent on what is seen.
    ShadowFit fit = ShadowFit::around(camera, std::min(kShadowDistance, deepest), sun.transform().rotation(), ShadowMap::kResolution);
    // Only casters that can reach the map are drawn into it; those the sun sees first pull its
    // near end back so they are not clipped away.
    size_t kept = 0;
    // Keeps the useful casters by moving them forward in place: if the second of three is dropped,
    // the third lands in slot 1 and the list shrinks to 2. Writing never gets ahead of reading.
    for (const Caster& caster : casters_) {
        if (!fit.mayCast(caster.bounds)) continue;
        fit.reachCaster(caster.bounds);
        casters_[kept++] = caster;
    }
    casters_.resize(kept);
    const Vector3 towardsSun = -sun.transform().forward();
    // Read only after the loop, as each kept caster may have changed the fit's depth range.
    sun_.viewProjection = fit.viewProjection();
    sun_.textureMatrix = fit.textureMatrix();
    // xyz points towards the sun; w is the normal bias in texels turned into a length, so a bias
    // of 0.4 with texels of 0.05 gives 0.02.
    sun_.offset = Vector4{towardsSun, sun.shadowNormalBias() * fit.texelSize()};
    // Strength, the width of one texel in texture coordinates, and the depth bias as a share of
    // the map's range: 0.05 over a range of 50 becomes 0.001. The lower limit on the range
    // prevents a division by zero.
    sun_.params = Vector3{sun.shadowStrength(), 1.0f / static_cast<float>(ShadowMap::kResolution),
                          sun.shadowBias() / std::max(fit.depthRange(), 1e-3f)};
}

void ScenePass::drawShadowMap(GlRenderer::FrameStats& stats) {
    ShadowMap& map = resources_.shadowMap;
    map.begin(sun_.viewProjection);
    for (const Caster& caster : casters_) {
        map.drawCaster(*caster.mesh, caster.model, caster.joints ? caster.joints->data() : nullptr,
                       caster.joints ? static_cast<int>(caster.joints->size()) : 0, caster.faces);
        ++stats.shadowCasters;
    }
    map.end();
}

// Picks up to kMaxLights lights for one box and writes them into `slots`, whose counts must start
// at zero. Lights are scored, sorted and cut to the limit, then regrouped by kind.
void ScenePass::chooseLights(int layer, const Bounds& bounds, LightSlots& slots) {
    choices_.clear();
    const uint32_t layerBit = Layers::bit(layer);
    for (Light* light : lights_) {
        if ((light->cullingMask() & layerBit) == 0) continue;
        // Directional lights have no distance to weigh. The large base scores keep them ahead of
        // point and spot lights of ordinary brightness, so those are cut first.
        if (light->type() == Light::Type::Directional) {
            // The shadow-casting sun always takes the first slot.
            choices_.push_back({light, (light == sun_.light ? 2e6f : 1e6f) + light->intensity()});
            continue;
        }
        // Measured to the nearest point of the box, so it is 0 for a light inside it; a light
        // whose range falls short is left out.
        const float d = std::sqrt(bounds.sqrDistance(light->transform().position()));
        if (d > light->range()) continue;
        // Brightness fades with the square of the distance: intensity 2 at distance 1 scores 1,
        // while intensity 4 at distance 3 scores only 0.4.
        choices_.push_back({light, light->intensity() / (1.0f + d * d)});
    }
    std::stable_sort(choices_.begin(), choices_.end(), [](const Choice& a, const Choice& b) { return a.score > b.score; });
    choices_.resize(std::min(choices_.size(), static_cast<size_t>(shaders::kMaxLights)));
    // The program takes the chosen ones by kind: directional, point, spot.
    auto rank = [](const Choice& c) { return static_cast<int>(c.light->type() == Light::Type::Directional ? 0 : c.light->type() == Light::Type::Point ? 1 : 2); };
    // Being stable, this second sort keeps the order by score within each kind. That is what
    // leaves the sun in slot 0, where the shadow belongs.
    std::stable_sort(choices_.begin(), choices_.end(), [&](const Choice& a, const Choice& b) { return rank(a) < rank(b); });

    for (size_t i = 0; i < choices_.size(); ++i) {
        const Light& light = *choices_[i].light;
        const Vector3 forward = light.transform().forward();
        const Vector3 at = light.transform().position();
        switch (light.type()) {
            case Light::Type::Directional:
                // w names the kind for the shader: 0 directional, 1 point, 2 spot. For a
                // directional light xyz is the direction towards it, not a place.
                slots.position[i] = {-forward.x, -forward.y, -forward.z, 0.0f};
                ++slots.directional;
                break;
            case Light::Type::Point:
                slots.position[i] = {at.x, at.y, at.z, 1.0f};
                ++slots.point;
                break;
            case Light::Type::Spot:
                slots.position[i] = {at.x, at.y, at.z, 2.0f};
                ++slots.spot;
                break;
        }
        const Color c = light.color() * light.intensity();
        slots.color[i] = {c.r, c.g, c.b, light.range()};
        // The cone is kept as the cosine of half its angle, so 60 degrees becomes cos 30, about
        // 0.866, which can be compared directly with a dot product.
        slots.spotCone[i] = {forward.x, forward.y, forward.z, std::cos(light.spotAngle() * 0.5f * mathf::deg2Rad)};
    }
}

// Reads the grey's settings from the global shader values, once per prepared camera. The property
// ids are looked up on the first call and then kept.
ScenePass::GreyLook ScenePass::readGrey() {
    static const int originId = Shader::propertyToId("_GreyOrigin");
    static const int distanceId = Shader::propertyToId("_GreyDistance");
    static const int fadeId = Shader::propertyToId("_FadeDistance");
    static const int noiseId = Shader::propertyToId("_GreyNoise");
    static const int colorsId = Shader::propertyToId("_ColorsTexture");
    GreyLook look;
    look.distance = Shader::getGlobalFloat(distanceId);
    look.fade = std::max(Shader::getGlobalFloat(fadeId), 0.0f);
    // The edge sits half the fade beyond the distance: at or below zero nothing is grey, and the
    // programs without the grey world draw.
    const float edge = look.distance + 0.5f * look.fade;
    // A distance of 10 with a fade of 4 puts the edge at 12; a distance of -3 with the same fade
    // gives -1, and the grey is off.
    look.on = edge > 0.0f;
    if (!look.on) return look;
    // With distance 10 and fade 4 this is 12 + 2 * 2 = 16. With distance -1 the edge is 1, and the
    // smaller value limits it to 1 + 2 * 1 = 3.
    look.reach = edge + 2.0f * std::min(0.5f * look.fade, edge);  // as the mesh program reckons it
    look.origin = Shader::getGlobalVector(originId);
    const GLuint noise = resources_.textures.get(Shader::getGlobalTexture(noiseId));
    // The white texture counts as no noise at all: with 0 here the variants leave noise out and
    // drawItems() binds nothing for it.
    look.noise = noise == resources_.textures.white() ? 0u : noise;
    // The ramp is read along its middle row; a texture without pixels here (one a camera draws
    // into) leaves the grey plain.
    const std::shared_ptr<Texture> colors = Shader::getGlobalTexture(colorsId);
    if (const auto* ramp = dynamic_cast<const Texture2D*>(colors.get()); ramp && ramp->hasPixels()) {
        look.ramp = true;
        const int last = shaders::kGreyRampKeys - 1;
        // Spreads the keys from the first pixel to the last. If there were 5 keys on a ramp 256
        // wide, the step would be 63.75 and the pixels read 0, 64, 128, 191 and 255.
        const float across = static_cast<float>(ramp->width() - 1) / static_cast<float>(last);
        for (int i = 0; i <= last; ++i) {
            const int x = static_cast<int>(std::lround(static_cast<float>(i) * across));
            const Color c = ramp->getPixel(x, ramp->height() / 2).toColor();
            look.rampColors[static_cast<size_t>(i)] = {c.r, c.g, c.b, 1.0f};
        }
    }
    return look;
}

// The program must already be in use, because glUniform calls write to the current one.
void ScenePass::prepare(MeshProgram& entry, const Camera& camera, const Matrix4x4& viewProjection) {
    // What every draw of this camera with the program shares, set once per camera.
    entry.preparedFor = pass_;
    const MeshUniforms& at = entry.at;
    const RenderSettings& look = lookOf();
    // Flat ambient light sends the sky colour for all three directions, so the shader needs no
    // separate case for it.
    const bool trilight = look.ambientMode() != RenderSettings::AmbientMode::Flat;
    const float intensity = look.ambientIntensity();
    auto color = [](GLint location, const Color& c) { gl::Uniform4f(location, c.r, c.g, c.b, c.a); };
    gl::UniformMatrix4fv(at.viewProjection, 1, GL_FALSE, viewProjection.m);
    const Vector3 eye = camera.transform().position();
    gl::Uniform3f(at.cameraPosition, eye.x, eye.y, eye.z);
    gl::Uniform1i(at.mainTex, 0);
    color(at.ambientSky, look.ambientSkyColor() * intensity);
    color(at.ambientEquator, (trilight ? look.ambientEquatorColor() : look.ambientSkyColor()) * intensity);
    color(at.ambientGround, (trilight ? look.ambientGroundColor() : look.ambientSkyColor()) * intensity);
    gl::Uniform3f(at.fogParams, look.fogStartDistance(), look.fogEndDistance(), look.fogDensity());
    color(at.fogColor, look.fogColor());
    if (grey_.on) {
        gl::Uniform4f(at.greyOrigin, grey_.origin.x, grey_.origin.y, grey_.origin.z, grey_.origin.w);
        gl::Uniform1f(at.greyDistance, grey_.distance);
        gl::Uniform1f(at.fadeDistance, grey_.fade);
        gl::Uniform1i(at.greyNoise, shaders::kGreyNoiseUnit);
        if (grey_.ramp) gl::Uniform4fv(at.greyRamp, shaders::kGreyRampKeys, &grey_.rampColors[0].x);
    }
    // Only programs compiled with shadows have a location for the map.
    if (sun_.light && at.shadowMap >= 0) {
        gl::UniformMatrix4fv(at.shadowMatrix, 1, GL_FALSE, sun_.textureMatrix.m);
        gl::Uniform4f(at.shadowOffset, sun_.offset.x, sun_.offset.y, sun_.offset.z, sun_.offset.w);
        gl::Uniform3f(at.shadowParams, sun_.params.x, sun_.params.y, sun_.params.z);
        gl::Uniform1i(at.shadowMap, shaders::kShadowMapUnit);
    }
}

// Draws either the opaque or the transparent items by walking order_ and passing over the other
// kind. State is set in full at the start, since the sky, the UI or another camera may have left
// something else.
void ScenePass::drawItems(const Camera& camera, const Matrix4x4& viewProjection, bool transparent, GlRenderer::FrameStats& stats) {
    static const int stId = Shader::propertyToId("_MainTex_ST");
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    // Transparent surfaces are still hidden by opaque ones but write no depth, so they do not cut
    // off what is blended later.
    gl::DepthMask(transparent ? GL_FALSE : GL_TRUE);
    if (transparent) {
        gl::Enable(GL_BLEND);
        // Alpha is added up as coverage: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. With the
        // colour's factors it would come out as 0.5.
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        gl::Disable(GL_BLEND);
    }
    if (grey_.noise) {
        gl::ActiveTexture(GL_TEXTURE0 + shaders::kGreyNoiseUnit);
        gl::BindTexture(GL_TEXTURE_2D, grey_.noise);
    }
    if (sun_.light) {
        gl::ActiveTexture(GL_TEXTURE0 + shaders::kShadowMapUnit);
        gl::BindTexture(GL_TEXTURE_2D, resources_.shadowMap.texture());
    }
    // Back to unit 0, where the loop binds the items' textures.
    gl::ActiveTexture(GL_TEXTURE0);
    gl::VertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
    // The state last set, so a draw like the one before sets only its placement.
    const MeshProgram* inUse = nullptr;
    const Material* materialSet = nullptr;
    // 0 and the -1 values below match no real state, so the first item sets its own whatever was
    // left bound before.
    GLuint textureBound = 0;
    int cullSet = -1;
    int mirroredSet = -1;
    for (uint32_t index : order_) {
        const Item& item = items_[index];
        if (item.transparent != transparent) continue;
        MeshProgram& entry = *item.program;
        const MeshUniforms& at = entry.at;
        if (&entry != inUse) {
            entry.program.use();
            inUse = &entry;
            // Uniforms belong to a program, so the material's colour and tiling must be sent again
            // after a switch. Texture, culling and winding belong to the context and carry over.
            materialSet = nullptr;
            // True the first time this program is used for the current camera; later switches back
            // to it find the values still in place.
            if (entry.preparedFor != pass_) prepare(entry, camera, viewProjection);
        }
        gl::UniformMatrix4fv(at.model, 1, GL_FALSE, item.model.m);
        gl::UniformMatrix4fv(at.normalMatrix, 1, GL_FALSE, item.normalMatrix.m);
        const Material& material = *item.material;
        if (&material != materialSet) {
            materialSet = &material;
            const Color c = material.color();
            gl::Uniform4f(at.color, c.r, c.g, c.b, c.a);
            if (item.texture) {
                // Tiling in xy and offset in zw; the default repeats once with no shift.
                const Vector4 st = material.hasProperty(stId) ? material.getVector(stId) : Vector4{1, 1, 0, 0};
                gl::Uniform4f(at.mainTexST, st.x, st.y, st.z, st.w);
            }
        }
        if (item.texture && item.texture != textureBound) {
            gl::BindTexture(GL_TEXTURE_2D, item.texture);
            textureBound = item.texture;
        }
        if (item.joints) {
            // Never more matrices than the shader's array holds.
            gl::UniformMatrix4fv(at.joints, std::min(static_cast<int>(item.joints->size()), shaders::kMaxJoints), GL_FALSE,
                                 item.joints->front().m);
        }
        if (item.lights >= 0) {
            const LightSlots& slots = lightSlots_[static_cast<size_t>(item.lights)];
            // The arrays are sent at full length; the program reads only as many entries as its
            // compiled light counts say.
            gl::Uniform4fv(at.lightPosition, shaders::kMaxLights, &slots.position[0].x);
            gl::Uniform4fv(at.lightColor, shaders::kMaxLights, &slots.color[0].x);
            gl::Uniform4fv(at.lightSpot, shaders::kMaxLights, &slots.spotCone[0].x);
        }
        if (item.cull != cullSet) {
            cullSet = item.cull;
            if (item.cull == 0) {
                gl::Disable(GL_CULL_FACE);
            } else {
                gl::Enable(GL_CULL_FACE);
                gl::CullFace(item.cull == 1 ? GL_FRONT : GL_BACK);
            }
        }
        // Fronts wind clockwise (see Mesh); a mirrored placement turns them round.
        if (static_cast<int>(item.mirrored) != mirroredSet) {
            mirroredSet = item.mirrored ? 1 : 0;
            gl::FrontFace(item.mirrored ? GL_CCW : GL_CW);
        }
        if (item.patch) {
            item.mesh->drawPatch(*item.patch);
        } else {
            item.mesh->draw(item.submesh);
        }
        ++stats.meshDraws;
    }
    // Later draws expect the usual winding, and a depth mask left closed would keep them from
    // writing depth.
    gl::FrontFace(GL_CW);
    gl::DepthMask(GL_TRUE);
}

// Draws each particle as a square turned to face the camera. Sorting is within one system; the
// systems themselves follow one another in the order of the list.
void ScenePass::drawParticles(const Camera& camera, const Matrix4x4& viewProjection, GlRenderer::FrameStats& stats) {
    const Transform& eye = camera.transform();
    const Vector3 right = eye.right(), up = eye.up(), forward = eye.forward(), from = eye.position();
    UIMesh& quads = particleQuads_;
    std::vector<std::pair<float, uint32_t>>& order = particleOrder_;
    bool stateSet = false;
    for (ParticleSystem* system : ParticleSystem::allParticleSystems()) {
        if (!system->isActiveAndEnabled() || system->particles().empty()) continue;
        if (!camera.passesLayerCulling(system->gameObject().layer(), system->transform().position())) continue;
        // State is set at the first system that has something to draw, so a scene without
        // particles changes nothing.
        if (!stateSet) {
            stateSet = true;
            gl::Enable(GL_DEPTH_TEST);
            gl::DepthMask(GL_FALSE);
            gl::Disable(GL_CULL_FACE);
            gl::Enable(GL_BLEND);
            gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            resources_.sprite.use();
            resources_.sprite.set("u_mode", 2);
            resources_.sprite.set("u_fillRange", 0.0f);
            resources_.sprite.set("u_modelViewProjection", viewProjection);
            gl::BindTexture(GL_TEXTURE_2D, resources_.textures.white());
        }
        // Far ones first, so nearer ones blend over them.
        order.clear();
        const std::vector<ParticleSystem::Particle>& particles = system->particles();
        for (uint32_t i = 0; i < particles.size(); ++i) {
            // Depth along the view direction, not straight-line distance: seen from the origin
            // along z, a particle at (3, 0, 5) has depth 5.
            order.emplace_back(Vector3::dot(system->worldPosition(particles[i]) - from, forward), i);
        }
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        quads.clear();
        for (const auto& [depth, index] : order) {
            // Particles level with the eye or behind it are left out.
            if (depth <= 0.0f) continue;
            const ParticleSystem::Particle* p = &particles[index];
            const Vector3 at = system->worldPosition(*p);
            // Half the size each way from the centre, so a particle of size 2 is 2 units wide and
            // high.
            const Vector3 r = right * (p->size * 0.5f), u = up * (p->size * 0.5f);
            const Color32 c = Color32::fromColor(p->color);
            quads.addQuad({at - r - u, c, Vector2{0, 0}}, {at - r + u, c, Vector2{0, 1}}, {at + r + u, c, Vector2{1, 1}},
                          {at + r - u, c, Vector2{1, 0}});
            ++stats.particles;
        }
        // Drawn before the next system clears and refills the same quads.
        resources_.sprites.draw(quads);
    }
    gl::DepthMask(GL_TRUE);
}

}  // namespace engine::sdl_gl
