#pragma once
// ModelLibrary: the glTF models and clips content names, read from the mesh folder once each
// and shared for the life of the process (like every asset). A model is named by its path in the
// folder ("figure.glb", "enemies/grunt.gltf"); a clip by the model and the clip's name joined by
// '#' ("figure.glb#walk").
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/gltf_model.h"
#include "engine/core/service_slot.h"

namespace engine {

class ReadContext;

class ModelLibrary {
public:
    // The content's meshes/ folder, installed by the services object (MeshFilter reads OBJ files
    // from the same folder).
    static ServiceSlot<const std::filesystem::path>& meshFolderSlot();

    // nullptr, with `error` saying why (naming the file), when the name or file is wrong.
    static std::shared_ptr<const GltfModel> model(std::string_view name, std::string& error);
    static std::shared_ptr<const AnimationClip> clip(std::string_view name, std::string& error);

    // Reports to `context` why content can't name the model `name` (empty: none, no fault).
    static void checkModelName(const std::string& name, ReadContext& context);

    // Whether `name` is a model file name this library reads (by extension).
    static bool isModelName(std::string_view name);
};

}  // namespace engine
