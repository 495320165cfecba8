#pragma once
// `kestrel save ...`: looking into save files and making them.
//
//   kestrel save show FILE            prints the record as one JSON object
//   kestrel save write FROM.json FILE writes such an object as a save file
//
// The JSON object has the record's fifteen members in file order under their own names; the
// nested records are objects with their members' names; the lists (`savedValues`,
// `secretsFound`) are arrays of their first "_size" elements; null stands where the file has
// null. `show` prints only files the game itself would read. `write` wants every member and
// nothing else, writes through the game's own writer (atomically: an old FILE stays whole on
// failure), and writes a null it cannot keep (an array other than `playerEquipmentItems` and
// `secretsFound`, or an element of an array of records) the way the game reads it: as empty,
// or left out.
//
// Both answer 0 on success; on bad input or arguments they print one line "kestrel save: ..."
// to the error stream and answer 1 (2 for wrong arguments). Nothing throws.
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// `args` are the words after "save".
int runSaveTool(const std::vector<std::string>& args);
int runSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
