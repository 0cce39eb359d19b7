// The parts of the update context that only the stand-alone wizard uses: its
// update list, the users file and the closing work of its window.

#include "common/errors.h"
#include "updater/package_archive.h"
#include "updater/update_engine.h"

namespace fs = std::filesystem;

namespace lx::upd {

WizardUpdateList UpdateEngine::BuildWizardUpdateList(bool log)
{
    WizardUpdateList list;
    const int task = Settings.Task;
    BuildUpdateList(task, -1);
    list.BatchEnabled = Updates.size() > 1;
    if (log) {
        std::string name;
        for (const auto &t : Tasks)
            if (t.Task == task)
                name = t.DisplayName;
        WriteLog("Номер выбранной задачи " + std::to_string(task) + " (" + name + ")");
        WriteLog("");
    }
    const int current = TaskVersion(task);
    if (!Settings.PackageUpdating)
        BuildUpdateList(task, current);
    if (Updates.size() > 1)
        SortUpdateList(Updates);
    list.BatchVisible = !Updates.empty();

    for (size_t i = 0; i < Updates.size(); ++i) {
        const TUpdateRecord &r = Updates[i];
        if (r.Task != task)
            continue;
        std::string text;
        if (r.GlobalKind == kGlobalBegin)
            text = "Предварительное обновление";
        else if (r.GlobalKind == kGlobalEnd)
            text = "Заключительное обновление";
        else if (r.BeginVersion < current)
            continue;
        else
            text = "Обновление с версии " + std::to_string(r.BeginVersion) + " до " +
                   std::to_string(r.EndVersion);
        if (!Trim(r.Caption).empty())
            text += " (" + r.Caption + ")";
        list.Rows.push_back({text, static_cast<int>(i)});
    }
    return list;
}

void UpdateEngine::SaveUsers()
{
    const fs::path file = StartFolder / "updusers.txt";
    if (!Users.empty()) {
        // A file refused when read still holds its users: the list in memory
        // lacks them, and writing it would lose them all.
        if (!UsersFileError.empty())
            throw lx::Error("Список пользователей не записан в файл \"" + file.string() +
                            "\": файл не был прочитан и не перезаписывается, чтобы не потерять "
                            "пользователей в нем. Введенные пользователи действуют до закрытия "
                            "окна.");
        WriteUsersFile(file, Users);
    } else if (UsersFileError.empty()) {
        // The last user was deleted: the file would bring them back, with
        // their password, at the next start. A file that was refused when
        // read is not this list's to drop.
        std::error_code ec;
        fs::remove(file, ec);
    }
}

void UpdateEngine::CloseWizard()
{
    ChangeFolder(StartFolder);
    RemoveUnpackedPackages();
    // A temporary folder left over from an earlier run goes too, unless the
    // packages themselves live in it.
    RemoveTempFolder(TempPackageFolder, Settings.UpdateFolder);
    Settings.Macros.clear();
    try {
        CloseConnection();
    } catch (const std::exception &e) {
        WriteLog(e.what());
    }
    SaveUsers();
}

} // namespace lx::upd
