#pragma once
// Files the tools write (a save, a screenshot, a recording, a report) go into folders that exist:
// a mistyped path must fail and say so, not make folders wherever it points, and must fail
// before the work that would fill the file is done.
#include <filesystem>
#include <string>

namespace app {

// Empty when `file` can go where it points (its folder exists; a bare name goes in the current
// folder); else the reason, naming the file and the folder.
std::string outputFolderProblem(const std::filesystem::path& file);

}  // namespace app
