// lanerix-cli print and report on a program folder with stored certificates
// and the shipped templates: what the PDF and the spreadsheet hold, the
// barcode read back from the printed page, and the refusals.
#include "certificates/barcode_text.h"
#include "certificates/certificate_repository.h"
#include "certificates/identifier_checks.h"
#include "certificates/report/print_flow.h"
#include "encoding/encoding.h"
#include "tests/certificates/test_support.h"
#include "tests/support/command.h"
#include "tests/support/test_support.h"
#include "xlsx_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using lx::Col;
using lx::test::D;
namespace fs = std::filesystem;

namespace {

// A certificate number with a sound check digit.
std::string lnNumber(const std::string &first11)
{
    // The last digit is tried from 0 to 9 and the first one CheckLnNumber accepts is returned,
    // since an empty result means no error. If no digit passes, the result is empty.
    for (char d = '0'; d <= '9'; ++d)
        if (lx::CheckLnNumber(first11 + d).empty())
            return first11 + d;
    return {};
}

std::string withoutSpaces(std::string s)
{
    // Removing all whitespace lets a field value be found in pdftotext output however the layout
    // spaced it. The cast to unsigned char keeps std::isspace defined for the bytes of UTF-8 text.
    std::erase_if(s, [](unsigned char c) { return std::isspace(c); });
    return s;
}

// The program folder and its stored certificates are built once for the whole suite and shared by
// all tests; each test gets its own registry and output folder.
class ReportCli : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        dir = new lx::test::TempDir;
        lx::test::makeProgramFolder(dir->path());
        fs::create_directories(*dir / "TEMPLATE");
        // The shipped templates are copied so the shared folder prints exactly as installed.
        for (const char *name : {"LN.fr3", "ClosedLN.fr3", "Form16BH.fr3"})
            fs::copy_file(fs::path(LX_TEMPLATE_SOURCE_DIR) / name, *dir / "TEMPLATE" / name);

        // The records are written through a separate connection that commits and detaches before
        // any command runs, so the command-line program finds them in the database file.
        fb::Database db;
        db.attach(lx::test::dbParams({}, *dir / "DataBase/BDLPU.FDB"));
        fb::Transaction tr(db);
        tr.start();
        lx::CertificateRepository repo(tr);
        // Looks up a diagnosis ID by its code; an unknown code fails the test.
        auto mkb = [&](const char *code) {
            fb::Statement st(tr, "select ID from KL_MKB10 where CODE = :C");
            st.setText("C", code);
            st.execute();
            EXPECT_TRUE(st.fetch()) << code;
            return st.int64(0);
        };
        // Gives the record a new ID, stores it, and returns that ID.
        auto store = [&](lx::CertificateRecord r) {
            r.setInt(Col::ID, repo.NewId());
            repo.Insert(r);
            return r.integer(Col::ID);
        };

