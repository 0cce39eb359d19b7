/*
 * TDMAddress holds the attachment and one read transaction that exists only while the attachment
 * does; TQvAddress drives it. The path comes from the setting "DataAddr", which the first
 * construction fills with the default when it is empty. SetDatabaseName and SetDbPassword drop the
 * connection when their value changes, and SetConnected(true) attaches, reads the layout version
 * through AddressVersion and adds any missing lookup indexes. m_attempts allows one failed connect
 * until the path changes, a connected session is closed or Relocate runs. The dialog, the import
 * and the location dialog are reached through std::function hooks, and a hook that is not set
 * gives a not-available message.
 */
#include "address/qv_address.h"

#include "address/lookup_indexes.h"
#include "app/ini_values.h"
#include "app/session.h"
#include "common/errors.h"
#include "platform/platform.h"

namespace lx::address {

namespace {

const char *const kCaption = "Внимание";

// A function-local static, so the slot exists from first use; ReleaseInstance empties it.
std::unique_ptr<TQvAddress> &instanceSlot()
{
    static std::unique_ptr<TQvAddress> instance;
    return instance;
}

// A local path is looked up whatever the letter case of its folders, as the
// program's other database paths are; "server:path" goes to the server as written.
std::string resolvedDatabase(const std::string &name)
{
    // Only an absolute local path is resolved; "srv:/db/a.fdb" does not start with "/" and is
    // passed unchanged.
    if (!name.empty() && name.front() == '/')
        return platform::findCaseInsensitive("/", name).string();
    return name;
}

} // namespace

TDMAddress::TDMAddress()
{
    Params.user = "SYSDBA";
    Params.charset = "WIN1251";
    Params.role.clear();
    // The address database is a dialect-1 database (sql/address/address.sql).
    Params.dialect = 1;
}

TDMAddress::~TDMAddress()
{
    try {
        Disconnect();
    } catch (...) {
    }
}

void TDMAddress::Connect()
{
    // The resolved path goes only to the copy used for attaching, so Params keeps the name as the
    // setting holds it, and SetDatabaseName compares against that text.
    fb::ConnectParams p = Params;
    p.database = resolvedDatabase(Params.database);
    fdbAddress.attach(p);
    // If the read transaction cannot start, the attachment is undone, so Connected() never reports
    // an attachment without a transaction; the error still reaches the caller.
    try {
        m_read = std::make_unique<fb::Transaction>(fdbAddress);
        m_read->start();
    } catch (...) {
        m_read.reset();
        fdbAddress.detach();
        throw;
    }
}

void TDMAddress::Disconnect()
{
    // A commit is tried first; if it fails, a rollback is tried, and a failure of that is
    // swallowed too, so the detach below is still reached.
    if (m_read && m_read->isActive()) {
        try {
            m_read->commit();
        } catch (const fb::Error &) {
            try {
                m_read->rollback();
            } catch (const fb::Error &) {
            }
        }
    }
    m_read.reset();
    if (fdbAddress.isAttached())
        fdbAddress.detach();
}

TQvAddress::TQvAddress(const std::string &keyPath, IMessages &messages,
                       std::filesystem::path programFolder)
    : m_messages(&messages),
      m_programFolder(programFolder.empty() ? platform::programFolder() : std::move(programFolder)),
      m_settings(std::make_unique<TIniValues>(keyPath)), m_dm(std::make_unique<TDMAddress>())
{
    m_dm->Params.password = AdminPassword();
    // An empty or absent setting is filled with the default, so the settings hold a path from then
    // on and LoadPath reads it.
    if (m_settings->ReadString("DataAddr", "").empty())
        m_settings->WriteString("DataAddr", DefaultPath());
    LoadPath();
}

TQvAddress::~TQvAddress()
{
    try {
        CloseAll();
    } catch (...) {
    }
}

TQvAddress &TQvAddress::Instance(const std::string &keyPath, IMessages &messages)
{
    auto &slot = instanceSlot();
    // A later call's keyPath and messages are ignored once the slot is filled.
    if (!slot)
        slot = std::make_unique<TQvAddress>(keyPath, messages);
    return *slot;
}

void TQvAddress::ReleaseInstance()
{
    instanceSlot().reset();
}

std::string TQvAddress::DefaultPath() const
{
    return (m_programFolder / "DataBase" / "QVADDRESS" / "ADDRESS.FDB").string();
}

std::string TQvAddress::DatabaseName() const
{
    return m_dm ? m_dm->Params.database : std::string();
}

bool TQvAddress::IsConnected() const
{
    return m_dm && m_dm->Connected();
}

void TQvAddress::SetDatabaseName(const std::string &name)
{
    // The same name changes nothing: the connection and the attempt counter are kept.
    if (name == m_dm->Params.database)
        return;
    if (IsConnected())
        SetConnected(false);
    m_dm->Params.database = name;
    // A new path earns a fresh attempt.
    m_attempts = 0;
}

void TQvAddress::SetConnected(bool connected)
{
    // This also stops a second connect while already connected.
    if (connected == IsConnected())
        return;
    if (!connected) {
        // The dialog's lists are closed before the disconnect, since they read through this
        // connection.
        if (m_dialog)
            m_dialog->CloseLists();
        m_dm->Disconnect();
        m_attempts = 0;
        return;
    }
    // A failed connection is tried once: the user is told once, not at every
    // use, until the path changes or a disconnect starts over.
    if (m_attempts > 0)
        return;
    ++m_attempts;
    try {
        m_dm->Connect();
    } catch (const std::exception &) {
        m_messages->show(kNoConnectionText, kCaption, MsgIcon::Error);
        return;
    }
    int version = 0;
    try {
        version = AddressVersion();
    } catch (const std::exception &) {
        // The counter stays: this is a failed connection like any other.
        m_dm->Disconnect();
        m_messages->show(kNoConnectionText, kCaption, MsgIcon::Error);
        return;
    }
    // Version 0, which means there is no GET_ADDRESS_VER, also lands here. SetConnected(false)
    // then disconnects and sets m_attempts to 0, so the next use tries again and shows this
    // message again.
    if (version < kRequiredAddressVersion) {
        m_messages->show("Версия адресной БД устарела, рекомендуется установить БД ver." +
                             std::to_string(kRequiredAddressVersion) + ".",
                         kCaption, MsgIcon::Error);
        SetConnected(false);
    } else if (version == kRequiredAddressVersion) {
        // An older file of this layout may lack the lookups' indexes; without
        // them the lists still fill, only slowly, so a failure here (another
        // workstation holding the tables) is left for the next connection.
        try {
            EnsureLookupIndexes(m_dm->fdbAddress);
        } catch (const std::exception &) {
        }
    } else {
        // A newer layout stays connected after the warning.
        m_messages->show("Адресная БД имеет более новую версию " + std::to_string(version) +
                             ". Требуется обновление ПО. Возможна некорректная работа ПО.",
                         kCaption, MsgIcon::Warning);
    }
}

void TQvAddress::SetDbPassword(const std::string &password)
{
    if (password == m_dm->Params.password)
        return;
    // m_attempts is reset only when a connection was open; after a failed connect it stays, so a
    // new password alone does not bring another attempt.
    SetConnected(false);
    m_dm->Params.password = password;
}

void TQvAddress::LoadPath()
{
    SetDatabaseName(m_settings->ReadString("DataAddr", DefaultPath()));
}

void TQvAddress::SavePath()
{
    m_settings->WriteString("DataAddr", DatabaseName());
}

int TQvAddress::AddressVersion()
{
    if (!IsConnected())
        throw Error(kNoConnectionText);
    // The version is read in the long-lived read transaction, not in a new one.
    fb::Transaction &tr = m_dm->fibtMainRead();
    {
        fb::Statement count(tr, "select count(*) from rdb$procedures R where "
                                "R.rdb$procedure_name = 'GET_ADDRESS_VER'");
        count.execute();
        // 0 when the procedure is absent, which SetConnected treats as older than required.
        if (!count.fetch() || count.int64(0) == 0)
            return 0;
    }
    fb::Statement ver(tr, "EXECUTE PROCEDURE GET_ADDRESS_VER ");
    ver.execute();
    // The procedure's output parameter VER.
    return ver.int32("VER");
}

void TQvAddress::EditAddress(IAddressRecord &record, const std::string &fullAddressField,
                             const std::string &kladrField)
{
    // The outcome of the connect is not checked here; the dialog is created on first use and kept
    // until CloseAll.
    SetConnected(true);
    if (!m_dialog) {
        if (!DialogFactory)
            throw Error("Диалог ввода адреса недоступен");
        m_dialog = DialogFactory(*this);
    }
    m_dialog->Execute(record, fullAddressField, kladrField);
}

void TQvAddress::notAvailable(const std::string &command)
{
    m_messages->show("Команда \"" + command + "\" пока недоступна в этой версии программы.",
                     " Внимание", MsgIcon::Information);
}

void TQvAddress::LoadClassifier()
{
    SetConnected(true);
    // When the connect failed, SetConnected has already shown its message, or the counter
    // suppressed the attempt, and nothing more happens.
    if (!IsConnected())
        return;
    if (!ChooseClassifierFile || !ImportClassifier) {
        notAvailable("Загрузка данных адресной БД");
        return;
    }
    const std::string file = ChooseClassifierFile(*this);
    // An empty name means the choice was cancelled.
    if (!file.empty())
        ImportClassifier(*this, file);
}

bool TQvAddress::EditLocation()
{
    if (!LocationDialog) {
        notAvailable("Путь к адресной базе");
        return false;
    }
    return LocationDialog(*this);
}

void TQvAddress::Relocate(const std::string &password)
{
    SetConnected(false);
    // Even when the location stays the same: the user may have mended what
    // made the first attempt fail.
    m_attempts = 0;
    // LoadPath reads the path the location dialog stored; if it differs, SetDatabaseName resets
    // the counter again.
    LoadPath();
    SetDbPassword(password);
    // Order matters: path, then password, then the path is stored, and only then the connect, so
    // it uses both new values.
    SavePath();
    SetConnected(true);
}

bool TQvAddress::ChangeLocation(const std::string &password)
{
    if (!EditLocation())
        return false;
    Relocate(password);
    return true;
}

// Lists are closed, the connection goes, and the dialog is destroyed last; the destructor relies
// on this too.
void TQvAddress::CloseAll()
{
    if (m_dialog)
        m_dialog->CloseLists();
    if (m_dm)
        m_dm->Disconnect();
    m_dialog.reset();
}

} // namespace lx::address
