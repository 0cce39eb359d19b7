#pragma once
// The alias editor TfrmDBAlias "Настройка соединения с БД": the aliases of
// "LPU_ALIAS" as a tree, each tested by connecting before it is stored, and
// the choice of the current database (BDAlias, BDPath) for the login window.

#include <QDialog>

#include <filesystem>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace lx {
class IMessages;
class TIniValues;
} // namespace lx

namespace lx::ui {

inline constexpr const char *kAliasIncompleteText = "Не заполнены атрибуты алиаса";
inline constexpr const char *kAliasSortQuestion =
    "Отсортировать перечень алиасов по их наименованию ?";
inline constexpr const char *kAliasUseQuestion = "Установить алиасом по умолчанию";
inline constexpr const char *kAliasDeleteQuestion = "Удалить данные БД: ";

class TfrmDBAlias : public QDialog
{
    Q_OBJECT

public:
    TfrmDBAlias(IMessages &messages, TIniValues &settings, const std::string &rootCaption,
                bool showAddressDb, const std::string &password,
                const std::filesystem::path &programFolder, QWidget *parent = nullptr);

    QTreeWidget *tvAlias;
    QWidget *pnlAlias;
    QRadioButton *rbLocal, *rbServer; // rgTypeConnect: "Локально" (0), "Сервер" (1)
    QLabel *cxlSrvName;
    QLineEdit *teServerName, *fe1, *edAlias;
    QToolButton *btnChooseFile;
    QPushButton *btnUseDefault, *btnSave, *btnExit;
    QAction *actAddAlias, *actDelAlias, *actUseBD, *actRefresh, *actCopyBD, *actBdAddress, *actSort;

    // The alias list as the window holds it (entry k belongs to child k).
    const std::vector<std::string> &List() const { return m_list; }
    QTreeWidgetItem *Root() const;
    QTreeWidgetItem *AliasNode(int k) const;
    void SelectAlias(int k);
    int SelectedAlias() const; // -1: the root or nothing

    bool TestAlias();
    // The server and ":" when the server field is shown, then the path.
    std::string TestedDatabaseName() const;
    bool btnSaveClick(); // true when saved
    void actAddAliasExecute();
    void actCopyBDExecute();
    void actDelAliasExecute();
    void actRefreshExecute();
    void SortAliases();
    void actUseBDExecute();
    void actBdAddressExecute();
    // The file chooser's result: must name a ".FDB" file.
    void ChooseFile(const QString &file);
    void UpdateActions();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildTree();
    void showNode(QTreeWidgetItem *node);
    void fe1Changed();
    void setServerMode(bool server);
    void selectByName(const std::string &name);
    void storeList();

    IMessages &m_messages;
    TIniValues &m_settings;
    std::string m_rootCaption;
    std::string m_password;
    std::filesystem::path m_programFolder;
    std::vector<std::string> m_list;
    bool m_quiet = false; // selection events detached
};

} // namespace lx::ui
