/*
 * TDMm owns every QAction of the main window and the code each one runs. The constructor creates
 * actions through make, which collects them in m_actions, binds built-in behaviour with
 * SetCommand, routes every triggered signal to run, and assigns icons. run executes the bound
 * command, shows a not-available message when none is bound, turns exceptions into error boxes,
 * then calls UpdateActions. UpdateActions recomputes enabled and visible flags from the session,
 * MDI children, report kind, focused edit and clipboard. It runs on a timer, on focus and
 * subwindow changes, and after each command. Windows open through TWindowRegistry, one per key.
 */
#include "app/ui/command_module.h"

#include "app/login.h"
#include "app/rights.h"
#include "app/session.h"
#include "app/ui/access_window.h"
#include "app/ui/certificate_editor_view.h"
#include "app/ui/command_icons.h"
#include "app/ui/dataset_view.h"
#include "app/ui/main_window.h"
#include "app/ui/qt_messages.h"
#include "app/ui/win_restorer_qt.h"
#include "app/ui/window_registry.h"
#include "gateway/ui/main_form.h"
#include "platform/platform.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

namespace lx::ui {

namespace {

const char *const kCaption = " Внимание";

// Removes the mnemonic marker so messages show clean captions; for example, "З&акрыть" becomes
// "Закрыть".
QString plainCaption(const QAction *a)
{
    QString t = a->text();
    t.remove(QLatin1Char('&'));
    return t;
}

// The edit control that the edit commands act on, if the focus is in one.
struct EditTarget
{
    // At most one of the three pointers is set, because a widget is only one of these classes. An
    // empty target means that no edit control has the focus.
    QLineEdit *line = nullptr;
    QTextEdit *text = nullptr;
    QPlainTextEdit *plain = nullptr;
};

EditTarget focusedEdit()
{
    EditTarget t;
    QWidget *w = QApplication::focusWidget();
    if (!w)
        return t;
    // A non-editable combo box returns a null line edit and is neither text class, so it gives an
    // empty target and disables every edit command.
    if (auto *combo = qobject_cast<QComboBox *>(w))
        t.line = combo->lineEdit();
    else
        t.line = qobject_cast<QLineEdit *>(w);
    if (!t.line) {
        t.text = qobject_cast<QTextEdit *>(w);
        t.plain = qobject_cast<QPlainTextEdit *>(w);
    }
    return t;
}

} // namespace

TDMm::TDMm(QObject *parent)
    : QObject(parent), m_updateTimer(new QTimer(this)),
      m_restorer(std::make_unique<TWinRestorerQt>(kWinRestorerAll))
{
    setObjectName(QStringLiteral("DMm"));
    // ShellOpen is a public std::function, so it can be reassigned. openHelpFile treats an empty
    // ShellOpen as a failed open.
    ShellOpen = [](const std::string &target) { return platform::shellOpen(target); };

    // "&Файл"
    WindowClose1 = make("WindowClose1", QStringLiteral("З&акрыть"));
    actPrint = make("actPrint", QStringLiteral("Печать"), QKeySequence(QStringLiteral("Ctrl+P")));
    actReAccess = make("actReAccess", QStringLiteral("Перезайти в систему"));
    actExit = make("actExit", QStringLiteral("Выход"), {}, QStringLiteral("Выход их системы"));
    // "&Правка"
    EditCut1 = make("EditCut1", QStringLiteral("Вырезать"), QKeySequence(QStringLiteral("Ctrl+X")));
    EditCopy1 =
        make("EditCopy1", QStringLiteral("Копировать"), QKeySequence(QStringLiteral("Ctrl+C")));
    EditPaste1 =
        make("EditPaste1", QStringLiteral("Вставить"), QKeySequence(QStringLiteral("Ctrl+V")));
    EditUndo1 = make("EditUndo1", QStringLiteral("Отмена"), QKeySequence(QStringLiteral("Ctrl+Z")));
    SearchFind1 =
        make("SearchFind1", QStringLiteral("&Поиск..."), QKeySequence(QStringLiteral("Ctrl+F")));
    SearchFind1->setVisible(false);
    // "Справочники"
    actBdEmpl = make("actBdEmpl", QStringLiteral("Сотрудники"));
    actInshrds0 = make("actInshrds0", QStringLiteral("Справочник организаций"));
    actInshrds1 = make("actInshrds1", QStringLiteral("Справочник санаториев"));
    actKlProf = make("actKlProf", QStringLiteral("Классификатор должностей"));
    actKlCsDis = make("actKlCsDis", QStringLiteral("Классификатор причин нетрудоспособности"));
    actDopKlCsDis =
        make("actDopKlCsDis", QStringLiteral("Классификатор доп. причин нетрудоспособности"));
    actTypeRelative =
        make("actTypeRelative", QStringLiteral("Классификатор типов родственных связей"));
    actViolete = make("actViolete", QStringLiteral("Классификатор типов нарушений"));
    actStatusDis =
        make("actStatusDis", QStringLiteral("Классификатор статусов нетрудоспособности"));
    actMKB10 = make("actMKB10", QStringLiteral("Классификатор МКБ-10"));
    // "Учетная работа"
    actListN = make("actListN", QStringLiteral("Учет ЛН"), QKeySequence(QStringLiteral("Ctrl+L")));
    actCrypto = make("actCrypto", QStringLiteral("АРМ подписания и шифрования"),
                     QKeySequence(QStringLiteral("Ctrl+F5")));
    // "Отчеты"
    actRepPrint = make("actRepPrint", QStringLiteral("Печать"));
    actRepEdit = make("actRepEdit", QStringLiteral("Редактировать"));
    // "Сервис"
    actLPU = make("actLPU", QStringLiteral("Данные ЛПУ"));
    actCheckKladr =
        make("actCheckKladr", QStringLiteral("Проверять версию КЛАДР при работе с программой"));
    actCheckKladr->setCheckable(true); // starts off and is not saved
    actBackUp = make("actBackUp", QStringLiteral("Резервное копирование"));
    actRestore = make("actRestore", QStringLiteral("Восстановление Резервной копии"));
    actPathAddrBase = make("actPathAddrBase", QStringLiteral("Путь к адресной базе"));
    actnLoadAddr = make("actnLoadAddr", QStringLiteral("Загрузка данных адресной БД"));
    // "&Окно"
    WindowCascade1 = make("WindowCascade1", QStringLiteral("&Каскад"));
    WindowTileHorizontal1 = make("WindowTileHorizontal1", QStringLiteral("По &горизонтали"));
    WindowTileVertical1 = make("WindowTileVertical1", QStringLiteral("&По вертикали"));
    WindowMinimizeAll1 = make("WindowMinimizeAll1", QStringLiteral("&Свернуть все"));
    WindowArrange1 = make("WindowArrange1", QStringLiteral("&Выстроить все"));
    // "&Справка"
    actHelp = make("actHelp", QStringLiteral("Вызов справки"), QKeySequence(Qt::Key_F1));
    actHistory = make("actHistory", QStringLiteral("История изменений"));
    acCheckVer = make("acCheckVer", QStringLiteral("Проверка версии программы"));
    actHelpCrypto = make("actHelpCrypto", QStringLiteral("Подписание и шифрование"));
    // Outside the menus
    actPrintEdit = make("actPrintEdit", QStringLiteral("Редактировать"),
                        QKeySequence(QStringLiteral("Ctrl+Alt+E")));
    actPrintSetup = make("actPrintSetup", QStringLiteral("Настройки страницы"));
    actSendShl = make("actSendShl", QStringLiteral("Формирование РЛН"),
                      QKeySequence(QStringLiteral("Ctrl+F4")),
                      QStringLiteral("Сформировать реестр и отправить на шлюз"));
    actSendShlAuto = make("actSendShlAuto", QStringLiteral("Автоотправка РЛН"),
                          QKeySequence(QStringLiteral("Ctrl+F9")),
                          QStringLiteral("Сформировать реестр и отправить на шлюз автоматически"));
    // Ctrl+F5 belongs to "АРМ подписания и шифрования"; loading has no key.
    actLoadXML = make("actLoadXML", QStringLiteral("Загрузка РЛН"), {},
                      QStringLiteral("Загрузкить реестр ЛН из полученного XML"));
    // "DataSets"
    DataSetFirst1 = make("DataSetFirst1", QStringLiteral("&В начало"));
    DataSetPrior1 = make("DataSetPrior1", QStringLiteral("&Предыдущая"));
    DataSetNext1 = make("DataSetNext1", QStringLiteral("&Следующая"));
    DataSetLast1 = make("DataSetLast1", QStringLiteral("&Последняя"));
    DataSetInsert1 =
        make("DataSetInsert1", QStringLiteral("В&ставить"), QKeySequence(Qt::Key_Insert));
    DataSetDelete1 = make("DataSetDelete1", QStringLiteral("&Удалить"),
                          QKeySequence(QStringLiteral("Ctrl+Del")));
    DataSetEdit1 = make("DataSetEdit1", QStringLiteral("&Редакция"), QKeySequence(Qt::Key_F4));
    DataSetPost1 =
        make("DataSetPost1", QStringLiteral("С&охранить"), QKeySequence(QStringLiteral("Ctrl+S")));
    DataSetCancel1 =
        make("DataSetCancel1", QStringLiteral("О&тмена"), QKeySequence(QStringLiteral("Ctrl+Z")));
    DataSetRefresh1 =
        make("DataSetRefresh1", QStringLiteral("О&бновить"), QKeySequence(Qt::Key_F5));

    // Commands that the shell carries out itself.
    SetCommand(WindowClose1, [this] {
        if (QMdiSubWindow *child = CurrentChild())
            child->close();
    });
    SetCommand(actReAccess, [this] { actReAccessExecute(); });
    SetCommand(actExit, [this] {
        if (m_main)
            m_main->close();
    });
    // Each edit command acts on the single pointer that focusedEdit set, and does nothing when no
    // edit control has the focus.
    SetCommand(EditCut1, [] {
        const auto t = focusedEdit();
        if (t.line)
            t.line->cut();
        if (t.text)
            t.text->cut();
        if (t.plain)
            t.plain->cut();
    });
    SetCommand(EditCopy1, [] {
        const auto t = focusedEdit();
        if (t.line)
            t.line->copy();
        if (t.text)
            t.text->copy();
        if (t.plain)
            t.plain->copy();
    });
    SetCommand(EditPaste1, [] {
        const auto t = focusedEdit();
        if (t.line)
            t.line->paste();
        if (t.text)
            t.text->paste();
        if (t.plain)
            t.plain->paste();
    });
    SetCommand(EditUndo1, [] {
        const auto t = focusedEdit();
        if (t.line)
            t.line->undo();
        if (t.text)
            t.text->undo();
        if (t.plain)
            t.plain->undo();
    });
    // These two are bound to empty lambdas, so run executes nothing for them instead of showing
    // the not-available message.
    SetCommand(SearchFind1, [] {});
    SetCommand(actCheckKladr, [] {});
    SetCommand(WindowCascade1, [this] {
        if (auto *area = MdiArea())
            area->cascadeSubWindows();
    });
    SetCommand(WindowTileHorizontal1, [this] { tile(Qt::Horizontal); });
    SetCommand(WindowTileVertical1, [this] { tile(Qt::Vertical); });
    SetCommand(WindowMinimizeAll1, [this] {
        if (auto *area = MdiArea())
            for (auto *w : area->subWindowList())
                w->showMinimized();
    });
    SetCommand(WindowArrange1, [this] { arrangeIcons(); });
    // Help and history open without reporting a failure, whereas the help for the signing module
    // reports one.
    SetCommand(actHelp, [this] { openHelpFile("Lanerix_Руководство пользователя.pdf", false); });
    SetCommand(actHistory, [this] { openHelpFile("history.txt", false); });
    SetCommand(actCrypto, [] {
        // The gateway window lives for the rest of the run; its messages too.
        static QtMessages gatewayMessages;
        lx::gateway::ui::ShowGatewayWindow(gatewayMessages);
    });
    SetCommand(actHelpCrypto, [this] {
        openHelpFile("Руководство пользователя_Подписание и шифрование.pdf", true);
    });
    // The order must match the DataSetCommand values, because the index i is cast to
    // DataSetCommand in dataSet. The list in updateDataSetActions must keep this same order.
    const QList<QAction *> dataSetActions = {
        DataSetFirst1,  DataSetPrior1, DataSetNext1, DataSetLast1,   DataSetInsert1,
        DataSetDelete1, DataSetEdit1,  DataSetPost1, DataSetCancel1, DataSetRefresh1};
    for (int i = 0; i < dataSetActions.size(); ++i)
        SetCommand(dataSetActions[i], [this, i] { dataSet(i); });

    // This connection is made after all SetCommand calls, but every action is connected. Actions
    // with no bound command still reach run and show the not-available message.
    for (QAction *a : std::as_const(m_actions))
        connect(a, &QAction::triggered, this, [this, a] { run(a); });
    // Icons are assigned only after every action exists, since SetCommandIcons walks the complete
    // list.
    SetCommandIcons(*this);

    // Asking the clipboard may cost a round trip to its owner, so its state is
    // remembered when it changes instead of asked on every update.
    auto readClipboard = [this] {
        const QMimeData *data = QApplication::clipboard()->mimeData();
        // Clipboard text that is present but empty counts as no text, so paste stays disabled.
        m_clipboardHasText = data && data->hasText() && !data->text().isEmpty();
    };
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, readClipboard);
    // The clipboard is read once now, so paste is correct before the first change signal arrives.
    readClipboard();

