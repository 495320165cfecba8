#pragma once
// GameState: the progress store. One data asset, referenced by every component that reads or
// changes progress, that owns the save file: it turns content assets into the ids the file
// holds and back, keeps the record in memory, and writes the whole file after every change.
//
// The in-memory record is shared by the whole process (every GameState sees the same one) and
// is read from the file once, at the first question. Keep exactly one GameState in play: the
// file name and the caches belong to each asset.
//
// The caches (done set, level map, and the player's inventory, stash and weapon caches) hold
// what setters last wrote. Whenever the record is replaced other than by a setter — read from
// the file, written or applied from outside, deleted, dropped — every cache is cleared, so old
// progress is never answered from memory or written back into a new game's file.
//
// Reading and writing (save_file.h keeps a damaged file from being lost):
// - first question: log "Reading save game from <path>"; with `deleteOnStart` fail at once
//   ("Removing save game"); else read and decode. On any failure, log "Couldn't read file:
//   <error>", move a file that exists but can't be read aside, and write the new-game record.
// - every write: log "Writing save data", then write the file atomically; a failure logs
//   "Couldn't save file: <error>" and leaves the old file whole. Either way the record written
//   becomes the in-memory record, so play goes on and the next good write stores it.
//
// Assets are taken as pointers where content may leave them empty. Operations that need an
// asset that is missing throw std::invalid_argument (a fault in the level data stops only the
// operation); isStoryPointDone and setStoryPointDone send their error reports instead.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/fields_fwd.h"
#include "game/state/key_value_condition.h"
#include "game/state/ordered_map.h"
#include "game/state/ordered_set.h"
#include "game/state/save_data.h"

namespace game {

class GameStatePlayer;
struct LevelInfo;
struct Location;
struct ResourceType;
struct StoryPoint;
struct Weapon;

class GameState : public engine::Asset {
public:
    static constexpr bool kMutableAtRunTime = true;

    using StoryPointSet = OrderedSet<const StoryPoint*>;
    using LevelDataMap = OrderedMap<std::string, SaveData::LevelData>;  // by level id

    // Settings made with the content.
    std::string filename = "kestrel.save";
    std::vector<const ResourceType*> resourceTypes;  // ids back to resource kinds
    std::vector<const StoryPoint*> storyPoints;      // every story point whose idHash may be in the file
    std::vector<const LevelInfo*> levels;            // scene names to level ids
    std::vector<const Weapon*> weapons;
    const StoryPoint* storyStartPoint = nullptr;  // current while none is recorded
    const Weapon* startWeapon = nullptr;          // equipped while none is recorded
    const StoryPoint* unlocksQuickTravelStoryPoint = nullptr;
    bool deleteOnStart = false;  // the first read of a run starts a new game
    // For authoring tools preparing a test state; the running game never reads them.
    const StoryPoint* setStory = nullptr;
    const Weapon* setWeapon = nullptr;
    std::int32_t setWeaponUpgradeLevel = 0;
    std::vector<KeyValueCondition> setValues;
    std::string setFromScene;

    GameState();
    ~GameState() override;
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    static void declareFields(engine::Fields<GameState>& f);

    // The folder the save file lives in, for the whole process, set by the services object (the
    // command line's data folder; a temporary folder in tests). Reading or writing the save file
    // while none is set stops the program naming "save data folder". Answers the folder before. A
    // different folder drops the shared record, so the next question reads that folder's file.
    static std::optional<std::filesystem::path> setDataFolder(std::optional<std::filesystem::path> folder);
    static std::filesystem::path dataFolder();
    // Whether the shared record has been read (or set) in this run.
    static bool hasCurrentSaveData();
    // Drops the shared record, as quitting does; the next question reads the file again.
    static void dropCurrentSaveData();

    GameStatePlayer& player();
    std::filesystem::path path() const;  // data folder / filename

    // The in-memory record, read first when there is none. The reference is good until the
    // next change.
    const SaveData& loadSaveData();
    // Writes `save` and makes it the in-memory record.
    void writeSaveData(SaveData save);
    // Makes `saveData` the in-memory record without writing.
    void applySaveData(SaveData saveData);
    // Deletes the file and drops the in-memory record: the next question starts a new game.
    void deleteSaveGame();

    // The story point whose idHash is current; storyStartPoint for 0 or an unregistered one.
    const StoryPoint* getStoryPoint();
    void setStoryPoint(const StoryPoint& progression);
    // The stored scene; when null or empty, the current story point's loadSceneName.
    std::string getCurrentScene();
    std::string getPreviousScene();
    // Nothing when `scene` is already current. Else the old scene becomes the previous one,
    // `lastLevelId` becomes the first registered level of that scene (kept when none), write.
    void setCurrentScene(const std::string& scene);
    NullableString getLastLevelId();
    // The registered weapon whose id is equipped; startWeapon for none or an unknown one.
    const Weapon* getEquippedWeapon();
    void setEquippedWeapon(const Weapon& weapon);

    // The cached set while it is non-empty, else one built from the record (unknown ids
    // dropped) and not cached.
    StoryPointSet storyPointsDone();
    // Writes every member's idHash (in the set's order); the set becomes the cache.
    void setStoryPointsDone(StoryPointSet done);
    // An empty `storyPoint` sends the critical error report "isStoryPointDone null": false.
    bool isStoryPointDone(const StoryPoint* storyPoint);
    // Adds (sending Analyse::setStoryPointDone when newly done) or removes, then writes the set
    // even when nothing changed. An empty `storyPoint` sends "setStoryPointDone null" (critical).
    void setStoryPointDone(const StoryPoint* storyPoint, bool done);

    // Like storyPointsDone: the cached map while non-empty, else built from the record (a record
    // without a level id is dropped; of two for one level the later wins).
    LevelDataMap levelsData();
    void setLevelsData(LevelDataMap map);
    // The level's record, or a fresh one { levelId, 0, null secrets, -1 } (not stored).
    SaveData::LevelData getLevelData(const std::string& levelId);
    // Inserts or replaces by `levelData.levelId` (which must be set), then writes.
    void setLevelData(const SaveData::LevelData& levelData);

    // The value of the first pair whose key is `forKey`; `fallback` when there is none.
    NullableString getValue(std::string_view forKey, NullableString fallback);
    // Replaces the first pair's value in place, or appends a pair; writes.
    void setValue(std::string value, std::string_view forKey);

    bool isLocationUnlocked(const Location& location);
    // Nothing when unlocked already; else appends the location's id and writes.
    void setLocationUnlocked(const Location& location);

    // First match in the registry. resourceForID throws std::out_of_range("Unknown resource id:
    // <id>") for an id no registered kind has; the others answer nullptr.
    const ResourceType* resourceForID(std::string_view id) const;
    const StoryPoint* storyPointForID(std::int32_t id) const;
    const LevelInfo* levelForID(std::string_view id) const;
    const Weapon* weaponForID(std::string_view id) const;

private:
    friend class GameStatePlayer;

    // The record, with every cache cleared first when it was replaced since they were filled.
    const SaveData& record();
    // A setter's write: the caches stay, as the setter refreshes the one it changed.
    void writeFromSetter(SaveData save);
    void write(SaveData save);
    void clearCaches();

    StoryPointSet storyPointsDoneCache_;  // trusted only while non-empty
    LevelDataMap levelsDataCache_;        // trusted only while non-empty
    std::unique_ptr<GameStatePlayer> player_;
    std::uint64_t cachedRecord_ = 0;  // the shared record's version the caches belong to
};

}  // namespace game
