/*
 * Ties the render component classes, and the two render asset classes, to the strings they go by
 * in the TypeRegistry passed in. No state is kept here, so the single call is the whole effect.
 */
#include "engine/render/render_types.h"

#include "engine/assets/type_registry.h"
#include "engine/render/bone_attachment.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material_asset.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/post_process_layer.h"
#include "engine/render/post_process_volume.h"
#include "engine/render/render_settings.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture_asset.h"

namespace engine {

void registerRenderTypes(TypeRegistry& types) {
    // The string is written apart from the class name, so renaming a class leaves its registered
    // name alone until the literal is edited too.
    types.registerComponent<Camera>("Camera");
    types.registerComponent<Light>("Light");
    types.registerComponent<MeshFilter>("MeshFilter");
    types.registerComponent<MeshRenderer>("MeshRenderer");
    types.registerComponent<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    types.registerComponent<BoneAttachment>("BoneAttachment");
    types.registerComponent<RenderSettings>("RenderSettings");
    types.registerComponent<ParticleSystem>("ParticleSystem");
    types.registerComponent<PostProcessVolume>("PostProcessVolume");
    types.registerComponent<PostProcessLayer>("PostProcessLayer");
    // Assets are registered under the word that starts their path, as in "materials/orb".
    types.registerAsset<TextureAsset>("textures");
    types.registerAsset<MaterialAsset>("materials");
}

}  // namespace engine