    // Polling every 200 ms refreshes flags that depend on state with no signal connected here,
    // such as the selection or undo state of the focused edit.
    m_updateTimer->setInterval(200);
    connect(m_updateTimer, &QTimer::timeout, this, &TDMm::UpdateActions);
    connect(qApp, &QApplication::focusChanged, this, &TDMm::UpdateActions);
    m_updateTimer->start();
    UpdateActions();
}

TDMm::~TDMm() = default;

// An empty key or hint is skipped, and a hint becomes both the tooltip and the status tip. The
// order of m_actions follows the calls to make, and Action and the icon loop walk it in that
// order.
QAction *TDMm::make(const char *name, const QString &caption, const QKeySequence &key,
                    const QString &hint)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty())
        a->setShortcut(key);
    if (!hint.isEmpty()) {
        a->setToolTip(hint);
        a->setStatusTip(hint);
    }
    m_actions << a;
    return a;
}

// Searches linearly and returns the first action with that name, or nullptr for an unknown name.
QAction *TDMm::Action(const QString &objectName) const
{
    for (QAction *a : m_actions)
        if (a->objectName() == objectName)
            return a;
    return nullptr;
}

// dm may be null. UpdateActions then falls back to kRoleSingleUser with no export right.
void TDMm::AttachSession(TDM *dm)
{
    m_dm = dm;
    UpdateActions();
}

