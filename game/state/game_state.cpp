/*
 * Answers and changes the player's progress on one record that the whole process shares. Getters
 * of progress go through record(), which loads the file if nothing is in memory and clears this
 * object's caches when the shared version has moved on; stored ids are then turned into assets by
 * searching the registries. A setter copies the record, edits the copy and hands it to
 * writeFromSetter, which saves the whole file and replaces the shared record, and only then
 * refreshes its own cache. A failed disk write is logged but not returned to the caller, so memory
 * can be ahead of the file.
 */
#include "game/state/game_state.h"

#include <stdexcept>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/service_slot.h"
#include "engine/platform/analytics.h"
#include "engine/platform/files.h"
#include "game/state/analyse.h"
#include "game/state/game_state_player.h"
#include "game/state/level_info.h"
#include "game/state/location.h"
#include "game/state/resource_type.h"
#include "game/state/save_file.h"
#include "game/state/story_point.h"
#include "game/state/weapon.h"

namespace game {
namespace {

// What the whole process shares: the record and where it lives.
struct SharedProgress {
    std::optional<SaveData> record;
    // Counts every replacement of the record, so each GameState can tell whether its caches
    // still belong to the record.
    std::uint64_t version = 1;
    std::optional<std::filesystem::path> dataFolder;
    // A file that could not be read and could not be moved aside either: nothing is written
    // over it until it has been kept.
    std::optional<std::filesystem::path> unkeptFile;
};

SharedProgress& shared() {
    // Built at the first call, so it is ready even when another static initializer asks for it.
    static SharedProgress progress;
    return progress;
}

template <typename T>
const T& require(const T* asset, const char* what) {
    if (!asset) throw std::invalid_argument(std::string("GameState: ") + what + " is not set");
    return *asset;
}

// Moves an unreadable file aside; true when nothing stands in the way of writing at `path`.
// A failure is logged unless the caller says why it matters itself.
bool keepUnreadable(const std::filesystem::path& path, bool logFailure = true) {
    const KeptFile kept = keepUnreadableSaveFile(path);
    if (!kept.ok()) {
        if (logFailure) engine::log::error("Couldn't keep the unreadable save file: " + kept.error);
        return false;
    }
    engine::log::warning("Kept the unreadable save file as " + kept.path.string());
    return true;
}

}  // namespace

// Constructor and destructor are defined here because `player_` is a unique_ptr to
// GameStatePlayer, which the header only forward declares; destroying it needs the full type.
GameState::GameState() = default;
GameState::~GameState() = default;

std::optional<std::filesystem::path> GameState::setDataFolder(std::optional<std::filesystem::path> folder) {
    // A record read from one folder is never written into another: a new folder reads its own file.
    if (folder != shared().dataFolder) dropCurrentSaveData();
    // The old folder is needed for the comparison above, so the swap comes last. Setting the same
    // folder again keeps the record in memory.
    return std::exchange(shared().dataFolder, std::move(folder));
}

std::filesystem::path GameState::dataFolder() {
    SharedProgress& progress = shared();
    if (!progress.dataFolder) engine::missingService("save data folder");
    return *progress.dataFolder;
}

bool GameState::hasCurrentSaveData() { return shared().record.has_value(); }

void GameState::dropCurrentSaveData() {
    SharedProgress& progress = shared();
    progress.record.reset();
    ++progress.version;
}

GameStatePlayer& GameState::player() {
    if (!player_) player_ = std::make_unique<GameStatePlayer>(*this);
    return *player_;
}

std::filesystem::path GameState::path() const { return dataFolder() / filename; }

const SaveData& GameState::loadSaveData() {
    SharedProgress& progress = shared();
    if (progress.record) return *progress.record;

    const std::filesystem::path file = path();
    engine::log::info("Reading save game from " + file.string());
    SaveFileRead read;
    if (deleteOnStart) {
        read.outcome = SaveFileRead::Outcome::Missing;  // a wish to start afresh: nothing to keep
        read.error = "Removing save game";
    } else {
        read = readSaveFile(file);
    }
    if (read.outcome == SaveFileRead::Outcome::Read) {
        progress.record = std::move(read.record);
        ++progress.version;
        return *progress.record;
    }

    // An absent file is normal on a first run. Any outcome other than these two means there is a
    // file that may hold progress, so it is moved aside before a new game is written. With
    // `deleteOnStart` the outcome is Missing too, so an existing file is overwritten with no copy
    // kept.
    if (read.outcome == SaveFileRead::Outcome::Missing) {
        engine::log::info("Couldn't read file: " + read.error);
    } else {
        engine::log::warning("Couldn't read file: " + read.error);
        // When the move fails the path is remembered, and write() below tries the move once more
        // before it refuses to overwrite the file.
        if (!keepUnreadable(file)) progress.unkeptFile = file;
    }
    // write() sets the shared record even when saving fails, so the dereference below has a value.
    write(SaveData{});
    return *progress.record;
}

void GameState::writeSaveData(SaveData save) { write(std::move(save)); }

// The caches are not touched here: the new version makes the next record() clear them. The applied
// data reaches the file with the next setter, since a setter writes the whole record.
void GameState::applySaveData(SaveData saveData) {
    SharedProgress& progress = shared();
    progress.record = std::move(saveData);
    ++progress.version;
}

void GameState::deleteSaveGame() {
    SharedProgress& progress = shared();
    const std::filesystem::path file = path();
    if (const engine::FileStatus deleted = engine::deleteFile(file); !deleted.ok()) {
        engine::log::warning("Couldn't delete save file: " + deleted.error);
    }
    if (progress.unkeptFile == file) progress.unkeptFile.reset();  // the player asked for it to go
    progress.record.reset();
    ++progress.version;
}

const SaveData& GameState::record() {
    // Loading comes before the comparison because it can raise the version itself. In a fresh
    // process the version is 1 and `cachedRecord_` is 0; reading the file makes the version 2, the
    // two differ, the caches are cleared and `cachedRecord_` becomes 2. Later calls find 2 on both
    // sides and keep the caches.
    const SaveData& save = loadSaveData();
    if (cachedRecord_ != shared().version) {
        clearCaches();
        cachedRecord_ = shared().version;
    }
    return save;
}

void GameState::writeFromSetter(SaveData save) {
    record();  // settle the caches against the record being changed
    write(std::move(save));
    // write() has just raised the version, say from 2 to 3. Taking over the 3 marks this object's
    // caches as still current; without it the next record() would throw away the cache the setter
    // is about to fill.
    cachedRecord_ = shared().version;
}

void GameState::write(SaveData save) {
    SharedProgress& progress = shared();
    const std::filesystem::path file = path();
    engine::log::info("Writing save data");
    // An empty `unkeptFile` never equals a path, so this costs nothing in the usual case. The
    // failure is not logged here because the warning below reports it.
    if (progress.unkeptFile == file && keepUnreadable(file, false)) progress.unkeptFile.reset();
    if (progress.unkeptFile == file) {
        engine::log::warning("Couldn't save file: " + file.string() +
                             ": the unreadable save file there could not be moved aside");
    } else if (const engine::FileStatus written = writeSaveFile(file, save); !written.ok()) {
        engine::log::warning("Couldn't save file: " + written.error);
    }
    // The move must follow writeSaveFile, which still needs the contents of `save`.
    progress.record = std::move(save);
    ++progress.version;
}

void GameState::clearCaches() {
    storyPointsDoneCache_.clear();
    levelsDataCache_.clear();
    if (player_) player_->clearCaches();
}

const StoryPoint* GameState::getStoryPoint() {
    const std::int32_t current = record().currentStoryPoint;
    // 0 stands for no recorded story point, so it is not looked up. The fallback may itself be
    // null, which is why the scene getters pass the result through require().
    if (current != 0) {
        if (const StoryPoint* found = storyPointForID(current)) return found;
    }
    return storyStartPoint;
}

void GameState::setStoryPoint(const StoryPoint& progression) {
    SaveData save = record();
    save.currentStoryPoint = progression.idHash;
    writeFromSetter(std::move(save));
}

std::string GameState::getCurrentScene() {
    const NullableString& scene = record().currentScene;
    if (scene && !scene->empty()) return *scene;
    return require(getStoryPoint(), "storyStartPoint").loadSceneName;
}

std::string GameState::getPreviousScene() {
    // A null or empty previous scene falls back to the scene of the current story point, not of an
    // earlier one.
    const NullableString& scene = record().previousScene;
    if (scene && !scene->empty()) return *scene;
    return require(getStoryPoint(), "storyStartPoint").loadSceneName;
}

void GameState::setCurrentScene(const std::string& scene) {
    const SaveData& current = record();
    // Compares with the stored scene, not with the fallback getCurrentScene() may answer. While
    // the stored scene is null, setting the very scene the fallback names still writes it.
    if (current.currentScene == scene) return;
    SaveData save = current;
    // The old scene must be moved out before it is overwritten: with "Camp" stored, setting "Cave"
    // gives previous "Camp" and current "Cave".
    save.previousScene = std::move(save.currentScene);
    save.currentScene = scene;
    for (const LevelInfo* level : levels) {
        if (level && level->sceneName == scene) {
            save.lastLevelId = level->levelId;
            break;
        }
    }
    writeFromSetter(std::move(save));
}

NullableString GameState::getLastLevelId() { return record().lastLevelId; }

const Weapon* GameState::getEquippedWeapon() {
    const NullableString& id = record().equippedWeapon;
    if (id && !id->empty()) {
        if (const Weapon* found = weaponForID(*id)) return found;
    }
    return startWeapon;
}

void GameState::setEquippedWeapon(const Weapon& weapon) {
    SaveData save = record();
    // Only the id is stored. A weapon that is not in `weapons` is accepted here, but
    // getEquippedWeapon() will then answer `startWeapon`.
    save.equippedWeapon = weapon.id;
    writeFromSetter(std::move(save));
}

GameState::StoryPointSet GameState::storyPointsDone() {
    // record() has to run before the cache is tested, as it is what empties a cache left from a
    // replaced record.
    const SaveData& save = record();
    // An empty cache means "not known". A set emptied by its setter is rebuilt from a record whose
    // list is empty too, so the answer is the same.
    if (!storyPointsDoneCache_.empty()) return storyPointsDoneCache_;
    StoryPointSet done;
    for (const std::int32_t id : save.storyPointsDone) {
        if (const StoryPoint* found = storyPointForID(id)) done.insert(found);
    }
    return done;
}

void GameState::setStoryPointsDone(StoryPointSet done) {
    SaveData save = record();
    save.storyPointsDone.clear();
    // A null member throws while only the local copy has changed, so the record, the file and the
    // cache stay as they were.
    for (const StoryPoint* point : done) save.storyPointsDone.push_back(require(point, "a done story point").idHash);
    writeFromSetter(std::move(save));
    storyPointsDoneCache_ = std::move(done);
}

bool GameState::isStoryPointDone(const StoryPoint* storyPoint) {
    if (!storyPoint) {
        engine::analytics().errorReport("isStoryPointDone null", engine::AnalyticsSeverity::Critical);
        return false;
    }
    // Membership goes by asset address, so the argument must be the registered StoryPoint itself,
    // not a copy with the same idHash.
    return storyPointsDone().contains(storyPoint);
}

void GameState::setStoryPointDone(const StoryPoint* storyPoint, bool done) {
    if (!storyPoint) {
        engine::analytics().errorReport("setStoryPointDone null", engine::AnalyticsSeverity::Critical);
        return;
    }
    StoryPointSet set = storyPointsDone();
    if (set.contains(storyPoint) && !done) {
        set.erase(storyPoint);
    } else if (!set.contains(storyPoint) && done) {
        set.insert(storyPoint);
        // Sent only on the change from not done to done, and before the write; marking a finished
        // point done again sends nothing.
        Analyse::setStoryPointDone(*storyPoint);
    }
    setStoryPointsDone(std::move(set));
}

GameState::LevelDataMap GameState::levelsData() {
    const SaveData& save = record();
    if (!levelsDataCache_.empty()) return levelsDataCache_;
    LevelDataMap map;
    for (const SaveData::LevelData& level : save.levelsData) {
        // Setting the same key again replaces the earlier entry, which is how the later of two
        // records for one level wins.
        if (level.levelId) map.set(*level.levelId, level);
    }
    return map;
}

void GameState::setLevelsData(LevelDataMap map) {
    SaveData save = record();
    save.levelsData.clear();
    // The map's keys are not written. Each record must carry a `levelId` equal to its key, or it
    // will come back under another key, or not at all, when the map is rebuilt.
    for (const auto& [id, level] : map) save.levelsData.push_back(level);
    writeFromSetter(std::move(save));
    levelsDataCache_ = std::move(map);
}

// The result is a copy, so a change to it counts only after it is passed to setLevelData().
SaveData::LevelData GameState::getLevelData(const std::string& levelId) {
    const LevelDataMap map = levelsData();
    if (const SaveData::LevelData* found = map.find(levelId)) return *found;
    SaveData::LevelData fresh;
    fresh.levelId = levelId;
    return fresh;
}

void GameState::setLevelData(const SaveData::LevelData& levelData) {
    if (!levelData.levelId) throw std::invalid_argument("GameState::setLevelData: the record has no level id");
    LevelDataMap map = levelsData();
    map.set(*levelData.levelId, levelData);
    setLevelsData(std::move(map));
}

NullableString GameState::getValue(std::string_view forKey, NullableString fallback) {
    for (const SaveData::KeyValue& pair : record().savedValues) {
        // A matching pair ends the search even if its value is null; `fallback` is for a missing
        // key only.
        if (pair.key && *pair.key == forKey) return pair.value;
    }
    return fallback;
}

void GameState::setValue(std::string value, std::string_view forKey) {
    SaveData save = record();
    bool replaced = false;
    for (SaveData::KeyValue& pair : save.savedValues) {
        if (pair.key && *pair.key == forKey) {
            pair.value = std::move(value);
            replaced = true;
            // Stopping at the first match agrees with getValue(), which also reads the first pair
            // with the key.
            break;
        }
    }
    if (!replaced) save.savedValues.push_back({std::string(forKey), std::move(value)});
    writeFromSetter(std::move(save));
}

bool GameState::isLocationUnlocked(const Location& location) {
    for (const SaveData::locationID& unlocked : record().unlockedLocations) {
        if (unlocked.ID == location.locationID) return true;
    }
    return false;
}

void GameState::setLocationUnlocked(const Location& location) {
    // Besides saving a write, this keeps the list free of repeated ids.
    if (isLocationUnlocked(location)) return;
    SaveData save = record();
    save.unlockedLocations.push_back({location.locationID});
    writeFromSetter(std::move(save));
}

const ResourceType* GameState::resourceForID(std::string_view id) const {
    for (const ResourceType* type : resourceTypes) {
        if (type && type->id == id) return type;
    }
    throw std::out_of_range("Unknown resource id: " + std::string(id));
}

const StoryPoint* GameState::storyPointForID(std::int32_t id) const {
    // Registry slots may be null and are skipped. If two assets share an id, the earlier one
    // answers, so the order of the registry matters.
    for (const StoryPoint* point : storyPoints) {
        if (point && point->idHash == id) return point;
    }
    return nullptr;
}

const LevelInfo* GameState::levelForID(std::string_view id) const {
    for (const LevelInfo* level : levels) {
        if (level && level->levelId == id) return level;
    }
    return nullptr;
}

const Weapon* GameState::weaponForID(std::string_view id) const {
    for (const Weapon* weapon : weapons) {
        if (weapon && weapon->id == id) return weapon;
    }
    return nullptr;
}

}  // namespace game
