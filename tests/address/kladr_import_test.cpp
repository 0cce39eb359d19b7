// The KLADR import on small generated dBase files into fresh address
// databases: the level table, actuality, the six tables, the "w" file set in
// any case, the code page, a refused record, stop and failure leaving the
// previous classifier as it was, the protocol file and the load date.
#include "address/kladr_import.h"
#include "app/ini_values.h"
#include "bench/kladr/kladr_dbf_writer.h"
#include "common/errors.h"
#include "tests/support/case_name.h"
#include "tests/support/command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using lx::address::TKladrImport;
using lx::bench::KladrFile;
using lx::bench::TKladrRecord;

namespace {

// ---------------------------------------------------------------- pure rules

struct LevelCase
{
    // name becomes the test name, length and zeros build the code, and level is the expected
    // result.
    const char *name;
    int length; // 0: the empty code
    int zeros;  // the code ends in exactly this many zeros
    int level;
};

class KladrLevelTest : public ::testing::TestWithParam<LevelCase>
{
};

TEST_P(KladrLevelTest, FromTrailingZeros)
{
    const LevelCase &c = GetParam();
    // The code is sevens followed by the zeros. For example, length 13 with 10 zeros gives three
    // sevens and ten zeros, which is a district.
    const std::string code =
        c.length ? std::string(c.length - c.zeros, '7') + std::string(c.zeros, '0') : "";
    EXPECT_EQ(lx::address::KladrLevel(code), c.level) << code;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KladrLevelTest,
    ::testing::Values(
        // 13 characters: zeros 11+ region, 8-10 district, 5-7 city, fewer settlement.
        LevelCase{"c13_z12_region", 13, 12, 1}, LevelCase{"c13_z11_region", 13, 11, 1},
        LevelCase{"c13_z10_district", 13, 10, 2}, LevelCase{"c13_z8_district", 13, 8, 2},
        LevelCase{"c13_z7_city", 13, 7, 3}, LevelCase{"c13_z5_city", 13, 5, 3},
        LevelCase{"c13_z4_settlement", 13, 4, 4},
        // Actuality "01": no zeros at the end at all.
        LevelCase{"c13_actuality01_settlement", 13, 0, 4},
        // Any other length: 9+, 6-8, 3-5, fewer.
        LevelCase{"c17_z9_region", 17, 9, 1}, LevelCase{"c17_z8_district", 17, 8, 2},
        LevelCase{"c17_z6_district", 17, 6, 2}, LevelCase{"c17_z5_city", 17, 5, 3},
        LevelCase{"c17_z3_city", 17, 3, 3}, LevelCase{"c17_z2_settlement", 17, 2, 4},
        LevelCase{"empty_has_no_level", 0, 0, 0}),
    [](const auto &info) { return lx::test::CaseName(info, info.param.name); });

TEST(KladrCode, HouseCodeSplitsIntoSixLevelCodes)
{
    // A 19-character house code splits 2+3+3+3+4+4: region 77, three zero codes, street 1234 and
    // house 0567.
    const lx::address::TKladrCodes c = lx::address::SplitKladrCode("7700000000012340567");
    EXPECT_EQ(c.reg, "77");
    EXPECT_EQ(c.rai, "000");
    EXPECT_EQ(c.tow, "000");
    EXPECT_EQ(c.nas, "000");
    EXPECT_EQ(c.uli, "1234");
    EXPECT_EQ(c.dom, "0567");
}

TEST(KladrCode, ActualityIsTheLastTwoDigits)
{
    // The last two characters are read as a number, whether the code is 13 or 17 characters long.
    EXPECT_EQ(lx::address::KladrActuality("5000000000051"), 51);
    EXPECT_EQ(lx::address::KladrActuality("50000000000000199"), 99);
    EXPECT_EQ(lx::address::KladrActuality("5000000000001"), 1);
    // A letter, a code too short for two digits, an empty code and a trailing blank all throw.
    for (const char *bad : {"50000000000X1", "5", "", "500000000000 "})
        EXPECT_THROW(lx::address::KladrActuality(bad), lx::Error) << bad;
}

TEST(KladrCode, FileSetByTheRegionsFileName)
{
    // The w names are chosen only when the regions file is exactly kladrw.dbf, in any letter case.
    // Any other name, or an extra extension, gives the plain names.
    for (const char *w : {"KLADRW.DBF", "kladrw.dbf", "KladrW.Dbf"}) {
        const auto set = lx::address::KladrFileSet(fs::path("/x") / w);
        EXPECT_EQ(set.streets, "streetw.dbf") << w;
        EXPECT_EQ(set.houses, "domaw.dbf") << w;
    }
    for (const char *plain : {"KLADR.DBF", "kladr_w.dbf", "KLADRW.DBF.bak"}) {
        const auto set = lx::address::KladrFileSet(fs::path("/x") / plain);
        EXPECT_EQ(set.streets, "street.dbf") << plain;
        EXPECT_EQ(set.houses, "doma.dbf") << plain;
    }
}

// ----------------------------------------------------------- the import run

TKladrRecord object(const std::string &reg, const std::string &rai, const std::string &tow,
                    const std::string &nas, const std::string &ver, const std::string &name,
                    const std::string &socr = "г")
{
    // A regions record: the 11-digit object code plus the 2-digit actuality, 13 characters in all,
    // with a fixed postcode and tax office.
    return {reg + rai + tow + nas + ver, name, socr, "140000", "5001"};
}

// Regions: one object of each level, skipped actualities, "01", a deleted record.
std::vector<TKladrRecord> regions()
{
    // Seven records: one per level at actuality 00, a region at 51 and a settlement at 99 that the
    // import skips, and a settlement at 01 that is kept with VER 1.
    return {object("50", "000", "000", "000", "00", "Московская", "обл"),
            object("50", "000", "000", "000", "51", "Старая область", "обл"),
            object("50", "001", "000", "000", "00", "Балашихинский", "р-н"),
            object("50", "001", "002", "000", "00", "Купавна"),
            object("50", "001", "002", "001", "00", "Соколово", "д"),
            object("50", "001", "002", "002", "01", "Первое", "д"),
            object("50", "001", "002", "003", "99", "Упразднённое", "д")};
}

std::vector<TKladrRecord> streets(const std::string &prefix = "")
{
    // 17-character street codes. The one at actuality 51 is skipped, leaving two, and the prefix
    // shows which load the rows came from.
    return {{"50001002000000100", prefix + "Лесная", "ул", "142452", ""},
            {"50001002000000251", prefix + "Бывшая", "ул", "", ""},
            {"50001002000000300", prefix + "Садовая", "ул", "", "5031"}};
}

std::vector<TKladrRecord> houses()
{
    // 19-character house codes: house 0002 under street 0001 and house 0007 under street 0003.
    return {{"5000100200000010002", "1,3,5", "ДОМ", "142455", "5031"},
            {"5000100200000030007", "Ч(2-30)", "ДОМ", "", ""}};
}

// Each test works on its own copy of one empty address database made per suite, attached as db.
// The dBase files are written into the kladr subfolder.
class KladrImportTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_base = new lx::test::TempDir;
        fb::ConnectParams p = lx::test::dbParams({}, *s_base / "ADDRESS.FDB", 1);
        p.forcedWrites = false;
        lx::dbadmin::createAddressDatabase(p);
    }
    static void TearDownTestSuite()
    {
        delete s_base;
        s_base = nullptr;
    }
    void SetUp() override
    {
        fs::copy_file(*s_base / "ADDRESS.FDB", dir / "ADDRESS.FDB");
        db.attach(lx::test::dbParams({}, dir / "ADDRESS.FDB", 1));
        fs::create_directory(src());
    }

    fs::path src() const { return dir / "kladr"; }

    // Writes the three dBase files. names lets a test choose the file names, which default to the
    // plain set. The regions file is given a fixed date, which the import stores as the load date.
    void writeSet(const std::vector<TKladrRecord> &r, const std::vector<TKladrRecord> &s,
                  const std::vector<TKladrRecord> &h, const char *names[3] = nullptr)
    {
        static const char *plain[3] = {"KLADR.DBF", "STREET.DBF", "DOMA.DBF"};
        const char **n = names ? names : plain;
        {
            // The scope ends this writer before the street and house files are written.
            lx::bench::TKladrDbfWriter w(src() / n[0], KladrFile::Regions);
            w.SetDate(2025, 3, 17);
            for (const TKladrRecord &rec : r)
                w.Add(rec);
        }
        lx::bench::WriteKladrDbf(src() / n[1], KladrFile::Streets, s);
        lx::bench::WriteKladrDbf(src() / n[2], KladrFile::Houses, h);
    }

    lx::address::TKladrImportResult run(const std::string &regionsFile = "KLADR.DBF")
    {
        // A new import for each run, using the test's database, messages and progress.
        return TKladrImport(db, messages, progress).ImportClassifier(src() / regionsFile);
    }

    // Runs one statement in its own transaction and commits it.
    void exec(const std::string &sql)
    {
        fb::Transaction tr(db);
        fb::executeImmediate(tr, sql);
        tr.commit();
    }

    // Every row of the six tables and the load date, in a fixed order.
    std::string dump()
    {
        std::string out;
        fb::Transaction tr(db);
        for (int t = 1; t <= 6; ++t) {
            // Ordering by the first six columns makes the text comparable before and after a run,
            // whatever the insert order.
            fb::Statement st(tr, "select * from ADDR" + std::to_string(t) +
                                     " order by 1, 2, 3, 4, 5, 6");
            st.execute();
            while (st.fetch()) {
                out += std::to_string(t);
                for (int i = 0; i < st.columnCount(); ++i)
                    out += "|" + st.text(i);
                out += "\n";
            }
        }
        fb::Statement date(tr, "select LOAD_DATE from GET_ADDRESS_DATE");
        date.execute();
        // With no date row, the dump simply has no date line.
        if (date.fetch())
            out += "date " + date.text(0) + "\n";
        tr.commit();
        return out;
    }

    // The rows of one table as '|'-joined columns, sorted so that a comparison ignores the order
    // the table returns them in.
    std::vector<std::string> rows(int table, const std::string &columns)
    {
        std::vector<std::string> out;
        fb::Transaction tr(db);
        fb::Statement st(tr, "select " + columns + " from ADDR" + std::to_string(table));
        st.execute();
        while (st.fetch()) {
            std::string row;
            for (int i = 0; i < st.columnCount(); ++i)
                row += (i ? "|" : "") + st.text(i);
            out.push_back(row);
        }
        tr.commit();
        std::sort(out.begin(), out.end());
        return out;
    }

    // The protocol file next to the regions file. An absent file gives an empty string.
    std::string logText()
    {
        std::ifstream in(src() / "import.log", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // A classifier loaded before, to be kept by a stop or a failure.
    std::string loadPrevious()
    {
        // Loads a full set with streets prefixed "Прежняя ", then clears the messages and the
        // protocol file so the test sees only its own run. The returned dump is the state that a
        // stop or failure must keep.
        writeSet(regions(), streets("Прежняя "), houses());
        EXPECT_EQ(run().result, lx::kProgressDone);
        messages.shown.clear();
        fs::remove(src() / "import.log");
        return dump();
    }

    // db is destroyed before dir, the folder that holds its file.
    lx::test::TempDir dir;
    fb::Database db;
    lx::RecordingMessages messages;
    // The progress is bound to the same messages, which is why the done text appears in
    // messages.texts().
    lx::TVProgress progress{messages};

private:
    static lx::test::TempDir *s_base;
};

lx::test::TempDir *KladrImportTest::s_base = nullptr;

TEST_F(KladrImportTest, FillsTheSixTablesByLevelSkippingActualities51And99)
{
    writeSet(regions(), streets(), houses());
    {
        // A deleted dBase record carries no data and is not counted.
        lx::bench::TKladrDbfWriter w(src() / "KLADR.DBF", KladrFile::Regions);
        // The regions file is rewritten with an extra deleted record, replacing the one writeSet
        // made.
        w.SetDate(2025, 3, 17);
        for (const TKladrRecord &r : regions())
            w.Add(r);
        w.Add(object("50", "009", "000", "000", "00", "Удалённый", "р-н"));
        w.DeleteLast();
    }
    const auto r = run();
    EXPECT_EQ(r.result, lx::kProgressDone);
    // Five regions: the four at actuality 00 and the one at 01. Actualities 51 and 99 and the
    // deleted record are not counted.
    EXPECT_EQ(r.regions.ok, 5);
    EXPECT_EQ(r.regions.failed, 0);
    EXPECT_EQ(r.streets.ok, 2);
    EXPECT_EQ(r.houses.ok, 2);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{lx::address::kImportDoneText});

    const std::string cols = "KODREG, KODRAI, KODTOW, KODNAS, VER, NAME, SOCR, PINDEX, GNI";
    EXPECT_EQ(rows(1, cols),
              std::vector<std::string>{"50|000|000|000|0|Московская|обл|140000|5001"});
    EXPECT_EQ(rows(2, cols),
              std::vector<std::string>{"50|001|000|000|0|Балашихинский|р-н|140000|5001"});
    EXPECT_EQ(rows(3, cols), std::vector<std::string>{"50|001|002|000|0|Купавна|г|140000|5001"});
    // Первое keeps its actuality as VER 1.
    EXPECT_EQ(rows(4, cols), (std::vector<std::string>{"50|001|002|001|0|Соколово|д|140000|5001",
                                                       "50|001|002|002|1|Первое|д|140000|5001"}));
    // Садовая keeps its empty postcode and its own tax office. Бывшая, at actuality 51, is absent.
    EXPECT_EQ(rows(5, "KODREG, KODRAI, KODTOW, KODNAS, KODULI, VER, NAME, PINDEX, GNI"),
              (std::vector<std::string>{"50|001|002|000|0001|0|Лесная|142452|",
                                        "50|001|002|000|0003|0|Садовая||5031"}));
    // The house key is KODULI plus KODDOM, for example 0003/0007 from code 5000100200000030007.
    EXPECT_EQ(
        rows(6, "KODREG, KODRAI, KODTOW, KODNAS, KODULI || '/' || KODDOM, NAME, SOCR, PINDEX"),
        (std::vector<std::string>{"50|001|002|000|0001/0002|1,3,5|ДОМ|142455",
                                  "50|001|002|000|0003/0007|Ч(2-30)|ДОМ|"}));
    // The classifier's date is the files' date, not the day of the import.
    EXPECT_NE(dump().find("date 2025-03-17"), std::string::npos);

    // The protocol lists all six tables as cleared first, then has one block per file with the
    // counts processed, entered and not entered.
    const std::string expectedLog = "--- Очистка классификаторов адресной базы ---\n"
                                    "--- Addr1 очищен ---\n--- Addr2 очищен ---\n"
                                    "--- Addr3 очищен ---\n--- Addr4 очищен ---\n"
                                    "--- Addr5 очищен ---\n--- Addr6 очищен ---\n"
                                    "--- Старт обновления классификаторов адресной базы ---\n"
                                    "Обновление записей завершено\nВсего обработанно 5 записей\n"
                                    "из них занесено - 5, не занесено - 0\n\n"
                                    "--- Старт обновления классификатора улиц адресной базы ---\n"
                                    "Обновление записей завершено\nВсего обработанно 2 записей\n"
                                    "из них занесено - 2, не занесено - 0\n\n"
                                    "--- Старт обновления классификатора домов адресной базы ---\n"
                                    "Обновление записей завершено\nВсего обработанно 2 записей\n"
                                    "из них занесено - 2, не занесено - 0\n";
    EXPECT_EQ(logText(), expectedLog);
}

