// An update that was cut off (the process killed, the machine switched off)
// may have left the database half changed: a package's autocommit section
// commits statement by statement, so a second run of the same package fails
// on what the first one already did. Before its first script a run therefore
// leaves a mark beside its backups naming the backup it made; the mark goes
// when the run ends. A run that finds the mark of an unfinished run of the
// same database goes back to that backup first and then updates as usual.

#include "updater/update_connection.h"
#include "updater/update_engine.h"

#include "platform/durable_file.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace lx::upd {

namespace {

struct UpdateMark
{
    std::string Database;
    int Task = 0;
    int BeginVersion = 0;
    int EndVersion = 0;
    BackupDescriptor Backup;
};

const char *const kMarkComment =
    "# Обновление базы данных начато и не завершено. Следующее обновление сначала "
    "восстановит базу данных из резервной копии, сделанной перед ним.";

std::uint64_t Fnv1a(const std::string &text)
{
    std::uint64_t h = 14695981039346656037ull;
    for (const unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::optional<std::uint64_t> Number(const std::string &text)
{
    if (text.empty() || text.size() > 20 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    try {
        return std::stoull(text);
    } catch (const std::exception &) {
        return std::nullopt; // beyond 64 bits
    }
}

std::string Compose(const UpdateMark &m)
{
    const BackupDescriptor &b = m.Backup;
    std::string text = std::string(kMarkComment) + "\n";
    text += "database=" + m.Database + "\n";
    text += "task=" + std::to_string(m.Task) + "\n";
    text += "begin=" + std::to_string(m.BeginVersion) + "\n";
    text += "end=" + std::to_string(m.EndVersion) + "\n";
    text += "backup=" + b.BackupFile + "\n";
    text += "server=" + b.Server + "\n";
    text += "path=" + b.DatabasePath + "\n";
    if (b.FileSize) {
        text += "size=" + std::to_string(*b.FileSize) + "\n";
        text += "digest=" + std::to_string(b.FileDigest) + "\n";
    }
    return text;
}

// The mark as written by Compose; nothing (with the reason) for anything else.
std::optional<UpdateMark> Parse(const std::string &text, std::string &problem)
{
    UpdateMark m;
    std::istringstream in(text);
    std::string line;
    bool database = false, task = false, begin = false, end = false, backup = false, path = false;
    std::optional<std::uint64_t> size, digest;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) {
            problem = "строка без знака \"=\"";
            return std::nullopt;
        }
        const std::string key = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        auto number = [&](int &out, bool &seen) {
            const auto n = Number(value);
            if (!n || *n > 1000000000)
                return false;
            out = static_cast<int>(*n);
            seen = true;
            return true;
        };
        bool ok = true;
        if (key == "database")
            m.Database = value, database = true;
        else if (key == "task")
            ok = number(m.Task, task);
        else if (key == "begin")
            ok = number(m.BeginVersion, begin);
        else if (key == "end")
            ok = number(m.EndVersion, end);
        else if (key == "backup")
            m.Backup.BackupFile = value, backup = true;
        else if (key == "server")
            m.Backup.Server = value;
        else if (key == "path")
            m.Backup.DatabasePath = value, path = true;
        else if (key == "size")
            ok = (size = Number(value)).has_value();
        else if (key == "digest")
            ok = (digest = Number(value)).has_value();
        if (!ok) {
            problem = "неверное значение \"" + key + "\"";
            return std::nullopt;
        }
    }
    if (!(database && task && begin && end && backup && path) ||
        size.has_value() != digest.has_value()) {
        problem = "не хватает сведений";
        return std::nullopt;
    }
    m.Backup.Task = m.Task;
    m.Backup.TaskVersion = m.BeginVersion;
    if (size) {
        m.Backup.FileSize = static_cast<std::uintmax_t>(*size);
        m.Backup.FileDigest = *digest;
    }
    return m;
}

bool OneLine(const std::string &value)
{
    return value.find_first_of("\r\n") == std::string::npos;
}

} // namespace

fs::path UpdateEngine::InterruptedUpdateMark() const
{
    // Beside the backups when they are kept on this machine, so that the
    // program's next start finds it; else in the folder the run started in.
    fs::path folder = StartFolder;
    std::error_code ec;
    if (!Trim(Settings.BackupFolder.string()).empty() &&
        fs::is_directory(Settings.BackupFolder, ec))
        folder = Settings.BackupFolder;
    char name[64];
    std::snprintf(name, sizeof name, "update-in-progress-%016llx.txt",
                  static_cast<unsigned long long>(
                      Fnv1a(DatabaseName() + "\n" + std::to_string(Settings.Task))));
    return folder / name;
}

bool UpdateEngine::ResumeInterruptedUpdate()
{
    const fs::path file = InterruptedUpdateMark();
    std::error_code ec;
    if (!fs::exists(file, ec))
        return true;
    // A mark is a few lines: a large file is not read at all.
    const std::uintmax_t size = fs::file_size(file, ec);
    std::string problem;
    std::optional<UpdateMark> mark;
    if (!ec && size <= 65536) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        mark = Parse(all.str(), problem);
    }
    if (!mark) {
        // This run writes its own mark over it.
        LogBoth("Отметка о незавершенном обновлении " + file.string() +
                " не прочитана: " + (problem.empty() ? "слишком большой файл" : problem) + ".");
        return true;
    }
    if (mark->Database != DatabaseName() || mark->Task != Settings.Task)
        return true; // another database's mark that happens to share the name

