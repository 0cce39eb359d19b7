#pragma once
// The address database location dialog TfrmDBPath: a local file or a file on
// a Firebird server, the connection test, and the search for servers that
// runs in a worker thread and hands every change of the list to the window.

#include "dbadmin/server_search.h"
#include "fbdb/fbdb.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace lx {
class IMessages;
class TIniValues;
} // namespace lx

namespace lx::address {
class TQvAddress;
}

namespace lx::ui {

inline constexpr const char *kNoServerNameText = "Не указано имя сервера!";
inline constexpr const char *kNoPathText = "Не указан локалный путь БД!";
inline constexpr const char *kAddressDbOkText = "Настройка БД верна!";
// Where the search looks, shown on the server list.
inline constexpr const char *kServerSearchHint =
    "Имя или адрес компьютера с сервером Firebird. Поиск опрашивает порт 3050 у компьютеров, "
    "которые объявляют себя в локальной сети, и у серверов из списка DBServers в настройках "
    "программы (lanerix-cli settings set); проверяются только адреса сетей этого компьютера.";
inline constexpr const char *kNoAddressDbText =
    "Нет связи с адресной базой! Проверьте настройки пути к базе данных.";

class TfrmDBPath : public QDialog
{
    Q_OBJECT

public:
    // testParams: user, password and character set of the test connection.
    // settings: where the chosen location is stored (DataAddr) and the
    // server names of the search are read.
    TfrmDBPath(IMessages &messages, TIniValues &settings, const std::string &connection,
               fb::ConnectParams testParams, QWidget *parent = nullptr);
    ~TfrmDBPath() override;

    QRadioButton *rbLocal, *rbServer;
    QLabel *lbSrc;
    QComboBox *cmbServer;
    QToolButton *btnSearch, *btnBrowse;
    QLineEdit *edFileDB;
    QPushButton *btOK, *btCancel, *btTest;

    void SetLocalMode(bool local);
    bool TestConnection(bool reportSuccess);
    // "&Да": tests quietly, stores the composed string in DataAddr, closes with OK.
    void btOKClick();
    // The search button: starts a search unless one runs.
    void StartSearch();
    bool Searching() const { return m_worker.joinable(); }

    // The composed connection string of the fields; the one the dialog opened with.
    std::string ConnectionString() const;
    const std::string &Remembered() const { return m_remembered; }

    // Where the search takes the hosts the platform announces (replaceable in tests).
    std::function<std::vector<dbadmin::ServerCandidate>()> AnnouncedSource;
    // Each address a probe connects to, from the probing threads.
    dbadmin::ProbeAttempt OnProbe;

Q_SIGNALS:
    void SearchFinished();

private:
    void finishSearch();
    void browse();

    IMessages &m_messages;
    TIniValues &m_settings;
    fb::ConnectParams m_testParams;
    std::string m_remembered;
    bool m_local = true;
    bool m_searchCursor = false;
    std::thread m_worker;
};

// The address database location under the setting DataAddr of the settings
// (default: the program folder's "DataBase\QVADDRESS\ADDRESS.FDB").
std::string AddressDbLocation(TIniValues &settings, const std::filesystem::path &programFolder);

// Makes this dialog the location dialog of the address binding (its
// EditLocation): opened on the stored location, testing with the binding's
// connection parameters, storing the choice in the binding's settings.
void InstallLocationDialog(address::TQvAddress &binding,
                           const std::filesystem::path &programFolder);

} // namespace lx::ui
