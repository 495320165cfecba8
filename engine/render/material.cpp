/*
 * Holds the out-of-line parts of Material: falling back to the default shader, copying, and
 * searching the id-keyed value tables.
 */
#include "engine/render/material.h"

#include "engine/render/texture.h"

namespace engine {
namespace {

template <typename T>
bool hasId(const Material::Properties<T>& table, int id) {
    for (const auto& entry : table) {
        if (entry.first == id) return true;
    }
    return false;
}

}  // namespace

Material::Material(const Shader* shader) : shader_(shader ? shader : Shader::find(kDefaultShader)) {}

std::shared_ptr<Material> Material::clone() const {
    auto copy = std::make_shared<Material>(*this);
    copy->name_ = name_ + " (Instance)";
    // Clearing the source makes the codec write a private copy as null. The textures stay shared,
    // since only their pointers are copied.
    copy->source_ = nullptr;
    return copy;
}

void Material::setShader(const Shader* shader) { shader_ = shader ? shader : Shader::find(kDefaultShader); }

bool Material::hasProperty(int id) const {
    return hasId(floats_, id) || hasId(colors_, id) || hasId(vectors_, id) || hasId(textures_, id);
}

void Material::copyPropertiesFrom(const Material& other) {
    floats_ = other.floats_;
    colors_ = other.colors_;
    vectors_ = other.vectors_;
    textures_ = other.textures_;
    keywords_ = other.keywords_;
}

void Material::disableKeyword(std::string_view keyword) {
    auto found = keywords_.find(keyword);
    // Erases through the iterator, so a keyword that isn't enabled changes nothing.
    if (found != keywords_.end()) keywords_.erase(found);
}

}  // namespace engine
