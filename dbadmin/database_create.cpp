#include "dbadmin/database_create.h"

#include "common/errors.h"
#include "fbdb/sql_script.h"
#include "platform/platform.h"

#include <functional>
#include <system_error>

namespace fs = std::filesystem;

namespace lx::dbadmin {

namespace {

std::string_view script(std::string_view name)
{
    const std::string_view text = embeddedSqlScript(name);
    if (text.empty())
        throw lx::Error("В программе нет скрипта " + std::string(name));
    return text;
}

// Creates the database and runs the scripts in order; on any failure the new
// database is dropped again.
void createWithScripts(const fb::ConnectParams &params, const std::vector<std::string_view> &names)
{
    // Building without synchronous writes is many times faster; the file is
    // discarded on any failure, and the wanted mode is set once it is complete.
    fb::ConnectParams building = params;
    building.forcedWrites = false;
    fb::Database db;
    try {
        db.create(building);
    } catch (const fb::Error &e) {
        throw lx::Error("Не удалось создать базу данных " + params.database + ": " + e.what());
    }
    try {
        fb::Transaction tr(db);
        for (std::string_view name : names) {
            const std::vector<fb::ScriptStatement> statements =
                fb::splitScript(script(name), {}, std::string(name));
            fb::runScript(tr, statements);
            if (tr.isActive())
                tr.commit();
        }
    } catch (const std::exception &e) {
        std::string text = "Ошибка создания базы данных " + params.database + ": " + e.what();
        if (const auto *se = dynamic_cast<const fb::ScriptError *>(&e))
            text += " (скрипт " + se->statement().source + ", строка " +
                    std::to_string(se->statement().line + 1) + ")";
        try {
            db.dropDatabase();
        } catch (const std::exception &) {
            // The original failure is what matters to the caller.
        }
        throw lx::Error(text);
    }
    db.detach();
    fb::ConnectParams finished = params;
    finished.forcedWrites = params.forcedWrites.value_or(true);
    db.attach(finished);
    db.detach();
}

// A path component that already exists in some letter case, or the name as written.
fs::path existingOrNew(const fs::path &folder, const std::string &name)
{
    return platform::findCaseInsensitive(folder, name);
}

ProgramFolderFile ensureDatabase(const fs::path &folder, const std::string &fileName,
                                 const std::function<void(const fb::ConnectParams &)> &create,
                                 const std::string &adminPassword)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        throw lx::Error("Не удалось создать папку " + folder.string() + ": " + ec.message());

    const fs::path file = existingOrNew(folder, fileName);
    if (fs::exists(file))
        return {file, false};

    // Built under a temporary name: a file with the real name is always complete.
    const fs::path building = folder / (fileName + ".creating");
    fs::remove(building, ec);
    fb::ConnectParams params;
    params.database = building.string();
    params.password = adminPassword;
    create(params);
    fs::rename(building, file, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(building, ignored);
        throw lx::Error("Не удалось переименовать " + building.string() + " в " + file.string() +
                        ": " + ec.message());
    }
    return {file, true};
}

} // namespace

int currentDatabaseVersion()
{
    return LX_DB_VERSION;
}

std::vector<std::string_view> certificateScripts(int version)
{
    // A new database runs the same steps an old one is updated through.
    static constexpr std::string_view steps[] = {"certdb/v10.sql", "certdb/v10_to_v11.sql",
                                                 "certdb/v11_to_v12.sql"};
    constexpr int first = 10;
    if (version < first || version > currentDatabaseVersion())
        throw lx::Error("Неизвестная версия базы данных: " + std::to_string(version));
    return {std::begin(steps), std::begin(steps) + (version - first + 1)};
}

void createCertificateDatabase(const fb::ConnectParams &params, int version)
{
    const std::vector<std::string_view> names = certificateScripts(version);
    fb::ConnectParams p = params;
    p.dialect = 3;
    createWithScripts(p, names);
}

void createAddressDatabase(const fb::ConnectParams &params)
{
    fb::ConnectParams p = params;
    p.dialect = 1;
    createWithScripts(p, {"address/address.sql"});
}

std::vector<ProgramFolderFile> initProgramFolder(const fs::path &programFolder, int version,
                                                 std::string adminPassword)
{
    certificateScripts(version); // refuses an unknown version before anything is made

    std::vector<ProgramFolderFile> result;
    const fs::path dbFolder = existingOrNew(programFolder, "DataBase");
    result.push_back(ensureDatabase(
        dbFolder, "BDLPU.FDB",
        [version](const fb::ConnectParams &p) { createCertificateDatabase(p, version); },
        adminPassword));

    const fs::path addressFolder = existingOrNew(dbFolder, "QVADDRESS");
    result.push_back(ensureDatabase(
        addressFolder, "ADDRESS.FDB", [](const fb::ConnectParams &p) { createAddressDatabase(p); },
        adminPassword));
    return result;
}

} // namespace lx::dbadmin
