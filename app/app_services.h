#pragma once
// The wiring the kestrel command line asks for: its data folder, its content folder, its sound.
// main() builds the game's services from it, and so do the tests that check the app's wiring.
#include <filesystem>

#include "app/command_line.h"
#include "app/wiring/services.h"

namespace app {

ServiceOptions serviceOptionsFor(const CommandLine& options, const std::filesystem::path& dataFolder);
// What `kestrel check-content` needs: the content folder's sounds and meshes, nothing saved.
ServiceOptions checkContentServiceOptions(const std::filesystem::path& contentFolder);

}  // namespace app