TEST_F(KladrImportTest, ReplacesThePreviousClassifier)
{
    loadPrevious();
    // A new set with only Moscow and no streets or houses.
    writeSet({object("77", "000", "000", "000", "00", "Москва")}, {}, {});
    EXPECT_EQ(run().result, lx::kProgressDone);
    EXPECT_EQ(rows(1, "KODREG, NAME"), std::vector<std::string>{"77|Москва"});
    // The old streets and houses are gone, so the tables are replaced, not merged.
    EXPECT_TRUE(rows(5, "NAME").empty());
    EXPECT_TRUE(rows(6, "NAME").empty());
}

TEST_F(KladrImportTest, WFileSetChosenByKladrwInAnyCase)
{
    // Both sets lie in the folder, the file names in mixed case.
    const char *wNames[3] = {"kladrw.dbf", "STREETW.DBF", "DomaW.dbf"};
    writeSet(regions(), streets("W "), houses(), wNames);
    // Plain-set files lie in the folder too. Taking them would show up as "Обычная" rows.
    lx::bench::WriteKladrDbf(src() / "Street.Dbf", KladrFile::Streets, streets("Обычная "));
    lx::bench::WriteKladrDbf(src() / "doma.dbf", KladrFile::Houses, {});
    EXPECT_EQ(run("kladrw.dbf").result, lx::kProgressDone);
    EXPECT_EQ(rows(5, "NAME"), (std::vector<std::string>{"W Лесная", "W Садовая"}));
    EXPECT_EQ(rows(6, "NAME").size(), 2u);
}

