/*
 * Keeps named whole numbers in memory and mirrors them to a JSON file in the data folder. The file
 * is read once, at construction; after that the map is the truth, and each real change rewrites
 * the whole file at once. The unsaved_ flag links the two: a change sets it, and only a successful
 * save clears it, so a failed write is tried again by a later change or by the destructor. A store
 * built without a folder runs the same code but never touches the disk. The game reaches the
 * installed store through one shared pointer, which ScopedPreferences swaps and restores.
 */
#include "engine/platform/preferences.h"

#include <cerrno>
#include <cstdint>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/service_slot.h"
#include "engine/platform/files.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// JSON text must be UTF-8; a key that is not is kept for this run only.
bool storableKey(const std::string& key) {
    try {
        (void)Json(key).dump();
        return true;
    } catch (const Json::exception&) {
        return false;
    }
}

std::optional<int> asInt(const Json& value) {
    // Must come before the signed test, which is true for unsigned numbers as well. Read as
    // signed, 18446744073709551615 would turn into -1 and pass the range check.
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(number);
    }
    if (value.is_number_integer()) {
        auto number = value.get<std::int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(number);
    }
    return std::nullopt;  // floats, strings, booleans, null, arrays, objects
}

Preferences*& current() {
    static Preferences* store = nullptr;
    return store;
}

}  // namespace

Preferences::Preferences() = default;

Preferences::Preferences(std::filesystem::path dataFolder)
    : folder_(dataFolder), file_(std::move(dataFolder) / kFileName) {
    load();
}

Preferences::~Preferences() {
    // Last chance for a change whose earlier save failed.
    if (unsaved_) save();
    if (current() == this) current() = nullptr;
}

void Preferences::load() {
    ReadFileResult read = readFile(*file_);
    if (!read.ok()) {
        // No file yet is the first run, not damage.
        std::error_code error;
        // Silent only when the system positively says the file is absent; if even that check
        // fails, the read error is logged.
        if (!std::filesystem::exists(*file_, error) && !error) return;
        log::warning("Couldn't read preferences file: " + read.error);
        return;
    }
    const std::string where = file_->string();
    Json root = Json::parse(read.bytes.begin(), read.bytes.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        log::warning("Couldn't read preferences file: " + where + ": not valid JSON");
        return;
    }
    if (!root.is_object()) {
        log::warning("Couldn't read preferences file: " + where + ": not a JSON object");
        return;
    }
    // A file wrong in part cannot be trusted in the rest: all or nothing.
    std::map<std::string, int, std::less<>> values;
    for (auto it = root.begin(); it != root.end(); ++it) {
        std::optional<int> value = asInt(it.value());
        if (!value) {
            log::warning("Couldn't read preferences file: " + where + ": the value of \"" + it.key() +
                         "\" is not a whole number");
            return;
        }
        values.emplace(it.key(), *value);
    }
    // Reached only when every entry was a whole number in int range. All earlier returns leave the
    // map empty, so getInt answers with its defaults.
    values_ = std::move(values);
}

int Preferences::getInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

bool Preferences::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::setInt(std::string_view key, int value) {
    auto it = values_.find(key);
    // Setting the same value again costs no disk write, unless an earlier save is still
    // outstanding; then the call serves as a retry.
    if (it != values_.end() && it->second == value && !unsaved_) return;
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), value).first;
        // Checked only when the key is inserted, so later changes to it do not repeat the warning.
        if (file_ && !storableKey(it->first)) {
            log::warning("Preference key is not valid UTF-8 and is kept for this run only");
        }
    } else {
        it->second = value;
    }
    unsaved_ = true;
    save();
}

void Preferences::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    unsaved_ = true;
    save();
}

void Preferences::deleteAll() {
    if (values_.empty()) return;
    values_.clear();
    unsaved_ = true;
    save();
}

bool Preferences::save() {
    if (!file_) {
        // With no file there is nothing to write, and the change counts as saved.
        unsaved_ = false;
        return true;
    }
    if (!unsaved_) return true;

    Json root = Json::object();
    for (const auto& [key, value] : values_) {
        // One unstorable key would make the dump of the whole object throw, so such keys are left
        // out here and stay in the map.
        if (storableKey(key)) root[key] = value;
    }
    // The folder may have been removed or never been creatable; try again each time.
    FileStatus status = createFolders(*folder_);
    if (status.ok()) status = writeFileAtomic(*file_, root.dump(2) + "\n");
    if (!status.ok()) {
        // One warning per run of failures: retries stay quiet until a save succeeds, which arms
        // the warning again.
        if (!saveFailureReported_) {
            log::warning("Couldn't save preferences file: " + status.error);
            saveFailureReported_ = true;
        }
        return false;
    }
    unsaved_ = false;
    saveFailureReported_ = false;
    return true;
}

Preferences& preferences() {
    if (!current()) missingService("preferences");
    return *current();
}

// The old pointer is taken before the body overwrites it. Nested scopes must end in reverse order,
// or a destructor puts back the wrong store.
ScopedPreferences::ScopedPreferences(Preferences& store) : previous_(current()) { current() = &store; }

ScopedPreferences::~ScopedPreferences() { current() = previous_; }

}  // namespace engine
