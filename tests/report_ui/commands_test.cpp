// The print commands in the main window offscreen, on a program folder with
// its database and templates: "Печать" from the certificate editor (refusals,
// the printing flag, offsets and the barcode of the form, printing refused
// from the preview while the error mark is set), the reports with their
// parameters, and who may open the designer.
#include "app/command_line.h"
#include "app/ini_values.h"
#include "app/session.h"
#include "app/ui/command_module.h"
#include "app/ui/main_window.h"
#include "app/ui/window_registry.h"
#include "certificates/report/print_flow.h"
#include "certificates/report/report_template.h"
#include "certificates/report/ui/report_commands.h"
#include "certificates/report/ui/report_designer.h"
#include "certificates/report/ui/report_pages.h"
#include "certificates/report/ui/report_params_dialog.h"
#include "certificates/report/ui/report_preview.h"
#include "certificates/report/ui/setup_printer.h"
#include "certificates/ui/certificate_window.h"
#include "common/errors.h"
#include "tests/editor/editor_fixture.h"

#include <QApplication>
#include <QDateEdit>
#include <QImage>
#include <QPrinter>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <fstream>
#include <tuple>

using lx::Col;
using lx::test::D;

namespace {

using lx::report::Band;
using lx::report::BandKind;
using lx::report::ObjectKind;
using lx::report::ReportObject;
using lx::report::ReportTemplate;

// Builds a text object placed at a rectangle in millimetres. Its kind is left at the default, and
// callers change it where needed, as the barcode does.
ReportObject text(const char *name, QRectF mm, const char *content)
{
    ReportObject o;
    o.name = QString::fromUtf8(name);
    o.rectMm = mm;
    o.text = QString::fromUtf8(content);
    return o;
}

// The form: the number, the surname and the barcode over "frxqryHL".
ReportTemplate formTemplate()
{
    // One MasterData band over "frxqryHL". The barcode object has empty text, and
    // PrintShowsTheFocusedCertificate expects its placed text to equal the editor's barcode text.
    ReportTemplate t;
    Band b;
    b.kind = BandKind::MasterData;
    b.dataSet = QStringLiteral("frxqryHL");
    b.heightMm = 40;
    b.objects.push_back(text("Number", QRectF(10, 5, 60, 6), "[frxqryHL.\"LN_CODE\"]"));
    b.objects.push_back(text("Surname", QRectF(10, 12, 60, 6), "[frxqryHL.\"SURNAME\"]"));
    ReportObject code = text("PsBarcodeObject1", QRectF(100, 5, 25, 25), "");
    code.kind = ObjectKind::Barcode;
    b.objects.push_back(code);
    t.bands.push_back(b);
    return t;
}

// Closed certificates of a period, by number.
ReportTemplate closedTemplate()
{
    ReportTemplate t;
    // Band 0 holds Number as object 0 and Surname as object 1. The designer tests select {0, 1} to
    // reach Surname.
    t.title = QStringLiteral("Отчет по закрытым ЛН");
    lx::report::DataSetDef ds;
    ds.name = QStringLiteral("ds");
    ds.sql = QStringLiteral("select LN_CODE, SURNAME from BD_HL where IS_CLOSED = 1 and LN_DATE "
                            "between :DATE_FROM and :DATE_TO order by LN_CODE");
    // The order matters: the parameters dialog test reads Fields.at(0) as the start of the period
    // and Fields.at(1) as the end.
    ds.parameters = {{"DATE_FROM", lx::report::ParamType::Date, "С"},
                     {"DATE_TO", lx::report::ParamType::Date, "По"}};
    t.dataSets.push_back(ds);
    Band b;
    b.kind = BandKind::MasterData;
    b.dataSet = QStringLiteral("ds");
    b.heightMm = 6;
    b.objects.push_back(text("Number", QRectF(0, 0, 40, 6), "[ds.\"LN_CODE\"]"));
    b.objects.push_back(text("Surname", QRectF(40, 0, 60, 6), "[ds.\"SURNAME\"]"));
    t.bands.push_back(b);
    return t;
}

// Delivers the DeferredDelete events, so widgets queued with deleteLater are destroyed now and not
// during a later test step.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Fixture shared by every print test. The program folder and its database are made once per suite,
// while each test gets fresh templates, cleared tables, a new session, a new main window and test
// hooks in place of the preview.
class PrintCommands : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        // Built once for the suite; SetUp clears the tables it uses so that tests do not see each
        // other's rows.
        s_folder = std::make_unique<lx::test::TempDir>();
        lx::test::makeProgramFolder(s_folder->path());
    }
    static void TearDownTestSuite() { s_folder.reset(); }

