// Building register files on a fresh database: the two checks, the day's
// counter and the file name, findings returned and left out, the question
// about certificates that are not closed, and the file and its stamp going
// together or not at all.
#include "common/messages.h"
#include "exchange/register_db.h"
#include "exchange/register_export.h"
#include "exchange/register_rows.h"
#include "exchange/register_xml.h"
#include "register_fixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <latch>
#include <set>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

using lx::Col;
using lxtest::D;

class RegisterExport : public lxtest::RegisterDb
{
protected:
    // A sound certificate with its own number.
    std::int64_t storeSound(long long n)
    {
        lx::CertificateRecord r = lxtest::SoundCertificate();
        r.setText(Col::LN_CODE, lxtest::LnNumber(n));
        return store(r);
    }

    lx::RegisterExportResult build(const std::vector<std::int64_t> &ids)
    {
        return lx::BuildRegisterFile(*repo, ids, exportOptions(), messages);
    }

    std::vector<std::string> outputFiles()
    {
        std::vector<std::string> names;
        if (std::filesystem::exists(dir / "OUTPUT"))
            for (const auto &e : std::filesystem::directory_iterator(dir / "OUTPUT"))
                names.push_back(e.path().filename().string());
        return names;
    }

    lx::RecordingMessages messages;
};

TEST_P(RegisterExport, TheTwoChecksComeFirst)
{
    const std::int64_t id = storeSound(1);
    EXPECT_THROW(
        {
            try {
                build({});
            } catch (const lx::Error &e) {
                EXPECT_STREQ(e.what(), "Не выбрано ни одной записи для формирования реестра");
                throw;
            }
        },
        lx::Error);
    for (const char *regnum : {"", "0", "0000000000", "-5", "12x", "+123456789", " 123456789"}) {
        exec(std::string("update KL_LPU set REGNUM = '") + regnum + "'");
        try {
            build({id});
            ADD_FAILURE() << "built with REGNUM '" << regnum << "'";
        } catch (const lx::Error &e) {
            EXPECT_STREQ(e.what(), "Не заполнен Рег.номер(Vaskor) в настройках ЛПУ") << regnum;
        }
    }
    EXPECT_TRUE(outputFiles().empty());
    EXPECT_EQ(batchOf(id), "<null>");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_P(RegisterExport, CounterNameStampAndFindings)
{
    // Register 6 of the day exists already: this one is 7.
    lx::CertificateRecord earlier = lxtest::SoundCertificate();
    earlier.setText(Col::LN_CODE, lxtest::LnNumber(10));
    earlier.setText(Col::BATCHNO, "L_1234567890_2014_03_05_06");
    store(earlier);

    const std::int64_t a = storeSound(1);
    lx::CertificateRecord bad = lxtest::SoundCertificate();
    bad.setText(Col::LN_CODE, lxtest::LnNumber(2));
    bad.setInt(Col::GENDER, 0);
    bad.setText(Col::REASON1, "05");
    const std::int64_t b = store(bad);
    const std::int64_t c = storeSound(3);

    const lx::RegisterExportResult r = build({c, b, a});
    const auto file = dir / "OUTPUT" / "L_1234567890_2014_03_05_07.xml";
    EXPECT_EQ(r.file, file);
    EXPECT_EQ(r.batchNo, "L_1234567890_2014_03_05_07");
    EXPECT_EQ(r.writtenIds, (std::vector<std::int64_t>{c, a}));
    ASSERT_EQ(r.findings.size(), 1u);
    EXPECT_EQ(r.findings[0].id, b);
    EXPECT_EQ(r.findings[0].lnCode, lxtest::LnNumber(2));
    EXPECT_FALSE(r.findings[0].text.empty());
    EXPECT_EQ(lx::RegisterFindingMessage(r.findings[0]),
              "ЛН № " + lxtest::LnNumber(2) + " заполнен некорректно.\r\n" + r.findings[0].text +
                  "\r\n ЛН в реестр не включен.");
    EXPECT_TRUE(messages.shown.empty()) << "findings are returned, not shown";

    EXPECT_EQ(batchOf(a), "L_1234567890_2014_03_05_07");
    EXPECT_EQ(batchOf(c), "L_1234567890_2014_03_05_07");
    EXPECT_EQ(batchOf(b), "<null>");
    EXPECT_EQ(outputFiles(), (std::vector<std::string>{file.filename().string()}));

    // The file: the head, the rows in the order given, the tail.
    const std::string text = lxtest::ReadFile(file);
    lx::RegisterHeader h{"3.1.0.7", "Петров П.П.", "+7 (495) 123-45-67", "lpu@example.ru",
                         lxtest::kOgrn};
    EXPECT_EQ(text, lx::RegisterFileHead(h) + lx::RegisterRowBlock(*repo->Refresh(c)) +
                        lx::RegisterRowBlock(*repo->Refresh(a)) + lx::RegisterFileTail());

    // The next build of the day takes the next number.
    EXPECT_EQ(build({a}).batchNo, "L_1234567890_2014_03_05_08");
}

// The registration number is ten digits of text: the file name and the stamp
// carry it as stored, leading zeros and all.
TEST_P(RegisterExport, TheRegistrationNumberKeepsItsLeadingZeros)
{
    const std::int64_t a = storeSound(1);
    for (const char *regnum : {"0177123456", "0000000001", "1234567890"}) {
        SCOPED_TRACE(regnum);
        exec(std::string("update KL_LPU set REGNUM = '") + regnum + "'");
        const lx::RegisterExportResult r = build({a});
        const std::string expected = std::string("L_") + regnum + "_2014_03_05_";
        EXPECT_EQ(r.batchNo.rfind(expected, 0), 0u) << r.batchNo;
        EXPECT_EQ(r.file.filename().string(), r.batchNo + ".xml");
        EXPECT_EQ(batchOf(a), r.batchNo);
        EXPECT_TRUE(std::filesystem::exists(r.file));
    }
}

TEST_P(RegisterExport, OpenCertificatesAskOnceAndYesSkipsThem)
{
    lx::CertificateRecord open = lxtest::SoundCertificate();
    open.setInt(Col::IS_CLOSED, 0);
    open.setText(Col::LN_CODE, lxtest::LnNumber(4));
    const std::int64_t o1 = store(open);
    open.setText(Col::LN_CODE, lxtest::LnNumber(5));
    const std::int64_t o2 = store(open);

    messages.answers = {lx::MsgResult::Yes};
    const lx::RegisterExportResult r = build({o1, o2});
    EXPECT_TRUE(r.file.empty());
    EXPECT_FALSE(r.cancelled);
    EXPECT_EQ(r.notClosed, (std::vector<std::int64_t>{o1, o2}));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, lx::NotClosedQuestion());
    EXPECT_EQ(messages.shown[0].caption, "Внимание");
    EXPECT_EQ(messages.shown[0].buttons, lx::MsgButtons::YesNo);
    EXPECT_TRUE(outputFiles().empty()) << "no file, not even a temporary one";
    EXPECT_EQ(batchOf(o1), "<null>");
    // Nothing closed: the user is told why no register came of it.
    EXPECT_EQ(lx::NothingExportedMessage(r), "Реестр не сформирован: в выборке нет закрытых ЛН.");

    // With a closed one among them, Yes gives a file of the closed one only.
    const std::int64_t c = storeSound(6);
    messages.answers = {lx::MsgResult::Yes};
    const lx::RegisterExportResult mixed = build({o1, c, o2});
    EXPECT_EQ(mixed.writtenIds, (std::vector<std::int64_t>{c}));
    EXPECT_EQ(lx::NothingExportedMessage(mixed), "");
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(batchOf(o2), "<null>");
}

