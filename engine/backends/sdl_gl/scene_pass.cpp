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

const std::shared_ptr<Material>& fallbackMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>(Material::kDefaultShader);
        m->setName("Default Material");
        return m;
    }();
    return material;
}

bool isUnlit(const Material& material) {
    const std::string& name = material.shader()->name();
    for (const char* prefix : {"Unlit", "UI/", "Sprites/", "Particles/", "Skybox/"}) {
        if (name.starts_with(prefix)) return true;
    }
    return false;
}

using Planes = std::array<Vector4, 6>;

Planes frustumPlanes(const Matrix4x4& m) {
    const Vector4 r0 = m.getRow(0), r1 = m.getRow(1), r2 = m.getRow(2), r3 = m.getRow(3);
    auto add = [](const Vector4& a, const Vector4& b) { return Vector4{a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; };
    auto sub = [](const Vector4& a, const Vector4& b) { return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; };
    return {add(r3, r0), sub(r3, r0), add(r3, r1), sub(r3, r1), add(r3, r2), sub(r3, r2)};
}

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

void ScenePass::draw(const Camera& camera, const Rect& viewport, bool toScreen, GlRenderer::FrameStats& stats) {
    const auto x = static_cast<GLint>(std::lround(viewport.x)), y = static_cast<GLint>(std::lround(viewport.y));
    const auto w = static_cast<GLsizei>(std::max(1L, std::lround(viewport.width)));
    const auto h = static_cast<GLsizei>(std::max(1L, std::lround(viewport.height)));
    gl::Viewport(x, y, w, h);
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(x, y, w, h);
    const Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    clear(camera, toScreen, viewProjection);
    ++stats.cameras;
    if (camera.cullingMask() != 0) {
        skinnedUsed_ = 0;
        grey_ = readGrey();
        collect(camera, viewProjection);
        drawItems(camera, viewProjection, false, stats);
        drawItems(camera, viewProjection, true, stats);
        drawParticles(camera, viewProjection, stats);
    }
    ui_.drawForCamera(camera, viewProjection, stats);
    gl::Disable(GL_SCISSOR_TEST);
}

void ScenePass::clear(const Camera& camera, bool toScreen, const Matrix4x4& viewProjection) {
    gl::DepthMask(GL_TRUE);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const Color background = camera.backgroundColor();
    const float alpha = toScreen ? 1.0f : background.a;
    switch (camera.clearFlags()) {
        case Camera::ClearFlags::Skybox: {
            const RenderSettings* settings = RenderSettings::find();
            const Material* sky = settings ? settings->skybox() : nullptr;
            if (!sky) {
                gl::ClearColor(background.r, background.g, background.b, alpha);
                gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                return;
            }
            const bool gradient = sky->hasProperty("_SkyColor") || sky->hasProperty("_HorizonColor") || sky->hasProperty("_GroundColor");
            const Color flat = sky->color();
            ShaderProgram& program = resources_.sky;
            program.use();
            const Matrix4x4 screenToWorld = viewProjection.inverse();
            const Vector3 eye = camera.transform().position();
            std::array<Vector4, 3> rays;
            for (int i = 0; i < 3; ++i) {
                // The full-screen triangle's corners: (-1,-1), (3,-1), (-1,3).
                const Vector4 far = screenToWorld * Vector4{i == 1 ? 3.0f : -1.0f, i == 2 ? 3.0f : -1.0f, 1.0f, 1.0f};
                rays[static_cast<size_t>(i)] = {far.x / far.w - eye.x, far.y / far.w - eye.y, far.z / far.w - eye.z, 0.0f};
            }
            program.setArray("u_cornerRays[0]", rays.data(), 3);
            program.set("u_skyColor", gradient ? sky->getColor("_SkyColor") : flat);
            program.set("u_horizonColor", gradient ? sky->getColor("_HorizonColor") : flat);
            program.set("u_groundColor", gradient ? sky->getColor("_GroundColor") : flat);
            gl::Disable(GL_DEPTH_TEST);
            gl::Disable(GL_BLEND);
            gl::Disable(GL_CULL_FACE);
            resources_.drawFullScreen();
            gl::Clear(GL_DEPTH_BUFFER_BIT);
            return;
        }
        case Camera::ClearFlags::SolidColor:
            gl::ClearColor(background.r, background.g, background.b, alpha);
            gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            return;
        case Camera::ClearFlags::Depth: gl::Clear(GL_DEPTH_BUFFER_BIT); return;
        case Camera::ClearFlags::Nothing: return;
    }
}

void ScenePass::collect(const Camera& camera, const Matrix4x4& viewProjection) {
    items_.clear();
    const Planes planes = frustumPlanes(viewProjection);
    const Matrix4x4 view = camera.worldToCameraMatrix();
    for (Renderer* renderer : Renderer::allRenderers()) {
        if (!renderer->isActiveAndEnabled()) continue;
        if (renderer->shadowCastingMode() == Renderer::ShadowCasting::ShadowsOnly) continue;
        const Bounds bounds = renderer->bounds();
        if (!camera.passesLayerCulling(renderer->gameObject().layer(), bounds.center)) continue;
        if (!inside(planes, bounds)) continue;

        const GpuMesh* gpu = nullptr;
        const std::vector<Matrix4x4>* joints = nullptr;
        Matrix4x4 model = renderer->transform().localToWorldMatrix();
        if (dynamic_cast<const MeshRenderer*>(renderer)) {
            const MeshFilter* filter = renderer->getComponent<MeshFilter>();
            if (!filter || !filter->sharedMeshPointer()) continue;
            gpu = &resources_.meshes.get(filter->sharedMeshPointer());
        } else if (auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(renderer)) {
            const std::shared_ptr<Mesh>& mesh = skinned->sharedMeshPointer();
            if (!mesh) continue;
            if (skinned->skinsBySkeleton()) {
                gpu = &resources_.meshes.get(mesh);
                joints = &skinned->skinMatrices();
            } else if (!mesh->boneWeights().empty() && !skinned->bones().empty()) {
                // The pose is baked on the CPU and drawn with the unscaled placement.
                if (skinnedUsed_ == skinned_.size()) skinned_.push_back(std::make_unique<GpuMesh>());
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
        const std::vector<std::shared_ptr<Material>> materials = renderer->sharedMaterials();
        const float distance = view.multiplyPoint3x4(bounds.center).z;
        for (int s = 0; s < gpu->subMeshCount(); ++s) {
            std::shared_ptr<Material> material = static_cast<size_t>(s) < materials.size() ? materials[static_cast<size_t>(s)]
                                                 : materials.empty()                       ? fallbackMaterial()
                                                                                           : nullptr;
            if (!material) continue;
            Item item;
            item.mesh = gpu;
            item.submesh = s;
            item.renderer = renderer;
            item.model = model;
            item.bounds = bounds;
            item.queue = material->renderQueue();
            item.transparent = item.queue > kTransparentAbove;
            item.material = std::move(material);
            item.distance = distance;
            item.joints = joints;
            items_.push_back(std::move(item));
        }
    }
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.transparent ? a.distance > b.distance : a.distance < b.distance;
    });
    lights_.clear();
    for (Light* light : Light::allLights()) {
        if (light->isActiveAndEnabled() && light->intensity() > 0.0f) lights_.push_back(light);
    }
}

ScenePass::LightSlots ScenePass::chooseLights(const Item& item) const {
    struct Choice {
        Light* light;
        float score;
    };
    std::vector<Choice> choices;
    const uint32_t layerBit = Layers::bit(item.renderer->gameObject().layer());
    for (Light* light : lights_) {
        if ((light->cullingMask() & layerBit) == 0) continue;
        if (light->type() == Light::Type::Directional) {
            choices.push_back({light, 1e6f + light->intensity()});
            continue;
        }
        const float d = std::sqrt(item.bounds.sqrDistance(light->transform().position()));
        if (d > light->range()) continue;
        choices.push_back({light, light->intensity() / (1.0f + d * d)});
    }
    std::stable_sort(choices.begin(), choices.end(), [](const Choice& a, const Choice& b) { return a.score > b.score; });
    choices.resize(std::min(choices.size(), static_cast<size_t>(shaders::kMaxLights)));
    // The program takes the chosen ones by kind: directional, point, spot.
    auto rank = [](const Choice& c) { return static_cast<int>(c.light->type() == Light::Type::Directional ? 0 : c.light->type() == Light::Type::Point ? 1 : 2); };
    std::stable_sort(choices.begin(), choices.end(), [&](const Choice& a, const Choice& b) { return rank(a) < rank(b); });

    LightSlots slots;
    for (size_t i = 0; i < choices.size(); ++i) {
        const Light& light = *choices[i].light;
        const Vector3 forward = light.transform().forward();
        const Vector3 at = light.transform().position();
        switch (light.type()) {
            case Light::Type::Directional:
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
        slots.spotCone[i] = {forward.x, forward.y, forward.z, std::cos(light.spotAngle() * 0.5f * mathf::deg2Rad)};
    }
    return slots;
}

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
    look.on = edge > 0.0f;
    if (!look.on) return look;
    look.reach = edge + 2.0f * std::min(0.5f * look.fade, edge);  // as the mesh program reckons it
    look.origin = Shader::getGlobalVector(originId);
    const GLuint noise = resources_.textures.get(Shader::getGlobalTexture(noiseId));
    look.noise = noise == resources_.textures.white() ? 0u : noise;
    // The ramp is read along its middle row; a texture without pixels here (one a camera draws
    // into) leaves the grey plain.
    const std::shared_ptr<Texture> colors = Shader::getGlobalTexture(colorsId);
    if (const auto* ramp = dynamic_cast<const Texture2D*>(colors.get()); ramp && ramp->hasPixels()) {
        look.ramp = true;
        const int last = shaders::kGreyRampKeys - 1;
        const float across = static_cast<float>(ramp->width() - 1) / static_cast<float>(last);
        for (int i = 0; i <= last; ++i) {
            const int x = static_cast<int>(std::lround(static_cast<float>(i) * across));
            const Color c = ramp->getPixel(x, ramp->height() / 2).toColor();
            look.rampColors[static_cast<size_t>(i)] = {c.r, c.g, c.b, 1.0f};
        }
    }
    return look;
}

void ScenePass::drawItems(const Camera& camera, const Matrix4x4& viewProjection, bool transparent, GlRenderer::FrameStats& stats) {
    const RenderSettings& look = lookOf();
    const bool trilight = look.ambientMode() != RenderSettings::AmbientMode::Flat;
    const float intensity = look.ambientIntensity();
    const int fogMode = fogModeOf(look);
    // What every program drawing for this camera takes, set once per program used.
    std::vector<const ShaderProgram*> prepared;
    auto prepare = [&](ShaderProgram& program) {
        if (std::find(prepared.begin(), prepared.end(), &program) != prepared.end()) return;
        prepared.push_back(&program);
        program.set("u_viewProjection", viewProjection);
        program.set("u_cameraPosition", camera.transform().position());
        program.set("u_mainTex", 0);
        program.set("u_ambientSky", look.ambientSkyColor() * intensity);
        program.set("u_ambientEquator", (trilight ? look.ambientEquatorColor() : look.ambientSkyColor()) * intensity);
        program.set("u_ambientGround", (trilight ? look.ambientGroundColor() : look.ambientSkyColor()) * intensity);
        program.set("u_fogParams", Vector3{look.fogStartDistance(), look.fogEndDistance(), look.fogDensity()});
        program.set("u_fogColor", look.fogColor());
        if (grey_.on) {
            program.set("u_greyOrigin", grey_.origin);
            program.set("u_greyDistance", grey_.distance);
            program.set("u_fadeDistance", grey_.fade);
            program.set("u_greyNoise", shaders::kGreyNoiseUnit);
            if (grey_.ramp) program.setArray("u_greyRamp[0]", grey_.rampColors.data(), shaders::kGreyRampKeys);
        }
    };

    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(transparent ? GL_FALSE : GL_TRUE);
    if (transparent) {
        gl::Enable(GL_BLEND);
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        gl::Disable(GL_BLEND);
    }
    if (grey_.noise) {
        gl::ActiveTexture(GL_TEXTURE0 + shaders::kGreyNoiseUnit);
        gl::BindTexture(GL_TEXTURE_2D, grey_.noise);
    }
    gl::ActiveTexture(GL_TEXTURE0);
    gl::VertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
    const ShaderProgram* inUse = nullptr;
    for (const Item& item : items_) {
        if (item.transparent != transparent) continue;
        const Material& material = *item.material;
        const GLuint texture = resources_.textures.get(material.mainTexture());
        MeshVariant variant;
        variant.lit = !isUnlit(material);
        // Without a texture the white one would be sampled: the colour alone is the same picture.
        variant.textured = texture != resources_.textures.white();
        variant.fogMode = fogMode;
        variant.skinned = item.joints != nullptr && !item.joints->empty();
        // Surfaces wholly beyond the grey's reach draw with the cheaper program.
        const Vector3 greyOrigin{grey_.origin.x, grey_.origin.y, grey_.origin.z};
        variant.grey = variant.lit && grey_.on && item.bounds.sqrDistance(greyOrigin) < grey_.reach * grey_.reach;
        variant.greyNoise = variant.grey && grey_.noise != 0;
        variant.greyColors = variant.grey && grey_.ramp;
        LightSlots slots;
        if (variant.lit) {
            slots = chooseLights(item);
            variant.directionalLights = slots.directional;
            variant.pointLights = slots.point;
            variant.spotLights = slots.spot;
        }
        ShaderProgram* program = resources_.meshPrograms.get(variant);
        if (!program) continue;
        if (program != inUse) {
            program->use();
            inUse = program;
        }
        prepare(*program);
        program->set("u_model", item.model);
        program->set("u_normalMatrix", item.model.inverse().transpose());
        program->set("u_color", material.color());
        if (variant.skinned) {
            program->setMatrices("u_joints[0]", item.joints->data(),
                                 std::min(static_cast<int>(item.joints->size()), shaders::kMaxJoints));
        }
        if (variant.textured) {
            program->set("u_mainTexST", material.hasProperty("_MainTex_ST") ? material.getVector("_MainTex_ST") : Vector4{1, 1, 0, 0});
            gl::BindTexture(GL_TEXTURE_2D, texture);
        }
        if (slots.directional + slots.point + slots.spot > 0) {
            program->setArray("u_lightPosition[0]", slots.position.data(), shaders::kMaxLights);
            program->setArray("u_lightColor[0]", slots.color.data(), shaders::kMaxLights);
            program->setArray("u_lightSpot[0]", slots.spotCone.data(), shaders::kMaxLights);
        }

        const int cull = material.hasProperty("_Cull") ? static_cast<int>(material.getFloat("_Cull")) : 2;
        if (cull == 0) {
            gl::Disable(GL_CULL_FACE);
        } else {
            gl::Enable(GL_CULL_FACE);
            gl::CullFace(cull == 1 ? GL_FRONT : GL_BACK);
        }
        // Fronts wind clockwise (see Mesh); a mirrored placement turns them round.
        gl::FrontFace(item.model.determinant() < 0.0f ? GL_CCW : GL_CW);
        item.mesh->draw(item.submesh);
        ++stats.meshDraws;
    }
    gl::FrontFace(GL_CW);
    gl::DepthMask(GL_TRUE);
}

void ScenePass::drawParticles(const Camera& camera, const Matrix4x4& viewProjection, GlRenderer::FrameStats& stats) {
    const Transform& eye = camera.transform();
    const Vector3 right = eye.right(), up = eye.up(), forward = eye.forward(), from = eye.position();
    UIMesh quads;
    std::vector<std::pair<float, const ParticleSystem::Particle*>> order;
    bool stateSet = false;
    for (ParticleSystem* system : ParticleSystem::allParticleSystems()) {
        if (!system->isActiveAndEnabled() || system->particles().empty()) continue;
        if (!camera.passesLayerCulling(system->gameObject().layer(), system->transform().position())) continue;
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
        for (const ParticleSystem::Particle& p : system->particles()) {
            order.emplace_back(Vector3::dot(system->worldPosition(p) - from, forward), &p);
        }
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        quads.clear();
        for (const auto& [depth, p] : order) {
            if (depth <= 0.0f) continue;
            const Vector3 at = system->worldPosition(*p);
            const Vector3 r = right * (p->size * 0.5f), u = up * (p->size * 0.5f);
            const Color32 c = Color32::fromColor(p->color);
            quads.addQuad({at - r - u, c, Vector2{0, 0}}, {at - r + u, c, Vector2{0, 1}}, {at + r + u, c, Vector2{1, 1}},
                          {at + r - u, c, Vector2{1, 0}});
            ++stats.particles;
        }
        resources_.sprites.draw(quads);
    }
    gl::DepthMask(GL_TRUE);
}

}  // namespace engine::sdl_gl
