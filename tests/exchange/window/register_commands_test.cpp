// The certificate window's register commands offscreen, as a user meets them:
// rows picked in the grid, "Формирование РЛН" / "Автоотправка РЛН" up to the
// hand-over to the gateway window, and "Загрузка РЛН" through the open dialog.
#include "app/command_line.h"
#include "app/session.h"
#include "app/ui/command_module.h"
#include "app/ui/main_window.h"
#include "app/ui/window_registry.h"
#include "certificates/ui/certificate_window.h"
#include "exchange/register_export.h"
#include "exchange/register_import.h"
#include "exchange/register_xml.h"
#include "exchange/ui/register_commands.h"
#include "tests/certificates/test_support.h"
#include "tests/exchange/register_files.h"
#include "tests/support/modal_watchdog.h"
#include "tests/support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <sstream>

using lx::Col;
using lx::MsgResult;
namespace fs = std::filesystem;

namespace {

using lxtest::kOgrn;
using lxtest::LnNumber;
using lxtest::ReadFile;
// The question comes after a file is built by "Формирование РЛН". Answering No leaves the file
// without handing it over.
constexpr const char *kSendQuestion =
    "Файл успешно сформирован. Подписать и отправить на шлюз Vaskor?";

// Deletes the objects queued with deleteLater, then runs the other pending events.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The session's messages: a strict script, and for each box the cursor it was
// shown with and whether a register file was loading.
class ProbeMessages : public lx::IMessages
{
public:
    // Notes the cursor and the loading state as the box comes up, before the scripted answer is
    // returned, then runs onShow.
    lx::MsgResult show(const std::string &text, const std::string &caption, lx::MsgIcon icon,
                       lx::MsgButtons buttons) override
    {
        const QCursor *c = QApplication::overrideCursor();
        // True only if an override cursor is set and it is the wait cursor.
        waitCursor.push_back(c && c->shape() == Qt::WaitCursor);
        // editor is null until Open finds the window, so boxes shown before that count as not
        // loading.
        loading.push_back(editor && editor->Loading());
        if (onShow)
            onShow();
        return script.show(text, caption, icon, buttons);
    }
    std::optional<std::string> askSecret(const std::string &prompt,
                                         const std::string &caption) override
    {
        return script.askSecret(prompt, caption);
    }
    lx::RecordingMessages script;
    std::vector<bool> waitCursor, loading;
    const lx::TCertificateEditor *editor = nullptr;
    std::function<void()> onShow; // runs as each box comes up
};

// What the command module's hand-over callback received: the built file, and whether the automatic
// command was used.
struct HandedOver
{
    fs::path file;
    bool automatic;
};

class RegisterCommands : public ::testing::Test
{
public:
    // One program folder serves the whole suite. SetUp empties its tables and its OUTPUT folder
    // for each test.
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<lx::test::TempDir>();
        lx::test::makeProgramFolder(s_folder->path());
    }
    static void TearDownTestSuite() { s_folder.reset(); }

protected:
    void SetUp() override
    {
        // Each test starts with a session on an emptied BD_HL and one current LPU, id 3. Its
        // REGNUM is the one that file names start with, after "L_".
        lx::SetCommandLine({"lanerix"});
        lx::TDM::Options o;
        o.programFolder = s_folder->path();
        o.messages = &messages;
        dmm = std::make_unique<lx::ui::TDMm>();
        dm = std::make_unique<lx::TDM>(std::move(o));
        ASSERT_TRUE(dm->Connected());
        Exec("delete from BD_HL");
        Exec("delete from KL_LPU");
        Exec(std::string("insert into KL_LPU (ID, NOW_LPU, LPU_NAME, LPU_OGRN, REGNUM, PHONE, "
                         "EMAIL) values (3, 1, 'ГБУЗ Поликлиника №3', '") +
             kOgrn + "', '1234567890', '+7 495 123-45-67', 'lpu@example.ru')");
        // Points the session at the inserted row. The doctor name is written as the file's author.
        dm->LpuId = 3;
        dm->UserDoctor = "Петров П.П.";
        // The folder is shared by the suite, so register files from earlier tests are removed.
        fs::remove_all(s_folder->path() / "OUTPUT");
        dmm->AttachSession(dm.get());
        main = std::make_unique<lx::ui::TfrmMainLPU>(*dm, *dmm);
        main->show();
        lx::ui::BindCertificateEditor(*dmm);
        // The callback only records the hand-over, so no gateway window opens.
        lx::ui::BindRegisterCommands(*dmm, [this](const fs::path &file, bool automatic) {
            handed.push_back({file, automatic});
        });
    }

