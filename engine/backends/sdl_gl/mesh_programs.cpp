/*
 * Compiles the mesh shader in variants, each with just the features a draw needs. A MeshVariant
 * becomes a block of #define lines, which is put into the shared vertex and fragment sources; the
 * built program is kept in programs_ beside its uniform locations. build() tries the heaviest
 * variants up front, and get() compiles the others the first time they are asked for.
 */
#include "engine/backends/sdl_gl/detail/mesh_programs.h"

#include "engine/backends/sdl_gl/detail/shader_sources.h"
#include "engine/core/log.h"

namespace engine::sdl_gl {
namespace {

// The sources start with their #version line; the defines go right after it.
std::string withDefines(const char* source, const std::string& defines) {
    // GLSL wants #version ahead of any other directive, so the text is split after its first
    // newline instead of simply being prefixed. "#version X\nrest" becomes "#version X\n", the
    // defines, then "rest".
    const std::string text = source;
    const size_t firstLine = text.find('\n') + 1;
    return text.substr(0, firstLine) + defines + text.substr(firstLine);
}

}  // namespace

// Writes each define in each variant, with 0 for what is off, so the shader can test values rather
// than presence. Settings that mean nothing without light are forced to 0: an unlit variant with
// pointLights 1 and fogMode 0 gives LIT 0, POINT_LIGHTS 0 and WORLD_POSITION 0.
std::string MeshVariant::defines() const {
    const bool greyed = lit && grey;
    // The world position is asked for only by fog, point or spot lights, and the grey. A surface
    // under directional lights alone does without it.
    const bool worldPosition = fogMode != 0 || (lit && pointLights + spotLights > 0) || greyed;
    auto line = [](const char* name, int value) { return "#define " + std::string(name) + " " + std::to_string(value) + "\n"; };
    return line("LIT", lit ? 1 : 0) + line("TEXTURED", textured ? 1 : 0) + line("FOG_MODE", fogMode) +
           line("WORLD_POSITION", worldPosition ? 1 : 0) + line("DIRECTIONAL_LIGHTS", lit ? directionalLights : 0) +
           line("POINT_LIGHTS", lit ? pointLights : 0) + line("SPOT_LIGHTS", lit ? spotLights : 0) +
           line("GREY", greyed ? 1 : 0) + line("GREY_NOISE", greyed && greyNoise ? 1 : 0) +
           line("GREY_COLORS", greyed && greyColors ? 1 : 0) + line("GREY_RAMP_KEYS", shaders::kGreyRampKeys) +
           line("SKINNED", skinned ? 1 : 0) + line("MAX_JOINTS", shaders::kMaxJoints) +
           line("SHADOWS", lit && directionalLights > 0 ? shadows : 0) + line("TWO_SIDED", lit && twoSided ? 1 : 0);
}

// Compiles the fullest variant first plain, then skinned, and stops at the first failure with the
// reason in `error`. Both programs stay in programs_, so a draw that needs exactly these finds
// them ready.
bool MeshPrograms::build(std::string& error) {
    MeshVariant fullest;
    fullest.fogMode = 3;
    fullest.directionalLights = 2;
    fullest.pointLights = 1;
    fullest.spotLights = 1;
    fullest.grey = fullest.greyNoise = fullest.greyColors = true;
    fullest.shadows = 2;
    fullest.twoSided = true;
    if (!compile(fullest, error)) return false;
    // The joint matrices must fit the vertex uniforms of the driver: found out here, not mid-game.
    fullest.skinned = true;
    return compile(fullest, error);
}

// Returns null for a variant that did not build, and callers must skip the draw. compile() stores
// an entry for failures too, so the second find() succeeds and the error is logged once per
// variant, not once per draw.
MeshProgram* MeshPrograms::get(const MeshVariant& variant) {
    auto found = programs_.find(variant);
    if (found == programs_.end()) {
        std::string error;
        if (!compile(variant, error)) log::error("A mesh program did not build: " + error);
        found = programs_.find(variant);
    }
    return found->second.get();
}

bool MeshPrograms::compile(const MeshVariant& variant, std::string& error) {
    const std::string defines = variant.defines();
    auto entry = std::make_unique<MeshProgram>();
    ShaderProgram& program = entry->program;
    // The strings made by withDefines live until the end of this statement, which keeps their
    // c_str() pointers valid throughout the build call.
    const bool built = program.build("mesh", withDefines(shaders::kMeshVertex, defines).c_str(),
                                     withDefines(shaders::kMeshFragment, defines).c_str(), error);
    if (built) {
        MeshUniforms& at = entry->at;
        // All names are looked up whatever the variant. GL gives -1 for a uniform the program does
        // not use and ignores values set at -1, so the drawing code can set most of them without
        // asking; ScenePass::prepare also tests shadowMap for it.
        at.model = program.location("u_model");
        at.normalMatrix = program.location("u_normalMatrix");
        at.viewProjection = program.location("u_viewProjection");
        at.cameraPosition = program.location("u_cameraPosition");
        at.color = program.location("u_color");
        at.mainTex = program.location("u_mainTex");
        at.mainTexST = program.location("u_mainTexST");
        at.ambientSky = program.location("u_ambientSky");
        at.ambientEquator = program.location("u_ambientEquator");
        at.ambientGround = program.location("u_ambientGround");
        at.fogParams = program.location("u_fogParams");
        at.fogColor = program.location("u_fogColor");
        // The location of element 0 stands for the whole array, which is then set in one call with
        // a count.
        at.lightPosition = program.location("u_lightPosition[0]");
        at.lightColor = program.location("u_lightColor[0]");
        at.lightSpot = program.location("u_lightSpot[0]");
        at.joints = program.location("u_joints[0]");
        at.greyOrigin = program.location("u_greyOrigin");
        at.greyDistance = program.location("u_greyDistance");
        at.fadeDistance = program.location("u_fadeDistance");
        at.greyNoise = program.location("u_greyNoise");
        at.greyRamp = program.location("u_greyRamp[0]");
        at.shadowMatrix = program.location("u_shadowMatrix");
        at.shadowOffset = program.location("u_shadowOffset");
        at.shadowMap = program.location("u_shadowMap");
        at.shadowParams = program.location("u_shadowParams");
    }
    // A variant that failed is remembered as missing, so it is not compiled again every draw.
    programs_[variant] = built ? std::move(entry) : nullptr;
    return built;
}

}  // namespace engine::sdl_gl
