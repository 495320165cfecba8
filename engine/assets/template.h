#pragma once
// Template: a hierarchy of objects written once (content/templates/<path>.json) and copied into
// scenes, by scene files that place it and by components that spawn it (see instantiate.h).
// Like assets, templates are read once and live as long as their AssetDatabase.
#include <memory>
#include <string>

namespace engine {

class AssetDatabase;
struct Blueprint;

class Template {
public:
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    // "enemies/grunt" for content/templates/enemies/grunt.json.
    const std::string& path() const { return path_; }
    // The root object's name (copies are named this + "(Clone)").
    const std::string& name() const { return name_; }
    // Read without errors: only then can it be copied.
    bool ready() const { return state_ == State::Ready; }

    // For the loaders.
    enum class State { Waiting, Loading, Ready, Failed };
    State state() const { return state_; }
    AssetDatabase& database() const { return *database_; }
    const std::shared_ptr<const Blueprint>& blueprint() const { return blueprint_; }

private:
    friend class AssetDatabase;
    Template(AssetDatabase& database, std::string path) : database_(&database), path_(std::move(path)) {}

    AssetDatabase* database_;
    std::string path_;
    std::string name_;
    State state_ = State::Waiting;
    std::shared_ptr<const Blueprint> blueprint_;
};

}  // namespace engine
