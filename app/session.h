#pragma once
// The database session TDM: the one connection to the certificate database,
// its shared transaction, the session values, the commit helper, the error
// translation and the start-up steps (pending replacement, connection,
// version check). Plain C++: the program and the tests drive it alike.

#include "common/messages.h"
#include "fbdb/fbdb.h"

#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lx {

class TIniValues;

// A database error after translation: what the user is shown.
class DbError : public std::runtime_error
{
public:
    DbError(const std::string &text, int sqlCode) : std::runtime_error(text), m_sqlCode(sqlCode) {}
    int sqlCode() const { return m_sqlCode; }

private:
    int m_sqlCode;
};

// A row another workstation holds or changed while this one waited for it
// (lock conflict, lock wait timed out, update conflict, deadlock).
class DbBusyError : public DbError
{
public:
    using DbError::DbError;
};

// What a user is told when a row stays locked by another workstation.
const std::string &RowBusyText();

// The text the user sees for a database error (code -625, -104, keyword
// prefixes; a lock error, told by its first isc code, as RowBusyText()).
std::string TranslateDbErrorText(int sqlCode, const std::string &serverText,
                                 std::intptr_t gdsCode = 0);

// The administrator password of every connection: the main key's value
// "DBAdminPassword", "pondrelix" when missing.
std::string AdminPassword();

// The message shown when the update library cannot be found.
std::string UpdateModuleNotFoundText();

// Seconds a write waits for a row another workstation holds, when the main
// key has no "LockTimeout".
inline constexpr int kDefaultLockTimeout = 5;

// The program's required certificate database version.
int RequiredDbVersion();

class TDM
{
public:
    struct Options
    {
        std::filesystem::path programFolder; // empty: platform::programFolder()
        IMessages *messages = nullptr;       // required
        // Called by CheckDatabaseVersion for an older database when the user
        // may update it; returns 1 when updated, 2 otherwise. Unset: the
        // update library is reported missing and 2 is returned.
        std::function<int(TDM &)> updateHook;
        bool runStartup = true; // false: construct disconnected (tests)
    };

    explicit TDM(Options options);
    ~TDM();
    TDM(const TDM &) = delete;
    TDM &operator=(const TDM &) = delete;

    // Components.
    fb::Database &BASE() { return *m_base; }
    fb::Transaction &Transact() { return *m_transact; }
    TIniValues &Settings() { return *m_settings; }
    IMessages &Messages() { return *m_messages; }
    bool Connected() const;

    // Session values.
    std::filesystem::path ProgramFolder;
    int UserId = -2;
    int UserRole = -2;
    std::string UserName;
    std::string UserDoctor;
    int UserMayExport = 0;
    int LpuId = 0;
    std::string LpuName;
    int DbVersion = 0;
    std::string DbVersionText;
    bool StartedLocal = false;

    std::function<int(TDM &)> UpdateHook;

    // Start-up steps (run in order by the constructor when runStartup is set).
    // now: the time for the safety copy's name (the clock when unset).
    void PendingDatabaseReplacement(std::optional<std::tm> now = std::nullopt);
    bool ConnectStartupDatabase();
    void SetSingleUserSession();
    void ReadCurrentLpu();
    // Throws lx::Error with the user's text on a version the program cannot open.
    bool CheckDatabaseVersion();

    // Connects BASE to another database with the session's parameters.
    void Connect(const std::string &database);
    void Disconnect();
    fb::ConnectParams ConnectionParams(const std::string &database) const;

    void TryCommit(fb::Transaction &tr, bool hard);
    void TryCommit(bool hard) { TryCommit(Transact(), hard); }
    void CloseAllDataSets();
    bool AddressDbIsEmpty();
    std::string AddressDbLoadDate();
    std::filesystem::path AddressDbPath();

    // Translates and rethrows a database error as DbError.
    [[noreturn]] void errFibDSFIBErrorEvent(const fb::Error &e) const;

    // Runs f, translating any fb::Error it throws.
    template <class F> auto Guard(F &&f) const -> decltype(f())
    {
        try {
            return f();
        } catch (const fb::Error &e) {
            errFibDSFIBErrorEvent(e);
        }
    }

    // Data sets owned by the session register a closer here.
    void RegisterDataSet(std::function<void()> close);

    static std::string FileVersionOf(const std::filesystem::path &path);

private:
    // VER of the version procedure (0 when null).
    int ReadDbVersion();
    // Disconnects and raises the version mismatch text for the user's role.
    [[noreturn]] void RefuseVersion();

    IMessages *m_messages;
    std::unique_ptr<fb::Database> m_base;
    std::unique_ptr<fb::Transaction> m_transact;
    std::unique_ptr<TIniValues> m_settings;
    std::vector<std::function<void()>> m_dataSetClosers;
};

// One-shot read query: executes at once; Field reads the first row.
class TReadQuery
{
public:
    TReadQuery(TDM &dm, const std::string &sql, bool commitOnFree = false,
               fb::Transaction *tr = nullptr);
    ~TReadQuery();
    fb::Value Field(const std::string &column) const;
    bool Empty() const { return !m_hasRow; }

private:
    TDM &m_dm;
    fb::Transaction &m_tr;
    std::unique_ptr<fb::Statement> m_st;
    bool m_commitOnFree;
    bool m_hasRow = false;
};

} // namespace lx