TEST(RegisterExportOutcome, AnExportWithoutAFileSaysWhy)
{
    const struct
    {
        const char *name;
        lx::RegisterExportResult result;
        std::string message;
    } cases[] = {
        {"nothing closed",
         {{}, "", {}, {}, {1, 2}, {}, false},
         "Реестр не сформирован: в выборке нет закрытых ЛН."},
        {"only missing ids",
         {{}, "", {}, {}, {}, {3}, false},
         "Реестр не сформирован: в выборке нет закрытых ЛН."},
        {"every closed one refused",
         {{}, "", {}, {{1, "1", "ошибка"}}, {2}, {}, false},
         "Реестр не сформирован: ни один закрытый ЛН выборки не прошёл проверку."},
        {"cancelled", {{}, "", {}, {}, {1}, {}, true}, ""},
        {"written", {"/out/a.xml", "a", {1}, {}, {}, {}, false}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lx::NothingExportedMessage(c.result), c.message);
    }
}

TEST_P(RegisterExport, NoToTheQuestionWritesNothing)
{
    const std::int64_t c = storeSound(1);
    lx::CertificateRecord open = lxtest::SoundCertificate();
    open.setInt(Col::IS_CLOSED, 0);
    open.setText(Col::LN_CODE, lxtest::LnNumber(2));
    const std::int64_t o = store(open);
    const std::int64_t c2 = storeSound(3);

    messages.answers = {lx::MsgResult::No};
    const lx::RegisterExportResult r = build({c, o, c2});
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(r.file.empty());
    EXPECT_TRUE(outputFiles().empty());
    EXPECT_EQ(lx::NothingExportedMessage(r), ""); // the user chose it: nothing to explain
    EXPECT_EQ(batchOf(c), "<null>");
    EXPECT_EQ(batchOf(c2), "<null>");
}

