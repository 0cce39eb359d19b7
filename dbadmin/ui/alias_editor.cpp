/*
 * Edits the database aliases kept in the settings and picks the one the program works with. The
 * constructor reads the list into m_list, builds a tree with one root and one child per entry, and
 * selects the alias named by BDAlias. Child k of the root stands for m_list[k], so add, copy,
 * delete, save, sort and refresh each change both and write the list back through storeList.
 * Leaving an alias in the tree tests its connection, and m_quiet switches that handler off while
 * the code itself rebuilds the tree or moves the current item. Using an alias tests it, saves it,
 * writes BDAlias and BDPath, and closes the dialog with accept.
 */
#include "dbadmin/ui/alias_editor.h"

#include "address/qv_address.h"
#include "app/ini_values.h"
#include "common/messages.h"
#include "dbadmin/alias_list.h"
#include "dbadmin/connection_string.h"
#include "dbadmin/ui/db_path_dialog.h"
#include "dbadmin/ui/ui_helpers.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace lx::ui {

using dbadmin_ui::kCaption;
using dbadmin_ui::q;
using dbadmin_ui::WaitCursor;

TfrmDBAlias::TfrmDBAlias(IMessages &messages, TIniValues &settings, const std::string &rootCaption,
                         bool showAddressDb, const std::string &password,
                         const std::filesystem::path &programFolder, QWidget *parent)
    : QDialog(parent), m_messages(messages), m_settings(settings), m_rootCaption(rootCaption),
      m_password(password), m_programFolder(programFolder)
{
    setWindowTitle(QStringLiteral("Настройка соединения с БД"));

    // Each action gets the same hint as tooltip and status tip, and an object name that lets it be
    // looked up by name.
    auto make = [this](const char *name, const QString &caption, const QString &hint) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        a->setToolTip(hint);
        a->setStatusTip(hint);
        return a;
    };
    actAddAlias = make("actAddAlias", QStringLiteral("&Добавить"),
                       QStringLiteral("Добавить новую запись о  настройке БД"));
    actDelAlias = make("actDelAlias", QStringLiteral("&Удалить"),
                       QStringLiteral("Удалить текущую запись о  настройке БД"));
    actUseBD = make("actUseBD", QStringLiteral("&Сделать текущей"),
                    QStringLiteral("Сделать выбранную БД рабочей"));
    actRefresh = make("actRefresh", QStringLiteral("&Обновить"),
                      QStringLiteral("Обновить список существующих БД"));
    actCopyBD = make("actCopyBD", QStringLiteral("&Дублировать"),
                     QStringLiteral("Создать копию текущей записи о БД"));
    actBdAddress = make("actBdAddress", QStringLiteral("БД адресов"),
                        QStringLiteral("Настроить путь к адресной БД"));
    // The address action is still added to the toolbar and the context menu below, but a hidden
    // action shows in neither.
    actBdAddress->setVisible(showAddressDb);
    actSort = make("actSort", QStringLiteral("Сортировка списка алиасов"), QString());
    auto *actExit = make("actExit", QStringLiteral("Выход"),
                         QStringLiteral("Выйти из режима настройки соединений с БД"));

    auto *toolbar = new QToolBar(this);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolbar->addActions({actAddAlias, actCopyBD, actDelAlias});
    toolbar->addSeparator();
    toolbar->addActions({actUseBD, actRefresh, actBdAddress});
    toolbar->addSeparator();
    toolbar->addAction(actExit);

    tvAlias = new QTreeWidget(this);
    tvAlias->setHeaderHidden(true);
    tvAlias->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvAlias->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With ActionsContextMenu the right-click menu is built from the actions added just below, so
    // the enabled states set in UpdateActions apply to the toolbar and the menu alike.
    tvAlias->setContextMenuPolicy(Qt::ActionsContextMenu);
    tvAlias->addActions(
        {actAddAlias, actCopyBD, actDelAlias, actUseBD, actRefresh, actBdAddress, actSort});

    pnlAlias = new QWidget(this);
    rbLocal = new QRadioButton(QStringLiteral("Локально"), pnlAlias);
    rbServer = new QRadioButton(QStringLiteral("Сервер"), pnlAlias);
    cxlSrvName = new QLabel(QStringLiteral(" Имя сервера"), pnlAlias);
    teServerName = new QLineEdit(pnlAlias);
    auto *fileLabel = new QLabel(QStringLiteral(" Выбор БД"), pnlAlias);
    fe1 = new QLineEdit(pnlAlias);
    btnChooseFile = new QToolButton(pnlAlias);
    btnChooseFile->setText(QStringLiteral("..."));
    auto *nameLabel = new QLabel(QStringLiteral(" Наименование соединения"), pnlAlias);
    edAlias = new QLineEdit(pnlAlias);
    btnUseDefault = new QPushButton(QStringLiteral("Установить БД по умолчанию"), pnlAlias);
    btnUseDefault->setToolTip(QStringLiteral("Проверить соединение с БД"));
    btnSave = new QPushButton(QStringLiteral("Сохранить"), pnlAlias);
    // Neither button becomes the dialog's default button, so Return is left to keyPressEvent.
    for (auto *b : {btnUseDefault, btnSave})
        b->setAutoDefault(false);

    auto *grid = new QGridLayout(pnlAlias);
    auto *typeBox = new QHBoxLayout;
    typeBox->addWidget(new QLabel(QStringLiteral(" Расположение БД"), pnlAlias));
    typeBox->addWidget(rbLocal);
    typeBox->addWidget(rbServer);
    grid->addLayout(typeBox, 0, 0, 1, 2);
    grid->addWidget(cxlSrvName, 1, 0, 1, 2);
    grid->addWidget(teServerName, 2, 0, 1, 2);
    grid->addWidget(fileLabel, 3, 0, 1, 2);
    grid->addWidget(fe1, 4, 0);
    grid->addWidget(btnChooseFile, 4, 1);
    grid->addWidget(nameLabel, 5, 0, 1, 2);
    grid->addWidget(edAlias, 6, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnUseDefault);
    buttons->addWidget(btnSave);
    grid->addLayout(buttons, 7, 0, 1, 2);
    // The stretch on the empty row 8 keeps the fields packed at the top of the panel.
    grid->setRowStretch(8, 1);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(tvAlias);
    splitter->addWidget(pnlAlias);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(toolbar);
    layout->addWidget(splitter);

    connect(actAddAlias, &QAction::triggered, this, [this] { actAddAliasExecute(); });
    connect(actDelAlias, &QAction::triggered, this, [this] { actDelAliasExecute(); });
    connect(actUseBD, &QAction::triggered, this, [this] { actUseBDExecute(); });
    connect(actRefresh, &QAction::triggered, this, [this] { actRefreshExecute(); });
    connect(actCopyBD, &QAction::triggered, this, [this] { actCopyBDExecute(); });
    connect(actBdAddress, &QAction::triggered, this, [this] { actBdAddressExecute(); });
    connect(actSort, &QAction::triggered, this, [this] { SortAliases(); });
    connect(actExit, &QAction::triggered, this, &QDialog::reject);
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnUseDefault, &QPushButton::clicked, this, [this] { actUseBDExecute(); });
    // textChanged also fires when code sets the field (showNode, ChooseFile), so fe1Changed runs
    // for loaded values too.
    connect(fe1, &QLineEdit::textChanged, this, [this] { fe1Changed(); });
    // textEdited fires only on user typing, so loading a node's name into edAlias does not mark it
    // changed.
    connect(edAlias, &QLineEdit::textEdited, this, [this] { btnSave->setEnabled(true); });
    // clicked fires only on user action, so the setServerMode calls made by showNode do not enable
    // Save.
    connect(rbLocal, &QRadioButton::clicked, this, [this] {
        setServerMode(false);
        btnSave->setEnabled(true);
    });
    connect(rbServer, &QRadioButton::clicked, this, [this] {
        setServerMode(true);
        btnSave->setEnabled(true);
    });
    connect(btnChooseFile, &QToolButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(
            this, QString(), fe1->text(), QStringLiteral("БД (*.fdb *.FDB);;Все файлы (*)"));
        if (!file.isEmpty())
            ChooseFile(file);
    });
    connect(tvAlias, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current, QTreeWidgetItem *previous) {
                // m_quiet is set while the code moves the selection itself (buildTree, delete,
                // refresh, sort), so no test runs and showNode is not called here.
                if (m_quiet)
                    return;
                // Leaving an alias tests it; the move happens whatever the result.
                if (previous && previous != Root() && !pnlAlias->isHidden())
                    TestAlias();
                showNode(current);
            });
    // A double-click on an alias does the same as "Сделать текущей", but only while the "use
    // default" button is enabled.
    connect(tvAlias, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item != Root() && btnUseDefault->isEnabled())
            actUseBDExecute();
    });

    // Opening.
    m_list = dbadmin::ReadAliasList(m_settings);
    const std::string bdPath = m_settings.ReadString("BDPath", "");
    // The button starts enabled only when a BDPath is stored; after that, fe1Changed decides it on
    // every change of the path.
    btnUseDefault->setEnabled(!bdPath.empty());
    buildTree();
    // With an empty or unknown BDAlias the root stays selected and the panel stays hidden.
    selectByName(m_settings.ReadString("BDAlias", ""));
}

