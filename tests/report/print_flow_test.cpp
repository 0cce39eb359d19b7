// The checks of a print run, the refusal from the preview, the per-user
// offsets and the templates looked up in the program folder.
#include "certificates/report/print_flow.h"
#include "certificates/save_checks.h"
#include "common/messages.h"
#include "tests/certificates/test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace lx::report;
using lx::Col;

// change edits a sound certificate, errorMark is passed on as the error mark, and printable is the
// expected answer.
struct PrintableCase
{
    const char *name;
    void (*change)(lx::CertificateRecord &);
    bool errorMark;
    bool printable;
};

class Printable : public ::testing::TestWithParam<PrintableCase>
{
};

TEST_P(Printable, NumbersAndTheErrorMarkDecide)
{
    // Each case starts from a fresh sound certificate, so only its own change is under test.
    lx::CertificateRecord r = lxtest::SoundCertificate();
    GetParam().change(r);
    EXPECT_EQ(CertificatePrintable(r, GetParam().errorMark), GetParam().printable);
}

// A missing LN_CODE ("б/н" or null), or one with a wrong check digit, blocks printing. Previous
// and next numbers may be absent, but if present they must pass the same check: "777412154728"
// passes and the same number ending in 9 does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, Printable,
    ::testing::Values(
        PrintableCase{"sound", [](lx::CertificateRecord &) {}, false, true},
        PrintableCase{"error_mark", [](lx::CertificateRecord &) {}, true, false},
        PrintableCase{"no_number", [](lx::CertificateRecord &r) { r.setText(Col::LN_CODE, "б/н"); },
                      false, false},
        PrintableCase{"null_number", [](lx::CertificateRecord &r) { r.setNull(Col::LN_CODE); },
                      false, false},
        PrintableCase{"bad_check_digit",
                      [](lx::CertificateRecord &r) { r.setText(Col::LN_CODE, "777412154729"); },
                      false, false},
        PrintableCase{
            "good_previous",
            [](lx::CertificateRecord &r) { r.setText(Col::PREV_LN_CODE, "777412154728"); }, false,
            true},
        PrintableCase{"bad_previous",
                      [](lx::CertificateRecord &r) { r.setText(Col::PREV_LN_CODE, "б/н"); }, false,
                      false},
        PrintableCase{"bad_next",
                      [](lx::CertificateRecord &r) { r.setText(Col::NEXT_LN_CODE, "12345"); },
                      false, false},
        PrintableCase{"empty_next_and_previous",
                      [](lx::CertificateRecord &r) {
                          // An empty text and a null both count as absent.
                          r.setText(Col::NEXT_LN_CODE, "");
                          r.setNull(Col::PREV_LN_CODE);
                      },
                      false, true}),
    [](const auto &info) { return std::string(info.param.name); });

// The flag must be true while the checks callback runs and false again afterwards. The callback's
// return value is the error mark; a mark or an unprintable number refuses the print with a single
// kPrintRefused message.
TEST(PrintChecks, TheFlagIsSetOnlyWhileTheChecksRunAndARefusalShowsTheMessage)
{
    const lx::CertificateRecord sound = lxtest::SoundCertificate();
    lx::CertificateRecord unnumbered = sound;
    unnumbered.setText(Col::LN_CODE, "б/н");
    struct Case
    {
        const lx::CertificateRecord *record;
        bool markAfterChecks;
        bool allowed;
    };
    for (const Case &c :
         {Case{&sound, false, true}, Case{&sound, true, false}, Case{&unnumbered, false, false}}) {
        lx::RecordingMessages messages;
        bool flag = false;
        bool flagDuringChecks = false;
        const bool allowed = CheckCertificateBeforePrint(
            flag,
            [&] {
                // The flag is copied inside the callback, which is the only place that can see it
                // set.
                flagDuringChecks = flag;
                return c.markAfterChecks;
            },
            *c.record, messages);
        EXPECT_EQ(allowed, c.allowed);
        EXPECT_TRUE(flagDuringChecks);
        EXPECT_FALSE(flag);
        if (c.allowed) {
            EXPECT_TRUE(messages.shown.empty());
        } else {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].text, kPrintRefused);
            EXPECT_EQ(messages.shown[0].caption, "Внимание");
        }
    }
}

