/*
 * Loads assets, templates and scenes from JSON files under one content root, and keeps assets and
 * templates for as long as the database lives. Loads nest, because reading a field can call back
 * into the database: a referred asset is read at once, a template that is placed is compiled at
 * once, and a template a field merely refers to is queued. The queue is emptied when the outermost
 * load ends, or earlier by a scene. Status kept per asset and template stops repeated reads and
 * lets reference cycles end.
 */
#include "engine/assets/asset_database.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/assets/blueprint.h"
#include "engine/assets/codec.h"
#include "engine/assets/content_file.h"
#include "engine/assets/quoted.h"
#include "engine/core/log.h"

namespace engine {

// Checks the path one '/'-separated part at a time. "weapons/sword" passes as "weapons" and
// "sword", while "/a", "a/" and "a//b" each produce an empty part and fail. Dots are refused just
// as whole parts, so "v1..2" is accepted.
bool isContentPath(std::string_view path) {
    if (path.empty()) return false;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part) {
            // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative
            // there and be taken for control characters.
            if (c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
        }
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

namespace {

std::string inQuotes(std::string_view text) { return quoteValue(text); }

// A file named inside a message is cut too: its name may be a 60 MB reference.
constexpr size_t kShownFileLength = 2 * kQuotedLength;

// Asset files are records of the asset's fields.
class AssetContext final : public ReadContext {
public:
    // The file name and error list are held by reference, so both must outlive the context; a
    // temporary string must not be passed.
    AssetContext(AssetDatabase& database, const std::string& file, ContentErrors& errors)
        : database_(database), file_(file), errors_(errors) {}

    Object* reference(const ValueReader&, const ReferenceKind&) override {
        error("an asset can't refer to scene objects");
        return nullptr;
    }
    // This is where asset loading recurses: the referred asset is read completely, or found in the
    // map, before the current file's next field.
    const Asset* asset(const ValueReader& value, const AssetKind& kind) override {
        return database_.readAssetValue(value, kind, *this);
    }
    const Template* templateReference(const ValueReader& value) override {
        return database_.readTemplateValue(value, *this);
    }
    bool action(const ValueReader&, const std::type_info*, ResolvedAction&) override {
        error("an asset can't hold event lists; they belong to scene objects");
        return false;
    }
    std::string contentFolder() const override { return database_.root().string(); }

protected:
    void report(std::string message) override { errors_.push_back({file_, fieldPath(), std::move(message)}); }

private:
    AssetDatabase& database_;
    const std::string& file_;
    ContentErrors& errors_;
};

}  // namespace

struct AssetDatabase::State {
    std::filesystem::path root;
    const TypeRegistry* registry;
    bool logErrors = true;

    enum class Status { Loading, Ready, Failed };
    struct AssetSlot {
        std::unique_ptr<Asset> asset;  // kept even when it failed: something may already point at it
        Status status = Status::Loading;
        std::string problem;  // why it can't be used, for the fields that refer to it
    };
    // Pointers and references to elements of an unordered_map survive rehashing, which nested
    // loads depend on.
    std::unordered_map<std::string, AssetSlot> assets;
    std::unordered_map<std::string, std::unique_ptr<Template>> templates;
    // Keyed by address, which works because the templates are held by unique_ptr and do not move.
    // Both places that mark a template Failed also put its reason here.
    std::unordered_map<const Template*, std::string> templateProblems;
    // Serves both the cycle check and the nesting limit for placed templates.
    std::vector<std::string> placing;   // templates being read because a file places them, outermost first
    std::vector<Template*> waiting;     // templates that fields refer to, read when the current load is done
    int depth = 0;
    std::vector<std::pair<std::string, ContentErrors>> fileErrors;
};

// Every public way in counts as a load; when the outermost one finishes, the templates that
// fields referred to are read (they may place templates that are being read right now).
class AssetDatabase::Entry {
public:
    explicit Entry(AssetDatabase& database) : database_(database) { ++database_.state_->depth; }
    ~Entry() {
        // The count drops after the queue is emptied. Loads begun while emptying it therefore see
        // a depth of at least 2 and don't start a second pass; what they queue is picked up by the
        // loop already running.
        if (database_.state_->depth == 1) database_.finishWaiting();
        --database_.state_->depth;
    }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

private:
    AssetDatabase& database_;
};

AssetDatabase::AssetDatabase(std::filesystem::path contentRoot, const TypeRegistry& registry)
    : state_(std::make_unique<State>()) {
    state_->root = std::move(contentRoot);
    // Only the address is kept, so the registry must outlive the database.
    state_->registry = &registry;
}

// Defined here because destroying the unique_ptr needs the complete State.
AssetDatabase::~AssetDatabase() = default;

const std::filesystem::path& AssetDatabase::root() const { return state_->root; }
const TypeRegistry& AssetDatabase::registry() const { return *state_->registry; }
void AssetDatabase::setLogErrors(bool log) { state_->logErrors = log; }

std::string AssetDatabase::displayPath(std::string_view folder, std::string_view path) const {
    return (state_->root / folder / (std::string(path) + ".json")).generic_string();
}

ContentErrors AssetDatabase::errors() const {
    ContentErrors all;
    // A file is recorded when its reading ends, so the errors of a nested file come before those
    // of the file that referred to it.
    for (const auto& [file, errors] : state_->fileErrors) all.insert(all.end(), errors.begin(), errors.end());
    return all;
}

void AssetDatabase::record(const std::string& file, ContentErrors errors) {
    if (errors.empty()) return;
    // Turning logging off silences the log but still keeps the errors for errors(). Logging has to
    // come before the list is moved away.
    if (state_->logErrors) {
        for (const ContentError& error : errors) log::error(error.text());
    }
    state_->fileErrors.emplace_back(file, std::move(errors));
}

void AssetDatabase::logWrongType(std::string_view path) const {
    log::error("Asset " + inQuotes(path) + " is not of the type asked for");
}

// ---------------------------------------------------------------------------------------------
// Assets.

const Asset* AssetDatabase::loadAsset(std::string_view path) {
    Entry entry(*this);
    std::string problem;
    const Asset* asset = findAsset(path, problem);
    if (!asset && state_->logErrors) log::error("Asset " + inQuotes(path) + " can't be used: " + problem);
    return asset;
}

// Answers from the map when the asset was met before, otherwise reads its file. The kind is the
// first part of the path: "weapons/swords/long" is of kind "weapons". A bad path or unregistered
// kind leaves no slot behind; a missing or faulty file leaves a Failed one, so later requests get
// the same reason without reading the disk again.
const Asset* AssetDatabase::findAsset(std::string_view path, std::string& problem) {
    if (!isContentPath(path) || path.find('/') == std::string_view::npos) {
        problem = inQuotes(path) + " is not an asset path (kind/id, inside the assets folder)";
        return nullptr;
    }
    const std::string key(path);
    if (auto it = state_->assets.find(key); it != state_->assets.end()) {
        // Loading: a cycle of references came back to an asset still being read. Its object exists, so hand it out.
        if (it->second.status != State::Status::Failed) return it->second.asset.get();
        problem = it->second.problem;
        return nullptr;
    }
    const std::string kind = key.substr(0, key.find('/'));
    const AssetType* type = state_->registry->asset(kind);
    if (!type) {
        problem = "no asset kind " + inQuotes(kind) + " is registered";
        return nullptr;
    }
    const std::string file = displayPath("assets", path);
    ContentFile content = readContentFile(state_->root / "assets" / (key + ".json"));
    State::AssetSlot& slot = state_->assets[key];  // map nodes stay put while nested loads add more
    // The object must exist before its fields are read. If x refers to y and y back to x, the
    // inner lookup of x finds this slot and returns its pointer while x is still Loading.
    slot.asset = type->create();
    slot.asset->path_ = key;
    // A missing file is not recorded as an error of its own; the reason goes to whoever asked,
    // such as the field that named it.
    if (content.missing) {
        slot.status = State::Status::Failed;
        slot.problem = "no asset " + inQuotes(path) + " (" + shortened(file, kShownFileLength) + " does not exist)";
        problem = slot.problem;
        return nullptr;
    }

    ContentErrors errors;
    if (!content.ok()) {
        errors.push_back({file, "", content.error});
    } else if (!content.root.isRecord()) {
        errors.push_back({file, "", "expected a record of the asset's fields, got " + content.root.brief()});
    } else {
        AssetContext context(*this, file, errors);
        void* owner = type->fieldOwner(*slot.asset);
        for (size_t i = 0; i < content.root.size(); ++i) {
            std::string_view name = content.root.memberName(i);
            ReadContext::Step step(context, name);
            if (const FieldInfo* field = type->fields().find(name)) {
                field->read(owner, content.root.memberValue(i), context);
            } else {
                context.error("unknown field; " + kind + " assets have: " + type->fields().fieldNames());
            }
        }
        // This looks at the file and not at the object, so a field left at its default counts as
        // unset, and so does an explicit null.
        for (const FieldInfo* required : type->fields().requiredFields()) {
            ValueReader value = content.root.member(required->name());
            if (!value || value.isNull()) {
                errors.push_back({file, required->name(), "is not set, and " + kind + " assets need it"});
            }
        }
        // The type's own check runs after clean reading and can still add errors through the
        // context, so the status is settled below it.
        if (errors.empty()) type->check(*slot.asset, context);
    }
    // Must be decided before the list is moved into record().
    slot.status = errors.empty() ? State::Status::Ready : State::Status::Failed;
    slot.problem = "asset " + inQuotes(path) + " has errors";
    record(file, std::move(errors));
    if (slot.status == State::Status::Ready) return slot.asset.get();
    problem = slot.problem;
    return nullptr;
}

const Asset* AssetDatabase::readAssetValue(const ValueReader& value, const AssetKind& kind, ReadContext& context) {
    // Null is a valid value meaning no asset, so no error is reported.
    if (value.isNull()) return nullptr;
    if (!value.isRecord() || value.size() != 1 || value.memberName(0) != "asset" || !value.memberValue(0).isString()) {
        codec::expected(context, "{\"asset\": \"kind/id\"} or null", value);
        return nullptr;
    }
    std::string_view path = value.memberValue(0).string();
    Entry entry(*this);
    std::string problem;
    const Asset* asset = findAsset(path, problem);
    if (!asset) {
        context.error(problem);
        return nullptr;
    }
    if (!kind.matches(*asset)) {
        // The lookup can come back null, and the hint about the expected kind is then left out.
        const AssetType* wanted = state_->registry->asset(kind.type);
        context.error(inQuotes(path) + " is the wrong kind of asset for this field" +
                      (wanted ? " (it takes " + wanted->kind() + ")" : std::string()));
        return nullptr;
    }
    return asset;
}

// ---------------------------------------------------------------------------------------------
// Templates.

Template& AssetDatabase::templateSlot(std::string_view path) {
    // Makes the entry without reading a file, so a template can be pointed at before it is
    // compiled.
    auto& slot = state_->templates[std::string(path)];
    if (!slot) slot.reset(new Template(*this, std::string(path)));
    return *slot;
}

void AssetDatabase::compileTemplate(Template& target) {
    // State and path are set before compiling, so a nested placement of this template is seen as a
    // cycle and a field referring to it gets its pointer. Callers come here for Waiting templates,
    // which keeps a file from being compiled twice.
    target.state_ = Template::State::Loading;
    state_->placing.push_back(target.path_);
    const std::string file = displayPath("templates", target.path_);
    ContentFile content = readContentFile(state_->root / "templates" / (target.path_ + ".json"));
    ContentErrors errors;
    std::shared_ptr<Blueprint> blueprint;
    if (content.missing) {
        state_->templateProblems[&target] = "no template " + inQuotes(target.path_) + " (" + shortened(file, kShownFileLength) + " does not exist)";
    } else if (!content.ok()) {
        errors.push_back({file, "", content.error});
    } else {
        blueprint = compileBlueprint(*this, content.root, BlueprintKind::Template, file, content.document, errors);
    }
    state_->placing.pop_back();
    if (blueprint && errors.empty()) {
        // The template takes its name from the blueprint's first object.
        target.name_ = blueprint->objects.front().name;
        target.blueprint_ = std::move(blueprint);
        target.state_ = Template::State::Ready;
    } else {
        target.state_ = Template::State::Failed;
        // emplace keeps an existing entry, so the more exact message about a missing file is not
        // replaced by this general one.
        state_->templateProblems.emplace(&target, "template " + inQuotes(target.path_) + " has errors");
    }
    record(file, std::move(errors));
}

void AssetDatabase::finishWaiting() {
    while (!state_->waiting.empty()) {
        // The entry is taken off before compiling because compiling can add to the list. A queued
        // template may have been compiled meanwhile by being placed or loaded directly, hence the
        // state check.
        Template* next = state_->waiting.back();
        state_->waiting.pop_back();
        if (next->state_ == Template::State::Waiting) compileTemplate(*next);
    }
}

const Template* AssetDatabase::loadTemplate(std::string_view path) {
    Entry entry(*this);
    if (!isContentPath(path)) {
        if (state_->logErrors) log::error("Template " + inQuotes(path) + " can't be used: not a template path");
        return nullptr;
    }
    Template& found = templateSlot(path);
    if (found.state_ == Template::State::Waiting) compileTemplate(found);
    // A template still Loading is handed out too, so a request made during its own reading
    // succeeds.
    if (found.ready() || found.state_ == Template::State::Loading) return &found;
    if (state_->logErrors) log::error("Template " + inQuotes(path) + " can't be used: " + state_->templateProblems[&found]);
    return nullptr;
}

// Checks that the file exists and queues it without compiling. A template may thus refer to itself
// through a field, though it can't place itself. No Entry is taken here, so the surrounding load
// has to empty the queue.
const Template* AssetDatabase::readTemplateValue(const ValueReader& value, ReadContext& context) {
    if (value.isNull()) return nullptr;
    if (!value.isRecord() || value.size() != 1 || value.memberName(0) != "template" ||
        !value.memberValue(0).isString()) {
        codec::expected(context, "{\"template\": \"path\"} or null", value);
        return nullptr;
    }
    std::string_view path = value.memberValue(0).string();
    if (!isContentPath(path)) {
        context.error(inQuotes(path) + " is not a template path (inside the templates folder)");
        return nullptr;
    }
    const std::string file = displayPath("templates", path);
    Template& found = templateSlot(path);
    if (found.state_ == Template::State::Waiting) {
        if (!std::filesystem::exists(state_->root / "templates" / (std::string(path) + ".json"))) {
            found.state_ = Template::State::Failed;
            state_->templateProblems[&found] = "no template " + inQuotes(path) + " (" + shortened(file, kShownFileLength) + " does not exist)";
        } else if (std::find(state_->waiting.begin(), state_->waiting.end(), &found) == state_->waiting.end()) {
            state_->waiting.push_back(&found);
        }
    }
    if (found.state_ == Template::State::Failed) {
        context.error(state_->templateProblems[&found]);
        return nullptr;
    }
    return &found;
}

// Compiles at once, since the placing file needs the blueprint's contents to go on.
std::shared_ptr<const Blueprint> AssetDatabase::templateForPlacement(std::string_view path, std::string& problem) {
    if (!isContentPath(path)) {
        problem = inQuotes(path) + " is not a template path (inside the templates folder)";
        return nullptr;
    }
    auto& placing = state_->placing;
    // The scene is not on the list, so the limit counts templates alone.
    if (placing.size() >= kMaximumTemplateNesting) {
        problem = "templates are placed inside one another more than " + std::to_string(kMaximumTemplateNesting) + " deep";
        return nullptr;
    }
    // Must come before the state checks, since a template on this list is still Loading and has no
    // stored reason. If x places a, a places b and b places a, the list is x, a, b and the message
    // reads "a -> b -> a", without x.
    if (auto it = std::find(placing.begin(), placing.end(), path); it != placing.end()) {
        problem = "template cycle: ";
        for (; it != placing.end(); ++it) problem += shortened(*it, kQuotedLength) + " -> ";
        problem += shortened(path, kQuotedLength);
        return nullptr;
    }
    Template& found = templateSlot(path);
    if (found.state_ == Template::State::Waiting) compileTemplate(found);
    if (found.ready()) return found.blueprint_;
    problem = state_->templateProblems[&found];
    return nullptr;
}

bool AssetDatabase::prepare(const Template& target) {
    if (target.state_ == Template::State::Waiting) {
        Entry entry(*this);
        // The slot lookup by path yields the modifiable object behind the const reference, so the
        // template must belong to this database. A Failed one is not tried again.
        compileTemplate(templateSlot(target.path_));
    }
    return target.ready();
}

// ---------------------------------------------------------------------------------------------
// Scenes.

std::shared_ptr<const Blueprint> AssetDatabase::compileScene(std::string_view name, ContentErrors& errors) {
    Entry entry(*this);
    const std::string file = displayPath("scenes", name);
    if (!isContentPath(name) || name.find('/') != std::string_view::npos) {
        errors.push_back({file, "", inQuotes(name) + " is not a scene name"});
        return nullptr;
    }
    ContentFile content = readContentFile(state_->root / "scenes" / (std::string(name) + ".json"));
    if (!content.ok()) {
        errors.push_back({file, "", content.missing ? "no such scene file" : content.error});
        return nullptr;
    }
    // The caller's list may already hold errors, so success is judged by whether it grew.
    const size_t errorsBefore = errors.size();
    std::shared_ptr<Blueprint> blueprint =
        compileBlueprint(*this, content.root, BlueprintKind::Scene, file, content.document, errors);
    // Templates the scene's fields refer to are read now, so a broken one refuses the scene too.
    finishWaiting();
    // Each use gets its own error at its own location, even when several name the same broken
    // template.
    for (const TemplateUse& use : blueprint->templateUses) {
        if (!use.used->ready()) {
            errors.push_back({use.file, use.location, "template " + inQuotes(use.used->path()) + " has errors"});
        }
    }
    return errors.size() == errorsBefore ? blueprint : nullptr;
}

}  // namespace engine
