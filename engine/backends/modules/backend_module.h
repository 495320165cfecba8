#pragma once
// BackendModule: a real backend built as a shared module (libkestrel_openal.so, the sound device;
// libkestrel_sdl_gl.so, the window and drawing) that the game loads only when it asks for sound or
// a window, so a headless run never maps SDL, GL or OpenAL. Modules are found next to the running
// executable. A loaded module stays loaded for the process: the objects it makes live on in it.
//
// A module uses the engine's code from the executable that loads it (the executable exports its
// symbols), so there is one engine, one log and one set of component lists; only a program built
// to export them (the kestrel executable) can load one.
#include <filesystem>
#include <string>

namespace engine {

class BackendModule {
public:
    // Loads lib<name>.so from the executable's folder (once per process); false, with the reason in
    // `error`, when it is not there or does not load.
    bool load(const std::string& name, std::string& error);
    // The module's entry point `symbol`, or nullptr (with the reason in `error`).
    void* entry(const char* symbol, std::string& error) const;

    // Where modules are looked for: the folder of the running executable.
    static std::filesystem::path folder();

private:
    void* handle_ = nullptr;
};

}  // namespace engine