TEST_P(RegisterExport, ARuleThatStopsTheBuildLeavesNoFileAndNoStamp)
{
    const std::int64_t c = storeSound(1);
    // The return date is not after the voucher's end: that ends the build.
    lx::CertificateRecord voucher = lxtest::SoundCertificate();
    voucher.setText(Col::LN_CODE, lxtest::LnNumber(2));
    voucher.setText(Col::REASON1, "08");
    voucher.setDate(Col::DATE1, D(2021, 2, 1));
    voucher.setDate(Col::DATE2, D(2021, 3, 11));
    voucher.setText(Col::VOUCHER_NO, "12");
    voucher.setText(Col::VOUCHER_OGRN, lxtest::kOgrn);
    const std::int64_t v = store(voucher);

    EXPECT_THROW(build({c, v}), lx::ECertificateCheck);
    EXPECT_TRUE(outputFiles().empty());
    EXPECT_EQ(batchOf(c), "<null>");
}

TEST_P(RegisterExport, AFileThatCannotBePutInPlaceTakesTheStampBack)
{
    const std::int64_t c = storeSound(1);
    // A folder where the file should go: the rename fails.
    std::filesystem::create_directories(dir / "OUTPUT" / "L_1234567890_2014_03_05_01.xml" / "x");
    EXPECT_THROW(build({c}), lx::Error);
    EXPECT_EQ(batchOf(c), "<null>");
    EXPECT_EQ(outputFiles(), (std::vector<std::string>{"L_1234567890_2014_03_05_01.xml"}))
        << "no temporary file left";
}

// With the commit given, the file goes in place only once its stamp is
// committed; a commit that fails leaves neither.
TEST_P(RegisterExport, TheStampIsCommittedBeforeTheFileGoesInPlace)
{
    const std::int64_t c = storeSound(1);
    const auto target = dir / "OUTPUT" / "L_1234567890_2014_03_05_01.xml";
    lx::RegisterExportOptions options = exportOptions();
    bool fileSeenAtCommit = true;
    options.commitStamp = [&] {
        fileSeenAtCommit = std::filesystem::exists(target);
        throw lx::Error("связь с сервером потеряна");
    };
    EXPECT_THROW(lx::BuildRegisterFile(*repo, {c}, options, messages), lx::Error);
    EXPECT_FALSE(fileSeenAtCommit) << "the file was in place before its stamp was committed";
    EXPECT_EQ(batchOf(c), "<null>");
    EXPECT_TRUE(outputFiles().empty());

    options.commitStamp = [&] {
        fileSeenAtCommit = std::filesystem::exists(target);
        tr->commitRetaining();
    };
    const lx::RegisterExportResult r = lx::BuildRegisterFile(*repo, {c}, options, messages);
    EXPECT_EQ(r.file, target);
    EXPECT_FALSE(fileSeenAtCommit);
    EXPECT_EQ(batchOf(c), "L_1234567890_2014_03_05_01");
    EXPECT_EQ(outputFiles(), (std::vector<std::string>{"L_1234567890_2014_03_05_01.xml"}));
}

