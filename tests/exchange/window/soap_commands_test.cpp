// The certificate window's online commands offscreen, bound as the program
// binds them, against the fake fund service: the number the service gives
// is saved and the record stays in editing; a refusal, an empty answer and
// the closing questions leave the stored certificate as it was.
#include "app/command_line.h"
#include "app/session.h"
#include "app/ui/command_module.h"
#include "app/ui/main_window.h"
#include "app/ui/window_registry.h"
#include "certificates/ui/certificate_form.h"
#include "certificates/ui/certificate_window.h"
#include "certificates/ui/error_window.h"
#include "exchange/ui/soap_commands.h"
#include "soap_signing_fixture.h"
#include "tests/exchange/register_files.h"
#include "tests/support/modal_watchdog.h"
#include "tests/support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using lx::Col;
using lx::MsgResult;
using lx::test::FakeLnService;

namespace {

void flushDeletes()
{
    // Delivers every pending DeferredDelete event, so objects queued with deleteLater are
    // destroyed now rather than at some later event loop pass, then handles whatever those
    // deletions posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The session's messages: a strict script, and the cursor each box was shown with.
class ProbeMessages : public lx::IMessages
{
public:
    // Notes whether a wait override cursor was active at the moment each box appeared, then lets
    // the script record the box and supply its answer; waitCursor therefore gets one entry per
    // box, in the order shown.
    lx::MsgResult show(const std::string &text, const std::string &caption, lx::MsgIcon icon,
                       lx::MsgButtons buttons) override
    {
        // overrideCursor gives null when no override cursor is set, so the null check must come
        // before shape().
        const QCursor *c = QApplication::overrideCursor();
        waitCursor.push_back(c && c->shape() == Qt::WaitCursor);
        return script.show(text, caption, icon, buttons);
    }
    // Secret prompts go straight to the script and add nothing to waitCursor, so waitCursor stays
    // parallel to the boxes alone.
    std::optional<std::string> askSecret(const std::string &prompt,
                                         const std::string &caption) override
    {
        return script.askSecret(prompt, caption);
    }
    lx::RecordingMessages script;
    std::vector<bool> waitCursor;
};

class SoapCommands : public lx::test::SoapSigningFixture
{
public:
    // The program folder is built once and shared by every test in the suite; the base fixture is
    // set up first here and torn down last in TearDownTestSuite.
    static void SetUpTestSuite()
    {
        SoapSigningFixture::SetUpTestSuite();
        s_folder = std::make_unique<lx::test::TempDir>();
        lx::test::makeProgramFolder(s_folder->path());
    }
    static void TearDownTestSuite()
    {
        s_folder.reset();
        SoapSigningFixture::TearDownTestSuite();
    }

protected:
    void SetUp() override
    {
        SoapSigningFixture::SetUp();
        lx::SetCommandLine({"lanerix"});
        // Points the service settings at the fake service's host and namespace before the session
        // is built.
        lx::soap::WriteServiceSettings({service.host(), FakeLnService::ns()});
        lx::TDM::Options o;
        o.programFolder = s_folder->path();
        o.messages = &session;
        dmm = std::make_unique<lx::ui::TDMm>();
        dm = std::make_unique<lx::TDM>(std::move(o));
        // ASSERT inside SetUp stops the test here if the database did not connect, before any
        // table is touched.
        ASSERT_TRUE(dm->Connected());
        // BD_HL is emptied so the certificate stored by EditStored is the only row, which is why
        // it can be selected as row 0.
        Exec("delete from BD_HL");
        Exec("delete from KL_LPU");
        Exec("insert into KL_LPU (ID, NOW_LPU, LPU_NAME, LPU_OGRN, CSP, PROVIDERTYPE, DIGESTTYPE, "
             "ECP_EMAIL) values (3, 1, 'ГБУЗ Поликлиника №3', '1027700132195', 'gost', 1, 32798, "
             "'lpu.sign@example.ru')");
        // Selects the single KL_LPU row inserted above, whose ID is 3.
        dm->LpuId = 3;
        dmm->AttachSession(dm.get());
        main = std::make_unique<lx::ui::TfrmMainLPU>(*dm, *dmm);
        main->show();
        lx::ui::BindCertificateEditor(*dmm);
        lx::ui::BindOnlineSending(*dm);
    }

    // Undoes SetUp in reverse: children are closed and their deletions flushed before OnlineSender
    // is cleared and the session is detached and destroyed, and the second flush destroys anything
    // queued for deletion by those resets.
    void TearDown() override
    {
        if (main)
            main->CloseAllChildren();
        flushDeletes();
        // OnlineSender is static, so it is set back to null here rather than left in place after
        // dm is destroyed.
        lx::ui::TfrmHL::OnlineSender() = nullptr;
        dmm->AttachSession(nullptr);
        dm.reset();
        dmm.reset();
        main.reset();
        flushDeletes();
        SoapSigningFixture::TearDown();
    }

    // Each statement runs in its own transaction and is committed at once.
    void Exec(const std::string &sql)
    {
        fb::Transaction tr(dm->BASE());
        tr.start();
        fb::executeImmediate(tr, sql);
        tr.commit();
    }

    // Reads through a new transaction, so the result shows only what was committed to the
    // database, not what the window holds in editing; gives the first column of the first row, or
    // "<no row>" when the query returns nothing.
    std::string Committed(const std::string &sql)
    {
        fb::Transaction tr(dm->BASE());
        tr.start();
        fb::Statement st(tr, sql);
        st.execute();
        const std::string v = st.fetch() ? st.text(0) : "<no row>";
        tr.commit();
        return v;
    }

    // Stores an open certificate and opens it for editing in the window.
    lx::ui::TfrmHL *EditStored()
    {
        fb::Transaction tr(dm->BASE());
        tr.start();
        lx::CertificateRepository repo(tr);
        lx::CertificateRecord r = lxtest::SoundCertificate();
        r.setText(Col::LN_CODE, lxtest::LnNumber(7));
        r.setInt(Col::IS_CLOSED, 0);
        r.setInt(Col::ID, repo.NewId());
        repo.Insert(r);
        tr.commit();
        id = std::to_string(r.integer(Col::ID));
        dmm->actListN->trigger();
        QCoreApplication::processEvents();
        auto *w = lx::ui::TWindowRegistry::Instance().FindAs<lx::ui::TfrmHL>(
            lx::ui::kCertificateEditorKey);
        if (!w)
            return nullptr;
        w->Editor().SetCurrent(0);
        w->dataSetCommand(lx::ui::DataSetCommand::Edit);
        return w;
    }

    // s_folder is static and shared by the whole suite; the members after it are per test.
    static std::unique_ptr<lx::test::TempDir> s_folder;
    lx::test::ModalWatchdog watchdog;
    lx::test::PrivateRegistry registry;
    FakeLnService service{(dir / "service").string()};
    ProbeMessages session;
    std::unique_ptr<lx::ui::TDMm> dmm;
    std::unique_ptr<lx::TDM> dm;
    std::unique_ptr<lx::ui::TfrmMainLPU> main;
    std::string id;
};

std::unique_ptr<lx::test::TempDir> SoapCommands::s_folder;

// One accepted request must leave exactly one box, shown with the normal cursor, no override
// cursor left behind, the number committed, and the record still in editing with no apply pending.
TEST_F(SoapCommands, ANewCertificateStoresTheNumberAndStaysInEditing)
{
    auto *w = EditStored();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->ShowsEditPanel());
    // A number the save checks accept: the answer's save runs them again.
    const std::string number = lxtest::LnNumber(91234567);
    service.setLnCode(number);
    w->Form()->mnuLNNew->trigger();
    EXPECT_EQ(session.script.texts(), std::vector<std::string>{"Новый ЛН создан!"});
    EXPECT_EQ(session.waitCursor, std::vector<bool>{false}) << "boxes show the normal cursor";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_EQ(service.requests().size(), 1u);
    EXPECT_EQ(service.requests()[0].verdict, "OK\n");
    EXPECT_EQ(Committed("select LN_CODE from BD_HL where ID = " + id), number);
    EXPECT_TRUE(w->ShowsEditPanel());
    EXPECT_TRUE(w->Editor().Editing());
    EXPECT_EQ(w->Editor().Record().text(Col::LN_CODE), number);
    EXPECT_FALSE(w->Editor().Applying());
}

// Both refusal modes must give the same single message, keep the committed SURNAME and LN_CODE,
// and keep the edited surname in the form; the number set on the service never reaches the record.
TEST_F(SoapCommands, ARefusalLeavesTheEditsUnsavedInEditing)
{
    auto *w = EditStored();
    ASSERT_NE(w, nullptr);
    // The refusal with its error alone, and the one that echoes the request
    // (with another number) before its error, as the response record orders it.
    service.setLnCode("999999999999");
    for (const auto mode : {FakeLnService::Mode::Refuse, FakeLnService::Mode::RefuseEchoing}) {
        // Labels any failure with the mode's numeric value, so the two passes can be told apart.
        SCOPED_TRACE(static_cast<int>(mode));
        service.setMode(mode);
        // Cleared each pass so texts() holds only this pass's boxes.
        session.script.shown.clear();
        w->Editor().SetText(Col::SURNAME, "Смирнова");
        w->Form()->mnuLNNew->trigger();
        EXPECT_EQ(session.script.texts(),
                  std::vector<std::string>{"Удаленный сервис вернул ошибку заполнения ЛН."
                                           "\r\nОшибка № 1042\r\nНеверный СНИЛС & дата"});
        EXPECT_EQ(Committed("select SURNAME from BD_HL where ID = " + id), "Иванова");
        EXPECT_EQ(Committed("select LN_CODE from BD_HL where ID = " + id), lxtest::LnNumber(7));
        EXPECT_TRUE(w->Editor().Editing());
        EXPECT_EQ(w->Editor().Record().text(Col::SURNAME), "Смирнова");
        EXPECT_EQ(w->Editor().Record().text(Col::LN_CODE), lxtest::LnNumber(7));
    }
}

// The fund accepted the certificate, but its save runs the checks again and
// they end in "Исправить" (the number the fund gave fails them): the user is
// told it is not stored, and it stays in the form.
TEST_F(SoapCommands, AnAcceptedAnswerThatIsNotSavedIsToldAndStaysInTheForm)
{
    auto *w = EditStored();
    ASSERT_NE(w, nullptr);
    service.setLnCode("123456789012"); // its check digit is wrong
    // "Исправить" in the findings window, whenever it comes up.
    QString findings;
    QTimer answer;
    // The timer can fire only while an event loop runs, here the modal loop entered inside
    // trigger(); it polls every 10 ms until the findings dialog is the active modal widget, stops
    // so only that first dialog is answered, keeps its title and clicks the correct button.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<lx::ui::TfrmErrorHL *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        answer.stop();
        findings = dialog->windowTitle();
        dialog->btCorrect->click();
    });
    answer.start(10);
    w->Form()->mnuLNNew->trigger();
    // Stops the timer also when the dialog never appeared, so it cannot fire during the later
    // checks.
    answer.stop();
    EXPECT_EQ(findings, QStringLiteral("Ошибки заполнения ЛН"));
    const auto &shown = session.script.shown;
    // Expected boxes: first the creation message, then a warning naming the number and saying it
    // is not saved; on failure the texts are printed.
    ASSERT_EQ(shown.size(), 2u) << testing::PrintToString(session.script.texts());
    EXPECT_EQ(shown[0].text, "Новый ЛН создан!");
    EXPECT_NE(shown[1].text.find("123456789012"), std::string::npos) << shown[1].text;
    EXPECT_NE(shown[1].text.find("не сохранен"), std::string::npos) << shown[1].text;
    EXPECT_EQ(shown[1].icon, lx::MsgIcon::Warning);
    EXPECT_EQ(Committed("select LN_CODE from BD_HL where ID = " + id), lxtest::LnNumber(7));
    EXPECT_TRUE(w->ShowsEditPanel());
    EXPECT_TRUE(w->Editor().Editing());
    EXPECT_EQ(w->Editor().Record().text(Col::LN_CODE), "123456789012");
    EXPECT_FALSE(w->Editor().Applying());
    // The record still fails its checks: closing the window would ask again.
    w->CancelRecord();
}

