#pragma once
// Asset: shared data that scenes and other assets refer to (story points, weapons, sounds, ...).
// Each is read once from content/assets/<kind>/<id>.json, lives as long as its AssetDatabase (the
// whole process, in the game) and is handed out as `const T*`: two loads of one path give the
// same object, so assets compare by pointer.
#include <string>
#include <string_view>

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;

    // "weapons/sword" for content/assets/weapons/sword.json.
    const std::string& assetPath() const { return path_; }
    // The file name without its folder: "sword".
    std::string_view assetName() const {
        const size_t slash = path_.rfind('/');
        return slash == std::string::npos ? std::string_view(path_) : std::string_view(path_).substr(slash + 1);
    }

protected:
    Asset() = default;
    Asset(const Asset&) = default;
    Asset& operator=(const Asset&) = default;

private:
    friend class AssetDatabase;
    std::string path_;
};

// The one kind of asset that changes while the game runs (the progress store) says so with
//   static constexpr bool kMutableAtRunTime = true;
// and is then reached for writing through this.
template <typename T>
    requires requires { requires T::kMutableAtRunTime; }
T& mutableAsset(const T& asset) {
    return const_cast<T&>(asset);
}

}  // namespace engine
