#pragma once
// The binding to the address database (KLADR classifier): TQvAddress knows
// where the database is (the setting "DataAddr"), connects on demand with an
// attempt counter, checks the database's layout version and is the entry
// point of the address dialog, the classifier import and the location dialog.
// Plain C++: the windows are handed in through factories and hooks.

#include "address/address_record.h"
#include "common/messages.h"
#include "fbdb/fbdb.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace lx {
class TIniValues;
}

namespace lx::address {

// The layout version of the address database this program works with.
inline constexpr int kRequiredAddressVersion = 2;

inline constexpr const char *kNoConnectionText =
    "Нет связи с адресной базой! Проверьте настройки пути к базе данных.";

// The connection to the address database and its read transaction, started
// right after every connect and ended before every disconnect.
class TDMAddress
{
public:
    TDMAddress();
    ~TDMAddress();

    fb::ConnectParams Params; // database name empty when created
    fb::Database fdbAddress;
    fb::Transaction &fibtMainRead() { return *m_read; }

    bool Connected() const { return fdbAddress.isAttached(); }
    void Connect();
    // Commits the read transaction when active (rolls back if that fails), then detaches.
    void Disconnect();

private:
    std::unique_ptr<fb::Transaction> m_read;
};

// The structured address dialog as the binding sees it.
class IAddressDialog
{
public:
    virtual ~IAddressDialog() = default;
    // Shows the dialog modally on the record; true when closed with OK.
    virtual bool Execute(IAddressRecord &record, const std::string &fullAddressField,
                         const std::string &kladrField) = 0;
    // Closes the dialog's lists (called before the connection goes away).
    virtual void CloseLists() {}
};

class TQvAddress
{
public:
    // keyPath: the registry key of the settings; programFolder empty: the
    // platform's program folder.
    TQvAddress(const std::string &keyPath, IMessages &messages,
               std::filesystem::path programFolder = {});
    ~TQvAddress();
    TQvAddress(const TQvAddress &) = delete;
    TQvAddress &operator=(const TQvAddress &) = delete;

    // The one component of the program run, created by the first call with
    // that call's key and messages; later calls return it.
    static TQvAddress &Instance(const std::string &keyPath, IMessages &messages);
    // Frees the component (the program does so before its windows go away).
    static void ReleaseInstance();

    std::string DatabaseName() const;
    bool IsConnected() const;
    void SetDatabaseName(const std::string &name);
    void SetConnected(bool connected);
    void SetDbPassword(const std::string &password);
    void LoadPath();
    void SavePath();

    void EditAddress(IAddressRecord &record, const std::string &fullAddressField,
                     const std::string &kladrField);
    void LoadClassifier();
    // The modal result of the location dialog: true for OK.
    bool EditLocation();
    // After a new location was chosen (the dialog stored it in "DataAddr"):
    // closes the connection, reads the location, takes the password, stores
    // the location and connects, so the address dialog and the import work on
    // the new database at once; a connection that failed before is tried again.
    void Relocate(const std::string &password);
    // "Путь к адресной базе" and the alias editor's "БД адресов": the location
    // dialog, and Relocate after OK. True on OK.
    bool ChangeLocation(const std::string &password);
    // The layout version of the connected database; 0 without GET_ADDRESS_VER.
    // Raises lx::Error with the no-connection text when not connected.
    int AddressVersion();
    void CloseAll();

    // The default of "DataAddr": the program folder's DataBase/QVADDRESS/ADDRESS.FDB.
    std::string DefaultPath() const;
    int Attempts() const { return m_attempts; }
    TDMAddress &DataModule() { return *m_dm; }
    IMessages &Messages() { return *m_messages; }
    TIniValues &Settings() { return *m_settings; }

    // The windows, set by the program (tests set their own).
    std::function<std::unique_ptr<IAddressDialog>(TQvAddress &)> DialogFactory;
    // The classifier import on the chosen file and the location dialog; while
    // unset the commands say they are not available yet.
    std::function<std::string(TQvAddress &)> ChooseClassifierFile;
    std::function<void(TQvAddress &, const std::string &file)> ImportClassifier;
    std::function<bool(TQvAddress &)> LocationDialog;

private:
    void notAvailable(const std::string &command);

    IMessages *m_messages;
    std::filesystem::path m_programFolder;
    std::unique_ptr<TIniValues> m_settings;
    std::unique_ptr<TDMAddress> m_dm;
    std::unique_ptr<IAddressDialog> m_dialog;
    int m_attempts = 0;
};

} // namespace lx::address