// With an empty answer only one box appears, the surname change stays uncommitted and the record
// stays in editing.
TEST_F(SoapCommands, AnEmptyAnswerIsToldAndNothingIsSaved)
{
    auto *w = EditStored();
    ASSERT_NE(w, nullptr);
    w->Editor().SetText(Col::SURNAME, "Смирнова");
    service.setMode(FakeLnService::Mode::Empty);
    w->Form()->mnuLNNew->trigger();
    EXPECT_EQ(session.script.texts(),
              std::vector<std::string>{"Отклик удаленного сервиса не получен"});
    EXPECT_EQ(Committed("select SURNAME from BD_HL where ID = " + id), "Иванова");
    EXPECT_TRUE(w->Editor().Editing());
}

// Each queued deque answers the boxes of one trigger: No to the first question, or Yes then Yes,
// must both send nothing and keep IS_CLOSED at 0; only Yes then No sends one closeLn request,
// commits IS_CLOSED 1 and leaves the record in editing.
TEST_F(SoapCommands, ClosingIsSentOnlyAfterYesAndNo)
{
    auto *w = EditStored();
    ASSERT_NE(w, nullptr);
    for (const std::deque<MsgResult> &answers :
         {std::deque<MsgResult>{MsgResult::No}, {MsgResult::Yes, MsgResult::Yes}}) {
        session.script.answers = answers;
        w->Form()->mnuLNClose->trigger();
        // Checked after each pass, so neither answer pair may have sent a request.
        EXPECT_TRUE(service.requests().empty());
    }
    EXPECT_EQ(Committed("select IS_CLOSED from BD_HL where ID = " + id), "0");
    session.script.answers = {MsgResult::Yes, MsgResult::No};
    w->Form()->mnuLNClose->trigger();
    ASSERT_EQ(service.requests().size(), 1u);
    EXPECT_EQ(service.requests()[0].operation, "closeLn");
    EXPECT_EQ(session.script.texts().back(), "ЛН закрыт!");
    EXPECT_EQ(Committed("select IS_CLOSED from BD_HL where ID = " + id), "1");
    EXPECT_TRUE(w->Editor().Editing());
}

} // namespace