// A killed export leaves its part file; the next one removes such leftovers,
// or puts them in place when their batch is stamped, and touches nothing
// else: not a finished file, not a file of another name, not the part file
// of an export still running (which holds the folder).
TEST_P(RegisterExport, TheNextExportSettlesLeftoversOfKilledOnesOnly)
{
    const std::int64_t c = storeSound(1);
    const auto out = dir / "OUTPUT";
    std::filesystem::create_directories(out);
    const std::vector<std::pair<std::string, std::string>> kept = {
        {"L_1234567890_2014_03_04_01.xml", "finished"},
        {"notes.xml.part", "someone else's"},
        {"L_1234567890_2014_03_04_02.xml.part.bak", "a copy"},
    };
    for (const auto &[name, text] : kept)
        lxtest::WriteFile(out / name, text);
    const std::string running = "L_1234567890_2014_03_05_09.xml.part";
    lxtest::WriteFile(out / running, "<?xml");
    {
        // An export in progress elsewhere holds the folder shared.
        const int fd = ::open(out.c_str(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_SH), 0);
        EXPECT_FALSE(build({c}).file.empty());
        ::close(fd);
        EXPECT_TRUE(std::filesystem::exists(out / running)) << "a running export's file is gone";
    }
    // Now nobody holds it: the part file is a leftover. So is one whose
    // batch was stamped and committed before the kill: that one is complete
    // and goes in place.
    const std::int64_t s = storeSound(2);
    repo->StampRegister("L_1234567890_2014_03_04_07", {s});
    lxtest::WriteFile(out / "L_1234567890_2014_03_04_07.xml.part", "stamped");
    EXPECT_FALSE(build({c}).file.empty());
    EXPECT_EQ(lxtest::ReadFile(out / "L_1234567890_2014_03_04_07.xml"), "stamped");
    std::set<std::string> expected = {"L_1234567890_2014_03_05_01.xml",
                                      "L_1234567890_2014_03_05_02.xml",
                                      "L_1234567890_2014_03_04_07.xml"};
    for (const auto &[name, text] : kept) {
        expected.insert(name);
        EXPECT_EQ(lxtest::ReadFile(out / name), text) << name;
    }
    const auto files = outputFiles();
    EXPECT_EQ(std::set<std::string>(files.begin(), files.end()), expected);
}

TEST_P(RegisterExport, MissingIdsAreReportedAndSkipped)
{
    const std::int64_t c = storeSound(1);
    const lx::RegisterExportResult r = build({c + 1000, c});
    EXPECT_EQ(r.missing, (std::vector<std::int64_t>{c + 1000}));
    EXPECT_EQ(r.writtenIds, (std::vector<std::int64_t>{c}));
}

TEST_P(RegisterExport, ClosedSelectionByTheDayOfClosing)
{
    std::vector<std::int64_t> ids;
    for (unsigned day : {1u, 10u, 20u}) {
        lx::CertificateRecord r = lxtest::SoundCertificate();
        r.setText(Col::LN_CODE, lxtest::LnNumber(day));
        r.setDate(Col::CLOSE_DATE, D(2021, 3, day));
        ids.push_back(store(r));
    }
    lx::CertificateRecord open = lxtest::SoundCertificate();
    open.setInt(Col::IS_CLOSED, 0);
    store(open);

    using Ids = std::vector<std::int64_t>;
    EXPECT_EQ(lx::ClosedCertificateIds(*tr, std::nullopt, std::nullopt), ids);
    EXPECT_EQ(lx::ClosedCertificateIds(*tr, D(2021, 3, 10), std::nullopt), (Ids{ids[1], ids[2]}));
    EXPECT_EQ(lx::ClosedCertificateIds(*tr, std::nullopt, D(2021, 3, 10)), (Ids{ids[0], ids[1]}));
    EXPECT_EQ(lx::ClosedCertificateIds(*tr, D(2021, 3, 2), D(2021, 3, 19)), (Ids{ids[1]}));
}

