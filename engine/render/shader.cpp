/*
 * Holds the process-wide tables behind Shader: shaders by name, property names with their ids, and
 * global values by id. Each table is built on first use. Looking up a shader or property by name
 * adds it if it is new, and the setters by name use the same lookup, so a shader can be configured
 * before anything else asks for it.
 */
#include "engine/render/shader.h"

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

// Entries are never erased, so the raw pointers from find() stay good while the table lives.
struct Shaders {
    std::map<std::string, std::unique_ptr<Shader>, std::less<>> byName;
};

Shaders& shaders() {
    static Shaders all;
    return all;
}

struct PropertyIds {
    std::map<std::string, int, std::less<>> ids;
    std::vector<std::string> names{std::string()};  // id 0 is never handed out
};

PropertyIds& propertyIds() {
    static PropertyIds table;
    return table;
}

struct Globals {
    std::unordered_map<int, float> floats;
    std::unordered_map<int, Color> colors;
    std::unordered_map<int, Vector4> vectors;
    std::unordered_map<int, std::shared_ptr<Texture>> textures;
};

Globals& globals() {
    static Globals values;
    return values;
}

// Uses find rather than operator[], so reading an unset global adds no entry; T{} gives 0 for a
// float and null for a texture.
template <typename T>
T read(const std::unordered_map<int, T>& table, int id) {
    auto found = table.find(id);
    return found == table.end() ? T{} : found->second;
}

// The cast is allowed because find() creates its shaders as non-const objects.
Shader* findMutable(std::string_view name) { return const_cast<Shader*>(Shader::find(name)); }

}  // namespace

const Shader* Shader::find(std::string_view name) {
    if (name.empty()) return nullptr;
    auto& byName = shaders().byName;
    auto found = byName.find(name);
    if (found != byName.end()) return found->second.get();
    auto shader = std::make_unique<Shader>(std::string(name));
    const Shader* raw = shader.get();
    byName.emplace(std::string(name), std::move(shader));
    return raw;
}

void Shader::setSupported(std::string_view name, bool supported) {
    if (Shader* shader = findMutable(name)) shader->supported_ = supported;
}

void Shader::setRenderQueue(std::string_view name, int queue) {
    if (Shader* shader = findMutable(name)) shader->renderQueue_ = queue;
}

int Shader::propertyToId(std::string_view name) {
    PropertyIds& table = propertyIds();
    auto found = table.ids.find(name);
    if (found != table.ids.end()) return found->second;
    // The next free index in names is the id: with only the empty entry there, the first name gets
    // 1 and the second 2. Both tables must grow together to keep this true.
    const int id = static_cast<int>(table.names.size());
    table.names.emplace_back(name);
    table.ids.emplace(std::string(name), id);
    return id;
}

// The reference points into a vector that grows with new names, so copy the string to keep it past
// the next propertyToId.
const std::string& Shader::propertyName(int id) {
    const PropertyIds& table = propertyIds();
    if (id <= 0 || static_cast<size_t>(id) >= table.names.size()) return table.names[0];
    return table.names[static_cast<size_t>(id)];
}

void Shader::setGlobalFloat(int id, float value) { globals().floats[id] = value; }
void Shader::setGlobalColor(int id, const Color& value) { globals().colors[id] = value; }
void Shader::setGlobalVector(int id, const Vector4& value) { globals().vectors[id] = value; }
void Shader::setGlobalTexture(int id, std::shared_ptr<Texture> value) { globals().textures[id] = std::move(value); }
float Shader::getGlobalFloat(int id) { return read(globals().floats, id); }
Color Shader::getGlobalColor(int id) { return read(globals().colors, id); }
Vector4 Shader::getGlobalVector(int id) { return read(globals().vectors, id); }
std::shared_ptr<Texture> Shader::getGlobalTexture(int id) { return read(globals().textures, id); }

// Property ids are kept, so ids that callers have stored still match their names.
void Shader::clearGlobals() { globals() = Globals{}; }

}  // namespace engine
