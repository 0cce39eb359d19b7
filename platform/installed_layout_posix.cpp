// The program folder of a build tree and of an installed program, and the
// shared data folder an installed program works in.
#include "platform/platform.h"
#include "platform/shipped_folder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace lx::platform {

namespace {

// Folders and files of the shared data folder: the group (set by the setgid
// folder) reads and writes them, others nothing.
constexpr fs::perms kDataFolderPerms =
    fs::perms::owner_all | fs::perms::group_all | fs::perms::set_gid;
constexpr fs::perms kDataFilePerms =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write;

// The folders every program folder has, whether shipped defaults exist or not.
constexpr const char *kDataFolders[] = {
    "DataBase", "DataBase/QVADDRESS", "BACKUP", "OUTPUT", "Update", "TEMPLATE"};

bool sameFolder(const fs::path &a, const fs::path &b)
{
    std::error_code ec;
    const bool same = fs::equivalent(a, b, ec);
    return !ec && same;
}

bool sameContent(const fs::path &a, const fs::path &b)
{
    std::error_code ec;
    if (fs::file_size(a, ec) != fs::file_size(b, ec) || ec)
        return false;
    std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
    return x && y &&
           std::equal(std::istreambuf_iterator<char>(x), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(y), std::istreambuf_iterator<char>());
}

void makeFolder(const fs::path &folder)
{
    if (fs::create_directories(folder))
        fs::permissions(folder, kDataFolderPerms, fs::perm_options::add);
}

// Update packages belong to the program version: a shipped one replaces its
// older copy. Everything else (templates) is the clinic's once copied.
bool shippedWithProgram(const fs::path &relative)
{
    return !relative.empty() && *relative.begin() == "Update";
}

} // namespace

InstalledLayout compiledLayout()
{
#if defined(LANERIX_INSTALLED_PROGRAMS) && defined(LANERIX_INSTALLED_DATA) &&                      \
    defined(LANERIX_INSTALLED_DEFAULTS)
    return {LANERIX_INSTALLED_PROGRAMS, LANERIX_INSTALLED_DATA, LANERIX_INSTALLED_DEFAULTS};
#else
    return {};
#endif
}

fs::path resolveProgramFolder(const fs::path &exeFolder, const std::string &home,
                              const InstalledLayout &layout)
{
    if (!home.empty())
        return fs::absolute(home);
    if (!layout.programs.empty() && !layout.data.empty() && sameFolder(exeFolder, layout.programs))
        return layout.data;
    return exeFolder;
}

bool runningInstalled()
{
    const fs::path programs = compiledLayout().programs;
    return !programs.empty() && sameFolder(executableFolder(), programs);
}

fs::path programFolder()
{
    const char *home = std::getenv("LANERIX_HOME");
    return resolveProgramFolder(executableFolder(), home ? home : "", compiledLayout());
}

fs::path shippedFolder()
{
    return runningInstalled() ? compiledLayout().defaults : executableFolder();
}

std::vector<fs::path> fillDataFolder(const fs::path &defaults, const fs::path &data)
{
    std::vector<fs::path> written;
    makeFolder(data);
    for (const char *sub : kDataFolders)
        makeFolder(data / sub);
    std::error_code ec;
    if (!fs::is_directory(defaults, ec))
        return written;
    for (const auto &entry : fs::recursive_directory_iterator(defaults)) {
        const fs::path relative = fs::relative(entry.path(), defaults);
        const fs::path target = data / relative;
        if (entry.is_directory()) {
            makeFolder(target);
            continue;
        }
        if (!entry.is_regular_file())
            continue;
        const bool exists = fs::exists(fs::symlink_status(target));
        if (exists && (!shippedWithProgram(relative) || sameContent(entry.path(), target)))
            continue;
        // Written beside the target and renamed over it, so a reader never
        // meets half a package.
        const fs::path part = target.string() + ".part";
        fs::copy_file(entry.path(), part, fs::copy_options::overwrite_existing);
        fs::permissions(part, kDataFilePerms);
        fs::rename(part, target);
        written.push_back(target);
    }
    return written;
}

std::string prepareSharedDataFolder()
{
    const InstalledLayout layout = compiledLayout();
    if (const char *home = std::getenv("LANERIX_HOME"); home && *home)
        return {};
    if (resolveProgramFolder(executableFolder(), "", layout) != layout.data || layout.data.empty())
        return {};
    // The folder is closed to everybody outside its group: say so plainly
    // rather than with the first file that cannot be read.
    std::error_code ec;
    if (fs::exists(layout.data, ec) && ::access(layout.data.c_str(), R_OK | W_OK | X_OK) != 0)
        return "Нет доступа к общей папке программы " + layout.data.string() +
               ": пользователь должен входить в группу lanerix.";
    // Group members share the databases and files: write them group-writable,
    // and keep patients' data from other users of the computer.
    const mode_t old = ::umask(0);
    ::umask((old & ~mode_t(0070)) | 0007);
    std::string problem;
    try {
        fillDataFolder(layout.defaults, layout.data);
    } catch (const fs::filesystem_error &e) {
        problem = e.what();
    }
    // The engine's default lock folder belongs to the database server's
    // account; users of the group share this one instead (even when a default
    // file could not be copied, the databases stay usable).
    const fs::path lock = layout.data / ".firebird";
    try {
        makeFolder(lock);
    } catch (const fs::filesystem_error &e) {
        problem = e.what();
    }
    setenv("FIREBIRD_LOCK", lock.c_str(), 0);
    return problem;
}

} // namespace lx::platform
