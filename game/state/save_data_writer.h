#pragma once
// Writes the record straight into the bytes of one serialisation message, record for record,
// id for id, the layout the generic writer gives the record's object graph (save_data_graph.h)
// and the standard formatter gives the game's save (tests/data/save/ holds its files). Building
// no graph, it is quick enough to run after every change.
//
// Throws std::length_error for a string or array over the caps of nrbf_format.h.
#include <cstdint>
#include <vector>

#include "game/state/save_data.h"

namespace game {

// The message, from the header to the message end record, without padding.
std::vector<std::uint8_t> writeSaveDataMessage(const SaveData& save);
// The whole file: the message, then zeros up to saveBufferCapacity (save_data_codec.h).
std::vector<std::uint8_t> writeSaveDataFile(const SaveData& save);


}  // namespace game
