#pragma once
// What codecs need from whoever runs them. Loading runs every field twice: a check pass that
// validates without building anything (references are looked up in the file's plan and answer
// nullptr), then, only when the whole file is sound, a build pass that resolves them to the live
// objects. Copying remaps references; writing names them.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/assets/value_reader.h"

namespace engine {

class Asset;
class Component;
class Object;
class OperationInfo;
class ActionArgument;
class Template;

// What a reference field takes: a scene object, or a component of (or implementing) some type.
struct ReferenceKind {
    std::type_index type;                   // GameObject, or the component or interface type
    bool object = false;                    // true: the field takes a scene object
    bool (*matches)(const Component&) = nullptr;
};

// What an asset field takes.
struct AssetKind {
    std::type_index type;
    bool (*matches)(const Asset&) = nullptr;
};

// One entry of an event list as the level data names it, resolved.
struct ResolvedAction {
    Object* target = nullptr;                  // nullptr in a check
    const OperationInfo* operation = nullptr;
    std::shared_ptr<const ActionArgument> argument;  // the constant, when the entry gives one
    std::string label;                         // "Door.open", for log lines
};

class ReadContext {
public:
    virtual ~ReadContext() = default;

    // Records a fault at the field being read (see fieldPath).
    void error(std::string message) {
        ++errorCount_;
        report(std::move(message));
    }
    // Faults recorded so far: a codec compares counts to see whether a part it read was sound.
    size_t errorCount() const { return errorCount_; }
    // `{"ref": "localId"}` or null. The live target in a build; nullptr in a check and for null.
    virtual Object* reference(const ValueReader& value, const ReferenceKind& kind) = 0;
    // `{"asset": "kind/id"}` or null.
    virtual const Asset* asset(const ValueReader& value, const AssetKind& kind) = 0;
    // `{"template": "path"}` or null.
    virtual const Template* templateReference(const ValueReader& value) = 0;
    // One event-list entry; `parameter` is the type the event passes (nullptr for none). False when the entry is wrong.
    virtual bool action(const ValueReader& entry, const std::type_info* parameter, ResolvedAction& out) = 0;

    // The content folder, for values that name files in it (images); empty where no folder is
    // behind the reading. A text, not a path: <filesystem> here would bring std::quoted into
    // every codec and shadow ours.
    virtual std::string contentFolder() const { return {}; }

    // Where in the current field reading is: "stops[2].wait".
    const std::string& fieldPath() const { return path_; }

    // Extends the field path while it lives.
    class Step {
    public:
        Step(ReadContext& context, std::string_view name) : context_(context), length_(context.path_.size()) {
            if (!context.path_.empty()) context.path_ += '.';
            context.path_ += name;
        }
        Step(ReadContext& context, size_t index) : context_(context), length_(context.path_.size()) {
            context.path_ += '[';
            context.path_ += std::to_string(index);
            context.path_ += ']';
        }
        ~Step() { context_.path_.resize(length_); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        ReadContext& context_;
        size_t length_;
    };

protected:
    virtual void report(std::string message) = 0;

private:
    std::string path_;
    size_t errorCount_ = 0;
};

// Copying a hierarchy: references to objects inside the copy go to their copies, the rest stay.
class CopyContext {
public:
    virtual ~CopyContext() = default;
    virtual Object* remap(Object* original) const = 0;
};

// Writing: gives referenced objects and components the local ids the file names them by.
class WriteContext {
public:
    virtual ~WriteContext() = default;
    // Empty when the target cannot be named in this file (it is written as null).
    virtual std::string referenceId(const Object& target) = 0;
};

}  // namespace engine