void TDMm::AttachMainWindow(TfrmMainLPU *window)
{
    m_main = window;
    // Subwindow activation is connected only when the main window provides an MDI area.
    if (auto *area = MdiArea())
        connect(area, &QMdiArea::subWindowActivated, this, &TDMm::UpdateActions);
    UpdateActions();
}

TfrmMainLPU *TDMm::MainWindow() const
{
    return m_main;
}

QMdiArea *TDMm::MdiArea() const
{
    return m_main ? m_main->MdiArea() : nullptr;
}

void TDMm::SetReportKind(int kind)
{
    // Out-of-range kinds become 0, which disables printing. For example, SetReportKind(5) stores
    // 0, and TemplateName then returns an empty name.
    m_reportKind = (kind >= 0 && kind <= 3) ? kind : 0;
}

QString TDMm::TemplateName() const
{
    switch (m_reportKind) {
    case 1:
        return QStringLiteral("LN.fr3");
    case 2:
        return QStringLiteral("ClosedLN.fr3");
    case 3:
        return QStringLiteral("Form16BH.fr3");
    default:
        return {};
    }
}

bool TDMm::CheckKladrVersion() const
{
    return actCheckKladr->isChecked();
}

void TDMm::SetCommand(QAction *action, std::function<void()> run)
{
    m_commands.insert(action, std::move(run));
}