        // Closed in March 2021: a woman of 41 with a cold, 10 days.
        lx::CertificateRecord a = lxtest::SoundCertificate();
        // Certificate a covers 1 to 10 March, which is 10 days in the closed report.
        a.setText(Col::LN_CODE, lnNumber("90000000001"));
        a.setText(Col::LPU_NAME, "ГБУЗ Поликлиника 3");
        a.setText(Col::TREAT1_DOCTOR, "Врачева А.А.");
        a.setText(Col::TREAT1_DOCTOR_ROLE, "терапевт");
        a.setInt(Col::AGE_TO_REP, 41);
        a.setInt(Col::ID_MKB10, mkb("J06"));
        soundId = store(a);
        sound = a;
        // A man of 25 with an injury, two release lines: 16 days.
        lx::CertificateRecord b = lxtest::SoundCertificate();
        // Certificate b has two release lines, 5 to 12 and 13 to 20 March. The report shows 05.03
        // to 20.03 as 16 days, with the second line's doctor.
        b.setText(Col::LN_CODE, lnNumber("90000000002"));
        b.setText(Col::SURNAME, "Петров");
        b.setText(Col::NAME, "Олег");
        b.setText(Col::PATRONIMIC, "Ильич");
        b.setInt(Col::GENDER, 0);
        b.setText(Col::REASON1, "02");
        b.setInt(Col::AGE_TO_REP, 25);
        b.setInt(Col::ID_MKB10, mkb("S52"));
        b.setDate(Col::TREAT1_DT1, D(2021, 3, 5));
        b.setDate(Col::TREAT1_DT2, D(2021, 3, 12));
        b.setText(Col::TREAT1_DOCTOR, "Первый А.А.");
        b.setDate(Col::TREAT2_DT1, D(2021, 3, 13));
        b.setDate(Col::TREAT2_DT2, D(2021, 3, 20));
        b.setText(Col::TREAT2_DOCTOR, "Второй Б.Б.");
        store(b);
        // Open: not in the reports.
        lx::CertificateRecord c = b;
        // c is a copy of b left open.
        c.setText(Col::LN_CODE, lnNumber("90000000003"));
        c.setInt(Col::IS_CLOSED, 0);
        store(c);
        // Closed after the period.
        lx::CertificateRecord d = a;
        // d is a copy of a that closes on 2 April, after the period.
        d.setText(Col::LN_CODE, lnNumber("90000000004"));
        d.setDate(Col::TREAT1_DT2, D(2021, 4, 2));
        store(d);
        // Closed in the period, care for a family member, a woman of 33: 3 days.
        lx::CertificateRecord e = a;
        // e covers 29 to 31 March, 3 days. With a and b this gives the report's total of 10 + 16 +
        // 3 = 29 days.
        e.setText(Col::LN_CODE, lnNumber("90000000005"));
        e.setText(Col::SURNAME, "Смирнова");
        e.setText(Col::REASON1, "09");
        e.setInt(Col::AGE_TO_REP, 33);
        e.setDate(Col::TREAT1_DT1, D(2021, 3, 29));
        e.setDate(Col::TREAT1_DT2, D(2021, 3, 31));
        e.setText(Col::TREAT1_DOCTOR, "Педиатр В.В.");
        store(e);

        // Refused for printing: no number, and findings saved with "Игнорировать".
        lx::CertificateRecord f = a;
        // f and g are open, so neither appears in the reports; they serve only the print refusals.
        f.setText(Col::LN_CODE, "б/н");
        f.setInt(Col::IS_CLOSED, 0);
        unnumberedId = store(f);
        lx::CertificateRecord g = a;
        g.setText(Col::LN_CODE, lnNumber("90000000007"));
        g.setInt(Col::IS_CLOSED, 0);
        // g's release ends on 20 February, before it begins, which gives the findings the print
        // checks refuse.
        g.setDate(Col::TREAT1_DT2, D(2021, 2, 20));
        ignoredId = store(g);
        tr.commit();
        db.detach();
    }

    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }

    // Every command runs against the shared folder through --home, followed by the test's own
    // arguments.
    static lx::test::CommandResult cli(std::vector<std::string> args)
    {
        std::vector<std::string> argv = {LANERIX_CLI, "--home", dir->path().string()};
        argv.insert(argv.end(), args.begin(), args.end());
        return lx::test::runCommand(argv);
    }

    static std::string pdfText(const fs::path &pdf)
    {
        // In page layout, so the characters of a boxed field come out on one line.
        const auto r = lx::test::runCommand({"/usr/bin/pdftotext", "-layout", pdf.string(), "-"});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }

    // The registry and output folder are per test; the folder, the sound record and the stored IDs
    // are shared statics set once in SetUpTestSuite.
    lx::test::PrivateRegistry registry;
    lx::test::TempDir out;
    static inline lx::test::TempDir *dir = nullptr;
    static inline lx::CertificateRecord sound;
    static inline std::int64_t soundId = 0, unnumberedId = 0, ignoredId = 0;
};

} // namespace

