#pragma once
// Mesh fields (std::shared_ptr<Mesh>, or <const Mesh>) name a mesh in content exactly as
// MeshFilter's "mesh" does: "Cube" (a built-in shape) or "wooden_sword.obj" (a file of the mesh
// folder); null or "" for none. The mesh is read once and shared by every field naming it.
#include <memory>
#include <string>
#include <type_traits>

#include "engine/assets/codec.h"
#include "engine/render/mesh.h"
#include "engine/render/named_mesh.h"

namespace engine {

template <typename M>
    requires std::is_same_v<std::remove_const_t<M>, Mesh>
struct Codec<std::shared_ptr<M>> : PlainCodec<std::shared_ptr<M>> {
    static std::string describe() { return "a mesh: a built-in shape (\"Cube\") or an .obj file (\"crystal.obj\"), or null"; }
    static void read(const ValueReader& value, std::shared_ptr<M>& out, ReadContext& context) {
        if (value.isNull() || (value.isString() && value.string().empty())) {
            out = nullptr;
            return;
        }
        if (!value.isString()) {
            codec::expected(context, describe(), value);
            return;
        }
        std::string error;
        std::shared_ptr<Mesh> mesh = NamedMesh::load(std::string(value.string()), error);
        if (!mesh) {
            context.error(error);
            return;
        }
        out = std::move(mesh);
    }
    // A mesh made in code has no name and is written as null.
    static void write(const std::shared_ptr<M>& value, ValueWriter& writer, WriteContext&) {
        const std::string name = NamedMesh::nameOf(value.get());
        if (name.empty()) {
            writer.null();
        } else {
            writer.string(name);
        }
    }
};

}  // namespace engine