protected:
    void SetUp() override
    {
        lx::SetCommandLine({"lanerix"});
        // Recreating the folder undoes templates that earlier tests broke or removed. Form16BH.fr3
        // is not written here; only ShippedTemplates copies it.
        std::filesystem::remove_all(s_folder->path() / "TEMPLATE");
        std::filesystem::create_directories(s_folder->path() / "TEMPLATE");
        lx::report::saveTemplate(formTemplate(), templ("LN.fr3"));
        lx::report::saveTemplate(closedTemplate(), templ("ClosedLN.fr3"));

        lx::TDM::Options o;
        o.programFolder = s_folder->path();
        o.messages = &messages;
        dmm = std::make_unique<lx::ui::TDMm>();
        dm = std::make_unique<lx::TDM>(std::move(o));
        // A fatal failure in SetUp makes gtest skip the test body.
        ASSERT_TRUE(dm->Connected());
        Exec("delete from BD_HL");
        Exec("delete from KL_LPU");
        Exec("insert into KL_LPU (ID, NOW_LPU, LPU_NAME, LPU_OGRN) values (3, 1, "
             "'ГБУЗ Поликлиника №3', '1027700132195')");
        dm->LpuId = 3;
        dmm->AttachSession(dm.get());
        main = std::make_unique<lx::ui::TfrmMainLPU>(*dm, *dmm);
        main->show();
        lx::ui::BindCertificateEditor(*dmm);
        commands = lx::ui::BindReportCommands(*dmm);
        // Stands in for showing the preview. It counts each call, keeps the prepared report for
        // the placed and placedText helpers, then runs the optional per-test inPreview hook. The
        // ASSERT only leaves this lambda.
        commands->RunPreview = [this](lx::ui::TfrmPreview &preview) {
            ++previews;
            auto *pages = dynamic_cast<const lx::ui::TPreparedPages *>(preview.Pages());
            ASSERT_NE(pages, nullptr);
            shownReport = pages->Report();
            if (inPreview)
                inPreview(preview);
        };
        // With today fixed at 20 March 2024, the period dialog starts at 1 March and ends on 20
        // March, as AReportAsksItsPeriod checks.
        commands->Today = [] { return QDate(2024, 3, 20); };
        // Tests write offsets into the settings (OffsetsShift and PageSettings), so they are
        // deleted and every test starts without offsets.
        lx::TIniValues(lx::kMainKey).DeleteValue("LNLeft");
        lx::TIniValues(lx::kMainKey).DeleteValue("LNTop");
        // Drops any message shown while the fixture was being built.
        messages.shown.clear();
    }

    void TearDown() override
    {
        // The open editor's record is cancelled before its windows are closed.
        if (auto *w = lx::ui::TWindowRegistry::Instance().FindAs<lx::ui::TfrmHL>(
                lx::ui::kCertificateEditorKey))
            w->CancelRecord();
        if (main)
            main->CloseAllChildren();
        flushDeletes();
        // The main window was built on *dm and *dmm, so it is destroyed first. A second flush
        // removes whatever that destruction queued for deletion.
        main.reset();
        dmm.reset();
        dm.reset();
        flushDeletes();
    }

    std::filesystem::path templ(const char *name) const
    {
        return s_folder->path() / "TEMPLATE" / name;
    }

    // Each statement runs in its own transaction and is committed at once. An editor that is
    // already open sees the change only after a Refresh.
    void Exec(const std::string &sql)
    {
        fb::Transaction tr(dm->BASE());
        tr.start();
        fb::executeImmediate(tr, sql);
        tr.commit();
    }

    // A certificate closed on 5 March 2024.
    std::int64_t StoreClosed(std::int64_t n, const std::string &surname);

    // Takes the record by value, gives it a new ID from the repository, inserts it and returns
    // that ID. The caller's copy gets no ID.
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

    lx::ui::TfrmHL *Open()
    {
        // Triggering the list action and handling events gives the editor window time to register.
        // The result is nullptr if no editor is registered under the key.
        dmm->actListN->trigger();
        QCoreApplication::processEvents();
        return lx::ui::TWindowRegistry::Instance().FindAs<lx::ui::TfrmHL>(
            lx::ui::kCertificateEditorKey);
    }

    // The place of a named object on the first prepared page.
    QRectF placed(const QString &name) const
    {
        // Only the first prepared page is searched, and the first object with the name wins. A
        // missing object adds a non-fatal failure and yields an empty rectangle.
        for (const auto &p : shownReport.pages.at(0).objects)
            if (p.object.name == name)
                return p.object.rectMm;
        ADD_FAILURE() << "no object " << name.toStdString();
        return {};
    }

    QString placedText(const QString &name) const
    {
        // Returns an empty string without failing; the caller's comparison then reports the
        // mismatch.
        for (const auto &p : shownReport.pages.at(0).objects)
            if (p.object.name == name)
                return p.text;
        return {};
    }

    static std::unique_ptr<lx::test::TempDir> s_folder;
    lx::test::PrivateRegistry registry;
    lx::RecordingMessages messages;
    std::unique_ptr<lx::ui::TDMm> dmm;
    std::unique_ptr<lx::TDM> dm;
    std::unique_ptr<lx::ui::TfrmMainLPU> main;
    lx::ui::TReportCommands *commands = nullptr;
    // Counts RunPreview calls since SetUp. Tests reset it or compare cumulative totals.
    int previews = 0;
    lx::report::PreparedReport shownReport;
    std::function<void(lx::ui::TfrmPreview &)> inPreview;
};