TEST_F(ReportCli, CertificateFormHoldsTheRecordAndABarcodeThatReadsBack)
{
    const fs::path pdf = out / "ln.pdf";
    const auto r = cli({"print", std::to_string(soundId), "--pdf", pdf.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = withoutSpaces(pdfText(pdf));
    // Each listed field's text, stripped of spaces like the page text, must appear on the printed
    // form.
    for (Col c : {Col::SURNAME, Col::NAME, Col::PATRONIMIC, Col::LN_CODE, Col::EMPLOYER,
                  Col::LPU_NAME, Col::LPU_OGRN, Col::SNILS, Col::TREAT1_DOCTOR,
                  Col::TREAT1_DOCTOR_ROLE, Col::LN_DATE, Col::BIRTHDAY, Col::RETURN_DATE_LPU})
        EXPECT_NE(text.find(withoutSpaces(sound.text(c))), std::string::npos)
            << lx::ColumnOf(c).name << " = " << sound.text(c);

    // The barcode's place on the form (10..50 mm from the left, 236..276 mm down)
    // at 300 dots per inch, with some margin round it.
    const auto png = lx::test::runCommand({"/usr/bin/pdftoppm", "-r", "300", "-png", "-singlefile",
                                           "-x", "60", "-y", "2730", "-W", "650", "-H", "650",
                                           pdf.string(), (out / "code").string()});
    // At 300 dpi a millimetre is about 11.8 pixels, so the crop from x 60, y 2730, size 650 covers
    // about 5 to 60 mm across and 231 to 286 mm down. That contains the 10..50 by 236..276 mm
    // barcode area with about 5 mm to spare.
    ASSERT_EQ(png.status, 0) << png.err;
    // -N1 makes dmtxread stop after the first symbol it decodes.
    const auto read =
        lx::test::runCommand({"/usr/bin/dmtxread", "-N1", (out / "code.png").string()});
    // The decoded bytes are CP1251; they are converted to UTF-8 before being compared with the
    // barcode text built from the record.
    ASSERT_FALSE(read.out.empty()) << read.err;
    // The first character is the reader's mark of the extended channel.
    EXPECT_EQ(lx::enc::cp1251ToUtf8(read.out.substr(1)), lx::BarcodeText(sound));
}

// A program folder named by --home that carries only its database prints and
// reports with the templates the program ships.
TEST_F(ReportCli, AHomeFolderWithoutTemplatesUsesTheProgramsOwn)
{
    // This home holds only a copy of the database, with no TEMPLATE folder.
    lx::test::TempDir home;
    fs::create_directories(home / "DataBase");
    fs::copy_file(*dir / "DataBase/BDLPU.FDB", home / "DataBase/BDLPU.FDB");
    auto run = [&](std::vector<std::string> args) {
        std::vector<std::string> argv = {LANERIX_CLI, "--home", home.path().string()};
        argv.insert(argv.end(), args.begin(), args.end());
        return lx::test::runCommand(argv);
    };
    struct Case
    {
        const char *what;
        std::vector<std::string> args;
        std::vector<std::string> texts; // without blanks
    };
    // For each command the expected texts are the document's title and one value from the stored
    // data, both written without blanks.
    const std::vector<Case> cases = {
        {"the certificate form",
         {"print", std::to_string(soundId)},
         {"ЛИСТОКНЕТРУДОСПОСОБНОСТИ", withoutSpaces(sound.text(Col::SURNAME))}},
        {"the closed certificates",
         {"report", "closed", "--from", "2021-03-01", "--to", "2021-03-31"},
         {"Отчетпозакрытымлисткамнетрудоспособности", "ИвановаМарияПетровна"}},
        {"form 16-VN",
         {"report", "16vn", "--from", "2021-03-01", "--to", "2021-03-31"},
         {"Форма16-ВН", "Уходзабольнымчленомсемьи"}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The counter gives each case its own PDF name.
        const fs::path pdf = out / ("home" + std::to_string(++n) + ".pdf");
        auto args = c.args;
        args.insert(args.end(), {"--pdf", pdf.string()});
        const auto r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string text = withoutSpaces(pdfText(pdf));
        for (const std::string &t : c.texts)
            EXPECT_NE(text.find(t), std::string::npos) << t;
    }
    // The shipped templates must be read from the program's own place and not copied into the home
    // folder.
    EXPECT_FALSE(fs::exists(home / "TEMPLATE/LN.fr3")) << "read in place, not copied";
}

TEST_F(ReportCli, CertificatesWithoutANumberOrWithFindingsAreRefused)
{
    // Both the unnumbered certificate and the one with findings must end with status 1 and no
    // signal, print kPrintRefused on stderr, and write no PDF.
    for (std::int64_t id : {unnumberedId, ignoredId}) {
        const fs::path pdf = out / ("refused" + std::to_string(id) + ".pdf");
        const auto r = cli({"print", std::to_string(id), "--pdf", pdf.string()});
        EXPECT_EQ(r.status, 1) << id;
        EXPECT_EQ(r.signal, 0);
        EXPECT_NE(r.err.find(lx::report::kPrintRefused), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(pdf)) << id;
    }
}

TEST_F(ReportCli, ClosedCertificatesReportListsThePeriodWithTotals)
{
    const fs::path xlsx = out / "closed.xlsx";
    const auto r = cli({"report", "closed", "--from", "2021-03-01", "--to", "2021-03-31", "--xlsx",
                        xlsx.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    using Row = std::vector<std::string>;
    // Only the three certificates closed within March are listed. The row count, 3, and the days,
    // 10 + 16 + 3 = 29, go into the totals line.
    const std::vector<Row> expected = {
        {"Отчет по закрытым листкам нетрудоспособности"},
        {"за период с 01.03.2021 по 31.03.2021"},
        {"№", "Номер ЛН", "Пациент", "Причина", "Освобожден с", "по", "Дней", "Врач"},
        {"1", lnNumber("90000000001"), "Иванова Мария Петровна", "01", "01.03.2021", "10.03.2021",
         "10", "Врачева А.А."},
        {"2", lnNumber("90000000002"), "Петров Олег Ильич", "02", "05.03.2021", "20.03.2021", "16",
         "Второй Б.Б."},
        {"3", lnNumber("90000000005"), "Смирнова Мария Петровна", "09", "29.03.2021", "31.03.2021",
         "3", "Педиатр В.В."},
        {"", "Итого листков: 3", "", "", "", "", "29"},
    };
    // numbers receives the cells stored as numbers, as zero-based "row:column". Rows 3 to 5 hold
    // the data, so their number (column 0) and days (column 6) are numeric, and so are the total
    // days at 6:6. The certificate numbers and the totals label stay text.
    std::vector<std::string> numbers;
    EXPECT_EQ(lx::test::readXlsxSheet(xlsx, &numbers), expected);
    // Counts and days are numbers the sheet can sum again; numbers and codes stay text.
    EXPECT_EQ(numbers, (std::vector<std::string>{"3:0", "3:6", "4:0", "4:6", "5:0", "5:6", "6:6"}));

    const fs::path pdf = out / "closed.pdf";
    const auto p = cli(
        {"report", "closed", "--from", "2021-03-01", "--to", "2021-03-31", "--pdf", pdf.string()});
    ASSERT_EQ(p.status, 0) << p.err;
    const std::string text = withoutSpaces(pdfText(pdf));
    for (const char *s :
         {"Итоголистков:3", "ИвановаМарияПетровна", "ПетровОлегИльич", "Страница1из1"})
        EXPECT_NE(text.find(s), std::string::npos) << s;
    // d closed after the period and c is still open, so neither number may appear.
    EXPECT_EQ(text.find(lnNumber("90000000004")), std::string::npos) << "closed after the period";
    EXPECT_EQ(text.find(lnNumber("90000000003")), std::string::npos) << "still open";
}

TEST_F(ReportCli, Form16CountsCasesAndDaysByCauseSexAndAge)
{
    const fs::path xlsx = out / "16vn.xlsx";
    const auto r = cli(
        {"report", "16vn", "--from", "2021-03-01", "--to", "2021-03-31", "--xlsx", xlsx.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // Three heading rows, the 14 cause lines, and the totals row make 18.
    const auto rows = lx::test::readXlsxSheet(xlsx);
    // Title, period, header, 14 lines, totals.
    ASSERT_EQ(rows.size(), 18u);
    using Row = std::vector<std::string>;
    //        №    cause                                          cases days  men    women   <20
    //        20-29 30-39 40-49 50-59 60+
    EXPECT_EQ(rows[3 + 5], (Row{"6", "Болезни органов дыхания (J00-J99)", "1", "10", "0", "0", "1",
                                "10", "0", "0", "0", "1", "0", "0"}));
    // b, a man of 25 with 16 days, falls in the 20-29 column; e, a woman of 33 with 3 days, falls
    // in 30-39.
    EXPECT_EQ(rows[3 + 9], (Row{"10", "Травмы и отравления (S00-T98)", "1", "16", "1", "16", "0",
                                "0", "0", "1", "0", "0", "0", "0"}));
    EXPECT_EQ(rows[3 + 11], (Row{"12", "Уход за больным членом семьи", "1", "3", "0", "0", "1", "3",
                                 "0", "0", "1", "0", "0", "0"}));
    // A cause with no certificates still has its line, filled with zeros.
    EXPECT_EQ(rows[3], (Row{"1", "Некоторые инфекционные и паразитарные болезни (A00-B99)", "0",
                            "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
    // Totals: 3 cases and 29 days; men 1 case of 16 days; women 2 cases of 10 + 3 = 13 days; one
    // case each in 20-29, 30-39 and 40-49.
    EXPECT_EQ(rows[17],
              (Row{"", "Всего", "3", "29", "1", "16", "2", "13", "0", "1", "1", "1", "0", "0"}));

    const fs::path pdf = out / "16vn.pdf";
    const auto p = cli(
        {"report", "16vn", "--from", "2021-03-01", "--to", "2021-03-31", "--pdf", pdf.string()});
    ASSERT_EQ(p.status, 0) << p.err;
    EXPECT_NE(withoutSpaces(pdfText(pdf)).find("Уходзабольнымчленомсемьи"), std::string::npos);
}

TEST_F(ReportCli, Form16CountsAChainOfCertificatesAsOneCaseAndEveryDay)
{
    // A separate home with its own database and only the Form 16 template, so these certificates
    // do not mix with the shared ones.
    lx::test::TempDir home;
    lx::test::makeProgramFolder(home.path());
    fs::create_directories(home / "TEMPLATE");
    fs::copy_file(fs::path(LX_TEMPLATE_SOURCE_DIR) / "Form16BH.fr3",
                  home / "TEMPLATE/Form16BH.fr3");
    {
        fb::Database db;
        db.attach(lx::test::dbParams({}, home / "DataBase/BDLPU.FDB"));
        fb::Transaction tr(db);
        tr.start();
        lx::CertificateRepository repo(tr);
        fb::Statement st(tr, "select ID from KL_MKB10 where CODE = 'J06'");
        st.execute();
        ASSERT_TRUE(st.fetch());
        const std::int64_t j06 = st.int64(0);
        st.close();
        struct Stored
        {
            const char *first11;
            const char *continues; // first 11 digits of the certificate continued, or null
            const char *reason;
            int gender, age;
            fb::Date from, to;
        };
        // A woman of 41 with a cold: a primary certificate and its continuation,
        // both closed in March (10 + 5 days). A man of 25 whose first
        // certificate was issued elsewhere (4 days). A woman of 33 caring for
        // a child: the primary closed in February, the continuation in March.
        const Stored stored[] = {
            {"91000000001", nullptr, "01", 1, 41, D(2021, 3, 1), D(2021, 3, 10)},
            {"91000000002", "91000000001", "01", 1, 41, D(2021, 3, 11), D(2021, 3, 15)},
            {"91000000003", "91000000099", "02", 0, 25, D(2021, 3, 5), D(2021, 3, 8)},
            {"91000000004", nullptr, "09", 1, 33, D(2021, 2, 20), D(2021, 2, 28)},
            {"91000000005", "91000000004", "09", 1, 33, D(2021, 3, 1), D(2021, 3, 3)},
        };
        for (const Stored &c : stored) {
            lx::CertificateRecord r = lxtest::SoundCertificate();
            r.setInt(Col::ID, repo.NewId());
            r.setText(Col::LN_CODE, lnNumber(c.first11));
            // A certificate with a continues entry is marked not primary. Its PREV_LN_CODE is
            // built by the same lnNumber call, so it matches the stored certificate's full number.
            r.setInt(Col::PRIMARY_FLAG, c.continues ? 0 : 1);
            if (c.continues)
                r.setText(Col::PREV_LN_CODE, lnNumber(c.continues));
            r.setText(Col::REASON1, c.reason);
            r.setInt(Col::GENDER, c.gender);
            r.setInt(Col::AGE_TO_REP, c.age);
            // Only the cases with reason "01" get the J06 diagnosis.
            if (std::string(c.reason) == "01")
                r.setInt(Col::ID_MKB10, j06);
            r.setDate(Col::TREAT1_DT1, c.from);
            r.setDate(Col::TREAT1_DT2, c.to);
            repo.Insert(r);
        }
        tr.commit();
        db.detach();
    }
    const fs::path xlsx = out / "16vn-chains.xlsx";
    // The command is run directly with this home, since cli always points at the shared folder.
    const auto r = lx::test::runCommand({LANERIX_CLI, "--home", home.path().string(), "report",
                                         "16vn", "--from", "2021-03-01", "--to", "2021-03-31",
                                         "--xlsx", xlsx.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto rows = lx::test::readXlsxSheet(xlsx);
    ASSERT_EQ(rows.size(), 18u);
    using Row = std::vector<std::string>;
    //        №    cause                                 cases days  men    women   <20
    //        20-29 30-39 40-49 50-59 60+
    EXPECT_EQ(rows[3 + 5], (Row{"6", "Болезни органов дыхания (J00-J99)", "1", "15", "0", "0", "1",
                                "15", "0", "0", "0", "1", "0", "0"}));
    // The continuation of 91000000099, which was never stored, counts as a case of its own: 1 case
    // of 4 days, in the 20-29 column.
    EXPECT_EQ(rows[3 + 10], (Row{"11", "Прочие заболевания", "1", "4", "1", "4", "0", "0", "0", "1",
                                 "0", "0", "0", "0"}))
        << "continuing a certificate issued elsewhere";
    // The care case started with a primary that closed in February, so March adds its 3 days but
    // no new case.
    EXPECT_EQ(rows[3 + 11], (Row{"12", "Уход за больным членом семьи", "0", "3", "0", "0", "0", "3",
                                 "0", "0", "0", "0", "0", "0"}))
        << "the case began in February";
    // Totals: 2 cases and 15 + 4 + 3 = 22 days; men 1 case of 4 days; women 1 case of 15 + 3 = 18
    // days.
    EXPECT_EQ(rows[17],
              (Row{"", "Всего", "2", "22", "1", "4", "1", "18", "0", "1", "0", "1", "0", "0"}));
}

TEST_F(ReportCli, WrongCommandLinesGetTheUsageAndHelpExplainsTheExitCodes)
{
    // --help on either command exits with 0 and describes the exit codes.
    for (const char *command : {"print", "report"}) {
        const auto help = cli({command, "--help"});
        EXPECT_EQ(help.status, 0) << command;
        EXPECT_NE(help.out.find("Exit status"), std::string::npos) << command;
    }
    const std::string pdf = (out / "x.pdf").string();
    // The refused lines include a missing id or output, a non-numeric id, --pdf with no path, two
    // ids, a missing or unknown report kind, both outputs at once, month 13, and a missing --from.
    const std::vector<std::vector<std::string>> wrong = {
        {"print"},
        {"print", "1"},
        {"print", "abc", "--pdf", pdf},
        {"print", "1", "--pdf"},
        {"print", "1", "2", "--pdf", pdf},
        {"report"},
        {"report", "weekly", "--from", "2021-03-01", "--to", "2021-03-31", "--pdf", pdf},
        {"report", "closed", "--from", "2021-03-01", "--to", "2021-03-31"},
        {"report", "closed", "--from", "2021-03-01", "--to", "2021-03-31", "--pdf", pdf, "--xlsx",
         pdf},
        {"report", "closed", "--from", "2021-13-01", "--to", "2021-03-31", "--pdf", pdf},
        {"report", "closed", "--to", "2021-03-31", "--pdf", pdf},
    };
    for (const auto &args : wrong) {
        const auto r = cli(args);
        const std::string shown = testing::PrintToString(args);
        // Each one must exit with 2, print the usage on stderr, and leave no PDF behind.
        EXPECT_EQ(r.status, 2) << shown;
        EXPECT_NE(r.err.find("usage:"), std::string::npos) << shown;
        EXPECT_FALSE(fs::exists(pdf)) << shown;
    }
    // An id that is well formed but not stored is not a usage error: it exits with 1 and writes no
    // PDF.
    const auto missing = cli({"print", std::to_string(soundId + 1000), "--pdf", pdf});
    EXPECT_EQ(missing.status, 1);
    EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(ReportCli, DamagedTemplatesEndTheCommandWithAMessageNotASignal)
{
    lx::test::TempDir home;
    lx::test::makeProgramFolder(home.path());
    fs::create_directories(home / "TEMPLATE");
    struct Damaged
    {
        std::string content;
        const char *said; // part of the message
    };
    // The first content passes its length, 10, explicitly, so the embedded NUL and the bytes after
    // it stay in the file. The others are a run of 200000 '<' characters, a query that would
    // change data, and an unclosed bracket in a text expression; each must be named in the
    // message.
    const std::vector<Damaged> damaged = {
        {std::string("\0\xff\xfe binary", 10), "Шаблон"},
        {"<report version=\"1\"><band kind=\"masterdata\" dataset=\"Q\">" +
             std::string(200000, '<'),
         "Шаблон"},
        // A report only reads: a query that would change data never runs.
        {"<report version=\"1\"><dataset name=\"Q\"><sql>DELETE FROM BD_HL</sql></dataset>"
         "<band kind=\"masterdata\" dataset=\"Q\"/></report>",
         "SELECT"},
        {"<report version=\"1\"><band kind=\"summary\"><object><text>[Q.\"X\"</text></object>"
         "</band></report>",
         "скобки"},
    };
    lx::test::CommandOptions limits;
    // 2ul << 30 is 2 GiB of address space for the child process, so a template that drives memory
    // use out of bounds must still end with a message.
    limits.addressSpaceLimit = 2ul << 30;
    for (const Damaged &d : damaged) {
        // Every case overwrites the same closed-report template before the command runs.
        std::ofstream(home / "TEMPLATE/ClosedLN.fr3", std::ios::binary) << d.content;
        const auto r = lx::test::runCommand({LANERIX_CLI, "--home", home.path().string(), "report",
                                             "closed", "--from", "2021-03-01", "--to", "2021-03-31",
                                             "--pdf", (out / "d.pdf").string()},
                                            limits);
        // The run must end with status 1, not a signal, with the expected words on stderr and no
        // PDF left behind.
        EXPECT_EQ(r.signal, 0) << d.said;
        EXPECT_EQ(r.status, 1) << d.said << r.err;
        EXPECT_NE(r.err.find(d.said), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(out / "d.pdf"));
    }
}