TEST_P(RegisterExport, FindingsAreToldAsMetBeforeTheQuestionThatComesLater)
{
    lx::CertificateRecord bad = lxtest::SoundCertificate();
    bad.setText(Col::LN_CODE, lxtest::LnNumber(1));
    bad.setInt(Col::GENDER, 0);
    bad.setText(Col::REASON1, "05");
    const std::int64_t b = store(bad);
    lx::CertificateRecord open = lxtest::SoundCertificate();
    open.setInt(Col::IS_CLOSED, 0);
    open.setText(Col::LN_CODE, lxtest::LnNumber(2));
    const std::int64_t o = store(open);
    const std::int64_t c = storeSound(3);

    lx::RegisterExportOptions options = exportOptions();
    options.onFinding = [this](const lx::RegisterFinding &f) {
        messages.show(lx::RegisterFindingMessage(f), "Внимание", lx::MsgIcon::Error);
    };
    messages.answers = {lx::MsgResult::Ok, lx::MsgResult::Yes};
    const lx::RegisterExportResult r = lx::BuildRegisterFile(*repo, {b, o, c}, options, messages);
    EXPECT_EQ(r.writtenIds, (std::vector<std::int64_t>{c}));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text, lx::RegisterFindingMessage(r.findings.at(0)));
    EXPECT_EQ(messages.shown[1].text, lx::NotClosedQuestion());
}

// A selection longer than the reader's chunk of IDs, in an order of its own:
// the file follows the selection across the chunks, an ID without a
// certificate in the middle is skipped, and a number shared by two
// certificates of different chunks is found for both.
TEST_P(RegisterExport, ASelectionOfManyChunksKeepsItsOrder)
{
    const std::size_t n = 2 * lx::RegisterRows::kChunk + 17;
    std::vector<std::int64_t> ids;
    for (std::size_t i = 0; i < n; ++i)
        ids.push_back(storeSound(static_cast<long long>(100 + i)));
    // Every seventh from the end first, then the rest backwards; a missing
    // ID where the first chunk ends.
    std::vector<std::int64_t> selection;
    for (std::size_t i = n; i-- > 0;)
        if (i % 7 == 0)
            selection.push_back(ids[i]);
    for (std::size_t i = n; i-- > 0;)
        if (i % 7 != 0)
            selection.push_back(ids[i]);
    // The first and the last of the selection carry the same number.
    const std::int64_t first = selection.front(), last = selection.back();
    const std::string shared = repo->Refresh(first)->text(Col::LN_CODE);
    exec("update BD_HL set LN_CODE = '" + shared + "' where ID = " + std::to_string(last));
    tr->commitRetaining();
    const std::int64_t missing = ids.back() + 1000;
    selection.insert(selection.begin() + lx::RegisterRows::kChunk - 1, missing);

    const lx::RegisterExportResult r = build(selection);
    EXPECT_EQ(r.missing, (std::vector<std::int64_t>{missing}));
    ASSERT_EQ(r.findings.size(), 2u);
    for (const lx::RegisterFinding &f : r.findings) {
        EXPECT_EQ(f.lnCode, shared);
        EXPECT_NE(f.text.find(shared), std::string::npos) << f.text;
    }
    EXPECT_EQ(std::set<std::int64_t>({r.findings[0].id, r.findings[1].id}),
              std::set<std::int64_t>({first, last}));

    std::vector<std::int64_t> expected;
    for (const std::int64_t id : selection)
        if (id != missing && id != first && id != last)
            expected.push_back(id);
    EXPECT_EQ(r.writtenIds, expected);
    // The file holds the rows in that order.
    const std::string text = lxtest::ReadFile(r.file);
    std::size_t at = 0;
    for (const std::int64_t id : expected) {
        const std::string element = "<LN_CODE>" + repo->Refresh(id)->text(Col::LN_CODE) + "<";
        const std::size_t next = text.find(element, at);
        ASSERT_NE(next, std::string::npos) << "certificate " << id << " out of order";
        at = next + element.size();
    }
    EXPECT_EQ(scalar("select count(*) from BD_HL where BATCHNO = '" + r.batchNo + "'"),
              std::to_string(expected.size()));
}