std::unique_ptr<lx::test::TempDir> PrintCommands::s_folder;

// A clean certificate with a valid number built from n, and the given surname.
lx::CertificateRecord Patient(std::int64_t n, const std::string &surname)
{
    lx::CertificateRecord r = lx::test::CleanCertificate(lx::test::ValidLnNumber(n));
    r.setText(Col::SURNAME, surname);
    return r;
}

std::int64_t PrintCommands::StoreClosed(std::int64_t n, const std::string &surname)
{
    auto r = Patient(n, surname);
    r.setInt(Col::IS_CLOSED, 1);
    // 5 March 2024 falls inside the default period of 1 to 20 March.
    r.setDate(Col::LN_DATE, D(2024, 3, 5));
    return Store(r);
}

TEST_F(PrintCommands, PrintShowsTheFocusedCertificateOnTheFormWithItsBarcode)
{
    const auto r = Patient(7, "Смирнова");
    Store(r);
    auto *w = Open();
    ASSERT_NE(w, nullptr);
    dmm->actPrint->trigger();
    ASSERT_EQ(previews, 1);
    // The streamed message is evaluated only when the expectation fails, and then shown is not
    // empty, so index 0 exists.
    EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    EXPECT_FALSE(dmm->PrintChecking) << "the flag is set only while the checks run";
    EXPECT_EQ(dmm->ReportKind(), 1);
    ASSERT_EQ(shownReport.pageCount(), 1);
    EXPECT_EQ(placedText("Surname"), "Смирнова");
    EXPECT_EQ(placedText("Number"), QString::fromStdString(r.text(Col::LN_CODE)));
    EXPECT_EQ(placedText("PsBarcodeObject1"), QString::fromStdString(w->Editor().BarcodeText()));
    EXPECT_TRUE(placedText("PsBarcodeObject1").startsWith("!!8!!!05"));
}

TEST_F(PrintCommands, OffsetsShiftTheFormAndLeaveTheReportsAlone)
{
    StoreClosed(7, "Смирнова");
    Open();
    dmm->actPrint->trigger();
    ASSERT_EQ(previews, 1);
    // Positions from a print without offsets serve as the baseline, so the checks below do not
    // depend on page margins.
    const QRectF plain = placed("Surname");
    const QRectF plainCode = placed("PsBarcodeObject1");

    // A left offset of -3 and a top offset of +5 should move every form object by exactly that
    // many millimetres.
    lx::report::WritePrintOffsets({-3, 5});
    dmm->actPrint->trigger();
    ASSERT_EQ(previews, 2);
    EXPECT_NEAR(placed("Surname").x(), plain.x() - 3, 1e-6);
    EXPECT_NEAR(placed("Surname").y(), plain.y() + 5, 1e-6);
    EXPECT_NEAR(placed("PsBarcodeObject1").x(), plainCode.x() - 3, 1e-6);
    EXPECT_NEAR(placed("PsBarcodeObject1").y(), plainCode.y() + 5, 1e-6);

    // The report on closed certificates is not shifted.
    commands->AskParameters = [](lx::ui::TfrmReportParams &) { return true; };
    // The closed-certificates report is run with the editor closed and destroyed.
    main->CloseAllChildren();
    flushDeletes();
    dmm->SetReportKind(2);
    dmm->UpdateActions();
    dmm->actRepPrint->trigger();
    ASSERT_EQ(previews, 3);
    // Number sits at (0, 0) in its band, so an unshifted first row starts exactly at the page
    // margins, even though the offsets are still saved.
    const double left = closedTemplate().page.leftMm, top = closedTemplate().page.topMm;
    EXPECT_NEAR(placed("Number").x(), left, 1e-6);
    EXPECT_NEAR(placed("Number").y(), top, 1e-6);
}