    void TearDown() override
    {
        // The child windows are closed and their deletions flushed before the session and the
        // command module go.
        if (main)
            main->CloseAllChildren();
        flushDeletes();
        // The program's order: the session, the command module, then the main
        // window (its open dialog takes the focus with it when it goes, and the
        // command module listens to focus changes).
        dmm->AttachSession(nullptr);
        dm.reset();
        dmm.reset();
        main.reset();
        flushDeletes();
    }

    // Runs the statement in a transaction of its own and commits it.
    void Exec(const std::string &sql)
    {
        fb::Transaction tr(dm->BASE());
        tr.start();
        fb::executeImmediate(tr, sql);
        tr.commit();
    }

    // The first column of the first row, read in a transaction of its own (so
    // only what the session committed counts).
    std::string Committed(const std::string &sql)
    {
        fb::Transaction tr(dm->BASE());
        tr.start();
        fb::Statement st(tr, sql);
        st.execute();
        // Gives "<no row>" when the query returns nothing. A count(*) comes back as text, as in
        // "3".
        const std::string v = st.fetch() ? st.text(0) : "<no row>";
        tr.commit();
        return v;
    }

    // The repository gives the ID. The row is committed before the window reads the list, and the
    // ID is returned for later queries.
    std::int64_t Store(lx::CertificateRecord r)
    {
        fb::Transaction tr(dm->BASE());
        tr.start();
        lx::CertificateRepository repo(tr);
        r.setInt(Col::ID, repo.NewId());
        repo.Insert(r);
        tr.commit();
        return r.integer(Col::ID);
    }

    // The number comes from LnNumber(n). The list is ordered by number, so Sound(i + 1) appears at
    // row i.
    lx::CertificateRecord Sound(long long n)
    {
        lx::CertificateRecord r = lxtest::SoundCertificate();
        r.setText(Col::LN_CODE, LnNumber(n));
        return r;
    }

    // Opens the window through its action, lets events run, and finds it by its registry key. The
    // editor is handed to ProbeMessages so it can report loading. The result is null if no window
    // opened.
    lx::ui::TfrmHL *Open()
    {
        dmm->actListN->trigger();
        QCoreApplication::processEvents();
        auto *w = lx::ui::TWindowRegistry::Instance().FindAs<lx::ui::TfrmHL>(
            lx::ui::kCertificateEditorKey);
        if (w)
            messages.editor = &w->Editor();
        return w;
    }

    // A click on a row, with Ctrl to add it to the selection (or take it out).
    void Click(lx::ui::TfrmHL *w, int row, bool ctrl)
    {
        // The click lands in the middle of column 3, the column the loading test reads the surname
        // from.
        const QRect r = w->grdHL->visualRect(w->grdHL->model()->index(row, 3));
        QTest::mouseClick(w->grdHL->viewport(), Qt::LeftButton,
                          ctrl ? Qt::ControlModifier : Qt::NoModifier, r.center());
        // The application keeps the last modifiers it saw; Ctrl is let go.
        if (ctrl)
            QTest::keyRelease(w->grdHL, Qt::Key_Control);
    }