// Two workstations export at the same moment, each on its own connection:
// they take different numbers of the day, and each file holds exactly the
// certificates stamped with its name. Several rounds, each pair started
// together.
TEST_P(RegisterExport, TwoExportsAtOnceTakeTheirOwnNumbersAndStamps)
{
    std::vector<std::int64_t> sets[2];
    for (int i = 1; i <= 6; ++i)
        sets[i % 2].push_back(storeSound(i));
    tr->commitRetaining();

    struct Workstation
    {
        fb::Database db;
        std::unique_ptr<fb::Transaction> tr;
        std::unique_ptr<lx::CertificateRepository> repo;
        lx::RecordingMessages messages;
        lx::RegisterExportResult result;
        std::string error;
    };
    std::set<std::string> batches;
    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        Workstation ws[2];
        for (Workstation &w : ws) {
            w.db.attach(params);
            w.tr = std::make_unique<fb::Transaction>(w.db);
            w.tr->start();
            w.repo = std::make_unique<lx::CertificateRepository>(*w.tr);
        }
        std::latch start(2);
        const auto run = [&](int k) {
            Workstation &w = ws[k];
            lx::RegisterExportOptions o = exportOptions();
            o.commitRetaining = [&w] { w.tr->commitRetaining(); };
            o.commitStamp = [&w] { w.tr->commitRetaining(); };
            start.arrive_and_wait();
            try {
                w.result = lx::BuildRegisterFile(*w.repo, sets[k], o, w.messages);
            } catch (const std::exception &e) {
                w.error = e.what();
            }
        };
        std::thread other(run, 1);
        run(0);
        other.join();

        tr->commitRetaining();
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(k);
            const Workstation &w = ws[k];
            ASSERT_EQ(w.error, "");
            ASSERT_FALSE(w.result.file.empty());
            EXPECT_TRUE(batches.insert(w.result.batchNo).second)
                << w.result.batchNo << " was taken twice";
            const std::string text = lxtest::ReadFile(w.result.file);
            for (int j = 0; j < 2; ++j)
                for (std::int64_t id : sets[j]) {
                    const bool inFile =
                        text.find(lx::RegisterRowBlock(*repo->Refresh(id))) != std::string::npos;
                    EXPECT_EQ(inFile, j == k) << id;
                    if (j == k) {
                        EXPECT_EQ(batchOf(id), w.result.batchNo) << id;
                    }
                }
        }
    }
    EXPECT_EQ(outputFiles().size(), 2u * kRounds);
}

// A file of the name the build would write is never replaced: the build
// refuses with a message and stamps nothing; the next build takes the next
// number.
TEST_P(RegisterExport, AnExistingFileIsNeverReplaced)
{
    const std::int64_t c = storeSound(1);
    const auto out = dir / "OUTPUT";
    std::filesystem::create_directories(out);
    const auto first = out / "L_1234567890_2014_03_05_01.xml";
    lxtest::WriteFile(first, "sent before");
    try {
        build({c});
        ADD_FAILURE() << "built over the file";
    } catch (const lx::Error &e) {
        EXPECT_EQ(std::string(e.what()).rfind("Файл " + first.string() + " уже существует.", 0), 0u)
            << e.what();
    }
    EXPECT_EQ(lxtest::ReadFile(first), "sent before");
    EXPECT_EQ(batchOf(c), "<null>");
    EXPECT_EQ(build({c}).batchNo, "L_1234567890_2014_03_05_02");
    EXPECT_EQ(lxtest::ReadFile(first), "sent before");
}

LX_ON_BOTH_ENGINES(RegisterExport);

} // namespace
