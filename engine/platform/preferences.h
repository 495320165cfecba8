#pragma once
// The small integer preference store ("enable_sounds", "enable_music", "didSeeSplashScreen"),
// kept apart from the save file in "preferences.json" in the data folder.
//
// Every change is written at once (atomically: the old file stays whole until the new one is
// complete), so a crash never loses a switch the player flipped. Setting a key to the value it
// already holds writes nothing.
//
// Bad files and bad folders never stop the game:
// - a damaged or unreadable file reads as defaults, with one log line naming the file; the file
//   is replaced at the next change;
// - when the file cannot be written, the values stay in memory (reads answer them), one log line
//   says so, and every later change or save() tries again, so the values land on disk as soon as
//   the folder becomes writable. The destructor makes a last attempt.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Preferences {
public:
    static constexpr const char* kFileName = "preferences.json";

    // A store that lives in memory only and never touches the disk (tests, tools).
    Preferences();
    // Reads "preferences.json" from `dataFolder` now.
    explicit Preferences(std::filesystem::path dataFolder);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    int getInt(std::string_view key, int defaultValue = 0) const;
    void setInt(std::string_view key, int value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Writes unsaved changes; true when the file now holds every value (or there is no file).
    bool save();
    // Whether some change has not reached the file yet.
    bool hasUnsavedChanges() const { return unsaved_; }
    // The file, or nothing for a memory-only store.
    const std::optional<std::filesystem::path>& filePath() const { return file_; }

private:
    void load();

    std::optional<std::filesystem::path> folder_;
    std::optional<std::filesystem::path> file_;
    std::map<std::string, int, std::less<>> values_;
    bool unsaved_ = false;
    bool saveFailureReported_ = false;
};

// The process-wide store the game reads its switches from, installed by the services object;
// reading it before stops the program naming "preferences".
Preferences& preferences();

// Installs a store for a scope, then restores the one before (the services object).
class ScopedPreferences {
public:
    explicit ScopedPreferences(Preferences& store);
    ~ScopedPreferences();
    ScopedPreferences(const ScopedPreferences&) = delete;
    ScopedPreferences& operator=(const ScopedPreferences&) = delete;

private:
    Preferences* previous_;
};

}  // namespace engine