TEST_F(PrintCommands, CertificatesThatMayNotBePrintedAreRefusedBeforeThePreview)
{
    struct Case
    {
        const char *what;
        std::function<void(lx::CertificateRecord &)> spoil;
    };
    const Case cases[] = {
        {"number б/н", [](lx::CertificateRecord &r) { r.setText(Col::LN_CODE, "б/н"); }},
        {"wrong check digit of the previous number",
         [](lx::CertificateRecord &r) {
             r.setInt(Col::PRIMARY_FLAG, 0);
             r.setText(Col::PREV_LN_CODE, "123456789012");
         }},
        {"wrong check digit of the next number",
         [](lx::CertificateRecord &r) { r.setText(Col::NEXT_LN_CODE, "123456789012"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Exec("delete from BD_HL");
        auto r = Patient(8, "Смирнова");
        c.spoil(r);
        // Checked first, so a case that is in fact printable fails here rather than as a
        // misleading preview count.
        ASSERT_FALSE(lx::report::CertificatePrintable(r, false));
        Store(r);
        auto *w = Open();
        ASSERT_NE(w, nullptr);
        // Re-reads the table so the editor shows the row stored for this case.
        w->dataSetCommand(lx::ui::DataSetCommand::Refresh);
        messages.shown.clear();
        // Answers the error list as if the user chose to go on, so the refusal must come from the
        // print checks themselves.
        w->ShowErrorList = [](const std::vector<std::string> &) { return true; };
        previews = 0;
        dmm->actPrint->trigger();
        EXPECT_EQ(previews, 0);
        ASSERT_FALSE(messages.shown.empty());
        EXPECT_EQ(messages.shown.back().text, lx::report::kPrintRefused);
        EXPECT_EQ(messages.shown.back().caption, "Внимание");
        EXPECT_FALSE(dmm->PrintChecking);
    }
}

TEST_F(PrintCommands, ARecordSavedWithIgnoreIsRefusedUntilFixed)
{
    auto r = Patient(9, "Смирнова");
    // A male patient with reason "05" gives a finding. The error list is shown once, and the
    // user's answer to ignore it does not allow printing.
    r.setInt(Col::GENDER, 0);      // a man
    r.setText(Col::REASON1, "05"); // on pregnancy leave: a finding
    Store(r);
    auto *w = Open();
    ASSERT_NE(w, nullptr);
    int asked = 0;
    w->ShowErrorList = [&](const std::vector<std::string> &) {
        ++asked;
        return true; // "Игнорировать"
    };
    dmm->actPrint->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(previews, 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, lx::report::kPrintRefused);

    // Fixed: it prints.
    Exec("update BD_HL set GENDER = 1, REASON1 = '01'");
    w->dataSetCommand(lx::ui::DataSetCommand::Refresh);
    dmm->actPrint->trigger();
    EXPECT_EQ(previews, 1);
}

TEST_F(PrintCommands, PrintingFromThePreviewIsRefusedWhileTheErrorMarkIsSet)
{
    Store(Patient(10, "Смирнова"));
    auto *w = Open();
    ASSERT_NE(w, nullptr);
    int printerAsked = 0;
    bool printed = true;
    // Runs while the preview is up, so the error mark is set after the checks before the preview
    // have passed.
    inPreview = [&](lx::ui::TfrmPreview &preview) {
        preview.AskPrinter = [&](QPrinter &, QWidget *) {
            ++printerAsked;
            return false;
        };
        // A failed save sets the mark while the preview is up.
        w->Editor().SetErrorMark(true);
        printed = preview.PrintReport();
    };
    dmm->actPrint->trigger();
    ASSERT_EQ(previews, 1);
    EXPECT_FALSE(printed);
    EXPECT_EQ(printerAsked, 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, lx::report::kPrintRefusedFromPreview);
    EXPECT_EQ(messages.shown[0].caption, "Внимание");

    // Without the mark the printer is asked.
    inPreview = [&](lx::ui::TfrmPreview &preview) {
        preview.AskPrinter = [&](QPrinter &, QWidget *) {
            ++printerAsked;
            return false;
        };
        preview.PrintReport();
    };
    dmm->actPrint->trigger();
    EXPECT_EQ(printerAsked, 1);
}

TEST_F(PrintCommands, AReportAsksItsPeriodAndListsTheRowsOfIt)
{
    // Dates of 5 March, 25 March and 10 February. With the end moved to 31 March, the first two
    // fall in the period and the third does not.
    for (auto [n, surname, date] :
         {std::tuple{21, "Алексеева", D(2024, 3, 5)}, std::tuple{22, "Борисова", D(2024, 3, 25)},
          std::tuple{23, "Васильева", D(2024, 2, 10)}}) {
        auto r = Patient(n, surname);
        r.setInt(Col::IS_CLOSED, 1);
        r.setDate(Col::LN_DATE, date);
        Store(r);
    }
    QDate shownFrom, shownTo;
    commands->AskParameters = [&](lx::ui::TfrmReportParams &ask) {
        EXPECT_EQ(ask.Fields.size(), 2u);
        auto *from = qobject_cast<QDateEdit *>(ask.Fields.at(0));
        auto *to = qobject_cast<QDateEdit *>(ask.Fields.at(1));
        shownFrom = from->date();
        shownTo = to->date();
        // Without this change the default end of 20 March would also leave out the row dated 25
        // March.
        to->setDate(QDate(2024, 3, 31));
        return true;
    };
    dmm->SetReportKind(2);
    dmm->UpdateActions();
    dmm->actRepPrint->trigger();
    ASSERT_EQ(previews, 1);
    // The period starts at the first day of the month.
    EXPECT_EQ(shownFrom, QDate(2024, 3, 1));
    EXPECT_EQ(shownTo, QDate(2024, 3, 20));
    const QString all = shownReport.plainText();
    EXPECT_TRUE(all.contains("Алексеева"));
    EXPECT_TRUE(all.contains("Борисова"));
    EXPECT_FALSE(all.contains("Васильева")) << "outside the period";

    // Cancelled: no preview.
    commands->AskParameters = [](lx::ui::TfrmReportParams &) { return false; };
    dmm->actRepPrint->trigger();
    EXPECT_EQ(previews, 1);
}

TEST_F(PrintCommands, APeriodThatEndsBeforeItStartsIsNotTaken)
{
    // Built directly with a fixed today of 20 March. A start of 1 April then lies after the
    // default end.
    lx::ui::TfrmReportParams ask(closedTemplate(), QDate(2024, 3, 20), messages);
    qobject_cast<QDateEdit *>(ask.Fields.at(0))->setDate(QDate(2024, 4, 1));
    EXPECT_FALSE(ask.Problem().isEmpty());
    // accept() with a problem leaves the dialog not accepted and shows the problem text as the
    // only message.
    ask.accept();
    EXPECT_NE(ask.result(), QDialog::Accepted);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, ask.Problem().toStdString());
    qobject_cast<QDateEdit *>(ask.Fields.at(0))->setDate(QDate(2024, 3, 1));
    EXPECT_TRUE(ask.Problem().isEmpty());
    const auto values = ask.Values();
    ASSERT_EQ(values.count("DATE_FROM"), 1u);
    ASSERT_EQ(values.count("DATE_TO"), 1u);
}

TEST_F(PrintCommands, AMissingTemplateGivesAnEmptyPreview)
{
    // Kind 3 uses Form16BH.fr3. Removing it makes sure the file is absent, which gives an empty
    // preview with no message, unlike a broken file.
    std::filesystem::remove(templ("Form16BH.fr3"));
    dmm->SetReportKind(3);
    dmm->UpdateActions();
    dmm->actRepPrint->trigger();
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(shownReport.plainText().trimmed().isEmpty());
}

TEST_F(PrintCommands, ABrokenTemplateIsReportedNotShown)
{
    {
        // The stream is a temporary, so the file is written and closed before the command reads
        // it. The truncated XML must be reported with the file's name.
        std::ofstream(templ("ClosedLN.fr3")) << "<report version=\"1\"><band";
    }
    dmm->SetReportKind(2);
    dmm->UpdateActions();
    dmm->actRepPrint->trigger();
    EXPECT_EQ(previews, 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find("ClosedLN.fr3"), std::string::npos)
        << messages.shown[0].text;
}

TEST_F(PrintCommands, OnlyAnAdministratorOpensTheDesigner)
{
    std::vector<std::filesystem::path> opened;
    commands->RunDesigner = [&](lx::ui::TfrmDesigner &d) { opened.push_back(d.File()); };
    dmm->SetReportKind(2);
    // Roles -2, 1 and 2 are not administrators. Role 0, set after the loop, is the administrator.
    for (int role : {-2, 1, 2}) {
        SCOPED_TRACE(role);
        dm->UserRole = role;
        dmm->UpdateActions();
        EXPECT_FALSE(dmm->actRepEdit->isEnabled());
        // "Редактировать" of the print button is enabled as "Печать" is; the
        // designer still refuses anybody but an administrator.
        messages.shown.clear();
        // Called directly because this command stays enabled; the refusal has to come from the
        // command itself.
        commands->actPrintEditExecute();
        EXPECT_TRUE(opened.empty());
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, "Шаблоны отчетов может изменять только администратор");
    }
    dm->UserRole = 0;
    dmm->UpdateActions();
    messages.shown.clear();
    ASSERT_TRUE(dmm->actRepEdit->isEnabled());
    dmm->actRepEdit->trigger();
    ASSERT_EQ(opened.size(), 1u);
    // Report kind 2 opens the closed-certificates template.
    EXPECT_EQ(opened[0], templ("ClosedLN.fr3"));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PrintCommands, PageSettingsOpenTheOffsetDialog)
{
    int shown = 0;
    // Stands in for running the dialog. It enters -3 and +5 and clicks OK, which must save them
    // where ReadPrintOffsets finds them.
    commands->RunSetup = [&](lx::ui::TfrSetupPrinter &dialog) {
        ++shown;
        dialog.seLeft->setValue(-3);
        dialog.seTop->setValue(5);
        dialog.btOKClick();
    };
    dmm->actPrintSetup->trigger();
    EXPECT_EQ(shown, 1);
    const auto offsets = lx::report::ReadPrintOffsets();
    EXPECT_EQ(offsets.leftMm, -3);
    EXPECT_EQ(offsets.topMm, 5);
}

TEST_F(PrintCommands, ThePeriodReportsGoToSpreadsheetsTheFormDoesNot)
{
    lx::test::TempDir out;
    StoreClosed(31, "Смирнова");
    commands->AskParameters = [](lx::ui::TfrmReportParams &) { return true; };
    bool offered = true;
    inPreview = [&](lx::ui::TfrmPreview &preview) {
        // An empty ExportXlsx means the preview offers no spreadsheet. The flag starts true so
        // that the form print has to clear it.
        offered = bool(preview.ExportXlsx);
        if (!offered)
            return;
        preview.AskFileName = [&](const QString &, const QString &) {
            // No extension is given; the check below expects "closed.xlsx", so the export adds it.
            return QString::fromStdString((out / "closed").string());
        };
        EXPECT_TRUE(preview.ExportXlsxFile());
    };
    dmm->SetReportKind(2);
    dmm->UpdateActions();
    dmm->actRepPrint->trigger();
    ASSERT_EQ(previews, 1);
    EXPECT_TRUE(offered);
    std::ifstream xlsx(out / "closed.xlsx", std::ios::binary);
    char magic[2] = {};
    xlsx.read(magic, 2);
    // An XLSX file is a zip archive, which begins with the bytes "PK".
    EXPECT_EQ(std::string(magic, 2), "PK") << "a spreadsheet is a zip file";

    Open();
    dmm->actPrint->trigger();
    ASSERT_EQ(previews, 2);
    EXPECT_FALSE(offered);
}

TEST_F(PrintCommands, TheDesignerPreviewsTheTemplateAsEdited)
{
    dm->UserRole = 0;
    dmm->SetReportKind(2);
    dmm->UpdateActions();
    commands->AskParameters = [](lx::ui::TfrmReportParams &) { return true; };
    commands->RunDesigner = [](lx::ui::TfrmDesigner &d) {
        // Object {0, 1} is Surname in closedTemplate, so the preview should show the new label
        // followed by the stored surname.
        d.Editing().SelectObject({0, 1});
        d.Editing().ChangeSelected([](ReportObject &o) { o.text = "Фамилия: [ds.\"SURNAME\"]"; });
        d.actPreview->trigger();
    };
    StoreClosed(32, "Смирнова");
    dmm->actRepEdit->trigger();
    ASSERT_EQ(previews, 1);
    EXPECT_TRUE(shownReport.plainText().contains("Фамилия: Смирнова"))
        << shownReport.plainText().toStdString();
    // Unsaved: the file keeps its text.
    EXPECT_EQ(lx::report::loadTemplate(templ("ClosedLN.fr3")), closedTemplate());
}

TEST_F(PrintCommands, TheDesignerPreviewReportsATemplateErrorAndKeepsTheDesign)
{
    auto setText = [](const char *content) {
        return [content](lx::ui::TfrmDesigner &d) {
            d.Editing().SelectObject({0, 1});
            d.Editing().ChangeSelected(
                [content](ReportObject &o) { o.text = QString::fromUtf8(content); });
        };
    };
    // The data sets are changed on a copy and given back through SetDataSets, so the edit goes
    // through the designer and marks it modified.
    auto setSets = [](std::function<void(std::vector<lx::report::DataSetDef> &)> change) {
        return [change](lx::ui::TfrmDesigner &d) {
            auto sets = d.Editing().Template().dataSets;
            change(sets);
            d.Editing().SetDataSets(std::move(sets));
        };
    };
    struct Case
    {
        const char *what;
        std::function<void(lx::ui::TfrmDesigner &)> spoil;
        const char *said; // part of the message
    };
    // Each case breaks the edited design in a different way, and the shown message must contain
    // the given part.
    const Case cases[] = {
        {"an unknown field", setText("[ds.\"NO_SUCH\"]"), "NO_SUCH"},
        {"an unclosed bracket", setText("Фамилия: [ds.\"SURNAME\""), "скобки"},
        {"a query that is not a SELECT",
         setSets([](auto &sets) { sets.at(0).sql = QStringLiteral("delete from BD_HL"); }),
         "SELECT"},
        {"the data set deleted", setSets([](auto &sets) { sets.clear(); }), "Нет набора данных"},
    };
    dm->UserRole = 0;
    dmm->SetReportKind(2);
    dmm->UpdateActions();
    commands->AskParameters = [](lx::ui::TfrmReportParams &) { return true; };
    StoreClosed(33, "Смирнова");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        messages.shown.clear();
        bool escaped = false, keptChanges = false;
        std::size_t shownInDesigner = 0;
        // The preview runs inside try so that an exception escaping the designer's action is
        // recorded instead of ending the test. The message count and the Modified state are read
        // while the designer is still open.
        commands->RunDesigner = [&](lx::ui::TfrmDesigner &d) {
            c.spoil(d);
            try {
                d.actPreview->trigger();
            } catch (...) {
                escaped = true;
            }
            shownInDesigner = messages.shown.size();
            keptChanges = d.Editing().Modified();
        };
        dmm->actRepEdit->trigger();
        EXPECT_FALSE(escaped) << "an exception left the designer's slot";
        EXPECT_EQ(previews, 0);
        // A fatal failure here ends the whole test, including the remaining cases.
        ASSERT_EQ(shownInDesigner, 1u);
        EXPECT_NE(messages.shown[0].text.find(c.said), std::string::npos) << messages.shown[0].text;
        EXPECT_TRUE(keptChanges) << "the unsaved design is kept";
    }
    // None of the broken designs was saved.
    EXPECT_EQ(lx::report::loadTemplate(templ("ClosedLN.fr3")), closedTemplate());
}