QTreeWidgetItem *TfrmDBAlias::Root() const
{
    // buildTree creates exactly one top-level item, so item 0 is the root; before the first build
    // this returns null.
    return tvAlias->topLevelItem(0);
}

QTreeWidgetItem *TfrmDBAlias::AliasNode(int k) const
{
    // Null when there is no root or k is out of range; with 3 aliases, k = 3 or k = -1 gives null.
    return Root() && k >= 0 && k < Root()->childCount() ? Root()->child(k) : nullptr;
}

int TfrmDBAlias::SelectedAlias() const
{
    QTreeWidgetItem *node = tvAlias->currentItem();
    // Only direct children of the root count; the root itself or no current item give -1.
    return node && node->parent() == Root() ? Root()->indexOfChild(node) : -1;
}

void TfrmDBAlias::SelectAlias(int k)
{
    // A negative k selects the root and an out-of-range k does nothing. Unless m_quiet is set, the
    // move fires the change handler, which may test the alias being left.
    if (QTreeWidgetItem *node = k < 0 ? Root() : AliasNode(k))
        tvAlias->setCurrentItem(node);
}

void TfrmDBAlias::buildTree()
{
    // Nodes are created in list order, so child k matches m_list[k]; the tooltip shows each
    // alias's location.
    tvAlias->clear();
    auto *root = new QTreeWidgetItem(tvAlias, {q(m_rootCaption)});
    root->setToolTip(0, q(m_rootCaption));
    for (const auto &entry : m_list) {
        auto *node = new QTreeWidgetItem(root, {q(dbadmin::AliasName(entry))});
        node->setToolTip(0, q(dbadmin::AliasLocation(entry)));
    }
    root->setExpanded(true);
    // m_quiet is restored rather than cleared, because refresh and sort set it before calling and
    // expect it to stay set.
    const bool quiet = m_quiet;
    m_quiet = true;
    // The fields are cleared and the root is selected quietly, so the handler does not test stale
    // field values. showNode is then called directly to hide the panel and update the actions.
    teServerName->clear();
    fe1->clear();
    edAlias->clear();
    tvAlias->setCurrentItem(root);
    m_quiet = quiet;
    showNode(root);
}

