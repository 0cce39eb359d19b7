#pragma once
// The backup and restore window TfrRestoreDB. The service runs in a worker
// thread; its protocol reaches the window line by line while the window keeps
// answering. A restore that is to replace the working database is prepared as
// "BACKUP/BDLPU.fdb" (only from a checked result) and the program then closes.

#include <QDialog>

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace lx {
class IMessages;
}

namespace lx::ui {

inline constexpr const char *kReplaceQuestion =
    "Внимание!\n\rСуществующая база будет заменена восстановленной. \n\rПосле восстановления "
    "базы программа будет закрыта.\n\rПри последующем запуске программы будут загружены данные "
    "из восстановленной базы!\n\rПодтверждаете замену базы?";
inline constexpr const char *kRestoreErrorText = "Ошибка при восстановление базы данных :\r\n";

class TfrRestoreDB : public QDialog
{
    Q_OBJECT

public:
    enum Mode { RestoreMode = 0, BackupMode = 1 };

    TfrRestoreDB(Mode mode, IMessages &messages, const std::filesystem::path &programFolder,
                 const std::string &password, QWidget *parent = nullptr);

    QLabel *Label1, *Label2;
    QLineEdit *eRestoreFile, *eBackUp;
    QPushButton *btnChooseFile, *btnChooseBackup, *btnRun;
    QCheckBox *cbReplace;
    QPlainTextEdit *mmrestore;
    QAction *actRestore, *actBackUp;

    Mode WindowMode() const { return m_mode; }
    // The backup command's fields: the database and the proposed backup file.
    void PrefillBackup(const std::string &database, int year, int month, int day);
    // True when the work was done.
    bool actBackUpExecute();
    bool actRestoreExecute();
    bool Busy() const { return m_busy; }
    void UpdateActions();

    // Ends the program after a confirmed replacement has been prepared.
    std::function<void()> Terminate;
    // The clock of the restore's stamp (the local time when unset).
    std::function<std::tm()> Now;

Q_SIGNALS:
    void LineAdded(const QString &line);

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void appendLine(const QString &line);
    // Runs the work in a worker thread, handing its lines to the protocol,
    // and serves window events until it ends; rethrows what it raised.
    void
    runInWorker(const std::function<void(const std::function<void(const std::string &)> &)> &work);
    void chooseFirst();
    void chooseBackup();

    Mode m_mode;
    IMessages &m_messages;
    std::filesystem::path m_programFolder;
    std::string m_password;
    bool m_busy = false;
};

} // namespace lx::ui
