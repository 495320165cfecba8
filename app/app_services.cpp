#include "app/app_services.h"

namespace app {

ServiceOptions serviceOptionsFor(const CommandLine& options, const std::filesystem::path& dataFolder) {
    ServiceOptions wiring;
    wiring.dataFolder = dataFolder;  // the save file, preferences and analytics live there
    wiring.contentFolder = options.contentDir;
    // Headless runs are silent unless --audio asks for the device.
    wiring.audio = options.headless && !options.audio ? ServiceOptions::Audio::Silent : ServiceOptions::Audio::Device;
    wiring.analytics = ServiceOptions::Analytics::File;
    wiring.physics = true;
    // Headless runs decode no video: the title video ends at once.
    wiring.video = options.headless ? ServiceOptions::Video::Null : ServiceOptions::Video::Files;
    return wiring;
}

ServiceOptions checkContentServiceOptions(const std::filesystem::path& contentFolder) {
    ServiceOptions wiring;
    wiring.contentFolder = contentFolder;
    wiring.audio = ServiceOptions::Audio::Silent;
    wiring.analytics = ServiceOptions::Analytics::Off;
    wiring.physics = false;
    return wiring;
}

}  // namespace app
