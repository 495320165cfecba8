#pragma once
// The save file: one binary serialisation message whose root is the SaveData record, followed
// by zero bytes up to the capacity of the buffer it was written into (10,000 bytes, doubled
// while the message does not fit).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "game/state/decode_result.h"
#include "game/state/save_data.h"

namespace game {

inline constexpr std::size_t kSaveBufferInitialCapacity = 10'000;

// Class library of every record the game defines.
inline constexpr const char* kSaveDataLibrary = "GameCode, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Decoding refuses records whose strings and elements would take more than this once copied
// out of the message (shared references can multiply a small file).
inline constexpr std::size_t kMaxDecodedSaveBytes = std::size_t{64} << 20;

// 10,000 * 2^k, the smallest that holds `messageBytes`.
std::size_t saveBufferCapacity(std::size_t messageBytes);

// The whole file: the message, then zeros up to saveBufferCapacity. Throws std::length_error
// for a string or array over the format's caps (nrbf_format.h) rather than write a file that
// would not read back.
std::vector<std::uint8_t> encodeSaveData(const SaveData& save);

// Reads the message at the start of `file` (anything after its end record is ignored).
// Members are matched by name; members the record does not have are ignored; a missing member
// is an error. Class names must match (lists by their element type); library names and
// versions are not checked. Every fault is refused with a message naming the member path and byte offset.
// Files in the writer's own layout take a quick path (save_data_layout_reader.h) whose answer
// is the same.
DecodeResult<SaveData> decodeSaveData(std::span<const std::uint8_t> file);

// The same through the generic reader alone, whatever the layout (for checks of the quick path).
DecodeResult<SaveData> decodeSaveDataThroughMessage(std::span<const std::uint8_t> file);

}  // namespace game