void TfrmDBAlias::selectByName(const std::string &name)
{
    if (name.empty())
        return;
    // The match is exact and case-sensitive on the displayed text; with duplicate names the first
    // one wins.
    for (int k = 0; k < Root()->childCount(); ++k)
        if (Root()->child(k)->text(0).toStdString() == name) {
            SelectAlias(k);
            return;
        }
}

void TfrmDBAlias::setServerMode(bool server)
{
    rbServer->setChecked(server);
    rbLocal->setChecked(!server);
    // Hiding the server field in local mode also makes TestedDatabaseName drop the server part.
    cxlSrvName->setHidden(!server);
    teServerName->setHidden(!server);
}

void TfrmDBAlias::showNode(QTreeWidgetItem *node)
{
    // The same index rule as SelectedAlias, applied to the given node; for the root or null, k is
    // -1 and the panel is hidden.
    const int k = node && node->parent() == Root() ? Root()->indexOfChild(node) : -1;
    pnlAlias->setHidden(k < 0);
    if (k >= 0) {
        const dbadmin::DbLocation l =
            dbadmin::SplitAliasLocation(dbadmin::AliasLocation(m_list[static_cast<size_t>(k)]));
        setServerMode(!l.isLocal());
        teServerName->setText(q(l.server));
        fe1->setText(q(l.path));
        edAlias->setText(node->text(0));
        // Save is disabled after the setters, because fe1->setText above runs fe1Changed, which
        // would leave Save enabled for an unchanged alias.
        btnSave->setEnabled(false);
    }
    UpdateActions();
}

void TfrmDBAlias::UpdateActions()
{
    const bool alias = SelectedAlias() >= 0;
    // Adding is offered only on the root, because actAddAliasExecute returns early anywhere else.
    actAddAlias->setEnabled(tvAlias->currentItem() == Root());
    actDelAlias->setEnabled(alias);
    actUseBD->setEnabled(alias);
    actCopyBD->setEnabled(alias);
}