// Commands are looked up by action pointer. UpdateActions runs even after an exception, so flags
// are refreshed after a failed command.
void TDMm::run(QAction *action)
{
    try {
        const auto it = m_commands.constFind(action);
        if (it == m_commands.cend() || !*it)
            notAvailable(action);
        else
            (*it)();
    } catch (const std::exception &e) {
        ShowError(e.what());
    } catch (...) {
        // Nothing may leave the action's slot.
        ShowError("Неизвестная ошибка");
    }
    UpdateActions();
}

// The message goes through the session's message service when one is attached, otherwise through a
// temporary QtMessages.
void TDMm::notAvailable(QAction *action) const
{
    const std::string text = "Команда \"" + plainCaption(action).toStdString() +
                             "\" пока недоступна в этой версии программы.";
    if (m_dm) {
        m_dm->Messages().show(text, kCaption, MsgIcon::Information);
    } else {
        QtMessages messages;
        messages.show(text, kCaption, MsgIcon::Information);
    }
}

void TDMm::ShowError(const std::string &text) const
{
    if (m_dm) {
        m_dm->Messages().show(text, "Lanerix", MsgIcon::Error);
    } else {
        QtMessages messages;
        messages.show(text, "Lanerix", MsgIcon::Error);
    }
}

// An existing window for the key is restored if minimised, activated and returned, and create is
// not called. A null result from create returns nullptr without registering anything.
QWidget *TDMm::ShowMdiWindow(const QString &key, const std::function<QWidget *()> &create)
{
    auto &registry = TWindowRegistry::Instance();
    QMdiArea *area = MdiArea();
    if (QWidget *open = registry.Find(key)) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(open->parentWidget())) {
            if (sub->isMinimized())
                sub->showNormal();
            if (area)
                area->setActiveSubWindow(sub);
        }
        open->show();
        open->raise();
        return open;
    }
    QWidget *w = create();
    if (!w)
        return nullptr;
    registry.Register(key, w);
    if (area) {
        // The stored placement is checked before the widget is wrapped, while it is still the bare
        // window.
        const bool placed = m_restorer->HasPlacement(w);
        QMdiSubWindow *sub = area->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // A window opened for the first time fills the frame's free area; a
        // stored placement is applied by the window itself when it shows.
        if (!placed)
            sub->setGeometry(QRect(QPoint(0, 0), area->viewport()->size()));
        // Ctrl+F4 belongs to "Формирование РЛН", not to closing the child.
        for (QAction *a : sub->systemMenu() ? sub->systemMenu()->actions() : QList<QAction *>())
            if (a->shortcut() == actSendShl->shortcut())
                a->setShortcut({});
        sub->show();
        area->setActiveSubWindow(sub);
    } else {
        // Without an MDI area the window is shown on its own and is deleted when closed.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
    }
    UpdateActions();
    return w;
}