    // Selects exactly these rows, in this order, through the selection model.
    void Select(lx::ui::TfrmHL *w, const std::vector<int> &rows)
    {
        // Clears the selection, then selects whole rows in the given order.
        auto *sel = w->grdHL->selectionModel();
        sel->clearSelection();
        for (int r : rows)
            sel->select(w->grdHL->model()->index(r, 0),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // The directory order is unspecified, so the tests compare only sizes or single-name lists.
    std::vector<std::string> OutputFiles()
    {
        std::vector<std::string> names;
        if (fs::exists(s_folder->path() / "OUTPUT"))
            for (const auto &e : fs::directory_iterator(s_folder->path() / "OUTPUT"))
                names.push_back(e.path().filename().string());
        return names;
    }

    // Answers the open dialog that the next command brings up: the file, or
    // Cancel when it is empty.
    void AnswerOpenDialog(const fs::path &file)
    {
        // The zero-delay timer fires inside the modal loop of the dialog that the next command
        // opens. If no QFileDialog is the active modal widget, it does nothing.
        QTimer::singleShot(0, [this, file] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // The name filters are kept so a test can check which files the dialog offers.
            dialogFilters = dialog->nameFilters();
            if (file.empty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(QString::fromStdString(file.string()));
            static_cast<QDialog *>(dialog)->accept(); // the dialog's own accept checks the file
        });
    }

    static std::unique_ptr<lx::test::TempDir> s_folder;
    lx::test::ModalWatchdog watchdog;
    lx::test::PrivateRegistry registry;
    ProbeMessages messages;
    std::unique_ptr<lx::ui::TDMm> dmm;
    std::unique_ptr<lx::TDM> dm;
    std::unique_ptr<lx::ui::TfrmMainLPU> main;
    std::vector<HandedOver> handed;
    QStringList dialogFilters;
};

// The definition of the static member, needed because it is not declared inline.
std::unique_ptr<lx::test::TempDir> RegisterCommands::s_folder;

// ------------------------------------------------------------ building

TEST_F(RegisterCommands, TheFileFollowsTheOrderInWhichTheRowsWereSelected)
{
    // Row i of the list holds ids[i].
    std::vector<std::int64_t> ids;
    for (int i = 1; i <= 5; ++i)
        ids.push_back(Store(Sound(i))); // the list is ordered by number: row i is ids[i]
    auto *w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->grdHL->model()->rowCount(), 5);

    // A plain click on row 3, then Ctrl on rows 0, 4 and 1. The second Ctrl-click on row 1 removes
    // it, which leaves the order 3, 0, 4.
    Click(w, 3, false);
    Click(w, 0, true);
    Click(w, 4, true);
    Click(w, 1, true);
    Click(w, 1, true); // taken out again
    EXPECT_EQ(w->SelectedIdsInSelectionOrder(),
              (std::vector<std::int64_t>{ids[3], ids[0], ids[4]}));
    Click(w, 0, true);
    Click(w, 0, true); // out and in again: now the last
    const std::vector<std::int64_t> order{ids[3], ids[4], ids[0]};
    ASSERT_EQ(w->SelectedIdsInSelectionOrder(), order);

    // Yes to the send question, so the file is handed over for a manual send.
    messages.script.answers = {MsgResult::Yes};
    dmm->actSendShl->trigger();
    ASSERT_EQ(messages.script.texts(), std::vector<std::string>{kSendQuestion});
    EXPECT_EQ(messages.script.shown[0].caption, "Внимание");
    EXPECT_EQ(messages.script.shown[0].buttons, lx::MsgButtons::YesNo);
    EXPECT_FALSE(messages.waitCursor[0]) << "the question comes with the normal cursor";

    ASSERT_EQ(handed.size(), 1u);
    EXPECT_FALSE(handed[0].automatic);
    const std::string batch = handed[0].file.stem().string();
    EXPECT_EQ(handed[0].file.parent_path(), s_folder->path() / "OUTPUT");
    // The stem is "L_", then the LPU's REGNUM, then "_".
    EXPECT_EQ(batch.substr(0, 13), "L_1234567890_");
    EXPECT_EQ(OutputFiles(), std::vector<std::string>{batch + ".xml"});

    const std::string text = ReadFile(handed[0].file);
    EXPECT_NE(text.find("author=\"Петров П.П.\""), std::string::npos);
    std::size_t at = 0;
    // Each number is searched for from where the previous one was found, so the file must follow
    // the selection order. Row r holds number r + 1.
    for (int row : {3, 4, 0}) {
        const std::size_t next = text.find("<LN_CODE>" + LnNumber(row + 1) + "</LN_CODE>", at);
        ASSERT_NE(next, std::string::npos) << "row " << row << " missing or out of order";
        at = next;
    }
    // Number 2 was deselected, so it must be absent from the file.
    EXPECT_EQ(text.find("<LN_CODE>" + LnNumber(2) + "<"), std::string::npos);
    // The stamp is committed with the file.
    EXPECT_EQ(Committed("select count(*) from BD_HL where BATCHNO = '" + batch + "'"), "3");
    EXPECT_EQ(Committed("select count(*) from BD_HL where BATCHNO is null"), "2");
}

TEST_F(RegisterCommands, TheSendQuestionAndTheAutomaticCommand)
{
    const std::int64_t id = Store(Sound(1));
    struct Case
    {
        // A pointer to a member action lets one loop trigger either command.
        QAction *lx::ui::TDMm::*action;
        std::deque<MsgResult> answers;
        std::vector<std::string> shown;
        bool handedOver;
    };
    // With No to the question, the file is still built but not handed over. The automatic command
    // asks nothing and hands the file over as automatic.
    const Case cases[] = {
        {&lx::ui::TDMm::actSendShl, {MsgResult::No}, {kSendQuestion}, false},
        {&lx::ui::TDMm::actSendShlAuto, {}, {}, true},
    };
    auto *w = Open();
    ASSERT_NE(w, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE((dmm.get()->*c.action)->objectName().toStdString());
        handed.clear();
        messages.script.shown.clear();
        Select(w, {0});
        messages.script.answers = c.answers;
        (dmm.get()->*c.action)->trigger();
        EXPECT_EQ(messages.script.texts(), c.shown);
        ASSERT_EQ(handed.size(), c.handedOver ? 1u : 0u);
        if (c.handedOver) {
            EXPECT_TRUE(handed[0].automatic);
        }
        // Either way the file is there and its certificate stamped with its name.
        const std::string batch =
            Committed("select BATCHNO from BD_HL where ID = " + std::to_string(id));
        EXPECT_TRUE(fs::exists(s_folder->path() / "OUTPUT" / (batch + ".xml"))) << batch;
    }
    // The one certificate is built twice, which gives two files.
    EXPECT_EQ(OutputFiles().size(), 2u) << "each build is the next register of the day";
}

TEST_F(RegisterCommands, FindingsAndCertificatesThatAreNotClosed)
{
    lx::CertificateRecord bad = Sound(1);
    // Gender 0 and cause "05" make the checks refuse this closed certificate.
    bad.setInt(Col::GENDER, 0);
    bad.setText(Col::REASON1, "05");
    Store(bad);
    lx::CertificateRecord open = Sound(2);
    open.setInt(Col::IS_CLOSED, 0);
    Store(open);
    const std::int64_t good = Store(Sound(3));
    auto *w = Open();
    ASSERT_NE(w, nullptr);

    // Yes to the question: the file of the closed sound one.
    Select(w, {0, 1, 2});
    // Ok to the finding, Yes to including certificates that are not closed, and No to sending.
    messages.script.answers = {MsgResult::Ok, MsgResult::Yes, MsgResult::No};
    dmm->actSendShl->trigger();
    const auto &shown = messages.script.shown;
    ASSERT_EQ(shown.size(), 3u) << ::testing::PrintToString(messages.script.texts());
    EXPECT_EQ(shown[0].text.substr(0, shown[0].text.find("\r\n")),
              "ЛН № " + LnNumber(1) + " заполнен некорректно.");
    EXPECT_TRUE(shown[0].text.ends_with("\r\n ЛН в реестр не включен."));
    EXPECT_EQ(shown[0].caption, "Внимание");
    EXPECT_EQ(shown[0].icon, lx::MsgIcon::Error);
    EXPECT_EQ(shown[1].text, lx::NotClosedQuestion());
    EXPECT_EQ(shown[2].text, kSendQuestion);
    EXPECT_EQ(messages.waitCursor, (std::vector<bool>{false, false, false}));
    // Only the sound closed certificate is stamped, even though sending was declined.
    EXPECT_EQ(Committed("select count(*) from BD_HL where BATCHNO is not null"), "1");
    EXPECT_NE(Committed("select BATCHNO from BD_HL where ID = " + std::to_string(good)), "");

    // No to the question: nothing is written, nothing more is said.
    const std::size_t files = OutputFiles().size();
    messages.script.shown.clear();
    // No to the not-closed question stops at once, with no file and no further box.
    Select(w, {1, 2});
    messages.script.answers = {MsgResult::No};
    dmm->actSendShl->trigger();
    EXPECT_EQ(messages.script.texts(), std::vector<std::string>{lx::NotClosedQuestion()});
    EXPECT_EQ(OutputFiles().size(), files);

    // Only certificates that are not closed, Yes: no file, and the user is told why.
    messages.script.shown.clear();
    Select(w, {1});
    messages.script.answers = {MsgResult::Yes};
    dmm->actSendShlAuto->trigger();
    EXPECT_EQ(messages.script.texts(),
              (std::vector<std::string>{lx::NotClosedQuestion(),
                                        "Реестр не сформирован: в выборке нет закрытых ЛН."}));
    EXPECT_EQ(OutputFiles().size(), files);
    // The automatic command hands nothing over when no file is built.
    EXPECT_EQ(handed.size(), 0u);

    // Only a closed one the checks refuse: its finding, then why there is no file.
    messages.script.shown.clear();
    Select(w, {0});
    dmm->actSendShl->trigger();
    ASSERT_EQ(messages.script.shown.size(), 2u)
        << ::testing::PrintToString(messages.script.texts());
    EXPECT_EQ(messages.script.shown[1].text,
              "Реестр не сформирован: ни один закрытый ЛН выборки не прошёл проверку.");
    // The box saying why there is no register is informational, not an error.
    EXPECT_EQ(messages.script.shown[1].icon, lx::MsgIcon::Information);
    EXPECT_EQ(OutputFiles().size(), files);
}

TEST_F(RegisterCommands, TheTwoChecksStopTheBuildWithTheirMessage)
{
    Store(Sound(1));
    struct Case
    {
        const char *regnum;
        bool select;
        const char *message;
    };
    // In the "0" case no row is selected, yet the REGNUM message comes up. The REGNUM check
    // therefore runs before the selection check. "0" counts as not filled, just as an empty REGNUM
    // does.
    const Case cases[] = {
        {"1234567890", false, "Не выбрано ни одной записи для формирования реестра"},
        {"", true, "Не заполнен Рег.номер(Vaskor) в настройках ЛПУ"},
        {"0", false, "Не заполнен Рег.номер(Vaskor) в настройках ЛПУ"},
    };
    auto *w = Open();
    ASSERT_NE(w, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        Exec(std::string("update KL_LPU set REGNUM = '") + c.regnum + "'");
        Select(w, c.select ? std::vector<int>{0} : std::vector<int>{});
        messages.script.shown.clear();
        dmm->actSendShl->trigger();
        ASSERT_EQ(messages.script.shown.size(), 1u);
        EXPECT_EQ(messages.script.shown[0].text, c.message);
        EXPECT_EQ(messages.script.shown[0].icon, lx::MsgIcon::Error);
        // Each error box is shown with the normal cursor.
        EXPECT_FALSE(messages.waitCursor.back());
    }
    EXPECT_TRUE(OutputFiles().empty());
    EXPECT_TRUE(handed.empty());
    // No override cursor is left after the stopped builds.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass is gone";
}

TEST_F(RegisterCommands, WithoutTheGatewayTheUserLearnsWhereTheFileLies)
{
    Store(Sound(1));
    // Binding again without a callback leaves no gateway. The single box then gives the file's
    // full path.
    lx::ui::BindRegisterCommands(*dmm);
    auto *w = Open();
    ASSERT_NE(w, nullptr);
    Select(w, {0});
    dmm->actSendShlAuto->trigger();
    ASSERT_EQ(messages.script.shown.size(), 1u);
    const std::vector<std::string> files = OutputFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(messages.script.shown[0].text.find("пока недоступны"), std::string::npos);
    EXPECT_NE(messages.script.shown[0].text.find((s_folder->path() / "OUTPUT" / files[0]).string()),
              std::string::npos);
}

// ------------------------------------------------------------ loading

// A register file of the given rows, as another workstation writes it.
fs::path WriteRegister(const fs::path &file, const std::vector<lx::CertificateRecord> &rows,
                       const std::string &ogrn = kOgrn, const std::string &extra = "")
{
    // The header fields are the version, the author, two empty fields and the OGRN, which the
    // loader compares with the LPU's own.
    lx::RegisterHeader h{"3.1.0.7", "Петров П.П.", "", "", ogrn};
    std::string text = lx::RegisterFileHead(h);
    for (const lx::CertificateRecord &r : rows) {
        std::string block = lx::RegisterRowBlock(r);
        // extra goes right before LN_VERSION in every row. It is used to add an element that has
        // no column in the table.
        if (!extra.empty())
            block.insert(block.find("<LN_VERSION>"), extra);
        text += block;
    }
    text += lx::RegisterFileTail();
    // The file is written in binary mode so its text is kept byte for byte.
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

TEST_F(RegisterCommands, LoadsTheChosenFileAndShowsItInTheList)
{
    Store(Sound(1)); // replaced by the file's certificate of the same number
    auto *w = Open();
    ASSERT_NE(w, nullptr);
    lx::CertificateRecord one = Sound(1);
    one.setText(Col::SURNAME, "Сидорова");
    lx::CertificateRecord two = Sound(2);
    two.setInt(Col::IS_CLOSED, 0);
    const fs::path file = WriteRegister(s_folder->path() / "in.xml", {one, two});

    // What the end message reports is committed when it comes up.
    std::string committedAtMessage;
    // Reads the committed count the moment the end box comes up. This shows that the load is
    // committed before the user is told.
    messages.onShow = [&] {
        committedAtMessage = Committed("select count(*) from BD_HL where SURNAME = 'Сидорова'");
    };
    AnswerOpenDialog(file);
    dmm->actLoadXML->trigger();
    messages.onShow = nullptr;
    // The dialog offers only *.xml.
    EXPECT_EQ(dialogFilters, QStringList{"*.xml"});
    ASSERT_EQ(messages.script.texts(),
              std::vector<std::string>{"Загрузка завершена\r\nДобавлено ЛН: 1\r\nЗаменено ЛН: 1"});
    EXPECT_EQ(committedAtMessage, "1");
    EXPECT_EQ(messages.script.shown[0].caption, "Внимание");
    // The one box came up while the editor was still loading. After it, loading is over and the
    // wait cursor is gone.
    EXPECT_EQ(messages.loading, std::vector<bool>{true});
    EXPECT_FALSE(messages.waitCursor[0]);
    EXPECT_FALSE(w->Editor().Loading());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(w->ShowsEditPanel());

    EXPECT_EQ(Committed("select count(*) from BD_HL"), "2");
    EXPECT_EQ(Committed("select count(*) from BD_HL where IS_CLOSED = 1"), "2");
    EXPECT_EQ(Committed("select SURNAME from BD_HL where LN_CODE = '" + LnNumber(1) + "'"),
              "Сидорова");
    ASSERT_EQ(w->grdHL->model()->rowCount(), 2) << "the list is read again";
    EXPECT_EQ(w->grdHL->model()->index(0, 3).data().toString(), "Сидорова");
}

TEST_F(RegisterCommands, AnElementWithoutAColumnAsks)
{
    struct Case
    {
        MsgResult answer;
        const char *count;
        std::vector<std::string> shown;
    };
    const std::string question = "ПолеFOOв БД не найдено. Прервать загрузку?";
    // Yes stops the load with nothing committed. No goes on, and the row is added.
    const Case cases[] = {
        {MsgResult::Yes, "0", {question}},
        {MsgResult::No, "1", {question, "Загрузка завершена\r\nДобавлено ЛН: 1\r\nЗаменено ЛН: 0"}},
    };
    auto *w = Open();
    ASSERT_NE(w, nullptr);
    const fs::path file =
        WriteRegister(s_folder->path() / "foo.xml", {Sound(1)}, kOgrn, "<FOO>1</FOO>\r\n");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        // Each case starts from an empty table, so the same row counts as added every time.
        Exec("delete from BD_HL");
        messages.script.shown.clear();
        messages.loading.clear();
        messages.script.answers = {c.answer};
        AnswerOpenDialog(file);
        dmm->actLoadXML->trigger();
        EXPECT_EQ(messages.script.texts(), c.shown);
        EXPECT_TRUE(messages.loading.at(0)) << "asked while loading";
        EXPECT_FALSE(w->Editor().Loading());
        EXPECT_EQ(Committed("select count(*) from BD_HL"), c.count);
        EXPECT_EQ(std::to_string(w->grdHL->model()->rowCount()), c.count);
    }
}

TEST_F(RegisterCommands, AFileThatCannotBeLoadedChangesNothing)
{
    Store(Sound(1));
    auto *w = Open();
    ASSERT_NE(w, nullptr);
    // The file carries another OGRN, so the load is refused and the stored row stays.
    const fs::path file =
        WriteRegister(s_folder->path() / "other.xml", {Sound(1)}, "1037700000007");
    AnswerOpenDialog(file);
    dmm->actLoadXML->trigger();
    ASSERT_EQ(messages.script.shown.size(), 1u);
    EXPECT_EQ(messages.script.shown[0].text, std::string("Не совпадают ОГРН. У Вашего ЛПУ ") +
                                                 kOgrn +
                                                 " в файле 1037700000007. Операция прервана.");
    EXPECT_FALSE(w->Editor().Loading());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Committed("select count(*) from BD_HL"), "1");

    // Cancel in the dialog: nothing at all.
    messages.script.shown.clear();
    // An empty path makes the dialog be cancelled.
    AnswerOpenDialog({});
    dmm->actLoadXML->trigger();
    EXPECT_TRUE(messages.script.shown.empty());
    EXPECT_EQ(Committed("select count(*) from BD_HL"), "1");
}

} // namespace
