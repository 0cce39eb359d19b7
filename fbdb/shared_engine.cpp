/*
 * Builds a per-user engine folder in which each entry is a symbolic link into the system
 * installation, except firebird.conf, which is the system's text with kSharedMode appended.
 * useSharedEmbeddedEngine then points the FIREBIRD variable at that folder. Each helper returns an
 * empty string on success or a message on failure, and makeSharedEngineRoot stops at the first
 * failure. Writes go through a temporary file and a rename, and correct links and an unchanged
 * configuration are left alone, so repeated or concurrent runs end with the same folder.
 */
#include "fbdb/shared_engine.h"

#include "platform/platform.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace fb {

namespace {

const char *const kSharedMode =
    "\n# Lanerix: the embedded engine of every process works on the same\n"
    "# database files at once (each process keeps its own page cache, the\n"
    "# locks are shared through the lock folder).\n"
    "ServerMode = SuperClassic\n"
    "DefaultDbCachePages = 2048\n";

std::string readAll(const fs::path &file, bool &ok)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that cannot be opened leaves the stream failed without eof, so ok is false. A full
    // read ends at eof, so ok is true.
    ok = in.good() || in.eof();
    return text.str();
}

// Replaces `file` by `text` in one rename, unless it already says exactly that.
std::string writeIfDifferent(const fs::path &file, const std::string &text)
{
    bool ok = false;
    if (readAll(file, ok) == text && ok)
        return {};
    // The process id in the name keeps concurrent processes from writing the same temporary file.
    // The rename replaces the target in one step.
    const fs::path tmp = file.string() + "." + std::to_string(::getpid()) + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out)
            return "не удалось записать " + tmp.string();
    }
    std::error_code ec;
    fs::rename(tmp, file, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return "не удалось записать " + file.string();
    }
    return {};
}

// A link root/name -> target, made again when it points elsewhere.
std::string link(const fs::path &target, const fs::path &at)
{
    std::error_code ec;
    if (fs::is_symlink(at, ec)) {
        // A link that already points at target is kept. One that points elsewhere is removed and
        // made again.
        if (fs::read_symlink(at, ec) == target && !ec)
            return {};
        fs::remove(at, ec);
    }
    fs::create_symlink(target, at, ec);
    // Another process made the same link a moment earlier.
    if (ec && !(fs::is_symlink(at) && fs::read_symlink(at, ec) == target))
        return "не удалось создать ссылку " + at.string() + ": " + ec.message();
    return {};
}

} // namespace

fs::path systemEngineRoot()
{
    return LX_FIREBIRD_ROOT;
}

std::string makeSharedEngineRoot(const fs::path &system, const fs::path &root)
{
    std::error_code ec;
    bool ok = false;
    const std::string conf = readAll(system / "firebird.conf", ok);
    if (!ok || !fs::is_directory(system / "plugins", ec))
        return "нет установки сервера баз данных в " + system.string();
    fs::create_directories(root, ec);
    if (ec)
        return "не удалось создать папку " + root.string() + ": " + ec.message();
    // firebird.conf is skipped here because the folder gets its own copy, written last.
    for (const fs::directory_entry &e : fs::directory_iterator(system, ec)) {
        const fs::path name = e.path().filename();
        if (name == "firebird.conf")
            continue;
        if (std::string problem = link(e.path(), root / name); !problem.empty())
            return problem;
    }
    if (ec)
        return "не удалось прочитать папку " + system.string() + ": " + ec.message();
    return writeIfDifferent(root / "firebird.conf", conf + kSharedMode);
}

void useSharedEmbeddedEngine()
{
    // A non-empty FIREBIRD names an engine folder already, and it is used as is.
    if (const char *root = std::getenv("FIREBIRD"); root && *root)
        return;
    const fs::path root = lx::platform::userCacheFolder() / "firebird";
    // FIREBIRD is set only when the whole folder was made. Otherwise the engine keeps its default
    // mode.
    if (makeSharedEngineRoot(systemEngineRoot(), root).empty())
        ::setenv("FIREBIRD", root.c_str(), 1);
}

} // namespace fb
