// qvupdate-wizard: loads the updater library by name from beside this program
// (or through the dynamic loader's search) and runs its stand-alone wizard.
// The wizard works in the current folder; an installed one works in the
// shared data folder, as the program does.

#include "platform/platform.h"
#include "updater/qvupdate_api.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main()
{
    const std::filesystem::path data = lx::platform::compiledLayout().data;
    if (!data.empty() && lx::platform::programFolder() == data) {
        if (const std::string problem = lx::platform::prepareSharedDataFolder(); !problem.empty())
            std::fprintf(stderr, "qvupdate-wizard: %s\n", problem.c_str());
        std::error_code ec;
        std::filesystem::current_path(data, ec);
    }
    const std::string name = lx::platform::sharedLibraryFileName("QVUpdate");
    std::string error;
    void *lib = lx::platform::loadLibrary(lx::platform::executableFolder() / name, &error);
    if (!lib)
        lib = lx::platform::loadLibrary(name, &error);
    if (!lib) {
        std::fprintf(stderr, "qvupdate-wizard: %s\n", error.c_str());
        return 1;
    }
    auto run = reinterpret_cast<qv::TQVUpdate_RunStandalone>(
        lx::platform::librarySymbol(lib, qv::kExportRunStandalone));
    if (!run) {
        std::fprintf(stderr, "qvupdate-wizard: %s: no entry point %s\n", name.c_str(),
                     qv::kExportRunStandalone);
        lx::platform::unloadLibrary(lib);
        return 1;
    }
    run();
    lx::platform::unloadLibrary(lib);
    return 0;
}