TEST_F(PrintCommands, ThePreviewReportsAFailingCommandInsteadOfLettingItOut)
{
    Store(Patient(12, "Смирнова"));
    ASSERT_NE(Open(), nullptr);
    bool escaped = false;
    QStringList errors;
    inPreview = [&](lx::ui::TfrmPreview &preview) {
        preview.ShowError = [&](const QString &text) { errors << text; };
        // BeforePrint throws an lx::Error and ExportXlsx throws an int. The expected list shows
        // the first reported by its text and the second as an unknown error.
        preview.BeforePrint = []() -> bool { throw lx::Error("Сбой проверки печати"); };
        preview.ExportXlsx = [](const QString &) { throw 42; };
        // The form's preview hides this action, so it is made visible here to let the export be
        // triggered.
        preview.actXlsx->setVisible(true); // offered, as for the period reports
        preview.AskFileName = [](const QString &, const QString &) {
            return QStringLiteral("x.xlsx");
        };
        try {
            preview.actPrint->trigger();
            preview.actXlsx->trigger();
        } catch (...) {
            escaped = true;
        }
    };
    dmm->actPrint->trigger();
    ASSERT_EQ(previews, 1);
    EXPECT_FALSE(escaped) << "an exception left the preview's slot";
    EXPECT_EQ(errors, (QStringList{QStringLiteral("Сбой проверки печати"),
                                   QStringLiteral("Неизвестная ошибка")}));
}