QWidget *TDMm::ShowTopLevelWindow(const QString &key, const std::function<QWidget *()> &create)
{
    auto &registry = TWindowRegistry::Instance();
    QWidget *w = registry.Find(key);
    if (!w) {
        // Pending events are processed before the window is built; this happens only on first
        // creation, not when an open window is reused.
        QApplication::processEvents();
        w = create();
        if (!w)
            return nullptr;
        w->setAttribute(Qt::WA_DeleteOnClose);
        registry.Register(key, w);
    }
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
    w->raise();
    w->activateWindow();
    UpdateActions();
    return w;
}

int TDMm::MdiChildCount() const
{
    auto *area = MdiArea();
    // Returns 0 without a main window or MDI area, which disables every window-arrangement
    // command.
    return area ? static_cast<int>(area->subWindowList().size()) : 0;
}

QMdiSubWindow *TDMm::CurrentChild() const
{
    auto *area = MdiArea();
    if (!area)
        return nullptr;
    // While the frame itself is not the active window (a dialog is up), the
    // child that was active is still the one the commands act on.
    QMdiSubWindow *sub = area->activeSubWindow();
    return sub ? sub : area->currentSubWindow();
}

IDataSetView *TDMm::ActiveDataSetView() const
{
    QMdiSubWindow *sub = CurrentChild();
    // Children that do not implement IDataSetView give null here, and every data-set command is
    // then disabled.
    return sub ? dynamic_cast<IDataSetView *>(sub->widget()) : nullptr;
}

bool TDMm::ServiceSubmenusEnabled() const
{
    // Returns false while no session is attached.
    return m_dm && HasRight(*m_dm, Right::AdministerProgram);
}

bool TDMm::editorShowsList() const
{
    auto *editor =
        TWindowRegistry::Instance().FindAs<ICertificateEditorView>(kCertificateEditorKey);
    // Returns false when no certificate editor is registered or when it shows its edit panel.
    return editor && !editor->ShowsEditPanel();
}

