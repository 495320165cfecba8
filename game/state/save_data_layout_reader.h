#pragma once
// A quick reader for files in the very layout our writer (and the standard formatter) gives the
// record: it walks the records in the order the writer emits them and fills the record
// directly, without the generic reader's object table. Everything it accepts, the generic
// reader reads as the same record: it compares every class record and array type with the
// layout's own bytes, refuses a second definition of any object id (texts, objects and inline
// records must come with ids in the order the writer hands them out), references to anything but
// earlier texts and later objects in their turn, text that is not UTF-8 and shared arrays other
// than the empty element array of lists of secrets, and stays within the generic reader's
// limits. Anything off that path gets no answer, and the generic reader takes over (it reads
// every valid encoding and names every fault).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "game/state/save_data.h"

namespace game {

std::optional<SaveData> readSaveDataLayout(std::span<const std::uint8_t> bytes);
// The same into `save`, a new record (no copy of the record on the way out); false when the input
// is off the layout, and then `save` holds whatever was read before it left it.
bool readSaveDataLayout(std::span<const std::uint8_t> bytes, SaveData& save);

}  // namespace game