// remove names the file deleted after the previous load, and message is the only message expected.
struct MissingCase
{
    const char *name;
    const char *remove;
    const char *message;
};

class KladrMissingFileTest : public KladrImportTest,
                             public ::testing::WithParamInterface<MissingCase>
{
};

TEST_P(KladrMissingFileTest, SaysWhichFileAndChangesNothing)
{
    const std::string before = loadPrevious();
    fs::remove(src() / GetParam().remove);
    // Result 0, an unchanged dump and no protocol file show that the missing file is found before
    // any table is cleared.
    EXPECT_EQ(run().result, 0);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{GetParam().message});
    EXPECT_EQ(dump(), before);
    EXPECT_FALSE(fs::exists(src() / "import.log"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KladrMissingFileTest,
    ::testing::Values(
        MissingCase{"streets", "STREET.DBF",
                    "В выбранном каталоге не найден файл с классификатором улиц - street.dbf!"},
        MissingCase{"houses", "DOMA.DBF",
                    "В выбранном каталоге не найден файл с классификатором домов - doma.dbf!"}),
    [](const auto &info) { return lx::test::CaseName(info, info.param.name); });

TEST_F(KladrImportTest, Windows1251RegionsSwitchTranslationOffForRegionsAndStreets)
{
    // Regions and streets written in Windows-1251 must still come out as the same Cyrillic names.
    lx::bench::WriteKladrDbf(src() / "KLADR.DBF", KladrFile::Regions, regions(),
                             lx::bench::DbfCodePage::Cp1251);
    lx::bench::WriteKladrDbf(src() / "STREET.DBF", KladrFile::Streets, streets(),
                             lx::bench::DbfCodePage::Cp1251);
    // Houses are read as CP866 whatever the regions say.
    lx::bench::WriteKladrDbf(src() / "DOMA.DBF", KladrFile::Houses, houses());
    EXPECT_EQ(run().result, lx::kProgressDone);
    EXPECT_EQ(rows(1, "NAME, SOCR"), std::vector<std::string>{"Московская|обл"});
    EXPECT_EQ(rows(5, "NAME"), (std::vector<std::string>{"Лесная", "Садовая"}));
    EXPECT_EQ(rows(6, "SOCR"), (std::vector<std::string>{"ДОМ", "ДОМ"}));
}

TEST_F(KladrImportTest, RefusedRecordCostsOnlyItself)
{
    // The row is inserted, then refused by a trigger: its insert must be
    // undone alone, the rows around it kept.
    exec("create exception E_REFUSED 'refused'");
    // An after-insert trigger raises an exception only for the settlement named Refused.
    exec("create trigger ADDR4_REFUSE for ADDR4 after insert as begin "
         "if (NEW.NAME = 'Refused') then exception E_REFUSED; end");
    auto r = regions();
    // Inserted between Соколово and Первое, so a row before it and a row after it must both
    // survive.
    r.insert(r.begin() + 5, object("50", "001", "002", "009", "00", "Refused", "д"));
    writeSet(r, streets(), houses());
    const auto result = run();
    EXPECT_EQ(result.result, lx::kProgressDone);
    EXPECT_EQ(result.regions.ok, 5);
    // Six processed: five entered plus the refused one.
    EXPECT_EQ(result.regions.failed, 1);
    EXPECT_EQ(rows(4, "NAME"), (std::vector<std::string>{"Первое", "Соколово"}));
    EXPECT_EQ(rows(5, "NAME").size(), 2u);
    const std::string log = logText();
    // The code in the message is the 13-character regions code, actuality included.
    EXPECT_NE(log.find("! Классификатор с именем Refused и кодом 5000100200900 не занесён в "
                       "таблицу Addr4\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Всего обработанно 6 записей\nиз них занесено - 5, не занесено - 1\n"),
              std::string::npos)
        << log;
}

// A "window" that presses stop when the houses reach a given step.
class StoppingView : public lx::IProgressView
{
public:
    // Set after construction, because the progress needs the view and the view needs the progress.
    lx::TVProgress *progress = nullptr;
    std::int64_t stopAt = 0;
    // kProgressStopped unless EndModal supplies another result.
    int result = lx::kProgressStopped;

    // Runs the work inline on the test thread and returns whatever EndModal last set.
    int RunModal(const std::function<void()> &start) override
    {
        start();
        return result;
    }
    void EndModal(int r) override { result = r; }
    void Refresh(const lx::TVProgress &p, std::size_t) override
    {
        // Only the houses stage counts. With stopAt 1, the stop comes at the first house step.
        if (p.Status().find("домов") != std::string::npos && p.PosCurrent() >= stopAt)
            progress->StopRun();
    }
};

TEST_F(KladrImportTest, StopLeavesThePreviousClassifierAsItWas)
{
    const std::string before = loadPrevious();
    StoppingView view;
    lx::TVProgress stopping(messages, &view);
    view.progress = &stopping;
    view.stopAt = 1;
    // A zero interval so that Refresh is not held back between steps.
    stopping.RefreshInterval = std::chrono::milliseconds(0);
    writeSet({object("77", "000", "000", "000", "00", "Москва")}, streets("Новая "), houses());
    const auto r = TKladrImport(db, messages, stopping).ImportClassifier(src() / "KLADR.DBF");
    EXPECT_EQ(r.result, lx::kProgressStopped);
    EXPECT_EQ(r.houses.ok, 1); // stopped after the first house, before the second
    EXPECT_EQ(messages.texts(), std::vector<std::string>{lx::kProgressStoppedText});
    // The protocol ends with the stop line.
    EXPECT_EQ(stopping.Protocol().back(), lx::kProgressStopLine);
    // Moscow and the new streets were already processed when the stop came, yet the dump equals
    // the previous state, so the whole run is undone.
    EXPECT_EQ(dump(), before);
    EXPECT_FALSE(fs::exists(src() / "import.log"));
}

TEST_F(KladrImportTest, FailureLeavesThePreviousClassifierAndSavesTheProtocol)
{
    const std::string before = loadPrevious();
    auto s = streets("Новая ");
    s.push_back({"5000100200000040X", "Кривая", "ул", "", ""}); // actuality not a number
    writeSet({object("77", "000", "000", "000", "00", "Москва")}, s, houses());
    EXPECT_EQ(run().result, lx::kProgressFailed);
    const std::string logPath = (src() / "import.log").string();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "При импорте адресной базы возникла ошибка: \"Неверный признак актуальности \"0X\" "
              "в коде \"5000100200000040X\"\"\r\nПротокол  сохранён в файле " +
                  logPath);
    EXPECT_EQ(messages.shown[0].icon, lx::MsgIcon::Error);
    EXPECT_EQ(dump(), before);
    const std::string log = logText();
    // On failure the protocol file is still written and holds the error line marked "!!!".
    EXPECT_NE(log.find("\n!!! При импорте адресной базы возникла ошибка: \"Неверный признак "
                       "актуальности \"0X\" в коде \"5000100200000040X\"\"!\n"),
              std::string::npos)
        << log;
}