void TDMm::UpdateActions()
{
    const int children = MdiChildCount();
    // Without a session, rights are judged for kRoleSingleUser with no export permission.
    const int role = m_dm ? m_dm->UserRole : kRoleSingleUser;
    const int mayExport = m_dm ? m_dm->UserMayExport : 0;
    const bool mayExportRegisters = HasRight(Right::ExportRegisters, role, mayExport);

    WindowClose1->setEnabled(CurrentChild() != nullptr);

    // Printing needs at least one child and a report kind from 1 to 3. Page setup appears only for
    // kind 1.
    const bool printable = children > 0 && m_reportKind > 0;
    actPrint->setEnabled(printable);
    actPrintEdit->setEnabled(printable);
    actPrintSetup->setVisible(children > 0 && m_reportKind == 1);

    actCrypto->setEnabled(mayExportRegisters);

    actRepPrint->setEnabled(m_reportKind > 0);
    actRepEdit->setEnabled(HasRight(Right::EditReportTemplates, role, mayExport) &&
                           m_reportKind > 0);

    const bool admin = HasRight(Right::AdministerProgram, role, mayExport);
    actLPU->setVisible(admin);
    actBackUp->setVisible(admin);
    actRestore->setVisible(admin);

    for (QAction *a : {WindowCascade1, WindowTileHorizontal1, WindowTileVertical1,
                       WindowMinimizeAll1, WindowArrange1})
        a->setEnabled(children > 0);

    // Visibility follows the certificate editor's list, while the enabled state follows the export
    // right. The two are set independently.
    const bool registerVisible = editorShowsList();
    for (QAction *a : {actSendShl, actSendShlAuto, actLoadXML}) {
        a->setVisible(registerVisible);
        a->setEnabled(mayExportRegisters);
    }

    // updateEditActions must run first, because updateDataSetActions reads EditUndo1's new enabled
    // state to decide who gets Ctrl+Z.
    updateEditActions();
    updateDataSetActions();
}

void TDMm::updateEditActions()
{
    const EditTarget t = focusedEdit();
    bool cut = false, copy = false, paste = false, undo = false;
    const bool clipboardHasText = m_clipboardHasText;
    if (t.line) {
        // In password or hidden echo modes copy and cut stay disabled, while paste and undo depend
        // only on read-only state.
        const bool open = t.line->echoMode() == QLineEdit::Normal;
        copy = open && t.line->hasSelectedText();
        cut = copy && !t.line->isReadOnly();
        paste = !t.line->isReadOnly() && clipboardHasText;
        undo = !t.line->isReadOnly() && t.line->isUndoAvailable();
    } else if (t.text) {
        copy = t.text->textCursor().hasSelection();
        cut = copy && !t.text->isReadOnly();
        paste = !t.text->isReadOnly() && clipboardHasText;
        undo = !t.text->isReadOnly() && t.text->document()->isUndoAvailable();
    } else if (t.plain) {
        copy = t.plain->textCursor().hasSelection();
        cut = copy && !t.plain->isReadOnly();
        paste = !t.plain->isReadOnly() && clipboardHasText;
        undo = !t.plain->isReadOnly() && t.plain->document()->isUndoAvailable();
    }
    EditCut1->setEnabled(cut);
    EditCopy1->setEnabled(copy);
    EditPaste1->setEnabled(paste);
    EditUndo1->setEnabled(undo);
}

void TDMm::updateDataSetActions()
{
    const QList<QAction *> actions = {DataSetFirst1,  DataSetPrior1,  DataSetNext1, DataSetLast1,
                                      DataSetInsert1, DataSetDelete1, DataSetEdit1, DataSetPost1,
                                      DataSetCancel1, DataSetRefresh1};
    IDataSetView *view = ActiveDataSetView();
    // A default state is used when there is no view, but every action is disabled anyway because
    // view is null.
    const DataSetState state = view ? view->dataSetState() : DataSetState{};
    for (int i = 0; i < actions.size(); ++i)
        actions[i]->setEnabled(view &&
                               DataSetCommandEnabled(static_cast<DataSetCommand>(i), state));
    // Ctrl+Z is both "Отмена" of the focused edit and of the data set: the edit
    // goes first, as a user typing in a field expects.
    const QKeySequence undoKey(QStringLiteral("Ctrl+Z"));
    // This is recomputed on each update, so Ctrl+Z moves back to the data set as soon as the
    // focused edit has nothing to undo.
    DataSetCancel1->setShortcut(EditUndo1->isEnabled() ? QKeySequence() : undoKey);
}

void TDMm::dataSet(int command)
{
    IDataSetView *view = ActiveDataSetView();
    if (!view)
        return;
    const auto cmd = static_cast<DataSetCommand>(command);
    // The state is checked again at run time, because the enabled flags can be up to one update
    // old.
    if (DataSetCommandEnabled(cmd, view->dataSetState()))
        view->dataSetCommand(cmd);
}