void TfrmDBAlias::fe1Changed()
{
    // Both buttons are enabled only for a path without forbidden characters. Every keystroke that
    // leaves such a character in the path shows the error again.
    btnSave->setEnabled(false);
    btnUseDefault->setEnabled(false);
    if (!dbadmin::HasForbiddenAliasCharacters(fe1->text().toStdString())) {
        btnSave->setEnabled(true);
        btnUseDefault->setEnabled(true);
    } else {
        m_messages.show(dbadmin::kForbiddenAliasCharactersText, "Lanerix", MsgIcon::Error);
    }
}

void TfrmDBAlias::ChooseFile(const QString &file)
{
    // A file that is no database is refused before it reaches the field.
    if (!dbadmin::HasDatabaseExtension(file.toStdString())) {
        m_messages.show(dbadmin::kNoDatabaseExtensionText, "Lanerix", MsgIcon::Error);
        return;
    }
    // Setting the text runs fe1Changed, which checks the characters again and may enable Save.
    fe1->setText(file);
}

std::string TfrmDBAlias::TestedDatabaseName() const
{
    const std::string path = fe1->text().toStdString();
    // With the server field shown, server "srv" and path "/db/a.fdb" give "srv:/db/a.fdb"; the
    // server text is not trimmed.
    return teServerName->isHidden() ? path : teServerName->text().toStdString() + ":" + path;
}

bool TfrmDBAlias::TestAlias()
{
    // With the root selected this returns false without any message.
    if (pnlAlias->isHidden())
        return false;
    WaitCursor wait;
    if (fe1->text().isEmpty() || edAlias->text().isEmpty()) {
        m_messages.show(kAliasIncompleteText, kCaption, MsgIcon::Information);
        return false;
    }
    try {
        // A failed connection is reported by an exception; its text is shown and the test returns
        // false.
        dbadmin::TestAliasConnection(TestedDatabaseName(), m_password);
        return true;
    } catch (const std::exception &e) {
        m_messages.show(e.what(), kCaption, MsgIcon::Information);
        return false;
    }
}

void TfrmDBAlias::storeList()
{
    dbadmin::StoreAliasList(m_settings, m_list);
}

bool TfrmDBAlias::btnSaveClick()
{
    const int k = SelectedAlias();
    // The tree text and the entry change only after the test passes, so a failed test leaves both
    // untouched.
    if (k < 0 || !TestAlias())
        return false;
    AliasNode(k)->setText(0, edAlias->text());
    // The entry is rebuilt from the name and the tested database name, so it follows the current
    // local or server mode.
    m_list[static_cast<size_t>(k)] =
        dbadmin::MakeAliasEntry(edAlias->text().toStdString(), TestedDatabaseName());
    storeList();
    btnSave->setEnabled(false);
    return true;
}

void TfrmDBAlias::actAddAliasExecute()
{
    if (tvAlias->currentItem() != Root())
        return;
    auto *node = new QTreeWidgetItem(Root(), {QString()});
    // The node and an empty entry are appended together, which keeps child k matched to m_list[k].
    // Selecting the node from the root runs no test; showNode then loads the empty entry.
    m_list.emplace_back();
    tvAlias->setCurrentItem(node);
    // Enabled after setCurrentItem, because showNode has just disabled Save for the new node.
    btnSave->setEnabled(true);
    fe1->setFocus();
}

void TfrmDBAlias::actCopyBDExecute()
{
    const int k = SelectedAlias();
    if (k < 0 || !TestAlias())
        return;
    std::string copy;
    // " копия" is inserted before every ']' in the entry; for example "x]y" becomes "x копия]y".
    for (char c : m_list[static_cast<size_t>(k)]) {
        if (c == ']')
            copy += " копия";
        copy += c;
    }
    // The copy is only appended here; it reaches the settings with a later save, delete, sort or
    // refresh.
    m_list.push_back(copy);
    auto *node = new QTreeWidgetItem(Root(), {q(dbadmin::AliasName(copy))});
    node->setToolTip(0, q(dbadmin::AliasLocation(copy)));
    // The move away from alias k runs the change handler, which tests the source alias once more
    // before showing the copy.
    tvAlias->setCurrentItem(node);
    fe1->setFocus();
}