TEST_F(KladrImportTest, UnreadableFileFailsWithoutTouchingTheClassifier)
{
    const std::string before = loadPrevious();
    writeSet(regions(), streets(), houses());
    // The houses file loses its records' bytes: a read past its end.
    const auto size = fs::file_size(src() / "DOMA.DBF");
    fs::resize_file(src() / "DOMA.DBF", size - 60);
    const auto r = run();
    EXPECT_EQ(r.result, lx::kProgressFailed);
    EXPECT_EQ(dump(), before);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text.rfind("При импорте адресной базы возникла ошибка: \"", 0), 0u)
        << messages.shown[0].text;
}

// lanerix-cli kladr import: the same import without a window.
class KladrCliTest : public KladrImportTest
{
protected:
    // Runs the command-line tool with the test's folder as home and DataAddr pointing at the
    // test's database. With opensDatabase false, the test keeps its attachment for commands that
    // do not touch the database.
    lx::test::CommandResult cli(const std::vector<std::string> &args,
                                std::vector<std::pair<std::string, std::string>> env = {},
                                bool opensDatabase = true)
    {
        lx::TIniValues(lx::kMainKey).WriteString("DataAddr", (dir / "ADDRESS.FDB").string());
        std::vector<std::string> argv{LANERIX_CLI, "--home", dir.path().string()};
        argv.insert(argv.end(), args.begin(), args.end());
        lx::test::CommandOptions o;
        o.timeLimit = std::chrono::seconds(60);
        o.env = std::move(env);
        if (!opensDatabase)
            return lx::test::runCommand(argv, o);
        // The tool opens the database file itself: the test lets go of it meanwhile.
        db.detach();
        auto r = lx::test::runCommand(argv, o);
        db.attach(lx::test::dbParams({}, dir / "ADDRESS.FDB", 1));
        return r;
    }
    lx::test::PrivateRegistry registry;
};