void TDMm::tile(Qt::Orientation orientation)
{
    QMdiArea *area = MdiArea();
    if (!area)
        return;
    QList<QMdiSubWindow *> windows;
    for (auto *w : area->subWindowList())
        if (!w->isMinimized())
            windows << w;
    if (windows.isEmpty())
        return;
    const QRect r = area->viewport()->rect();
    const int n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow *w = windows[i];
        if (w->isMaximized())
            w->showNormal();
        // Horizontal tiling stacks the windows one above the other, each as wide
        // as the frame; vertical tiling sets them side by side.
        if (orientation == Qt::Horizontal) {
            // For example, a viewport 500 px high with 3 windows gives h = 166. The windows start
            // at 0, 166 and 332, and the last one is 168 px high so that it takes up the
            // remainder.
            const int h = r.height() / n;
            w->setGeometry(0, i * h, r.width(), i == n - 1 ? r.height() - i * h : h);
        } else {
            const int wd = r.width() / n;
            w->setGeometry(i * wd, 0, i == n - 1 ? r.width() - i * wd : wd, r.height());
        }
    }
}

// Minimised children are lined up left to right along the bottom edge. For example, three 160 px
// wide icons go to x = 0, 160 and 320.
void TDMm::arrangeIcons()
{
    QMdiArea *area = MdiArea();
    if (!area)
        return;
    int x = 0;
    const int bottom = area->viewport()->height();
    for (auto *w : area->subWindowList()) {
        if (!w->isMinimized())
            continue;
        const QSize s = w->size();
        w->move(x, bottom - s.height());
        x += s.width();
    }
}

void TDMm::openHelpFile(const std::string &fileName, bool reportFailure)
{
    // The program folder of the session is used when one is attached; otherwise the platform's
    // folder is used.
    const std::filesystem::path folder = m_dm ? m_dm->ProgramFolder : platform::programFolder();
    const std::string path = platform::findCaseInsensitive(folder, fileName).string();
    // An empty ShellOpen counts as a failed open.
    const bool opened = ShellOpen && ShellOpen(path);
    if (!opened && reportFailure) {
        const std::string text = "Ошибка файла " + path;
        if (m_dm) {
            m_dm->Messages().show(text, kCaption, MsgIcon::Information);
        } else {
            QtMessages messages;
            messages.show(text, kCaption, MsgIcon::Information);
        }
    }
}

void TDMm::actReAccessExecute()
{
    if (!m_dm)
        return;
    TDM &dm = *m_dm;
    // The data sets are closed and the placement saved before the children close and the frame
    // hides, so the stored layout still reflects the open windows.
    dm.CloseAllDataSets();
    if (m_main) {
        m_main->SavePlacement();
        m_main->CloseAllChildren();
        m_main->hide();
    }
    bool accepted = false;
    std::string typedUser;
    {
        // The dialog lives only in this block, so it is destroyed before CheckAfterReLogin runs.
        TfrmAccess access(dm);
        access.ConnectionDialog = ConnectionDialog;
        access.EnableDatabasePanel(true);
        // A transaction is started only when the session is connected and none is active.
        if (dm.Connected() && !dm.Transact().isActive())
            dm.Transact().start();
        // When RunAccessWindow is set, it replaces exec and supplies the accepted flag.
        accepted = RunAccessWindow ? RunAccessWindow(access) : access.exec() == QDialog::Accepted;
        typedUser = access.TypedUser();
        // The result is applied both on acceptance and on cancel, together with the name that was
        // typed.
        ApplyLoginWindowResult(dm, accepted, typedUser);
        // The frame is shown again only on acceptance. Otherwise it stays hidden until
        // CheckAfterReLogin decides what follows.
        if (accepted && m_main)
            m_main->show();
    }
    switch (CheckAfterReLogin(dm)) {
    case ReLoginEnd::EndProgram:
        if (m_main)
            m_main->close();
        break;
    case ReLoginEnd::Exit:
        // Triggering actExit goes through run, which closes the main window. EndProgram closes it
        // directly instead.
        actExit->trigger();
        break;
    case ReLoginEnd::Continue:
        break;
    }
    UpdateActions();
}

} // namespace lx::ui