// The exception from the checks does not escape: its text is shown first, then the refusal, and
// the flag is cleared anyway.
TEST(PrintChecks, AFailingCheckIsShownAndRefusesWithTheFlagCleared)
{
    lx::RecordingMessages messages;
    bool flag = false;
    const bool allowed = CheckCertificateBeforePrint(
        flag,
        []() -> bool { throw lx::ECertificateFieldError("Не заполнено поле", {Col::SURNAME}); },
        lxtest::SoundCertificate(), messages);
    EXPECT_FALSE(allowed);
    EXPECT_FALSE(flag);
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{"Не заполнено поле", kPrintRefused}));
}

TEST(PrintChecks, StoredCertificateWithFindingsSetsTheErrorMark)
{
    lxtest::MemoryNumbers numbers;
    const lx::RuleContext context{numbers, {}};
    lx::RecordingMessages messages(lx::RecordingMessages::Mode::Lenient);
    // The result is the error mark: a sound certificate gives false, and one with findings gives
    // true.
    EXPECT_FALSE(RunPrintSaveChecks(lxtest::SoundCertificate(), context, -2, messages));
    // Saved with "Игнорировать": the release ends before it starts.
    lx::CertificateRecord ignored = lxtest::SoundCertificate();
    ignored.setDate(Col::TREAT1_DT2, lx::test::D(2021, 2, 20));
    // This confirms the changed date really produces findings, so the true result below is not
    // vacuous.
    ASSERT_FALSE(lx::CollectCertificateErrors(ignored, {}, false, context, messages).empty())
        << "the fixture has findings";
    EXPECT_TRUE(RunPrintSaveChecks(ignored, context, -2, messages));
}

// Only a certificate form with its editor open and the error mark set is refused; closed reports
// and Form 16 always print from the preview.
TEST(PrintChecks, PrintingFromThePreviewIsRefusedOnlyForTheMarkedForm)
{
    struct Case
    {
        ReportKind kind;
        bool editorOpen, errorMark, allowed;
    };
    for (const Case &c :
         {Case{ReportKind::Certificate, true, true, false},
          Case{ReportKind::Certificate, true, false, true},
          Case{ReportKind::Certificate, false, true, true},
          Case{ReportKind::Closed, true, true, true}, Case{ReportKind::Form16, true, true, true}})
        EXPECT_EQ(MayPrintFromPreview(c.kind, c.editorOpen, c.errorMark), c.allowed)
            << static_cast<int>(c.kind) << c.editorOpen << c.errorMark;
}

// PrivateRegistry keeps these settings apart for the test. Missing offsets read as 0, and a
// negative offset is kept as written.
TEST(PrintSettings, OffsetsAreKeptPerUserAndZeroWhenMissing)
{
    lx::test::PrivateRegistry registry;
    EXPECT_EQ(ReadPrintOffsets().leftMm, 0);
    EXPECT_EQ(ReadPrintOffsets().topMm, 0);
    WritePrintOffsets({-3, 5});
    EXPECT_EQ(ReadPrintOffsets().leftMm, -3);
    EXPECT_EQ(ReadPrintOffsets().topMm, 5);
}

TEST(ProgramTemplates, KindsNameTheirFilesAndAMissingFileGivesAnEmptyReport)
{
    lx::test::TempDir dir;
    // Each report kind maps to a fixed file name under TEMPLATE in the given folder.
    EXPECT_EQ(TemplatePath(dir.path(), ReportKind::Certificate), dir / "TEMPLATE/LN.fr3");
    EXPECT_EQ(TemplatePath(dir.path(), ReportKind::Closed), dir / "TEMPLATE/ClosedLN.fr3");
    EXPECT_EQ(TemplatePath(dir.path(), ReportKind::Form16), dir / "TEMPLATE/Form16BH.fr3");
    // A missing file gives a template with no bands, which still prepares a single page.
    const ReportTemplate empty = LoadReportTemplate(dir.path(), ReportKind::Certificate);
    EXPECT_TRUE(empty.bands.empty());
    EXPECT_EQ(prepareReport(empty, {}).pageCount(), 1);
    // A damaged file is not taken for a missing one.
    std::filesystem::create_directories(dir / "TEMPLATE");
    // A truncated "<report" is written so the file exists but cannot be parsed; loading must then
    // throw instead of returning an empty template.
    std::ofstream(dir / "TEMPLATE/LN.fr3") << "<report";
    EXPECT_THROW(LoadReportTemplate(dir.path(), ReportKind::Certificate), lx::Error);
}
