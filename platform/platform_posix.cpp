/*
 * Linux side of the platform layer. It finds the executable's folder through /proc/self/exe and
 * builds the per-user XDG folders. It also does case-insensitive path lookup, opens files through
 * xdg-open, and loads libraries through dlopen.
 */
#include "platform/platform.h"

#include <cstdlib>
#include <dlfcn.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace fs = std::filesystem;

namespace lx::platform {

fs::path executableFolder()
{
    std::error_code ec;
    // When the link cannot be read, this falls back to the current working folder, which may not
    // be the executable's folder.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return fs::current_path();
    return exe.parent_path();
}

// An unset or empty variable falls back to HOME plus the given subfolder, and with no HOME to the
// system temporary folder. "lanerix" is appended in every case.
static fs::path xdgFolder(const char *var, const char *fallback)
{
    fs::path base;
    if (const char *v = std::getenv(var); v && *v)
        base = v;
    else if (const char *home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / fallback;
    else
        base = fs::temp_directory_path();
    return base / "lanerix";
}

fs::path userConfigFolder()
{
    return xdgFolder("XDG_CONFIG_HOME", ".config");
}
fs::path userDataFolder()
{
    return xdgFolder("XDG_DATA_HOME", ".local/share");
}

fs::path findCaseInsensitive(const fs::path &base, const std::string &relative)
{
    // Splits on both slash kinds and drops empty components, so "a\b//c" gives the three parts a,
    // b and c.
    std::vector<std::string> parts;
    std::string cur;
    for (char c : relative) {
        if (c == '\\' || c == '/') {
            if (!cur.empty())
                parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty())
        parts.push_back(cur);

    fs::path asWritten = base;
    for (const auto &p : parts)
        asWritten /= p;
    // The names come from files the program reads (update packages among
    // them): a name the system refuses, too long for one, is simply not found.
    std::error_code ec;
    if (fs::exists(asWritten, ec))
        return asWritten;

    // Walks one component at a time. An exact name is taken first, otherwise the first directory
    // entry that matches under strcasecmp, so the order of directory entries decides which of
    // several case variants wins.
    fs::path at = base;
    for (const auto &p : parts) {
        fs::path exact = at / p;
        if (fs::exists(exact, ec)) {
            at = exact;
            continue;
        }
        bool found = false;
        // An unreadable folder ends the loop with ec set, which counts as not found.
        for (fs::directory_iterator it(at, ec), end; !ec && it != end; it.increment(ec)) {
            if (strcasecmp(it->path().filename().c_str(), p.c_str()) == 0) {
                at = it->path();
                found = true;
                break;
            }
        }
        if (!found)
            return asWritten;
    }
    return at;
}

bool shellOpen(const std::string &target)
{
    const char *argv[] = {"xdg-open", target.c_str(), nullptr};
    pid_t pid;
    // Waits for xdg-open itself to finish. True only when it exits normally with status 0.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char **>(argv), environ) != 0)
        return false;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void *loadLibrary(const fs::path &file, std::string *error)
{
    // RTLD_NOW resolves every symbol at load, so a library lacking one fails here rather than at
    // its first call. RTLD_LOCAL keeps its symbols out of later lookups made for other libraries.
    void *h = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h && error)
        *error = dlerror();
    return h;
}

void *librarySymbol(void *handle, const char *name)
{
    return dlsym(handle, name);
}

void unloadLibrary(void *handle)
{
    if (handle)
        dlclose(handle);
}

std::string sharedLibraryFileName(const std::string &baseName)
{
    return "lib" + baseName + ".so";
}

} // namespace lx::platform