    OpenConnection();
    const int current = TaskVersion(mark->Task);
    const bool unfinished = mark->BeginVersion == mark->EndVersion
                                ? current == mark->BeginVersion
                                : current >= mark->BeginVersion && current < mark->EndVersion;
    if (!unfinished) {
        // The run reached its end version and was cut off just before it
        // removed its mark: the database is whole, and work may have been
        // done in it since.
        WriteLog("Отметка о незавершенном обновлении удалена: база данных уже имеет версию " +
                 std::to_string(current) + ".");
        fs::remove(file, ec);
        return true;
    }

    LogBoth("Предыдущее обновление базы данных (с версии " + std::to_string(mark->BeginVersion) +
            " до версии " + std::to_string(mark->EndVersion) +
            ") было прервано. База данных восстанавливается из резервной копии, сделанной перед "
            "ним: " +
            mark->Backup.BackupFile);
    const BackupDescriptor made = LastBackup;
    LastBackup = mark->Backup;
    LastBackup.Password = Settings.Password;
    try {
        RestoreFromBackup();
    } catch (const std::exception &e) {
        LastBackup = made;
        const std::string line =
            "Прерванное обновление не может быть продолжено: база данных не восстановлена из "
            "резервной копии, сделанной перед ним. Обратитесь к системному администратору.";
        LogBoth(line);
        if (Events.OnSectionError)
            Events.OnSectionError(line);
        m_view->SetStatus(kRestoreFailedStatus, true);
        return false;
    }
    BackupDone = true;
    m_resumedFrom = current;
    OpenConnection();
    return true;
}

void UpdateEngine::MarkUpdateRunning(int endVersion)
{
    // Without a backup there is nothing to go back to.
    if (!BackupDone || !LastBackup.TaskVersion)
        return;
    UpdateMark m;
    m.Database = DatabaseName();
    m.Task = Settings.Task;
    m.BeginVersion = *LastBackup.TaskVersion;
    m.EndVersion = std::max(endVersion, m.BeginVersion);
    m.Backup = LastBackup;
    const fs::path file = InterruptedUpdateMark();
    if (!OneLine(m.Database) || !OneLine(m.Backup.BackupFile) || !OneLine(m.Backup.Server) ||
        !OneLine(m.Backup.DatabasePath)) {
        WriteLog("Отметка о начатом обновлении не записана: имя файла содержит перевод строки.");
        return;
    }
    // The run is as safe as it was without the mark; it goes on.
    if (const int error = platform::writeFileDurably(file, Compose(m)); error != 0)
        LogBoth("Отметка о начатом обновлении " + file.string() +
                " не записана: " + std::strerror(error));
}

void UpdateEngine::ClearUpdateMark()
{
    std::error_code ec;
    fs::remove(InterruptedUpdateMark(), ec);
}

} // namespace lx::upd
