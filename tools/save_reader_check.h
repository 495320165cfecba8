#pragma once
// What must hold for any bytes given to the save reader: they are refused with an error, or
// read as a record that the writer writes (without throwing) and the reader reads back as the
// same record, and writing that again gives the same bytes; and the quick path for our own
// layout answers exactly what the generic reader answers. The fuzz target checks it on
// generated inputs; the tests replay the fuzz corpus through it.
#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <vector>

#include "game/state/save_data_codec.h"

namespace tools {

// Empty when the invariant holds, else what went wrong.
inline std::string saveReaderFault(std::span<const std::uint8_t> input) {
    const game::DecodeResult<game::SaveData> decoded = game::decodeSaveData(input);
    const game::DecodeResult<game::SaveData> generic = game::decodeSaveDataThroughMessage(input);
    if (decoded.ok() != generic.ok()) return "the quick path and the generic reader disagree on accepting";
    if (!decoded.ok()) {
        if (decoded.error().message != generic.error().message) return "the two readers name different faults";
        return decoded.error().message.empty() ? "refused without a message" : "";
    }
    if (!(decoded.value() == generic.value())) return "the quick path and the generic reader read different records";
    std::vector<std::uint8_t> written;
    try {
        written = game::encodeSaveData(decoded.value());
    } catch (const std::exception& error) {
        return std::string("a record that was read cannot be written: ") + error.what();
    }
    const game::DecodeResult<game::SaveData> again = game::decodeSaveData(written);
    if (!again.ok()) return "what the writer wrote is refused: " + again.error().message;
    if (!(again.value() == decoded.value())) return "the record changed on the way through the writer";
    if (game::encodeSaveData(again.value()) != written) return "writing the record again gives other bytes";
    return "";
}

}  // namespace tools