// The templates the program ships, as a clinic gets them.
class ShippedTemplates : public PrintCommands
{
protected:
    // Replaces the test templates with the ones from the source tree. overwrite_existing is needed
    // because SetUp has already written LN.fr3 and ClosedLN.fr3. Parameters are accepted with
    // their defaults.
    void SetUp() override
    {
        PrintCommands::SetUp();
        for (const char *name : {"LN.fr3", "ClosedLN.fr3", "Form16BH.fr3"})
            std::filesystem::copy_file(
                std::filesystem::path(LANERIX_SOURCE_DIR) / "certificates/report/templates" / name,
                templ(name), std::filesystem::copy_options::overwrite_existing);
        commands->AskParameters = [](lx::ui::TfrmReportParams &) { return true; };
    }
};

TEST_F(ShippedTemplates, EveryReportOpensInThePreviewWithPages)
{
    int inkOnScreen = 0;
    inPreview = [&](lx::ui::TfrmPreview &preview) {
        preview.show();
        // The preview's page view is looked up by its object name.
        auto *view = preview.findChild<QWidget *>("pageView");
        ASSERT_NE(view, nullptr);
        const QImage shot = view->grab().toImage();
        inkOnScreen = 0;
        // Every second row and column is sampled, a quarter of the pixels, and any pixel with gray
        // below 128 counts as ink.
        for (int y = 0; y < shot.height(); y += 2)
            for (int x = 0; x < shot.width(); x += 2)
                inkOnScreen += qGray(shot.pixel(x, y)) < 128;
    };
    StoreClosed(41, "Смирнова");
    Open();
    dmm->actPrint->trigger();
    ASSERT_EQ(previews, 1);
    EXPECT_GE(shownReport.pageCount(), 1);
    EXPECT_TRUE(shownReport.plainText().contains("Смирнова"));
    EXPECT_GT(inkOnScreen, 0) << "the preview draws the form on the screen";
    // The editor is closed and destroyed before the two reports run.
    main->CloseAllChildren();
    flushDeletes();
    for (int kind : {2, 3}) {
        SCOPED_TRACE(kind);
        dmm->SetReportKind(kind);
        dmm->UpdateActions();
        dmm->actRepPrint->trigger();
        EXPECT_GE(shownReport.pageCount(), 1);
    }
    // One form plus reports 2 and 3 make three previews.
    EXPECT_EQ(previews, 3);
    EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;
}

