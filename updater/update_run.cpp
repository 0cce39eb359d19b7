// Preparing, validating and running updates, one or a batch, and the
// script runner's error handling.

#include "updater/update_connection.h"
#include "updater/update_engine.h"

#include "common/errors.h"
#include "encoding/encoding.h"
#include "fbdb/fbdb.h"
#include "fbdb/sql_script.h"
#include "platform/platform.h"

#include <cstdio>

namespace fs = std::filesystem;

namespace lx::upd {

namespace {

// True when at least one line holds more than blanks after Trim; an empty list or one of blank
// lines counts as no section, so the callers skip it.
bool HasText(const std::vector<std::string> &lines)
{
    for (const auto &l : lines)
        if (!Trim(l).empty())
            return true;
    return false;
}

// Every line, the last one too, is followed by '\n': {"a","b"} gives "a\nb\n" and an empty list
// gives "". SplitLines can split the result back into the same lines.
std::string Join(const std::vector<std::string> &lines)
{
    std::string text;
    for (const auto &l : lines) {
        text += l;
        text += '\n';
    }
    return text;
}

// The heading of one package on the log page. Only the two global kinds get fixed texts; a record
// with GlobalKind -1 or 0 shows its versions, e.g. "5 до 6".
std::string VersionsLine(const TUpdateRecord &r)
{
    if (r.GlobalKind == kGlobalBegin)
        return "Предварительное обновление...";
    if (r.GlobalKind == kGlobalEnd)
        return "Заключительное обновление...";
    return "Обновление с версии " + std::to_string(r.BeginVersion) + " до " +
           std::to_string(r.EndVersion);
}

std::string DateTimeText(const std::tm &t)
{
    char buf[64];
    // tm_mon counts from 0 and tm_year from 1900, hence the +1 and +1900: tm_mon 0 prints as "01".
    // 64 bytes hold the 19 characters with room to spare.
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d:%02d", t.tm_mday, t.tm_mon + 1,
                  t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
    return buf;
}

} // namespace

// --- script runner -------------------------------------------------------------------

void UpdateEngine::HandleParseError(const std::string &error, const std::string &sql, int line)
{
    // In ignore-errors mode the host is not told and ScriptError stays as it was. Either way the
    // error is logged, and the handler always ends by throwing, so it never returns to its caller.
    if (!Flags().IgnoreErrorsMode) {
        if (Events.OnParseError)
            Events.OnParseError(error, sql, line);
        ScriptError = true;
    }
    LogBoth(error);
    m_view->AddLogPageLine("");
    LogBoth("Ошибка в команде: " + sql);
    WriteLog("");
    m_view->AddLogPageLine("");
    LogBoth("Номер строки: " + std::to_string(line));
    // Carries both the message and the statement, so whoever catches it can log what failed.
    throw lx::Error(error + "\n" + sql);
}

// Answers the script runner whether to skip the failed statement and go on. The answer starts from
// IgnoreErrorsMode; when that is off, the host's OnExecuteError may set it through the reference,
// but ScriptError is set anyway, so the run still ends unsuccessful.
bool UpdateEngine::HandleExecuteError(const std::string &error, const std::string &sql, int line)
{
    bool ignore = Flags().IgnoreErrorsMode;
    if (!Flags().IgnoreErrorsMode) {
        if (Events.OnExecuteError)
            Events.OnExecuteError(error, sql, line, ignore);
        ScriptError = true;
    }
    // Lines always go to the log file but reach the log page only when the error is not ignored;
    // pageBlank adds an empty page line after one.
    auto both = [&](const std::string &text, bool pageBlank) {
        WriteLog(text);
        if (!ignore) {
            m_view->AddLogPageLine(text);
            if (pageBlank)
                m_view->AddLogPageLine("");
        }
    };
    both(error, true);
    both("Ошибка в команде: " + sql, true);
    WriteLog("");
    both("Номер строки: " + std::to_string(line), false);
    if (ignore)
        WriteLog("Внимание: контроль ошибок в файле настроек был отключен");
    return ignore;
}

// Splits the section text into statements and runs them on the connection's transaction.
// autoCommitDdl goes straight to the runner. A split error is reported through HandleParseError,
// which throws; a failing statement goes through HandleExecuteError, whose answer decides whether
// the run continues.
void UpdateEngine::RunScript(const std::vector<std::string> &lines, const fs::path &file,
                             bool autoCommitDdl)
{
    // INPUT names a file relative to the current folder, which the run has set
    // to the folder of the section's file.
    auto resolver = [](const std::string &name,
                       const std::string &) -> std::optional<fb::ScriptSource> {
        // An absolute name is used as written; a relative one is looked up with letter case
        // ignored. Anything that is not a regular file gives nullopt. Contents are read under the
        // ReadPackageFile size limit and turned from Windows-1251 into UTF-8.
        std::error_code ec;
        fs::path p = fs::path(name).is_absolute()
                         ? fs::path(name)
                         : platform::findCaseInsensitive(fs::current_path(ec), name);
        if (!fs::is_regular_file(p, ec))
            return std::nullopt;
        return fb::ScriptSource{p.string(), enc::cp1251ToUtf8(ReadPackageFile(p))};
    };

    std::vector<fb::ScriptStatement> statements;
    try {
        // The file name is passed so that split errors can name their source.
        statements = fb::splitScript(Join(lines), resolver, file.string());
    } catch (const fb::ScriptError &e) {
        HandleParseError(e.what(), e.statement().text, e.statement().line);
    }

    fb::ScriptRunOptions options;
    options.autoCommitDdl = autoCommitDdl;
    // Runs before each statement: ProcessEvents keeps the window responsive during long scripts,
    // and an INPUT statement puts its text in the status.
    options.progress = [this](const fb::ScriptStatement &s, size_t, size_t) {
        m_view->ProcessEvents();
        if (s.kind == fb::ScriptStatement::Kind::Input)
            m_view->SetStatus("ИДЕТ ОБНОВЛЕНИЕ БАЗЫ ДАННЫХ...\rINPUT " + s.text, false);
    };
    // The runner skips the statement when this returns true and stops with an error when it
    // returns false.
    options.ignoreError = [this](const fb::Error &e, const fb::ScriptStatement &s) {
        return HandleExecuteError(e.what(), s.text, s.line);
    };
    try {
        fb::runScript(m_conn->tr, statements, options);
    } catch (const fb::ScriptError &e) {
        // A split error found during the run is handed to HandleParseError, which throws its own
        // lx::Error. Any other error has already passed through the ignoreError callback and is
        // only rethrown here.
        if (e.isParseError())
            HandleParseError(e.what(), e.statement().text, e.statement().line);
        // The handler has logged it already.
        throw lx::Error(std::string(e.what()) + "\n" + e.statement().text);
    }
}

// --- preparing ---------------------------------------------------------------------------

const TUpdateRecord *UpdateEngine::CurrentUpdate() const
{
    // Settings.UpdateIndex indexes Updates; -1 or any index at or past the end gives nullptr. The
    // pointer points into the vector and is only valid while Updates keeps its size.
    const int i = Settings.UpdateIndex;
    if (i < 0 || i >= static_cast<int>(Updates.size()))
        return nullptr;
    return &Updates[static_cast<size_t>(i)];
}

// Returns false when there is no record, the batch sequence check fails, or a message has a
// positive code. In the wizard, a missing selection returns true having prepared nothing. The
// caller's index counts only in autorun; otherwise SelectedUpdate replaces it.
bool UpdateEngine::PrepareUpdate(int index, bool log)
{
    const bool autoRun = Flags().AutoRun;
    Settings.UpdateIndex = index;
    if (!autoRun) {
        if (Settings.SelectedUpdate < 0) {
            if (Updates.empty())
                m_view->ShowPage(WizardPage::SelectTask);
            else
                ErrorBox("Обновление не выбрано.");
            return true;
        }
    }
    Messages.clear();
    // Only index -1 clears the log page, so a batch keeps the lines of its earlier steps.
    if (index == -1)
        m_view->ClearLogPage();

    // In autorun the list is re-sorted, so that the index refers to the sorted order.
    if (autoRun)
        SortUpdateList(Updates);
    else
        Settings.UpdateIndex = Settings.SelectedUpdate;
    const TUpdateRecord *rec = CurrentUpdate();
    if (!rec) {
        LogBoth("Обновление не выбрано.");
        return false;
    }
    if (log)
        WriteLog("Обновление: [" + rec->FileName + "]");

    // Replaces the operations of any earlier package. Section files are looked up in the update
    // folder, and a missing one is only logged here; RunUpdate checks the files again before
    // running.
    Operations = ParseOperationsFile(rec->FileName, Settings.UpdateFolder,
                                     [this](const std::string &l) { WriteLog(l); });
    // Clears skip flags left by an earlier validation, so each operation starts out runnable.
    for (auto &op : Operations)
        op.IgnoreSection = false;

    m_view->AddLogPageLine("");
    m_view->AddLogPageLine(VersionsLine(*rec));

    // The message check of the check page.
    bool result = true;
    ErrorCount = 0;
    m_view->ClearCheckList();
    if (!autoRun)
        m_view->ShowPage(WizardPage::Check);
    const bool batch = BatchMode();
    // CheckVersionSequence also reorders Updates. A nonzero ErrorCount keeps the wizard off the
    // preparation page.
    if (batch) {
        WriteLog("Проверка списка обновлений в пакетном режиме...");
        if (!CheckVersionSequence(Updates)) {
            ErrorCount = 2;
            const std::string line = "Ошибка в последовательности версий обновлений.";
            WriteLog(line);
            m_view->AddCheckRow(1, line);
            result = false;
        }
    }
    // Messages are logged in autorun or batch mode, and shown as check rows only outside batch
    // mode. The first positive code notifies the host and ends the loop; zero and negative codes
    // do not stop it.
    for (const auto &m : Messages) {
        if (autoRun || batch)
            LogBoth(m.Text);
        if (!batch)
            m_view->AddCheckRow(m.Code, m.Text);
        if (m.Code > 0) {
            if (Events.OnCheckMessage)
                Events.OnCheckMessage(m.Text, m.Code);
            result = false;
            break;
        }
    }
    // The wizard moves on only when the check found nothing at all.
    if (!autoRun && Messages.empty() && ErrorCount == 0)
        m_view->ShowPage(WizardPage::Prepare);
    return result;
}

// True when any message blocks (positive code). In host mode Next is disabled first, whatever the
// outcome. Outside host mode a block shows an error box and goes back to task selection.
bool UpdateEngine::BlockingMessages()
{
    const bool host = Flags().HostMode;
    if (host)
        m_view->SetNextEnabled(false);
    for (const auto &m : Messages) {
        if (m.Code > 0) {
            m_view->SetStatus(kBlockedStatus, true);
            WriteLog(kBlockedStatus);
            if (!host) {
                ErrorBox(kBlockedStatus);
                m_view->ShowPage(WizardPage::SelectTask);
            }
            return true;
        }
    }
    // From the check page the wizard goes on to the preparation page.
    if (!host && !BatchMode())
        m_view->ShowPage(WizardPage::Prepare);
    return false;
}

bool UpdateEngine::ValidateOperation(size_t index, bool log)
{
    TqvOperation &op = Operations.at(index);
    // No VALIDATE text: nothing is checked and no message is added.
    if (!HasText(op.SQLValidate))
        return true;
    try {
        // RunScript's INPUT resolver works from the current folder, so the folder of the section's
        // file is made current first.
        if (!Trim(op.SQLValidateFile).empty())
            ChangeFolder(fs::path(op.SQLValidateFile).parent_path());
        if (log) {
            WriteLog("Выполнение секции VALIDATE...");
            m_view->AddLogPageLine("Проверка обновления...");
        }
        RunScript(op.SQLValidate, op.SQLValidateFile, true);
        ChangeFolder(platform::executableFolder());

        // The procedure named by PROCNAME returns one row per message.
        fb::Statement st(m_conn->tr, "SELECT * FROM " + op.SQLValidateProc);
        st.execute();
        while (st.fetch()) {
            TMessageRecord m;
            m.Text = st.text(0);
            // The whole first column is both the text and, through ToInteger, the code. "-1" skips
            // the operation; text that is not a whole integer throws and ends up in the catch
            // below as a validation failure.
            m.Code = ToInteger(m.Text);
            if (m.Code < 0)
                op.IgnoreSection = true;
            Messages.push_back(std::move(m));
        }
        st.close();
        m_conn->tr.commit();
        return true;
    } catch (const std::exception &) {
        if (m_conn->tr.isActive())
            m_conn->tr.rollback();
        const std::string text = "Ошибка исполнения секции Validate.";
        ErrorCount = 1;
        m_view->SetStatus(kBlockedStatus, true);
        // Code 1 makes BlockingMessages and PrepareUpdate treat the update as blocked.
        Messages.push_back({1, text});
        if (!Flags().HostMode)
            WriteLog(text);
        // The host is told with code 0, not with the code stored in Messages.
        if (Events.OnCheckMessage)
            Events.OnCheckMessage(text, 0);
        m_view->SetNextEnabled(false);
        Busy = false;
        m_view->SetBusy(false);
        return false;
    }
}

// --- switching users -------------------------------------------------------------------

void UpdateEngine::SwitchUser(const TqvOperation &op)
{
    // Cleared so that RunUpdate knows a RestoreUser call is due after this operation.
    Flags().ConnectionRestored = false;
    std::string password;
    const UserList &source = Flags().HostMode ? Settings.Logins : Users;
    // Host mode takes passwords from the settings, the wizard from its own user list. With
    // duplicates the last matching name wins, and with no match the password is empty.
    for (const auto &[name, pw] : source)
        if (name == op.LoginData)
            password = pw;
    CloseConnection();
    // Saved after closing, so RestoreUser reconnects with the credentials that were in use before
    // the switch.
    m_savedUser = m_conn->params.user;
    m_savedPassword = m_conn->params.password;
    m_conn->params.user = op.LoginData;
    m_conn->params.password = password;
    LogBoth("Переключение соединения. Пользователь = " + op.LoginData);
    try {
        OpenConnection();
    } catch (const fb::Error &) {
        // In autorun the old credentials come back and the connection is reopened, so the batch
        // keeps a working connection. ErrorCount 1 then makes RunUpdate skip its own RestoreUser
        // call.
        if (Flags().AutoRun) {
            m_conn->params.user = m_savedUser;
            m_conn->params.password = m_savedPassword;
            if (!IsConnected())
                OpenConnection();
        }
        LogBoth("Ошибка переключения соединения.");
        ErrorCount = 1;
        throw;
    }
    LogBoth("Переключение выполнено успешно.");
}

// op only names the user in the log. Setting ConnectionRestored keeps RunUpdate from restoring
// twice.
void UpdateEngine::RestoreUser(const TqvOperation &op)
{
    CloseConnection();
    LogBoth("Восстановление соединения. Пользователь = " + op.LoginData);
    m_conn->params.user = m_savedUser;
    m_conn->params.password = m_savedPassword;
    OpenConnection();
    Flags().ConnectionRestored = true;
    LogBoth("Соединение успешно восстановлено.");
}

// --- running one update ---------------------------------------------------------------------

bool UpdateEngine::SafetyCopies()
{
    const bool host = Flags().HostMode;
    // Host mode and the wizard read separate settings. BackupDone changes only when a backup is
    // asked for.
    const bool backup = host ? Settings.CreateBackup : Settings.WizardCreateBackup;
    if (backup)
        BackupDone = CreateBackup();
    // A failed file copy does not stop the run.
    if (host ? Settings.CreateFileCopy : Settings.WizardCreateFileCopy)
        CreateFileCopy();
    // False only when a backup was asked for and failed.
    if (!backup || BackupDone)
        return true;
    // Without a good backup a failing script could not be undone.
    LogBoth(kBackupFailedStop);
    m_view->SetStatus(kBackupFailedStop, true);
    return false;
}

bool UpdateEngine::ReachedEndVersion(const TUpdateRecord &rec)
{
    // A record without a task (Task -1) is checked against the task of the settings.
    const int task = rec.Task > 0 ? rec.Task : Settings.Task;
    std::string reached = "?";
    try {
        // The connection may have been closed by the CloseConnection setting or by a user switch.
        OpenConnection();
        const int version = TaskVersion(task);
        // Only an exact match counts: EndVersion 7 with the database at 6 logs "6 вместо 7" and
        // returns false; if the version cannot be read, "?" is shown instead.
        if (version == rec.EndVersion)
            return true;
        reached = std::to_string(version);
    } catch (const std::exception &e) {
        WriteLog(e.what());
    }
    const std::string line = "После обновления база данных сообщает версию " + reached +
                             " вместо " + std::to_string(rec.EndVersion) + ".";
    LogBoth(line);
    if (Events.OnSectionError)
        Events.OnSectionError(line);
    return false;
}

// Returns 0 on success and 1 otherwise. In a batch, RunBatch makes the backups, resumes and writes
// the mark once for all steps, so this method does them only for a single run.
int UpdateEngine::RunUpdate()
{
    const bool host = Flags().HostMode;
    m_runTaskName = CurrentTaskDisplayName();
    bool ok = true;
    Updating = true;
    ScriptError = false;
    m_view->SetHourglass(true);
    bool stop = false;
    Busy = true;
    m_view->SetBusy(true);

    const bool batch = BatchMode();
    if (!batch) {
        if (host)
            m_view->SetNavigation(false, false);
        m_view->ShowPage(WizardPage::Finish);
        m_view->ProcessEvents();
        // The backup comes before the resume: on success ResumeInterruptedUpdate puts the mark's
        // older backup into LastBackup, so the new mark still names the backup taken before the
        // interrupted run.
        if (!SafetyCopies() || !ResumeInterruptedUpdate()) {
            Updating = false;
            Busy = false;
            m_view->SetBusy(false);
            m_view->SetHourglass(false);
            ChangeFolder(StartFolder);
            return 1;
        }
    }

    const TUpdateRecord *rec = CurrentUpdate();
    // Taken before the loop; 0 for both when there is no record. They go to OnAfterUpdate and
    // OnUpdateDone.
    const int beginVersion = rec ? rec->BeginVersion : 0;
    const int endVersion = rec ? rec->EndVersion : 0;
    if (!batch)
        MarkUpdateRunning(rec && !IsGlobal(*rec) ? endVersion : 0);

    // Tells which section failed, for the error line below.
    bool inSuccess = false;
    ErrorCount = 0;
    for (size_t k = 0; k < Operations.size(); ++k) {
        TqvOperation &op = Operations[k];
        if (!Trim(op.Description).empty()) {
            WriteLog(DateTimeText(Now()) + " Выполнение обновления: " + op.Description);
            m_view->AddLogPageLine("Текущая операция: " + op.Description);
        }
        struct FileCheck
        {
            const std::string &path;
            const char *section;
        };
        bool missing = false;
        // The references point into op, which outlives the loop. The VALIDATE file is not checked
        // here. The first missing file ends all the package's operations.
        for (const FileCheck &f :
             {FileCheck{op.SQLExecuteFile, "EXECUTE"}, FileCheck{op.SQLSuccessFile, "SUCCESS"},
              FileCheck{op.SQLErrorFile, "ERROR"}}) {
            std::error_code ec;
            if (!f.path.empty() && !fs::exists(f.path, ec)) {
                ok = false;
                LogBoth(std::string("Файл обновления секции ") + f.section + ": " + f.path +
                        " не найден.");
                ++ErrorCount;
                missing = true;
                break;
            }
        }
        if (missing)
            break;

        // Only a negative code from validation (IgnoreSection) skips the operation here.
        ValidateOperation(k, true);
        if (op.IgnoreSection)
            continue;

        std::string failure;
        bool failed = false;
        try {
            // Read by both error handlers for the scripts of this operation only.
            Flags().IgnoreErrorsMode = op.IgnoreErrors;
            WriteLog(std::string("Режим игнорирования ошибок = ") +
                     (op.IgnoreErrors ? "Да" : "Нет"));
            // Set after a failed operation: the next one is still logged, file-checked and
            // validated, and the loop ends here before any of its sections run.
            if (stop)
                break;
            Busy = true;
            m_view->SetBusy(true);
            m_view->SetStatus("ИДЕТ ОБНОВЛЕНИЕ БАЗЫ ДАННЫХ...", false);
            // The default current folder for sections that have no file of their own.
            ChangeFolder(Settings.UpdateFolder);
            try {
                if (HasText(op.SQLExecute)) {
                    inSuccess = false;
                    if (!op.LoginData.empty())
                        SwitchUser(op);
                    WriteLog(std::string("Режим автокоммита = ") + (op.AutoCommit ? "Да" : "Нет"));
                    if (!op.SQLExecuteFile.empty())
                        ChangeFolder(fs::path(op.SQLExecuteFile).parent_path());
                    WriteLog("Выполнение секции EXECUTE...");
                    m_view->AddLogPageLine("Выполнение обновления...");
                    // Macros are applied to EXECUTE text only: it is joined, expanded and split
                    // back into lines, and run with the operation's autocommit setting.
                    RunScript(SplitLines(ApplyMacros(Join(op.SQLExecute))), op.SQLExecuteFile,
                              op.AutoCommit);
                    m_view->AddLogPageLine("Обновление завершено");
                }
                // SUCCESS runs only when EXECUTE did not throw. It is inside the same try, so its
                // failure is reported as a Success error.
                if (HasText(op.SQLSuccess)) {
                    inSuccess = true;
                    if (!op.SQLSuccessFile.empty())
                        ChangeFolder(fs::path(op.SQLSuccessFile).parent_path());
                    WriteLog("Выполнение секции SUCCESS...");
                    RunScript(op.SQLSuccess, op.SQLSuccessFile, true);
                }
                if (m_conn->tr.isActive())
                    m_conn->tr.commit();
            } catch (...) {
                Busy = false;
                m_view->SetBusy(false);
                // Not after a failed switch (ErrorCount 1) and not when the user is already
                // restored.
                if (ErrorCount == 0 && !Flags().ConnectionRestored) {
                    // Switching back closes the connection, which would commit
                    // what the failed section left pending.
                    if (IsConnected() && m_conn->tr.isActive())
                        m_conn->tr.rollback();
                    RestoreUser(op);
                }
                throw;
            }
            Busy = false;
            m_view->SetBusy(false);
            if (ErrorCount == 0 && !Flags().ConnectionRestored)
                RestoreUser(op);
        } catch (const std::exception &e) {
            failed = true;
            failure = e.what();
        }
        if (!failed)
            continue;

        // The section failed: undo what it left pending, then its ERROR section.
        if (IsConnected() && m_conn->tr.isActive()) {
            try {
                m_conn->tr.rollback();
            } catch (const fb::Error &) {
            }
        }
        Busy = true;
        m_view->SetBusy(true);
        m_view->SetHourglass(false);
        Updating = false;
        ok = false;
        // ok false makes the run fail, and stop ends the loop at the next operation.
        stop = true;
        const std::string line =
            inSuccess ? "Ошибка исполнения секции Success." : "Ошибка исполнения секции Execute.";
        LogBoth(line);
        if (inSuccess)
            m_view->AddLogPageLine(failure);
        if (Events.OnSectionError)
            Events.OnSectionError(line);
        ++ErrorCount;
        // The ERROR section's own failure is rolled back and logged but not rethrown, so the run
        // goes on to its end.
        if (HasText(op.SQLError)) {
            try {
                if (!op.SQLErrorFile.empty())
                    ChangeFolder(fs::path(op.SQLErrorFile).parent_path());
                RunScript(op.SQLError, op.SQLErrorFile, true);
                if (m_conn->tr.isActive())
                    m_conn->tr.commit();
            } catch (const std::exception &e) {
                if (IsConnected() && m_conn->tr.isActive())
                    m_conn->tr.rollback();
                const std::string errLine = "Ошибка исполнения секции Error.";
                WriteLog(errLine);
                if (Events.OnSectionError)
                    Events.OnSectionError(errLine);
                m_view->AddLogPageLine(errLine);
                m_view->AddLogPageLine(e.what());
                Busy = false;
                m_view->SetBusy(false);
                m_view->SetHourglass(false);
            }
        }
    }

    Busy = false;
    m_view->SetBusy(false);
    m_view->SetHourglass(false);

    // Called after failures too, with the versions taken before the loop. A handler that throws
    // turns the run into a failure.
    if (Events.OnAfterUpdate) {
        try {
            Events.OnAfterUpdate(beginVersion, endVersion);
        } catch (const std::exception &e) {
            ErrorCount = 1;
            ok = false;
            const std::string line =
                std::string("Ошибка пользовательской пост-обработки: ") + e.what();
            WriteLog(line);
            if (Events.OnSectionError)
                Events.OnSectionError(line);
        }
    }

    // Only an otherwise successful run of a versioned package has its end version checked.
    if (ok && ErrorCount < 1 && rec && !IsGlobal(*rec) && !ReachedEndVersion(*rec)) {
        ok = false;
        ErrorCount = 1;
    }

    Updating = false;
    if (Settings.CloseConnection && IsConnected())
        CloseConnection();

    // The status follows ErrorCount alone; the return value also needs ScriptError to be clear,
    // which an error the host chose to ignore still sets.
    if (ErrorCount < 1) {
        WriteLog("Обновление успешно завершено.");
        if (Events.OnUpdateDone)
            Events.OnUpdateDone(beginVersion, endVersion);
        m_view->SetStatus(kRunDoneStatus, false);
    } else {
        WriteLog("Ошибка обновления.");
        m_view->SetStatus(kRunFailedStatus, true);
        m_view->ScrollLogPageToStart();
    }

    const bool success = ok && !ScriptError;
    m_view->ProcessEvents();
    if (!success) {
        MailLog();
        // Only a single run restores here; RunBatch restores a failed batch itself.
        if (!batch && (host ? Settings.AutoRestore : Settings.WizardAutoRestore) && BackupDone)
            RestoreFromBackup();
    }
    // Ended, one way or the other (a restore that failed has thrown past this).
    if (!batch)
        ClearUpdateMark();
    ChangeFolder(StartFolder);
    return success ? 0 : 1;
}

// --- batch ------------------------------------------------------------------------------

int UpdateEngine::RunBatch()
{
    const bool host = Flags().HostMode;
    WriteLog(Settings.ApplicationName);
    bool ok = true;
    int result = 0;
    // For the whole batch: PrepareUpdate sorts the list and skips the wizard's pages.
    Flags().AutoRun = true;
    m_view->ClearLogPage();
    m_view->ShowPage(WizardPage::Finish);
    m_view->SetHourglass(true);

    // Its destructor runs on every way out of RunBatch, exceptions included, and undoes the
    // batch's settings.
    struct Finish
    {
        UpdateEngine &e;
        ~Finish()
        {
            e.RemoveUnpackedPackages();
            Flags().AutoRun = false;
            e.Messages.clear();
            e.ChangeFolder(e.StartFolder);
            e.View().SetHourglass(false);
        }
    } finish{*this};

    // -1 means no version filter: every package of the task is listed.
    BuildUpdateList(Settings.Task, -1);
    WriteLog("");

    bool sequenceFailed = false;
    bool resumeFailed = false;
    // Stays 0 unless ResumeInterruptedUpdate sets it to the version the database had before it was
    // restored.
    m_resumedFrom = 0;
    if (!Updates.empty()) {
        if (!CheckVersionSequence(Updates)) {
            const std::string line = "Ошибка в последовательности версий обновлений.";
            LogBoth(line);
            m_view->AddCheckRow(1, line);
            m_view->SetStatus(kRunFailedStatus, true);
            sequenceFailed = true;
            ok = false;
        } else if (!SafetyCopies()) {
            ok = false;
        } else if (!ResumeInterruptedUpdate()) {
            ok = false;
            // The backup just made is of the half-updated database: no use to
            // go back to, and the mark must stay for the next try.
            resumeFailed = true;
        } else {
            int endVersion = 0;
            // The highest end version of the versioned packages, or 0 when all of them are global.
            for (const TUpdateRecord &rec : Updates)
                if (!IsGlobal(rec))
                    endVersion = std::max(endVersion, rec.EndVersion);
            MarkUpdateRunning(endVersion);
            try {
                // ok going false stops the loop after the failing step.
                for (size_t i = 0; i < Updates.size() && ok; ++i) {
                    bool cancel = false;
                    if (!IsConnected())
                        OpenConnection();
                    // Read afresh for each step, because the previous step changed it and may have
                    // closed the connection. Global packages always run; a versioned one runs only
                    // from the current version up: at 6, package 5→6 is skipped and 6→7 runs.
                    const int current = TaskVersion(Settings.Task);
                    if (Settings.CloseConnection)
                        CloseConnection();
                    const TUpdateRecord rec = Updates[i];
                    if (!(IsGlobal(rec) || rec.BeginVersion >= current))
                        continue;
                    // A host that read the version of the database before it
                    // was taken back would refuse the steps it already approved.
                    const bool approved = !IsGlobal(rec) && rec.BeginVersion < m_resumedFrom;
                    if (Events.OnBeforeUpdate && !approved)
                        Events.OnBeforeUpdate(rec.BeginVersion, rec.EndVersion, cancel);
                    if (cancel) {
                        result = 2;
                        Busy = false;
                        m_view->SetBusy(false);
                        Updating = false;
                        m_view->SetStatus(" ОБНОВЛЕНИЕ ПРЕРВАНО ПОЛЬЗОВАТЕЛЕМ.", true);
                        if (Settings.CloseConnection)
                            CloseConnection();
                        ok = false;
                        break;
                    }
                    if (Settings.CloseConnection && !IsConnected())
                        OpenConnection();
                    // Short-circuits: RunUpdate runs only for a prepared, unblocked step.
                    if (!PrepareUpdate(static_cast<int>(i), true) || BlockingMessages() ||
                        RunUpdate() != 0) {
                        ok = false;
                        break;
                    }
                    WriteLog("");
                }
            } catch (const std::exception &e) {
                LogBoth(e.what());
                ok = false;
            }
        }
    }

    if (!ok) {
        // No restore after a sequence or resume failure, since the database was not changed by
        // this run.
        result = 1;
        if (!sequenceFailed && !resumeFailed &&
            (host ? Settings.AutoRestore : Settings.WizardAutoRestore) && BackupDone)
            RestoreFromBackup();
    }
    // Ended, one way or the other (a restore that failed has thrown past
    // this). A run that never began leaves an earlier run's mark alone.
    if (!sequenceFailed && !resumeFailed && BackupDone)
        ClearUpdateMark();
    return result;
}

} // namespace lx::upd
