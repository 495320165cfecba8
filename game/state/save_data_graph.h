#pragma once
// The record as the generic object graph the standard formatter sees: class records, arrays
// and lists, with the platform's list layout and one empty element array shared by every empty
// list of secrets. nrbf::writeMessage of this graph is the reference the record's own writer
// (save_data_writer.h) is checked against.
#include "game/state/nrbf_writer.h"
#include "game/state/save_data.h"

namespace game {

nrbf::OutClass saveDataGraph(const SaveData& save);

}  // namespace game
