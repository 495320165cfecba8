#pragma once
// Shaders are known by name ("Standard", "UI/Default", the game's own effect shaders); the backend
// compiles them. A Shader is interned: find() answers the same object for the same name for the
// whole process. Shader property names ("_Color", "_Progress") map to small integer ids, so code
// that sets a value every frame can look the id up once.
//
// Global values are seen by every material that does not set the property itself.
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/math/vector4.h"

namespace engine {

class Texture;

class Shader {
public:
    static constexpr int kGeometryQueue = 2000;
    static constexpr int kTransparentQueue = 3000;

    // The shader of that name, or nullptr for an empty name.
    static const Shader* find(std::string_view name);

    const std::string& name() const { return name_; }
    // Whether the backend can draw with it (all are, until the backend says otherwise).
    bool isSupported() const { return supported_; }
    static void setSupported(std::string_view name, bool supported);
    // The render queue of materials that do not choose their own.
    int renderQueue() const { return renderQueue_; }
    static void setRenderQueue(std::string_view name, int queue);

    // Property ids: equal names give equal ids; ids start at 1.
    static int propertyToId(std::string_view name);
    // The name of an id, or an empty string for an id never handed out.
    static const std::string& propertyName(int id);

    static void setGlobalFloat(std::string_view name, float value) { setGlobalFloat(propertyToId(name), value); }
    static void setGlobalFloat(int id, float value);
    static void setGlobalColor(std::string_view name, const Color& value) { setGlobalColor(propertyToId(name), value); }
    static void setGlobalColor(int id, const Color& value);
    static void setGlobalVector(std::string_view name, const Vector4& value) { setGlobalVector(propertyToId(name), value); }
    static void setGlobalVector(int id, const Vector4& value);
    static void setGlobalTexture(std::string_view name, std::shared_ptr<Texture> value) { setGlobalTexture(propertyToId(name), std::move(value)); }
    static void setGlobalTexture(int id, std::shared_ptr<Texture> value);
    // Unset globals read as zero.
    static float getGlobalFloat(std::string_view name) { return getGlobalFloat(propertyToId(name)); }
    static float getGlobalFloat(int id);
    static Color getGlobalColor(std::string_view name) { return getGlobalColor(propertyToId(name)); }
    static Color getGlobalColor(int id);
    static Vector4 getGlobalVector(std::string_view name) { return getGlobalVector(propertyToId(name)); }
    static Vector4 getGlobalVector(int id);
    static std::shared_ptr<Texture> getGlobalTexture(std::string_view name) { return getGlobalTexture(propertyToId(name)); }
    static std::shared_ptr<Texture> getGlobalTexture(int id);
    // Forgets every global value (tests, and a fresh start).
    static void clearGlobals();

    explicit Shader(std::string name) : name_(std::move(name)) {}

private:
    std::string name_;
    bool supported_ = true;
    int renderQueue_ = kGeometryQueue;
};

}  // namespace engine
