#pragma once
// A material: a shader and the named values it draws with (colours, floats, 4-vectors,
// textures) and its enabled keywords. Materials are shared: many renderers may draw with one
// (std::shared_ptr), and a change to it shows on all of them. A renderer that needs its own values
// asks for a private copy (Renderer::material); copying is by value through clone().
//
// A property not set on the material falls back, in the shader, to the global value of that name
// (Shader::setGlobal...) and then to zero; get... reads only the material's own value (zero when
// unset), as the backend resolves globals.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector4.h"
#include "engine/render/shader.h"

namespace engine {

class Asset;
class Texture;

class Material {
public:
    static constexpr const char* kColorProperty = "_Color";
    static constexpr const char* kMainTextureProperty = "_MainTex";
    static constexpr const char* kDefaultShader = "Standard";

    template <typename T>
    using Properties = std::vector<std::pair<int, T>>;  // (property id, value) in the order first set

    explicit Material(const Shader* shader);
    explicit Material(std::string_view shaderName = kDefaultShader) : Material(Shader::find(shaderName)) {}

    // A private copy: the same shader, values, keywords and queue, named "<name> (Instance)".
    std::shared_ptr<Material> clone() const;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // The content material (a MaterialAsset) this is the shared material of; nullptr for one made
    // in code and for private copies, which content can't name.
    const Asset* source() const { return source_; }
    void setSource(const Asset* asset) { source_ = asset; }

    // Never null: an empty shader name stands for the default shader.
    const Shader* shader() const { return shader_; }
    void setShader(const Shader* shader);

    // --- values, by name or by id (Shader::propertyToId) ---
    void setFloat(std::string_view name, float value) { setFloat(Shader::propertyToId(name), value); }
    void setFloat(int id, float value) { put(floats_, id, value); }
    float getFloat(std::string_view name) const { return getFloat(Shader::propertyToId(name)); }
    float getFloat(int id) const { return get(floats_, id); }
    void setInt(std::string_view name, int value) { setFloat(name, static_cast<float>(value)); }
    int getInt(std::string_view name) const { return static_cast<int>(getFloat(name)); }

    void setColor(std::string_view name, const Color& value) { setColor(Shader::propertyToId(name), value); }
    void setColor(int id, const Color& value) { put(colors_, id, value); }
    Color getColor(std::string_view name) const { return getColor(Shader::propertyToId(name)); }
    Color getColor(int id) const { return get(colors_, id); }

    void setVector(std::string_view name, const Vector4& value) { setVector(Shader::propertyToId(name), value); }
    void setVector(int id, const Vector4& value) { put(vectors_, id, value); }
    Vector4 getVector(std::string_view name) const { return getVector(Shader::propertyToId(name)); }
    Vector4 getVector(int id) const { return get(vectors_, id); }

    void setTexture(std::string_view name, std::shared_ptr<Texture> value) { setTexture(Shader::propertyToId(name), std::move(value)); }
    void setTexture(int id, std::shared_ptr<Texture> value) { put(textures_, id, std::move(value)); }
    std::shared_ptr<Texture> getTexture(std::string_view name) const { return getTexture(Shader::propertyToId(name)); }
    std::shared_ptr<Texture> getTexture(int id) const { return get(textures_, id); }

    // Whether the material sets a value of any kind under that name.
    bool hasProperty(std::string_view name) const { return hasProperty(Shader::propertyToId(name)); }
    bool hasProperty(int id) const;

    // "_Color" and "_MainTex". An unset colour reads white, as shaders treat a missing tint.
    Color color() const { return hasProperty(kColorProperty) ? getColor(kColorProperty) : Color::white(); }
    void setColor(const Color& value) { setColor(kColorProperty, value); }
    std::shared_ptr<Texture> mainTexture() const { return getTexture(kMainTextureProperty); }
    void setMainTexture(std::shared_ptr<Texture> texture) { setTexture(kMainTextureProperty, std::move(texture)); }

    // Copies every value and keyword of `other` (the shader and queue stay).
    void copyPropertiesFrom(const Material& other);

    // --- keywords (shader variants) ---
    void enableKeyword(std::string_view keyword) { keywords_.emplace(keyword); }
    void disableKeyword(std::string_view keyword);
    bool isKeywordEnabled(std::string_view keyword) const { return keywords_.find(keyword) != keywords_.end(); }
    const std::set<std::string, std::less<>>& keywords() const { return keywords_; }

    // Lower queues draw first; -1 (the default) takes the shader's queue.
    int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue(); }
    void setRenderQueue(int queue) { renderQueue_ = queue < -1 ? -1 : queue; }

    // For the backend: every value set, in the order first set.
    const Properties<float>& floats() const { return floats_; }
    const Properties<Color>& colors() const { return colors_; }
    const Properties<Vector4>& vectors() const { return vectors_; }
    const Properties<std::shared_ptr<Texture>>& textures() const { return textures_; }

private:
    template <typename T>
    static void put(Properties<T>& table, int id, T value) {
        for (auto& entry : table) {
            if (entry.first == id) {
                entry.second = std::move(value);
                return;
            }
        }
        table.emplace_back(id, std::move(value));
    }
    template <typename T>
    static T get(const Properties<T>& table, int id) {
        for (const auto& entry : table) {
            if (entry.first == id) return entry.second;
        }
        return T{};
    }

    std::string name_;
    const Shader* shader_;
    Properties<float> floats_;
    Properties<Color> colors_;
    Properties<Vector4> vectors_;
    Properties<std::shared_ptr<Texture>> textures_;
    std::set<std::string, std::less<>> keywords_;
    int renderQueue_ = -1;
    const Asset* source_ = nullptr;
};

}  // namespace engine
