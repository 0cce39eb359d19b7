#pragma once
// The program's binding to the updater library QVUpdate: a general module
// class that finds, loads and unloads a companion library, its descendant for
// the updater (the three exports, the update interface and the library's
// events), and the session operations that upgrade an older certificate
// database at start-up.

#include "common/errors.h"
#include "common/messages.h"
#include "updater/qvupdate_api.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace lx {

class TDM;

// Raised by TqvPlugginModule::Load.
class EUpdateModuleException : public lx::Error
{
public:
    using lx::Error::Error;
};

// Where a companion library is looked for, in this order: the program folder;
// the executable's folder; the value "InstallPath" of "Software\Quorvant\QVModules";
// the folder "../QVUpdate" beside the program folder; the fixed system folder
// kQuorvantSystemFolder.
inline constexpr const char *kQVModulesKey = "Software\\Quorvant\\QVModules";
inline constexpr const char *kQuorvantSystemFolder = "/opt/quorvant/qvupdate";

class TqvPlugginModule
{
public:
    TqvPlugginModule(IMessages &messages, std::filesystem::path programFolder);
    virtual ~TqvPlugginModule();
    TqvPlugginModule(const TqvPlugginModule &) = delete;
    TqvPlugginModule &operator=(const TqvPlugginModule &) = delete;

    std::string MessageFormat; // one "%s" for the module's caption
    int Version = 0;
    void *LibraryHandle = nullptr;
    bool Loaded = false;

    virtual void Load();
    virtual void Unload();
    virtual bool Initialize() = 0;
    virtual std::string GetLibraryName() const = 0;
    virtual std::string GetModuleCaption() const = 0;
    virtual void SetActive(bool value);

    bool IsActive() const { return Loaded; }
    int GetVersion();
    void ShowMessageText();

    // The folder holding the library, or nothing. Makes the program folder the
    // current folder of the process (it stays so).
    std::optional<std::filesystem::path> LocateLibrary(const std::string &name) const;

    // The fixed system folder (tests point it elsewhere).
    std::filesystem::path SystemFolder = kQuorvantSystemFolder;

protected:
    IMessages &m_messages;
    std::filesystem::path m_programFolder;
};

class TqvUpdateDatabase : public TqvPlugginModule
{
public:
    TqvUpdateDatabase(IMessages &messages, std::filesystem::path programFolder);
    ~TqvUpdateDatabase() override;

    // Events re-published from the library (text in UTF-8).
    std::function<void(TqvUpdateDatabase &)> OnBackupError;
    std::function<void(TqvUpdateDatabase &, const std::string &text, int code)> OnCheckMessage;
    std::function<void(TqvUpdateDatabase &, int beginVersion, int endVersion)> OnUpdateDone;
    std::function<void(TqvUpdateDatabase &, int beginVersion, int endVersion, bool &cancel)>
        OnBeforeUpdate;
    std::function<void(TqvUpdateDatabase &)> OnError;
    std::function<void(TqvUpdateDatabase &)> OnFailure;
    std::function<void(TqvUpdateDatabase &, const std::string &error, const std::string &sql,
                       int line, bool &ignore)>
        OnExecuteError;
    std::function<void(TqvUpdateDatabase &, const std::string &error, const std::string &sql,
                       int line)>
        OnParseError;

    qv::TQVUpdate_RunStandalone RunStandalone = nullptr;
    qv::TQVUpdate_GetVersion GetVersionEntry = nullptr;
    qv::TQVUpdate_GetInterface GetInterface = nullptr;
    qv::IqvUpdateDB *Intf = nullptr;

    void Unload() override;
    bool Initialize() override;
    std::string GetLibraryName() const override;
    std::string GetModuleCaption() const override { return "Обновление базы данных"; }

private:
    void ClearHandlers();
};

// The texts shown when the library is missing or too old (format with "%s").
std::string UpdateModuleNotFoundFormat();
std::string UpdateModuleTooOldFormat();

// What the user is told when an upgrade started by the program fails: the
// backup could not be made (no step ran), or a step failed and the database
// was restored from the backup made before the batch.
inline constexpr const char *kUpdateBackupFailedText =
    "Не удалось создать резервную копию базы данных. Обновление не выполнено, база данных не "
    "изменена.";
std::string UpdateRestoredText(const std::filesystem::path &logFile);

// --- operations of the database session -------------------------------------------------

// The hook of the session's version check: 1 when the database was updated, 2
// when not; the session is connected and its transaction active afterwards.
int UpdateDatabase(TDM &dm);
bool CheckActiveConnections(TDM &dm);
bool RunDatabaseUpdate(TDM &dm);
// The OnBeforeUpdate handler: stops the batch at a step below the session's version.
void DoBeforeUpdate(TDM &dm, int beginVersion, int endVersion, bool &cancel);

struct ServerAndPath
{
    std::string server;
    std::string path;
};
// "server:path" gives both; a local path (no server part, a drive letter
// "C:\..." included) gives an empty server and the whole name.
ServerAndPath SplitDatabaseName(const std::string &name);

// Installs UpdateDatabase as the session's update hook.
void InstallUpdateBinding(TDM &dm);

} // namespace lx
