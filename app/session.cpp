/*
 * Implements the database session TDM: one attached database, one shared transaction, settings
 * from the main key and the message interface the user sees. The constructor runs the start-up
 * steps in order (pending replacement, attach, single-user session, transaction start, the KL_LPU
 * row, version check) and detaches on any failure. Database errors raised inside Guard are
 * translated by TranslateDbErrorText into DbError or DbBusyError. TReadQuery runs one statement on
 * the shared or a given transaction and can commit it when destroyed; the address database helpers
 * open their own short-lived connection.
 */
#include "app/session.h"

#include "app/build_info.h"
#include "app/ini_values.h"
#include "common/errors.h"
#include "encoding/encoding.h"
#include "platform/platform.h"

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace lx {

namespace {

const char *const kCaption = " Внимание";

// Adds a prefix in front of the text built so far when the upper-cased
// current text holds the keyword; the prefixes stack in table order.
struct PrefixRule
{
    const char *keyword;
    const char *prefix;
};

// Several rules can match one text; each matched prefix goes in front of the previous ones, so a
// text holding FOREIGN and NULL reads NULL prefix, FOREIGN prefix, server text, then the NULL
// hint.
const PrefixRule kPrefixes[] = {
    {"VIOLATION", "Дублирование ключевого значения: "},
    {"FOREIGN", "Нарушение связки ключевых значений: "},
    {"DUPLICATE", "Запись с такими ключевыми значениями уже существует: "},
    {"NULL", "Поле является обязательным для заполнения: "},
    {"PERMIS", "Не достаточно прав : "},
    {"UNKNOWN", "Параметр (поле) не определено (отсутствует): "},
    {"STRING TRUNCATION",
     "Арифметическое исключение, переполнение поля с типом numeric или string: "},
};

// Renders a version value as integer text whatever type the driver returned; a double is truncated
// toward zero and any other alternative gives an empty string.
std::string intText(const fb::Value &v)
{
    if (auto i = std::get_if<std::int64_t>(&v))
        return std::to_string(*i);
    if (auto s = std::get_if<std::string>(&v))
        return *s;
    if (auto d = std::get_if<double>(&v))
        return std::to_string(static_cast<long long>(*d));
    return {};
}

// Copies a file completely or not at all: the copy is written under a
// temporary name, its size compared with the source, then renamed.
bool copyWhole(const fs::path &from, const fs::path &to)
{
    std::error_code ec;
    // The source size is taken first so a short copy can be detected afterwards.
    const auto size = fs::file_size(from, ec);
    if (ec)
        return false;
    fs::path tmp = to;
    tmp += ".part";
    // A leftover ".part" file from an earlier failed copy is removed before copying.
    fs::remove(tmp, ec);
    if (!fs::copy_file(from, tmp, fs::copy_options::overwrite_existing, ec) || ec) {
        fs::remove(tmp, ec);
        return false;
    }
    if (fs::file_size(tmp, ec) != size || ec) {
        fs::remove(tmp, ec);
        return false;
    }
    // The target is replaced only after the size check has passed, so it is never left
    // half-written by this function.
    fs::rename(tmp, to, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

// A database file held open by a server or another program carries an
// exclusive lock; deleting it then must fail as it would on a locked file.
bool fileIsLocked(const fs::path &file)
{
    int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    // LOCK_NB keeps the test from waiting; a lock that was obtained is released at once, so only
    // the answer remains. A file that cannot be opened counts as unlocked.
    bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (!locked)
        ::flock(fd, LOCK_UN);
    ::close(fd);
    return locked;
}

} // namespace

const std::string &RowBusyText()
{
    static const std::string text = "Запись занята на другом рабочем месте. Повторите попытку.";
    return text;
}

std::string TranslateDbErrorText(int sqlCode, const std::string &serverText, std::intptr_t gdsCode)
{
    // A lock conflict comes before every other rule, so a busy row always shows the same text
    // whatever its sqlcode.
    if (fb::Error::isLockConflictCode(gdsCode))
        return RowBusyText();
    if (sqlCode == -625)
        return "Незаполнены ОБЯЗАТЕЛЬНЫЕ ПОЛЯ.\r\n" + serverText;
    if (sqlCode == -104)
        return "Ошибка в SQL-выражении: " + serverText;
    // Other codes keep the server text and only gain prefixes; a text matching no keyword is
    // returned as it came.
    std::string text = serverText;
    for (const auto &rule : kPrefixes) {
        if (enc::upperUtf8(text).find(rule.keyword) == std::string::npos)
            continue;
        text = rule.prefix + text;
        // Only the NULL rule adds a closing hint, placed after the server text.
        if (std::string_view(rule.keyword) == "NULL")
            text += "\r\nЗаполните обязательные поля или отмените редакцию.";
    }
    return text;
}

std::string AdminPassword()
{
    TIniValues ini(kMainKey);
    // Read from the main key on every call; a missing value falls back to a built-in default.
    return ini.ReadString("DBAdminPassword", "pondrelix");
}

int RequiredDbVersion()
{
    return build::kDataBaseVersion;
}

// m_transact is built on *m_base, so m_base must be initialised first; the member order in the
// class keeps that.
TDM::TDM(Options options)
    : m_messages(options.messages), m_base(std::make_unique<fb::Database>()),
      m_transact(std::make_unique<fb::Transaction>(*m_base))
{
    if (!m_messages)
        throw std::invalid_argument("TDM needs a message interface");
    UpdateHook = std::move(options.updateHook);
    ProgramFolder =
        options.programFolder.empty() ? platform::programFolder() : options.programFolder;
    m_settings = std::make_unique<TIniValues>(kMainKey);
    // With runStartup false the session stays detached and no start-up step runs, for callers that
    // connect themselves.
    if (!options.runStartup)
        return;

    // StartedLocal turns true only once the database is attached and the shared transaction has
    // started.
    StartedLocal = false;
    try {
        PendingDatabaseReplacement();
        // A failed connection was already reported by ConnectStartupDatabase, so the constructor
        // returns quietly.
        if (!ConnectStartupDatabase())
            return;
        SetSingleUserSession();
        m_transact->start();
        StartedLocal = true;
        ReadCurrentLpu();
        // false means the older database was not updated, so the session detaches; a thrown
        // version error goes to the handler below.
        if (!CheckDatabaseVersion())
            Disconnect();
    } catch (const std::exception &e) {
        // The application's default error display; the remaining steps are
        // skipped, the version check among them, so the session must not stay
        // connected to a database nobody has checked.
        try {
            Disconnect();
        } catch (const std::exception &) {
            // Detached all the same.
        }
        m_messages->show(e.what(), "Lanerix", MsgIcon::Error);
    }
}

TDM::~TDM()
{
    // Data sets close before the rollback and the detach; each database step swallows its errors
    // so the destructor does not throw.
    CloseAllDataSets();
    m_settings.reset();
    try {
        if (m_transact->isActive())
            m_transact->rollback();
    } catch (...) {
    }
    try {
        m_base->detach();
    } catch (...) {
    }
}

bool TDM::Connected() const
{
    return m_base->isAttached();
}

fb::ConnectParams TDM::ConnectionParams(const std::string &database) const
{
    fb::ConnectParams p;
    p.database = database;
    p.user = "SYSDBA";
    p.password = AdminPassword();
    p.charset = "WIN1251";
    // Dialect 3 for the certificate database; the address database below uses dialect 1.
    p.dialect = 3;
    // Seconds a write waits for a row another workstation holds.
    p.lockTimeout = m_settings->ReadInteger("LockTimeout", kDefaultLockTimeout);
    return p;
}

void TDM::Connect(const std::string &database)
{
    // Any previous attachment is dropped first, and its open transaction is rolled back, not
    // committed.
    Disconnect();
    m_base->attach(ConnectionParams(database));
}

void TDM::Disconnect()
{
    // Rollback errors are ignored so the detach still runs; a failing detach does throw.
    if (m_transact->isActive()) {
        try {
            m_transact->rollback();
        } catch (...) {
        }
    }
    if (m_base->isAttached())
        m_base->detach();
}

void TDM::PendingDatabaseReplacement(std::optional<std::tm> now)
{
    // A database file under BACKUP is a replacement waiting to be applied; nothing changes unless
    // it exists and the user confirms.
    const fs::path pending = platform::findCaseInsensitive(ProgramFolder, "BACKUP\\BDLPU.fdb");
    std::error_code ec;
    if (!fs::is_regular_file(pending, ec))
        return;
    if (m_messages->show("Подтверждаете замену базы?", kCaption, MsgIcon::Question,
                         MsgButtons::YesNo) != MsgResult::Yes)
        return;

    std::tm t{};
    if (now) {
        t = *now;
    } else {
        std::time_t tt = std::time(nullptr);
        localtime_r(&tt, &t);
    }
    char stamp[64];
    // tm_mon counts from 0 and tm_year from 1900, hence the +1 and +1900; the fields are not
    // zero-padded.
    std::snprintf(stamp, sizeof stamp, "%d.%d.%d_%d.%d.%d.fdb", t.tm_mday, t.tm_mon + 1,
                  t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
    const fs::path working = platform::findCaseInsensitive(ProgramFolder, "Database\\BDLPU.fdb");
    const fs::path safety = pending.parent_path() / (std::string("_BDLPU_") + stamp);

    // The working database goes only when its safety copy is complete; a copy
    // that cannot be written (or an older file in its place) keeps it.
    if (fs::exists(working, ec)) {
        // A safety file already under the same name counts as a failed copy, so an earlier safety
        // copy is never overwritten.
        const bool copied = !fs::exists(safety, ec) && copyWhole(working, safety);
        // A working file another process holds locked is kept, even when its copy was made.
        if (!copied || fileIsLocked(working)) {
            m_messages->show("Замена базы не произведена!", kCaption, MsgIcon::Information);
            return;
        }
        if (!fs::remove(working, ec) || ec) {
            m_messages->show("Замена базы не произведена!", kCaption, MsgIcon::Information);
            return;
        }
    }
    fs::create_directories(working.parent_path(), ec);
    // The pending file is removed only after a complete copy, so a failed run offers the
    // replacement again at the next start.
    if (copyWhole(pending, working)) {
        fs::remove(pending, ec);
        return;
    }
    m_messages->show("Ошибка при копировании базы!", kCaption, MsgIcon::Information);
    // When the working file was already removed but the new copy failed, the safety copy is put
    // back in its place.
    if (fs::exists(safety, ec))
        copyWhole(safety, working);
}

bool TDM::ConnectStartupDatabase()
{
    // Only fb::Error is caught here; other exceptions reach the constructor's handler.
    const fs::path file = platform::findCaseInsensitive(ProgramFolder, "DataBase\\BDLPU.FDB");
    try {
        Connect(file.string());
        return true;
    } catch (const fb::Error &e) {
        m_messages->show(std::string("Ошибка :") + e.what() + "\r\n" +
                             "Не установлено соединение с базой.",
                         kCaption, MsgIcon::Information);
        return false;
    }
}

void TDM::SetSingleUserSession()
{
    // -2 is kRoleSingleUser, so the session gets that role's rights.
    UserId = -2;
    UserRole = -2;
    UserName = "Однопользовательский режим";
}

void TDM::ReadCurrentLpu()
{
    // Runs on the shared transaction; with no marked row LpuName and LpuId keep their values.
    TReadQuery q(*this, "select first 1 * from KL_LPU where now_lpu = 1");
    if (q.Empty())
        return;
    const fb::Value name = q.Field("LPU_NAME");
    const fb::Value id = q.Field("ID");
    // A field of another type, null among them, leaves the value unchanged.
    if (auto s = std::get_if<std::string>(&name))
        LpuName = *s;
    if (auto i = std::get_if<std::int64_t>(&id))
        LpuId = static_cast<int>(*i);
}

std::string UpdateModuleNotFoundText()
{
    TIniValues ini(kMainKey);
    const std::string site = ini.ReadString("UpdateSite", "https://quorvant.example/");
    return "Приложение \"Обновление базы данных\" не найдено.\rПожалуйста скачайте с сайта " +
           site + " программу <Quorvant-Обновление> и установите ее.";
}

bool TDM::CheckDatabaseVersion()
{
    {
        // A null VER leaves DbVersion at its previous value (0 after construction), while the text
        // is still set with an empty number.
        TReadQuery q(*this, "select VER from LANERIX_GET_VER");
        fb::Value ver = q.Field("VER");
        if (!std::holds_alternative<std::monostate>(ver))
            DbVersion = std::stoi(intText(ver));
        DbVersionText = " версия базы " + intText(ver);
    }
    const int required = RequiredDbVersion();
    if (DbVersion < required) {
        // Roles above administrator may not update: the session detaches and the error propagates.
        if (UserRole > 0) {
            Disconnect();
            throw Error("Необходимо обновить БД. Обратитесь к администратору.");
        }
        // 2 means "not updated"; it stays 2 when no hook is set.
        int result = 2;
        if (UpdateHook) {
            try {
                result = UpdateHook(*this);
            } catch (...) {
                // The program never works on a database the update left behind.
                Disconnect();
                // Rethrown after detaching, so the constructor's handler shows it.
                throw;
            }
        } else {
            m_messages->show(UpdateModuleNotFoundText(), "Lanerix", MsgIcon::Error);
        }
        if (result == 1) {
            // Success is what the database says, not what the update reported.
            if (!Connected() || ReadDbVersion() != required)
                RefuseVersion();
            DbVersionText =
                " !!! Произведено обновление базы до версии " + std::to_string(required);
            return true;
        }
        // The program ends without its window: it must not end without a word.
        if (UpdateHook)
            m_messages->show("База данных не обновлена до версии " + std::to_string(required) +
                                 ", работа с ней невозможна. Подробности в журнале обновления "
                                 "\"lanerix_log.txt\" в папке программы.",
                             "Lanerix", MsgIcon::Error);
        return false;
    }
    // A database newer than required falls through to RefuseVersion, which always throws.
    if (DbVersion == required)
        return true;
    RefuseVersion();
}

int TDM::ReadDbVersion()
{
    TReadQuery q(*this, "select VER from LANERIX_GET_VER");
    const fb::Value ver = q.Field("VER");
    return std::holds_alternative<std::monostate>(ver) ? 0 : std::stoi(intText(ver));
}

void TDM::RefuseVersion()
{
    Disconnect();
    // Roles above administrator get the text that sends them to an administrator.
    if (UserRole > 0)
        throw Error(
            "Версия исполняемого файла не соответствует версии БД. Обратитесь к администратору.");
    throw Error("Версия исполняемого файла не соответствует версии БД");
}

void TDM::TryCommit(fb::Transaction &tr, bool hard)
{
    if (!tr.isActive())
        return;
    try {
        // commitRetaining commits but keeps the transaction open for further work; a hard commit
        // ends it.
        if (hard)
            tr.commit();
        else
            tr.commitRetaining();
    } catch (const std::exception &e) {
        // A failed commit is shown and then rolled back in the matching mode; nothing is rethrown,
        // so the caller sees no exception.
        m_messages->show(std::string(e.what()) + "\"", kCaption, MsgIcon::Information);
        try {
            if (hard)
                tr.rollback();
            else
                tr.rollbackRetaining();
        } catch (...) {
        }
    }
}

void TDM::CloseAllDataSets()
{
    // Closers run in registration order and none is removed, so each runs again on every call.
    for (auto &close : m_dataSetClosers)
        close();
}

void TDM::RegisterDataSet(std::function<void()> close)
{
    m_dataSetClosers.push_back(std::move(close));
}

fs::path TDM::AddressDbPath()
{
    // On first use the default path is written to the settings, so later calls read the same
    // stored path.
    std::string path = m_settings->ReadString("DataAddr", "");
    if (path.empty()) {
        path = (ProgramFolder / "DataBase" / "QVADDRESS" / "ADDRESS.FDB").string();
        m_settings->WriteString("DataAddr", path);
    }
    // Resolved case-insensitively from the filesystem root.
    return platform::findCaseInsensitive("/", path);
}

namespace {
fb::ConnectParams addressParams(const fs::path &path)
{
    fb::ConnectParams p;
    p.database = path.string();
    p.user = "SYSDBA";
    p.password = AdminPassword();
    p.charset = "WIN1251";
    p.dialect = 1;
    return p;
}
} // namespace

bool TDM::AddressDbIsEmpty()
{
    try {
        // A separate Database and Transaction, so the session's own connection and transaction are
        // untouched.
        fb::Database db;
        db.attach(addressParams(AddressDbPath()));
        fb::Transaction tr(db);
        std::int64_t count = 0;
        {
            fb::Statement st(tr, "select count(*) region from addr1");
            st.execute();
            if (st.fetch())
                count = st.int64(0);
        }
        tr.rollback();
        db.detach();
        // Fewer than 10 rows in addr1 count as empty; any error is shown and reported as empty
        // too.
        return count < 10;
    } catch (const std::exception &e) {
        m_messages->show(std::string("Ошибка :") + e.what(), kCaption, MsgIcon::Information);
        return true;
    }
}

std::string TDM::AddressDbLoadDate()
{
    try {
        fb::Database db;
        db.attach(addressParams(AddressDbPath()));
        fb::Transaction tr(db);
        std::string result;
        std::int64_t count = 0;
        {
            // The procedure is looked up in the system table first, so a database without it gives
            // an empty date instead of an error.
            fb::Statement st(tr, "select COUNT(RDB$PROCEDURE_NAME) from rdb$procedures where "
                                 "RDB$PROCEDURE_NAME = 'GET_ADDRESS_DATE'");
            st.execute();
            if (st.fetch())
                count = st.int64(0);
        }
        if (count >= 1) {
            fb::Statement st(tr, "select * from GET_ADDRESS_DATE");
            st.execute();
            if (st.fetch())
                result = st.text("LOAD_DATE");
        }
        tr.rollback();
        return result;
    } catch (const std::exception &e) {
        m_messages->show(std::string("Ошибка :") + e.what(), kCaption, MsgIcon::Information);
        return {};
    }
}

void TDM::errFibDSFIBErrorEvent(const fb::Error &e) const
{
    const std::string text = TranslateDbErrorText(e.sqlCode(), e.what(), e.gdsCode());
    // The busy check uses the error itself, so callers can catch DbBusyError apart from other
    // DbError cases.
    if (e.isLockConflict())
        throw DbBusyError(text, e.sqlCode());
    throw DbError(text, e.sqlCode());
}

std::string TDM::FileVersionOf(const fs::path &path)
{
    // Executables here carry no version resource; the program's own version is
    // built in.
    std::error_code ec;
    // Only the running executable's own path gets a version; any other path, or a failure to
    // resolve it, gives an empty string.
    const fs::path self = fs::canonical("/proc/self/exe", ec);
    if (!ec && fs::equivalent(path, self, ec))
        return build::kFileVersion;
    return {};
}

TReadQuery::TReadQuery(TDM &dm, const std::string &sql, bool commitOnFree, fb::Transaction *tr)
    : m_dm(dm), m_tr(tr ? *tr : dm.Transact()), m_commitOnFree(commitOnFree)
{
    // Starts the transaction when needed, runs the statement and fetches the first row inside
    // Guard, so failures arrive translated.
    dm.Guard([&] {
        if (!m_tr.isActive())
            m_tr.start();
        m_st = std::make_unique<fb::Statement>(m_tr, sql);
        m_st->execute();
        m_hasRow = m_st->fetch();
    });
}

TReadQuery::~TReadQuery()
{
    try {
        // Closing errors are swallowed; with commitOnFree a hard commit follows, which ends the
        // shared transaction when m_tr is the session's.
        if (m_st)
            m_st->close();
    } catch (...) {
    }
    if (m_commitOnFree)
        m_dm.TryCommit(m_tr, true);
}

fb::Value TReadQuery::Field(const std::string &column) const
{
    // No row gives an empty Value, the same as a null column; Empty() tells the two apart.
    if (!m_hasRow)
        return {};
    return m_st->value(column);
}

} // namespace lx