TEST_F(KladrCliTest, ImportsWithTheProtocolOnStandardOutputAndInTheLog)
{
    writeSet(regions(), streets(), houses());
    const auto r = cli({"kladr", "import", (src() / "KLADR.DBF").string()});
    // Status 0 on success. Standard output and the log file carry the same protocol.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, logText());
    EXPECT_NE(r.out.find("из них занесено - 2, не занесено - 0\n"), std::string::npos) << r.out;
    // Not a terminal: the stages as plain lines, no bar.
    EXPECT_NE(r.err.find("Старт обновления классификатора домов адресной базы\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find('\r'), std::string::npos);
    EXPECT_NE(r.err.find(lx::address::kImportDoneText), std::string::npos);
    EXPECT_EQ(rows(5, "NAME"), (std::vector<std::string>{"Лесная", "Садовая"}));
}

TEST_F(KladrCliTest, InterruptStopsLikeTheStopButton)
{
    const std::string before = loadPrevious();
    writeSet({object("77", "000", "000", "000", "00", "Москва")}, streets("Новая "), houses());
    // The environment value makes the tool interrupt its own run partway through.
    const auto r = cli({"kladr", "import", (src() / "KLADR.DBF").string()},
                       {{"LANERIX_KLADR_INTERRUPT_AT", "52"}});
    // Status 2 means stopped, as the help text says.
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.out.find(std::string(lx::kProgressStopLine) + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find(lx::kProgressStoppedText), std::string::npos) << r.err;
    EXPECT_EQ(dump(), before);
    EXPECT_FALSE(fs::exists(src() / "import.log"));
}

TEST_F(KladrCliTest, MissingFileAndWrongCommandLinesFail)
{
    writeSet(regions(), streets(), houses());
    fs::remove(src() / "DOMA.DBF");
    const auto missing = cli({"kladr", "import", (src() / "KLADR.DBF").string()});
    // Status 1 for a failed import, the same as for a wrong command line.
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("не найден файл с классификатором домов - doma.dbf!"),
              std::string::npos)
        << missing.err;

    const auto help = cli({"kladr", "--help"}, {}, false);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: lanerix-cli [--home DIR] kladr import FILE"),
              std::string::npos);
    EXPECT_NE(help.out.find("2 when stopped"), std::string::npos);
    // A missing subcommand, a missing file argument and an unknown verb each print the usage on
    // standard error.
    for (const std::vector<std::string> &bad :
         {std::vector<std::string>{"kladr"}, {"kladr", "import"}, {"kladr", "load", "x.dbf"}}) {
        const auto r = cli(bad, {}, false);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("usage: lanerix-cli"), std::string::npos);
    }
}

} // namespace