TEST_F(ShippedTemplates, AnEmptyListPrintsAnEmptyForm)
{
    // The editor is opened with no certificate stored, so the form prints over an empty list.
    ASSERT_NE(Open(), nullptr);
    dmm->actPrint->trigger();
    ASSERT_EQ(previews, 1);
    EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    ASSERT_GE(shownReport.pageCount(), 1);
    EXPECT_TRUE(shownReport.plainText().contains(QStringLiteral("ЛИСТОК НЕТРУДОСПОСОБНОСТИ")));
    // The barcode prefix only appears when there is a certificate to encode.
    EXPECT_FALSE(shownReport.plainText().contains(QStringLiteral("!!8!!!05")))
        << "no barcode without a certificate";

    // The same from the designer's "Просмотр".
    dm->UserRole = 0;
    dmm->UpdateActions();
    bool escaped = false;
    commands->RunDesigner = [&](lx::ui::TfrmDesigner &d) {
        try {
            d.actPreview->trigger();
        } catch (...) {
            escaped = true;
        }
    };
    dmm->actPrintEdit->trigger();
    EXPECT_FALSE(escaped);
    EXPECT_EQ(previews, 2);
    EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;
}

TEST_F(ShippedTemplates, OpeningAndSavingInTheDesignerChangesNothing)
{
    dm->UserRole = 0;
    for (int kind : {1, 2, 3}) {
        SCOPED_TRACE(kind);
        // Picks the same file that the command opens for each report kind.
        const auto file = templ(kind == 1 ? "LN.fr3" : kind == 2 ? "ClosedLN.fr3" : "Form16BH.fr3");
        const ReportTemplate before = lx::report::loadTemplate(file);
        commands->RunDesigner = [](lx::ui::TfrmDesigner &d) {
            d.show();
            // Every object passes through the property panel once.
            const auto &bands = d.Editing().Template().bands;
            // Selecting each object and refreshing loads it into the property panel. Doing that
            // must not count as an edit.
            for (int b = 0; b < int(bands.size()); ++b)
                for (int o = 0; o < int(bands[std::size_t(b)].objects.size()); ++o) {
                    d.Editing().SelectObject({b, o});
                    d.Refresh();
                }
            EXPECT_FALSE(d.Editing().Modified());
            EXPECT_TRUE(d.Save());
        };
        dmm->SetReportKind(kind);
        commands->actPrintEditExecute();
        // Saving without changes must write back a template that loads equal to the one read
        // before.
        EXPECT_EQ(lx::report::loadTemplate(file), before);
    }
}

} // namespace