void TfrmDBAlias::actDelAliasExecute()
{
    const int k = SelectedAlias();
    if (k < 0)
        return;
    const std::string name = AliasNode(k)->text(0).toStdString();
    if (m_messages.show(kAliasDeleteQuestion + name, kCaption, MsgIcon::Question,
                        MsgButtons::YesNo) != MsgResult::Yes)
        return;
    // Erasing the entry first is fine, because AliasNode looks only at the tree, and child k is
    // still the node to delete.
    m_list.erase(m_list.begin() + k);
    m_quiet = true; // the deleted alias is not tested on its way out
    // Deleting the current item moves the selection to a neighbour; m_quiet keeps that move from
    // testing the alias or loading the panel.
    delete AliasNode(k);
    tvAlias->setCurrentItem(Root());
    m_quiet = false;
    storeList();
    // showNode is called directly, since the quiet selection change skipped it.
    showNode(Root());
}

void TfrmDBAlias::actRefreshExecute()
{
    if (!TestAlias())
        return;
    WaitCursor wait;
    m_quiet = true;
    tvAlias->hide();
    // Unsaved edits are saved first; btnSaveClick tests the alias again before storing it.
    if (btnSave->isEnabled())
        btnSaveClick();
    // The selected alias among the entries that are stored (empty ones are not).
    const int k = SelectedAlias();
    // Counting the non-empty entries before k gives the alias's index after the reread. With [A,
    // "", B] and B at k = 2, kept is 1, which is B's child index once the empty entry is dropped.
    // std::max keeps k = -1 from giving a negative range.
    const int kept = static_cast<int>(std::count_if(m_list.begin(), m_list.begin() + std::max(k, 0),
                                                    [](const auto &e) { return !e.empty(); }));
    storeList();
    // m_list is read back so it holds exactly what the settings store.
    m_list = dbadmin::ReadAliasList(m_settings);
    buildTree();
    m_quiet = false;
    // m_quiet is already cleared and buildTree left the root current, so this move runs no test
    // but does call showNode.
    SelectAlias(kept);
    tvAlias->show();
    tvAlias->setFocus();
    // Disabled last, because loading the fields during the rebuild may have enabled it.
    btnSave->setEnabled(false);
}

void TfrmDBAlias::SortAliases()
{
    // Only an explicit No cancels; any other result goes on to sort.
    if (m_messages.show(kAliasSortQuestion, kCaption, MsgIcon::Question, MsgButtons::YesNo) ==
        MsgResult::No)
        return;
    // The tree is rebuilt from the sorted list in every case: a tree left in
    // the old order would let a later save write over another alias's entry.
    std::stable_sort(m_list.begin(), m_list.end(), [](const std::string &a, const std::string &b) {
        // The whole entry strings are compared without case, and stable_sort keeps equal entries
        // in their old order.
        return QString::compare(q(a), q(b), Qt::CaseInsensitive) < 0;
    });
    storeList();
    m_list = dbadmin::ReadAliasList(m_settings);
    m_quiet = true;
    buildTree();
    m_quiet = false;
    // The selection is restored by BDAlias, not by the alias that was selected before sorting.
    selectByName(m_settings.ReadString("BDAlias", ""));
}

void TfrmDBAlias::actUseBDExecute()
{
    // The alias must pass a test before the question is asked, and btnSaveClick tests it once more
    // before storing.
    if (SelectedAlias() < 0 || !TestAlias())
        return;
    if (m_messages.show(kAliasUseQuestion, kCaption, MsgIcon::Question, MsgButtons::YesNo) !=
        MsgResult::Yes)
        return;
    if (!btnSaveClick())
        return;
    // BDAlias takes the name field and BDPath the composed server-and-path string, the same value
    // that was just saved.
    m_settings.WriteString("BDAlias", edAlias->text().toStdString());
    m_settings.WriteString("BDPath", TestedDatabaseName());
    accept();
}

void TfrmDBAlias::actBdAddressExecute()
{
    try {
        // The program's one binding: after OK it works on the new location at once.
        auto &binding = address::TQvAddress::Instance(m_settings.KeyPath(), m_messages);
        // The dialog is installed only when the binding has none yet.
        if (!binding.LocationDialog)
            InstallLocationDialog(binding, m_programFolder);
        binding.ChangeLocation(m_password);
    } catch (const std::exception &e) {
        m_messages.show(e.what(), kCaption, MsgIcon::Error);
    }
}

void TfrmDBAlias::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter both use the selected alias. Every other key goes to QDialog, so Escape
    // still rejects the dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        actUseBDExecute();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace lx::ui
