#pragma once
// Where the game's content is, so it starts from any folder. In order:
//   1. the folder given (--content DIR, or check-content's DIR);
//   2. the source tree this build was configured from (its content/, baked in at configure time),
//      while it is still there;
//   3. an installed data folder next to the executable: <prefix>/share/kestrel/content for
//      <prefix>/bin/kestrel (what `cmake --install` makes);
//   4. content/ in the current folder.
// `given` empty: not given. A folder counts when it holds scenes/. The first that does is taken; when none does, the
// answer is the given folder (or content/) and loading reports what is missing.
#include <filesystem>
#include <string>

namespace app {

std::string findContentFolder(const std::string& given);

// The same with the places to look spelled out (tests).
std::string findContentFolder(const std::string& given, const std::filesystem::path& sourceContent,
                              const std::filesystem::path& executable);

}  // namespace app
