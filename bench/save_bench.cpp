// The save file: encoding and decoding in memory, one setter's whole path including the file
// write, and refusing a hostile megabyte. Targets (release): BM_SaveRoundTrip <= 5 us,
// BM_RefuseHostileMegabyte <= 50 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/log.h"
#include "game/state/game_state.h"
#include "game/state/nrbf_reader.h"
#include "game/state/save_data_codec.h"

namespace {

using game::SaveData;

// 2 inventory kinds, 20 story points done, 10 levels with secrets, 3 weapons, 10 saved values.
SaveData typicalSave() {
    SaveData save;
    save.playerInventory = {{"gear", 140}, {"crystal", 3}};
    save.playerStash = {{"gear", 12}, {"imagination", 0}};
    save.currentStoryPoint = 1'734'002;
    for (int i = 0; i < 20; ++i) save.storyPointsDone.push_back(1'000'000 + i * 7919);
    for (int i = 0; i < 10; ++i) {
        save.levelsData.push_back(
            {"level-" + std::to_string(i), 100 + i, std::vector<std::int32_t>{0, 2, 3 + i}, i % 4 - 1});
    }
    save.equippedWeapon = "hammer";
    save.weaponsUnlocked = {"sword", "hammer", "slingshot"};
    save.weaponsBought = {"sword", "hammer", "slingshot"};
    save.weaponUpgrades = {{"sword", 3}, {"hammer", 1}, {"slingshot", 2}};
    save.currentScene = "Robot Hub";
    save.previousScene = "Platformer Level";
    save.lastLevelId = "level-4";
    save.unlockedLocations = {{"harbour"}, {"hub"}, {"tower"}};
    for (int i = 0; i < 10; ++i) save.savedValues.push_back({"door-" + std::to_string(i), i % 2 ? "true" : "false"});
    return save;
}

// Many levels and saved values: a file of 40,000 bytes (the message outgrows 20,000).
SaveData largeSave() {
    SaveData save = typicalSave();
    for (int i = 0; game::saveBufferCapacity(game::encodeSaveData(save).size()) < 40'000 ||
                    game::encodeSaveData(save).size() <= 20'000;
         ++i) {
        save.levelsData.push_back({"extra-level-" + std::to_string(i), i, std::vector<std::int32_t>{1, 2, 3, 4}, 0});
        save.savedValues.push_back({"extra-key-" + std::to_string(i), "value-" + std::to_string(i)});
    }
    return save;
}

void BM_SaveRoundTrip(benchmark::State& state) {
    const SaveData save = typicalSave();
    for (auto _ : state) {
        std::vector<std::uint8_t> file = game::encodeSaveData(save);
        game::DecodeResult<SaveData> decoded = game::decodeSaveData(file);
        if (!decoded.ok()) state.SkipWithError(decoded.error().message.c_str());
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(BM_SaveRoundTrip);

// The two halves of the round trip, to see where its time goes.
void BM_SaveEncode(benchmark::State& state) {
    const SaveData save = typicalSave();
    for (auto _ : state) {
        std::vector<std::uint8_t> file = game::encodeSaveData(save);
        benchmark::DoNotOptimize(file.data());
    }
}
BENCHMARK(BM_SaveEncode);

void BM_SaveDecode(benchmark::State& state) {
    const std::vector<std::uint8_t> file = game::encodeSaveData(typicalSave());
    for (auto _ : state) {
        game::DecodeResult<SaveData> decoded = game::decodeSaveData(file);
        if (!decoded.ok()) state.SkipWithError(decoded.error().message.c_str());
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(BM_SaveDecode);

void BM_SaveDecodeLarge(benchmark::State& state) {
    const std::vector<std::uint8_t> file = game::encodeSaveData(largeSave());
    state.counters["file_bytes"] = static_cast<double>(file.size());
    for (auto _ : state) {
        game::DecodeResult<SaveData> decoded = game::decodeSaveData(file);
        if (!decoded.ok()) state.SkipWithError(decoded.error().message.c_str());
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_SaveDecodeLarge);

// One setter, from the call to the file renamed into place (flushed to the disk).
void BM_SetterWrite(benchmark::State& state) {
    char pattern[] = "/tmp/kestrel-bench-XXXXXX";
    if (!::mkdtemp(pattern)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path folder = pattern;
    {
        engine::log::Capture quiet(true);
        game::GameState::dropCurrentSaveData();
        game::GameState::setDataFolder(folder);
        game::GameState store;
        store.writeSaveData(typicalSave());
        int i = 0;
        for (auto _ : state) store.setValue(++i % 2 ? "true" : "false", "door-3");
        game::GameState::dropCurrentSaveData();
        game::GameState::setDataFolder(std::nullopt);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SetterWrite)->Unit(benchmark::kMicrosecond);

void appendI32(std::vector<std::uint8_t>& out, std::int32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
}

// A megabyte the reader must walk almost to its end before the fault shows: the new-game
// message without its end record, then a string array claiming a million elements, then
// string records until the input runs out.
std::vector<std::uint8_t> hostileMegabyte() {
    std::vector<std::uint8_t> file = game::encodeSaveData(SaveData{});
    file.resize(game::nrbf::readMessage(file).value().size - 1);
    file.push_back(17);  // ArraySingleString
    appendI32(file, 1'000'000);
    appendI32(file, 1'000'000);
    for (std::int32_t id = 2'000'000; file.size() < (1u << 20); ++id) {
        file.push_back(6);  // BinaryObjectString "x"
        appendI32(file, id);
        file.push_back(1);
        file.push_back('x');
    }
    return file;
}

void BM_RefuseHostileMegabyte(benchmark::State& state) {
    const std::vector<std::uint8_t> file = hostileMegabyte();
    for (auto _ : state) {
        game::DecodeResult<SaveData> decoded = game::decodeSaveData(file);
        if (decoded.ok()) state.SkipWithError("the hostile file was accepted");
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(BM_RefuseHostileMegabyte)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
