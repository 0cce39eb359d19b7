/*
 * Finds a Firebird client library file by checking three places in turn: the given folder, the
 * "lib" folder under the FIREBIRD environment variable, and the loaded library that exports
 * fb_get_master_interface. FindIn tries kClientNames in array order. Filesystem errors go into an
 * error_code, so a folder that cannot be read counts as not found.
 */
#include "updater/client_library.h"

#include <cstdlib>
#include <dlfcn.h>

namespace fs = std::filesystem;

namespace lx::upd {

static const char *const kClientNames[] = {"libfbclient.so", "libfbclient.so.2", "libgds.so"};

static fs::path FindIn(const fs::path &folder)
{
    std::error_code ec;
    for (const char *name : kClientNames) {
        if (fs::is_regular_file(folder / name, ec))
            return folder / name;
    }
    return {};
}

fs::path FindClientLibrary(const fs::path &currentFolder)
{
    if (fs::path p = FindIn(currentFolder); !p.empty())
        return p;
    if (const char *root = std::getenv("FIREBIRD"); root && *root) {
        std::error_code ec;
        if (fs::is_directory(fs::path(root) / "lib", ec)) {
            if (fs::path p = FindIn(fs::path(root) / "lib"); !p.empty())
                return p;
        }
    }
    // The client the dynamic loader gave this process.
    if (void *sym = dlsym(RTLD_DEFAULT, "fb_get_master_interface")) {
        Dl_info info{};
        // dladdr names the shared object that holds the symbol; if it fails or gives an empty
        // name, an empty path is returned.
        if (dladdr(sym, &info) && info.dli_fname && *info.dli_fname)
            return fs::path(info.dli_fname);
    }
    return {};
}

} // namespace lx::upd
