/*
 * Implements the modal backup and restore dialog. The constructor builds the fields of both modes
 * and shows only those of its own mode. The run button fires the mode's action, whose handler
 * checks that the action is enabled and then passes the service call to runInWorker. runInWorker
 * marks the dialog busy; UpdateActions turns that flag into disabled inputs, and closeEvent and
 * reject use it to keep the window open. Protocol lines arrive from the worker as queued calls
 * into appendLine, and errors return as exceptions once the thread has been joined.
 */
#include "dbadmin/ui/restore_window.h"

#include "app/backup_file_name.h"
#include "common/messages.h"
#include "dbadmin/backup_restore.h"
#include "dbadmin/ui/ui_helpers.h"
#include "platform/platform.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <exception>
#include <thread>

namespace lx::ui {

using dbadmin_ui::q;
using dbadmin_ui::WaitCursor;

namespace {

const char *const kStars = "****************";

// Start folder for the file dialogs: the named subfolder of the program folder as
// platform::findCaseInsensitive resolves it.
QString folderOf(const std::filesystem::path &programFolder, const char *name)
{
    return q(platform::findCaseInsensitive(programFolder, name).string());
}

} // namespace

TfrRestoreDB::TfrRestoreDB(Mode mode, IMessages &messages,
                           const std::filesystem::path &programFolder, const std::string &password,
                           QWidget *parent)
    : QDialog(parent), m_mode(mode), m_messages(messages), m_programFolder(programFolder),
      m_password(password)
{
    const bool backup = mode == BackupMode;
    setWindowTitle(backup ? QStringLiteral("Резервное копирование базы данных")
                          : QStringLiteral("Восстановление базы данных"));
    Label1 = new QLabel(
        backup ? QStringLiteral("Файл БД") : QStringLiteral("Файл резервной копии БД"), this);
    eRestoreFile = new QLineEdit(this);
    btnChooseFile = new QPushButton(QStringLiteral("..."), this);
    Label2 = new QLabel(QStringLiteral("Файл резервной копии БД"), this);
    eBackUp = new QLineEdit(this);
    btnChooseBackup = new QPushButton(QStringLiteral("..."), this);
    cbReplace = new QCheckBox(QStringLiteral("Восстановить и заменить существующую базу"), this);
    mmrestore = new QPlainTextEdit(this);
    mmrestore->setReadOnly(true);
    mmrestore->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmrestore->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmrestore->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    actRestore = new QAction(QStringLiteral("Восстановить DB"), this);
    actRestore->setToolTip(actRestore->text());
    actBackUp = new QAction(QStringLiteral("Резервное копирование БД"), this);
    actBackUp->setToolTip(actBackUp->text());
    // Only this mode's action is used. The run button just fires it, so the enabling rules and the
    // work itself both live in the action.
    QAction *bound = backup ? actBackUp : actRestore;
    btnRun = new QPushButton(bound->text(), this);
    btnRun->setToolTip(bound->toolTip());
    // A QDialog presses an auto-default push button on Enter; turning that off keeps Enter in a
    // file field from starting a run or opening a chooser.
    btnRun->setAutoDefault(false);
    for (auto *b : {btnChooseFile, btnChooseBackup})
        b->setAutoDefault(false);

    // The second file row exists only in backup mode, and the replace checkbox only in restore
    // mode.
    Label2->setVisible(backup);
    eBackUp->setVisible(backup);
    btnChooseBackup->setVisible(backup);
    cbReplace->setVisible(!backup);

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(eRestoreFile, 1, 0);
    grid->addWidget(btnChooseFile, 1, 1);
    grid->addWidget(Label2, 2, 0, 1, 2);
    grid->addWidget(eBackUp, 3, 0);
    grid->addWidget(btnChooseBackup, 3, 1);
    grid->addWidget(cbReplace, 4, 0, 1, 2);
    grid->addWidget(btnRun, 5, 0, 1, 2);
    grid->addWidget(mmrestore, 6, 0, 1, 2);
    resize(640, 480);

    connect(actBackUp, &QAction::triggered, this, [this] { actBackUpExecute(); });
    connect(actRestore, &QAction::triggered, this, [this] { actRestoreExecute(); });
    connect(btnRun, &QPushButton::clicked, bound, &QAction::trigger);
    // Every edit of either field re-evaluates the enabled state, including edits made in code by
    // PrefillBackup or the choosers.
    connect(eRestoreFile, &QLineEdit::textChanged, this, [this] { UpdateActions(); });
    connect(eBackUp, &QLineEdit::textChanged, this, [this] { UpdateActions(); });
    connect(btnChooseFile, &QPushButton::clicked, this, [this] { chooseFirst(); });
    connect(btnChooseBackup, &QPushButton::clicked, this, [this] { chooseBackup(); });
    // With both fields empty, both actions and the run button start out disabled.
    UpdateActions();
}

void TfrRestoreDB::UpdateActions()
{
    const bool first = !eRestoreFile->text().isEmpty();
    const bool second = !eBackUp->text().isEmpty();
    // Restore needs a source and an empty second field, which is hidden in restore mode; backup
    // needs both fields. For example, in backup mode with eRestoreFile "a.fdb" and eBackUp empty,
    // actBackUp is off, so btnRun is off too.
    actRestore->setEnabled(!m_busy && m_mode == RestoreMode && first && !second);
    actBackUp->setEnabled(!m_busy && m_mode == BackupMode && first && second);
    btnRun->setEnabled((m_mode == BackupMode ? actBackUp : actRestore)->isEnabled());
    // While busy, every input is disabled so the file names cannot change under the running work.
    for (QWidget *w : {static_cast<QWidget *>(eRestoreFile), static_cast<QWidget *>(eBackUp),
                       static_cast<QWidget *>(btnChooseFile),
                       static_cast<QWidget *>(btnChooseBackup), static_cast<QWidget *>(cbReplace)})
        w->setEnabled(!m_busy);
}

void TfrRestoreDB::PrefillBackup(const std::string &database, int year, int month, int day)
{
    // Setting the texts fires textChanged, so the run button becomes enabled as soon as both names
    // are non-empty.
    mmrestore->clear();
    eRestoreFile->setText(q(database));
    eBackUp->setText(q(DefaultBackupFileName(database, year, month, day)));
}

void TfrRestoreDB::appendLine(const QString &line)
{
    mmrestore->appendPlainText(line);
    // Besides the visible protocol, LineAdded lets other objects follow each line as it is added.
    Q_EMIT LineAdded(line);
}

void TfrRestoreDB::runInWorker(
    const std::function<void(const std::function<void(const std::string &)> &)> &work)
{
    // The flag is set before the thread starts, so the actions are off and closing is refused for
    // the whole run.
    m_busy = true;
    UpdateActions();
    // The local event loop keeps the window repainting and delivers the queued lines while this
    // call waits.
    QEventLoop loop;
    std::exception_ptr error;
    std::thread worker([&] {
        try {
            work([this](const std::string &line) {
                // This callback runs on the worker thread, and Qt widgets may only be touched from
                // their own thread. Each line is therefore copied into a QString and queued to
                // this object's thread.
                QMetaObject::invokeMethod(
                    this, [this, l = q(line)] { appendLine(l); }, Qt::QueuedConnection);
            });
        } catch (...) {
            // An exception cannot cross threads, so it is stored here and rethrown on the GUI
            // thread after the join.
            error = std::current_exception();
        }
        // Posted after the last line: the lines are in the protocol when the loop ends.
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    loop.exec();
    // The loop ends only after the quit posted last by the worker, so join just waits for the
    // thread to exit. After join, reading error is properly ordered.
    worker.join();
    // The busy flag is cleared before any rethrow, so a failed run still leaves the dialog usable.
    m_busy = false;
    UpdateActions();
    if (error)
        std::rethrow_exception(error);
}

bool TfrRestoreDB::actBackUpExecute()
{
    // Direct calls behave like the disabled button: in the wrong mode or with incomplete fields,
    // nothing runs and false is returned.
    if (m_mode != BackupMode || !actBackUp->isEnabled())
        return false;
    mmrestore->clear();
    // The names are read before the thread starts; the worker uses these copies, never the
    // widgets.
    const std::string database = eRestoreFile->text().toStdString();
    const std::string backup = eBackUp->text().toStdString();
    appendLine(QStringLiteral("%1 Начат процесс резервного копирования: %2%1")
                   .arg(QLatin1String(kStars), q(database)));
    appendLine(QString());
    try {
        runInWorker(
            [&](const auto &line) { dbadmin::BackupDatabase(database, backup, m_password, line); });
    } catch (const std::exception &e) {
        // The program's general error display; the protocol keeps what came.
        m_messages.show(e.what(), "Lanerix", MsgIcon::Error);
        // On failure the closing lines are not written, so the protocol ends with the service's
        // last line.
        return false;
    }
    appendLine(QString());
    appendLine(QStringLiteral("%1 Резервное копирование закончено: %1").arg(QLatin1String(kStars)));
    return true;
}

bool TfrRestoreDB::actRestoreExecute()
{
    if (m_mode != RestoreMode || !actRestore->isEnabled())
        return false;
    // Now lets a caller fix the stamp; otherwise the local time comes from localtime_r.
    std::tm now{};
    if (Now) {
        now = Now();
    } else {
        const std::time_t t = std::time(nullptr);
        localtime_r(&t, &now);
    }
    // The name keeps its letter case: another case names another file here.
    const std::string backup = eRestoreFile->text().toStdString();
    // By default the target is derived from the program folder, the backup name and the stamp, so
    // the working database is left untouched.
    std::filesystem::path target = dbadmin::RestoreTargetName(m_programFolder, backup, now);
    bool replacement = false;
    // The question is asked only when the box is checked. Answering No keeps the stamped target,
    // so the restore still runs, into a new file.
    if (cbReplace->isChecked() && m_messages.show(kReplaceQuestion, " Внимание", MsgIcon::Question,
                                                  MsgButtons::YesNo) == MsgResult::Yes) {
        target = dbadmin::PendingReplacementFile(m_programFolder);
        replacement = true;
    }
    // The busy cursor is restored on both the failure path and the success path below.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    appendLine(QStringLiteral("%1 Начат процесс восстановления: %2%1")
                   .arg(QLatin1String(kStars), q(backup)));
    appendLine(QString());
    try {
        runInWorker([&](const auto &line) {
            dbadmin::RestoreDatabase(backup, target, replacement, m_password, line);
        });
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        // The message is the fixed prefix followed by the exception text; Terminate is not called
        // on failure.
        m_messages.show(kRestoreErrorText + std::string(e.what()), " Внимание",
                        MsgIcon::Information);
        return false;
    }
    appendLine(QString());
    appendLine(QStringLiteral("%1 Восстановление закончено: %2%1")
                   .arg(QLatin1String(kStars), q(target.string())));
    QApplication::restoreOverrideCursor();
    // Terminate runs only after a confirmed replacement has succeeded; with no Terminate set, the
    // dialog stays open.
    if (replacement && Terminate)
        Terminate();
    return true;
}

void TfrRestoreDB::chooseFirst()
{
    const bool backup = m_mode == BackupMode;
    // In backup mode this picks an existing database file (*.fdb) from DataBase; in restore mode,
    // a backup (*.fbk) from BACKUP. A cancelled dialog returns an empty string, which leaves the
    // field as it was.
    const QString file =
        backup ? QFileDialog::getOpenFileName(this, QStringLiteral("Выбрать файл БД"),
                                              folderOf(m_programFolder, "DataBase"),
                                              QStringLiteral("Файл  ДБ (*.fdb);;Все файлы (*.*)"))
               : QFileDialog::getOpenFileName(
                     this, QStringLiteral("Выбрать файл для восстановления"),
                     folderOf(m_programFolder, "BACKUP"),
                     QStringLiteral("Файл копии ДБ (*.fbk);;Все файлы (*.*)"));
    if (!file.isEmpty())
        eRestoreFile->setText(file);
}

void TfrRestoreDB::chooseBackup()
{
    const QString file =
        QFileDialog::getSaveFileName(this, QStringLiteral("Выбрать файл для восстановления"),
                                     folderOf(m_programFolder, "BACKUP"),
                                     QStringLiteral("Файл копии ДБ (*.fbk);;Все файлы (*.*)"));
    if (!file.isEmpty())
        eBackUp->setText(file);
}

void TfrRestoreDB::closeEvent(QCloseEvent *event)
{
    // The service keeps writing while it runs: the window stays until it ends.
    if (m_busy) {
        // The close is refused while the worker runs, which keeps the dialog and its loop alive
        // until runInWorker returns.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TfrRestoreDB::reject()
{
    // QDialog routes Escape through reject, so this guard also covers the key, not just the close
    // box.
    if (!m_busy)
        QDialog::reject();
}

} // namespace lx::ui
