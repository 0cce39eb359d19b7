// Loading register files on a fresh database: the export -> import round
// trip, replacing by number in place inside one savepoint per row (keeping
// what the file does not carry), the end message with its counts after the
// commit, the OGRN refusal, the question for an element without a column,
// and files that are refused before anything changes.
#include "common/messages.h"
#include "exchange/register_export.h"
#include "exchange/register_import.h"
#include "exchange/register_xml.h"
#include "register_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <sstream>

namespace {

using lx::Col;
using lxtest::D;

// A fixture for the import tests. It writes register files into the test folder and loads them
// with a fixed user and the fixture's institution. Every message goes into `messages`, so tests
// can check the texts and queue answers to questions. Each file gets a new name, so files from
// earlier loads in the same test stay on disk.
class RegisterImport : public lxtest::RegisterDb
{
protected:
    // Fresh options on each call: lpuId from the fixture's KL_LPU row, user ID 7 and the name
    // "Оператор". The round trip test expects exactly these as ID_EMPL and CREATE_USER of a new
    // certificate. The recorder is shared, so texts from several loads in one test pile up in
    // order.
    lx::RegisterImportResult load(const std::filesystem::path &file)
    {
        lx::RegisterImportOptions o;
        o.lpuId = lpuId;
        o.userId = 7;
        o.userName = "Оператор";
        return lx::LoadRegisterFile(*repo, file, o, messages);
    }

    // A register file of the given row blocks under the given OGRN.
    std::filesystem::path registerFile(const std::vector<std::string> &rows,
                                       const std::string &ogrn = lxtest::kOgrn)
    {
        // The OGRN is the fifth field of the head. The default kOgrn equals the one the fixture
        // inserts into KL_LPU, so only an explicit other value leads to the OGRN refusal.
        std::string text = lx::RegisterFileHead({"1", "", "", "", ogrn});
        for (const std::string &r : rows)
            text += r;
        text += lx::RegisterFileTail();
        // The counter is raised before use, so the first file is in1.xml, the next in2.xml, and so
        // on.
        const auto file = dir / ("in" + std::to_string(++m_files) + ".xml");
        lxtest::WriteFile(file, text);
        return file;
    }

    // Each certificate in a register file sits in ROW and then LpuLn. A ROW without LpuLn data is
    // refused (see the refused cases).
    static std::string row(const std::string &fields)
    {
        return "<ROW><LpuLn>" + fields + "</LpuLn></ROW>";
    }
    // A row with only the number and the surname. Every other column the file carries is absent,
    // and so on a replacement it is emptied.
    static std::string numbered(const std::string &lnCode, const std::string &surname)
    {
        return row("<LN_CODE>" + lnCode + "</LN_CODE><SURNAME>" + surname + "</SURNAME>");
    }

    // `where` is pasted into the SQL as is, so it must be a whole condition. The default 1=1
    // counts every certificate. The count comes back as the text scalar gives.
    std::string count(const std::string &where = "1=1")
    {
        return scalar("select count(*) from BD_HL where " + where);
    }
    // Ordered by ID, the result shows which certificates exist and in what order they were first
    // stored. A replacement keeps its ID, so a replaced certificate keeps its place. An empty
    // table gives "".
    std::string surnames()
    {
        fb::Statement st(*tr, "select SURNAME from BD_HL order by ID");
        st.execute();
        std::string out;
        while (st.fetch())
            out += st.text(0) + ";";
        return out;
    }

    // `shown` keeps each message with its caption and buttons. `answers` holds the replies handed
    // out in turn to questions.
    lx::RecordingMessages messages;

private:
    int m_files = 0;
};

// A closed certificate that passes the register rules with most columns filled.
lx::CertificateRecord FullCertificate()
{
    // Starts from SoundCertificate, whose number the other tests give as 777412154728. EMPLOYER
    // holds quotes, angle brackets and an ampersand, so the round trip checks that these survive
    // writing to and reading from XML unchanged.
    lx::CertificateRecord r = lxtest::SoundCertificate();
    r.setText(Col::EMPLOYER, "ООО \"Ромашка\" <Север> & Ко");
    r.setText(Col::LPU_NAME, "ГБУЗ «Поликлиника № 1»");
    r.setText(Col::LPU_ADDRESS, "г. Москва, ул. Ленина, 1");
    r.setText(Col::REASON3, "");
    r.setText(Col::TREAT1_DOCTOR_ROLE, "ТЕРАПЕВТ");
    r.setText(Col::TREAT1_DOCTOR, "Петров П.П.");
    r.setText(Col::TREAT1_DOC_ID, "123");
    r.setText(Col::PARENT_CODE, "");
    r.setText(Col::TREAT1_DOCTOR2_ROLE, "ЗАВЕД");
    r.setText(Col::TREAT1_CHAIRMAN_VK, "Сидоров С.С.");
    r.setText(Col::TREAT1_DOC2_ID, "456");
    r.setDate(Col::TREAT2_DT1, D(2021, 3, 11));
    r.setDate(Col::TREAT2_DT2, D(2021, 3, 14));
    r.setText(Col::TREAT2_DOCTOR_ROLE, "ТЕРАПЕВТ");
    r.setText(Col::TREAT2_DOCTOR, "Петров П.П.");
    r.setDate(Col::RETURN_DATE_LPU, D(2021, 3, 15));
    r.setDate(Col::HOSPITAL_DT1, D(2021, 3, 2));
    r.setDate(Col::HOSPITAL_DT2, D(2021, 3, 5));
    r.setInt(Col::GENDER, 1);
    r.setDate(Col::OTHER_STATE_DT, D(2021, 3, 10));
    return r;
}

TEST_P(RegisterImport, RoundTripBringsEveryExportedColumnBack)
{
    lx::CertificateRecord original = FullCertificate();
    original.setInt(Col::ID, repo->NewId());
    repo->Insert(original);
    const std::int64_t id = original.integer(Col::ID);
    lx::RecordingMessages exportMessages;
    const lx::RegisterExportResult exported =
        lx::BuildRegisterFile(*repo, {id}, exportOptions(), exportMessages);
    ASSERT_FALSE(exported.file.empty())
        << (exported.findings.empty() ? "" : exported.findings[0].text);
    // Re-read after the export. The comparison below is then made against the certificate as the
    // export left it, not against the record built in memory.
    const lx::CertificateRecord stored = *repo->Refresh(id);

    // Into a fresh database of the same institution.
    repo.reset();
    // The repository is released, the transaction committed and the database detached, so the
    // database file is no longer in use when it is removed. Only BDLPU.FDB is removed. SetUp then
    // builds a new database with the same institution row, so the OGRN check passes.
    tr->commit();
    db.detach();
    std::filesystem::remove(dir / "BDLPU.FDB");
    SetUp();
    const lx::RegisterImportResult r = load(exported.file);
    EXPECT_EQ(r.loaded, 1u);
    EXPECT_EQ(r.added, 1u);
    EXPECT_FALSE(r.aborted);
    // The end message is three lines joined by CRLF: the heading, the number added and the number
    // replaced.
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>{"Загрузка завершена\r\nДобавлено ЛН: 1\r\nЗаменено ЛН: 0"});
    ASSERT_EQ(count(), "1");
    // There is exactly one certificate, so selecting ID without a condition finds the new key the
    // database gave it.
    const auto back = repo->Refresh(std::stoll(scalar("select ID from BD_HL")));
    ASSERT_TRUE(back);
    // What the file carries comes back equal: the same row block.
    EXPECT_EQ(lx::RegisterRowBlock(*back), lx::RegisterRowBlock(stored));
    EXPECT_EQ(back->text(Col::EMPLOYER), "ООО \"Ромашка\" <Север> & Ко");
    EXPECT_EQ(back->date(Col::OTHER_STATE_DT), D(2021, 3, 10));
    EXPECT_EQ(back->integer(Col::IS_CLOSED), 1);
    // The defaults of a new certificate where the file says nothing.
    EXPECT_EQ(back->text(Col::CREATE_USER), "Оператор");
    EXPECT_EQ(back->integer(Col::ID_EMPL), 7);
    // The age for the reports follows the dates, as at every save.
    EXPECT_EQ(back->integer(Col::AGE_TO_REP), 41);
}

TEST_P(RegisterImport, LoadingTwiceLeavesEachCertificateOnce)
{
    // LnNumber(1) is "00000000001" with check digit 1*1 % 9 = 1, giving "000000000011".
    // LnNumber(2) gives "000000000022".
    const auto file = registerFile(
        {numbered(lxtest::LnNumber(1), "Первый"), numbered(lxtest::LnNumber(2), "Второй")});
    EXPECT_EQ(load(file).loaded, 2u);
    // A snapshot of all keys. If the second load deleted and re-inserted the rows, the list would
    // change.
    const std::string ids = scalar("select list(ID) from BD_HL");
    const lx::RegisterImportResult again = load(file);
    EXPECT_EQ(again.loaded, 2u);
    EXPECT_EQ(again.added, 0u);
    EXPECT_EQ(again.replaced, 2u);
    EXPECT_EQ(count(), "2");
    EXPECT_EQ(surnames(), "Первый;Второй;");
    EXPECT_EQ(scalar("select list(ID) from BD_HL"), ids) << "replaced in place";
    // back() is used because the first load's end message was recorded earlier in the same list.
    EXPECT_EQ(messages.texts().back(), "Загрузка завершена\r\nДобавлено ЛН: 0\r\nЗаменено ЛН: 2");
}

// A certificate exported from this database and loaded again keeps every
// column the file does not carry, under its own ID; the file's columns come
// back as the file has them.
TEST_P(RegisterImport, AReplacedCertificateKeepsWhatTheFileDoesNotCarry)
{
    // A column and the value the test puts into it. The file does not carry these columns, so the
    // test expects them unchanged after the reload.
    struct Kept
    {
        Col column;
        fb::Value value;
    };
    const std::vector<Kept> kept = {
        {Col::ID_MKB10, std::int64_t{1234}},
        {Col::AGE_TO_REP, std::int64_t{40}},
        {Col::LPU_ADDRESS_KLADR, std::string("7700000000000")},
        {Col::LPU_ADDR_A1, std::string("Москва")},
        {Col::LPU_ADDR_HOUSE, std::string("1")},
        {Col::SERV1_DAYS, std::int64_t{5}},
        {Col::MSE_INVALID_DAYS, std::int64_t{3}},
        {Col::NO_HISTILL, std::string("ИБ-17")},
        {Col::ID_EMPL, std::int64_t{3}},
        {Col::CREATE_USER, std::string("Автор")},
    };
    lx::CertificateRecord original = FullCertificate();
    for (const Kept &k : kept)
        original.set(k.column, k.value);
    const std::int64_t id = store(original);
    lx::RecordingMessages exportMessages;
    const lx::RegisterExportResult exported =
        lx::BuildRegisterFile(*repo, {id}, exportOptions(), exportMessages);
    ASSERT_FALSE(exported.file.empty())
        << (exported.findings.empty() ? "" : exported.findings[0].text);
    // Read back after the export, so it includes the BATCHNO the export set and any value the save
    // derives. Both are then compared as stored rather than as set in memory.
    const lx::CertificateRecord atExport = *repo->Refresh(id);
    // Edited since: the file's values win for the columns it carries.
    exec("update BD_HL set SURNAME = 'Иванова-Петрова', EMPLOYER = null, IS_CLOSED = 0");

    // Before this load SURNAME, EMPLOYER and IS_CLOSED were changed in the database. The file's
    // values must bring them back, as the row block comparison below shows.
    const lx::RegisterImportResult r = load(exported.file);
    EXPECT_EQ(r.added, 0u);
    EXPECT_EQ(r.replaced, 1u);
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>{"Загрузка завершена\r\nДобавлено ЛН: 0\r\nЗаменено ЛН: 1"});
    ASSERT_EQ(count(), "1");
    const auto back = repo->Refresh(id);
    ASSERT_TRUE(back) << "replaced under its own ID";
    for (const Kept &k : kept)
        EXPECT_EQ(back->value(k.column), atExport.value(k.column))
            << lx::ColumnOf(k.column).name << " " << back->text(k.column);
    // The batch number is stamped by the export and not read from the file, so the replacement
    // must leave it as it was.
    EXPECT_EQ(back->text(Col::BATCHNO), exported.batchNo) << "the register stamp stays";
    EXPECT_EQ(lx::RegisterRowBlock(*back), lx::RegisterRowBlock(atExport));
    EXPECT_EQ(back->integer(Col::IS_CLOSED), 1);
    // A replacement records the loading user as the modifier.
    EXPECT_EQ(back->text(Col::MODIFY_USER), "Оператор");
}

// The columns the import takes from a file are exactly those the export
// writes: a stored certificate with every column filled, loaded again from a
// row with its number only, has each column the export writes emptied and
// every other column as it was.
TEST_P(RegisterImport, TheFilesColumnsAreThoseTheExportWrites)
{
    // Every column is filled by its kind: dates with 2021-01-01, integers and flags with 1, texts
    // with "1". A null after the load can then only come from the import.
    lx::CertificateRecord full;
    for (const lx::ColumnInfo &info : lx::CertificateColumns()) {
        const Col c = *lx::FindCertificateColumn(info.name);
        if (info.kind == lx::ColumnKind::Date)
            full.setDate(c, D(2021, 1, 1));
        else if (info.kind == lx::ColumnKind::Integer || info.kind == lx::ColumnKind::Flag)
            full.setInt(c, 1);
        else
            full.setText(c, "1");
    }
    // LN_CODE is overwritten with a valid number, so the file's row finds this certificate.
    full.setText(Col::LN_CODE, lxtest::LnNumber(1));
    const std::int64_t id = store(full);
    const lx::CertificateRecord stored = *repo->Refresh(id);
    // The element lines of the row block: "<NAME>value</NAME>".
    std::set<std::string> written;
    // A line that contains "</" but does not start with it is an element line. Its name runs from
    // after '<' up to the first '>'. For example "<SNILS>1</SNILS>" gives "SNILS", while a closing
    // line such as "</LpuLn>" is skipped.
    std::istringstream block(lx::RegisterRowBlock(stored));
    for (std::string line; std::getline(block, line);)
        if (line.find("</") != std::string::npos && line.rfind("</", 0) != 0)
            written.insert(line.substr(1, line.find('>') - 1));
    // If the block were not parsed, `written` would be empty. Every column would then count as not
    // written, and the loop below would test only keeping.
    ASSERT_TRUE(written.count("SNILS") && written.count("NEXT_LN_CODE")) << "the block is read";

    // The file row carries the number only, so every written column is absent from it.
    load(registerFile({row("<LN_CODE>" + lxtest::LnNumber(1) + "</LN_CODE>")}));
    const auto back = repo->Refresh(id);
    ASSERT_TRUE(back);
    // Set by the import or the database, and the ages of a person cared for,
    // which come one at a time (the test below).
    const std::set<std::string> apart = {"ID",          "LN_CODE",    "IS_CLOSED",   "MODIFY_USER",
                                         "MODIFY_DATE", "CLOSE_DATE", "CREATE_DATE", "SERV1_AGE",
                                         "SERV1_MM",    "SERV2_AGE",  "SERV2_MM"};
    // Columns in `apart` are skipped. Each written column must now be null; each other column must
    // equal its stored value.
    for (const lx::ColumnInfo &info : lx::CertificateColumns()) {
        if (apart.count(info.name))
            continue;
        const Col c = *lx::FindCertificateColumn(info.name);
        if (written.count(info.name))
            EXPECT_TRUE(back->isNull(c)) << info.name << " is written but kept";
        else
            EXPECT_EQ(back->value(c), stored.value(c)) << info.name << " is not written but lost";
    }
}

// On a replaced certificate a column the file carries but leaves out is
// empty in the file's certificate, so it becomes empty; of the two ages of a
// person cared for the file carries one at a time.
TEST_P(RegisterImport, AColumnTheFileLeavesOutIsEmptiedAndTheAgesFollowTheExport)
{
    // One case: a name for the trace, a change made to the stored certificate, the file's fields
    // after LN_CODE, and the column texts expected after the load ("" where the column was
    // emptied).
    struct Case
    {
        const char *name;
        std::function<void(lx::CertificateRecord &)> stored;
        std::string fields; // the file's row besides LN_CODE
        std::vector<std::pair<Col, std::string>> expected;
    };
    // The age cases: months given without years empty the years. Years given leave the stored
    // months as they were. With neither given, years of 0 stay and the months are emptied.
    const std::vector<Case> cases = {
        {"left out",
         [](lx::CertificateRecord &r) { r.setText(Col::PATRONIMIC, "Петровна"); },
         "<SURNAME>Иванова</SURNAME>",
         {{Col::PATRONIMIC, ""}, {Col::SURNAME, "Иванова"}, {Col::SNILS, ""}}},
        {"months without years",
         [](lx::CertificateRecord &r) {
             r.setInt(Col::SERV1_AGE, 5);
             r.setInt(Col::SERV1_MM, 7);
         },
         "<SERV1_MM>3</SERV1_MM>",
         {{Col::SERV1_AGE, ""}, {Col::SERV1_MM, "3"}}},
        {"years: the months are not carried",
         [](lx::CertificateRecord &r) {
             r.setInt(Col::SERV2_AGE, 4);
             r.setInt(Col::SERV2_MM, 2);
         },
         "<SERV2_AGE>6</SERV2_AGE>",
         {{Col::SERV2_AGE, "6"}, {Col::SERV2_MM, "2"}}},
        {"neither: years not above 0 stay, months go",
         [](lx::CertificateRecord &r) {
             r.setInt(Col::SERV1_AGE, 0);
             r.setInt(Col::SERV1_MM, 9);
         },
         "",
         {{Col::SERV1_AGE, "0"}, {Col::SERV1_MM, ""}}},
    };
    // Each case gets its own number, LnNumber(1) to LnNumber(4). Certificates from earlier cases
    // stay in the database, so one case's load never replaces another's certificate.
    long long n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        lx::CertificateRecord r = lxtest::SoundCertificate();
        // Overrides SoundCertificate's number with the case's own.
        r.setText(Col::LN_CODE, lxtest::LnNumber(++n));
        c.stored(r);
        const std::int64_t id = store(r);
        load(registerFile({row("<LN_CODE>" + lxtest::LnNumber(n) + "</LN_CODE>" + c.fields)}));
        const auto back = repo->Refresh(id);
        ASSERT_TRUE(back);
        for (const auto &[column, text] : c.expected)
            EXPECT_EQ(back->text(column), text) << lx::ColumnOf(column).name;
    }
}

// Stored twice under one number (an old database): one certificate of that
// number is left, the first, with the file's values.
TEST_P(RegisterImport, TwoStoredWithTheFilesNumberLeaveOne)
{
    // Both stored copies keep SoundCertificate's number 777412154728 under different IDs; the
    // second is renamed Двойник. After the load only the first ID is left. It has the file's
    // surname and keeps ID_MKB10 77, which the file does not carry.
    lx::CertificateRecord r = lxtest::SoundCertificate();
    r.setInt(Col::ID_MKB10, 77);
    const std::int64_t first = store(r);
    r.setText(Col::SURNAME, "Двойник");
    store(r);
    const lx::RegisterImportResult loaded =
        load(registerFile({numbered("777412154728", "Замена")}));
    EXPECT_EQ(loaded.replaced, 1u);
    EXPECT_EQ(loaded.added, 0u);
    EXPECT_EQ(count(), "1");
    EXPECT_EQ(scalar("select ID from BD_HL"), std::to_string(first));
    EXPECT_EQ(surnames(), "Замена;");
    EXPECT_EQ(scalar("select ID_MKB10 from BD_HL"), "77");
}

// "Загрузка завершена" is shown only when what it reports is committed: a
// user acting on it, or another workstation, sees the certificates.
TEST_P(RegisterImport, TheEndMessageComesAfterTheCommit)
{
    // A message sink whose show counts certificates named Новый in a transaction of its own. The
    // count seen at the end message proves whether the rows were committed before it appeared.
    // askSecret always declines.
    class CommitProbe : public lx::IMessages
    {
    public:
        explicit CommitProbe(fb::Database &db) : m_db(db) {}
        lx::MsgResult show(const std::string &text, const std::string &, lx::MsgIcon,
                           lx::MsgButtons) override
        {
            // A transaction of its own sees only what was committed.
            fb::Transaction other(m_db);
            other.start();
            fb::Statement st(other, "select count(*) from BD_HL where SURNAME = 'Новый'");
            st.execute();
            // Records "message | count", or "?" if the count query returns no row.
            committedAtMessage.push_back(text + " | " + (st.fetch() ? st.text(0) : "?"));
            other.commit();
            return lx::MsgResult::Ok;
        }
        std::optional<std::string> askSecret(const std::string &, const std::string &) override
        {
            return std::nullopt;
        }
        std::vector<std::string> committedAtMessage;

    private:
        fb::Database &m_db;
    };
    // The stored number matches the first file row, so one row replaces and one adds. Both rows
    // are named Новый, so a count of 2 at the message means both were committed.
    store(lxtest::SoundCertificate()); // number 777412154728
    CommitProbe probe(db);
    // No o.commit is set here. The count of 2 shows the import still commits before the end
    // message.
    lx::RegisterImportOptions o;
    o.lpuId = lpuId;
    lx::LoadRegisterFile(
        *repo,
        registerFile({numbered("777412154728", "Новый"), numbered(lxtest::LnNumber(2), "Новый")}),
        o, probe);
    EXPECT_EQ(
        probe.committedAtMessage,
        std::vector<std::string>{"Загрузка завершена\r\nДобавлено ЛН: 1\r\nЗаменено ЛН: 1 | 2"});

    // A commit given by the caller is the one that runs, before the message.
    std::vector<std::string> order;
    // commitRetaining keeps the fixture's transaction open for the queries that follow. The
    // expected count 3 is the two earlier certificates plus this one.
    o.commit = [&] {
        order.push_back("commit");
        tr->commitRetaining();
    };
    CommitProbe second(db);
    lx::LoadRegisterFile(*repo, registerFile({numbered(lxtest::LnNumber(3), "Новый")}), o, second);
    ASSERT_EQ(second.committedAtMessage.size(), 1u);
    EXPECT_EQ(order, std::vector<std::string>{"commit"});
    EXPECT_EQ(second.committedAtMessage[0],
              "Загрузка завершена\r\nДобавлено ЛН: 1\r\nЗаменено ЛН: 0 | 3");
}

// Inside one file, the second row with the same number replaces the certificate the first row just
// added. Both rows still count as loaded.
TEST_P(RegisterImport, TwoRowsWithOneNumberLeaveTheSecond)
{
    const auto file = registerFile(
        {numbered(lxtest::LnNumber(1), "Первый"), numbered(lxtest::LnNumber(1), "Второй")});
    EXPECT_EQ(load(file).loaded, 2u);
    EXPECT_EQ(surnames(), "Второй;");
}

// The stored number "б/н" and a null number must not match anything. Both stored certificates
// stay, and both file rows are added as new ones.
TEST_P(RegisterImport, UnnumberedAndEmptyNumbersReplaceNothing)
{
    lx::CertificateRecord stored = lxtest::SoundCertificate();
    stored.setText(Col::LN_CODE, "б/н");
    stored.setText(Col::SURNAME, "Хранимый");
    store(stored);
    // The same record is stored again with no number. store gives it a new ID.
    stored.setNull(Col::LN_CODE);
    store(stored);
    const auto file =
        registerFile({numbered("б/н", "Новый"), row("<SURNAME>Безномерной</SURNAME>")});
    EXPECT_EQ(load(file).replaced, 0u);
    EXPECT_EQ(surnames(), "Хранимый;Хранимый;Новый;Безномерной;");
}

// The OGRN differs from the institution's, so the load throws before any row is written. The error
// text names both OGRNs, the stored surname is all that remains, and no message at all is shown.
TEST_P(RegisterImport, ADifferentOgrnChangesNothingAndNamesBoth)
{
    store(lxtest::SoundCertificate());
    const auto file =
        registerFile({numbered(lxtest::LnNumber(1), "Чужой"), numbered("777412154728", "Чужой")},
                     "1037739010891");
    try {
        load(file);
        FAIL() << "loaded";
    } catch (const lx::Error &e) {
        EXPECT_STREQ(e.what(), "Не совпадают ОГРН. У Вашего ЛПУ 1027700132195 в файле "
                               "1037739010891. Операция прервана.");
    }
    EXPECT_EQ(surnames(), "Иванова;");
    EXPECT_TRUE(messages.shown.empty());
}

// The second row has an element with no column, so the load asks a question. Answering Yes stops
// the load: the first row stays loaded, the second's replacement is not made, the third row is
// never read, and no end message follows.
TEST_P(RegisterImport, UnknownElementYesStopsAndKeepsTheStoredCertificate)
{
    store(lxtest::SoundCertificate()); // number 777412154728
    const auto file = registerFile(
        {numbered(lxtest::LnNumber(1), "Первый"),
         row("<LN_CODE>777412154728</LN_CODE><SURNAME>Замена</SURNAME><ODD_FIELD>1</ODD_FIELD>"),
         numbered(lxtest::LnNumber(3), "Третий")});
    messages.answers = {lx::MsgResult::Yes};
    const lx::RegisterImportResult r = load(file);
    EXPECT_TRUE(r.aborted);
    EXPECT_EQ(r.loaded, 1u);
    ASSERT_EQ(messages.shown.size(), 1u) << "no end message";
    // The question text is compared exactly, including how the element name is joined into it.
    EXPECT_EQ(messages.shown[0].text, "ПолеODD_FIELDв БД не найдено. Прервать загрузку?");
    EXPECT_EQ(messages.shown[0].caption, "Внимание");
    EXPECT_EQ(messages.shown[0].buttons, lx::MsgButtons::YesNo);
    EXPECT_EQ(surnames(), "Иванова;Первый;");
}

// Answering No loads the row without the unknown element. Only ODD_FIELD is asked about, so
// LN_VERSION, ID and IS_CLOSED are taken as known. The database still gives the key, and the
// certificate is stored closed.
TEST_P(RegisterImport, UnknownElementNoLoadsWithoutIt)
{
    const auto file = registerFile({row("<LN_CODE>" + lxtest::LnNumber(1) +
                                        "</LN_CODE><ODD_FIELD>1</ODD_FIELD><SURNAME>Первый</"
                                        "SURNAME><LN_VERSION>1</LN_VERSION><ID>99999</ID>"
                                        "<IS_CLOSED>0</IS_CLOSED>")});
    messages.answers = {lx::MsgResult::No};
    const lx::RegisterImportResult r = load(file);
    EXPECT_FALSE(r.aborted);
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{
                                    "ПолеODD_FIELDв БД не найдено. Прервать загрузку?",
                                    "Загрузка завершена\r\nДобавлено ЛН: 1\r\nЗаменено ЛН: 0"}));
    EXPECT_EQ(surnames(), "Первый;");
    EXPECT_EQ(count("ID = 99999"), "0") << "the database gives the key";
    EXPECT_EQ(count("IS_CLOSED = 1"), "1") << "every loaded certificate is closed";
}

TEST_P(RegisterImport, ARowThatIsNotSavedKeepsTheStoredCertificate)
{
    // When a row fails after the delete by number, the stored certificate must come back. Rows
    // loaded earlier in the same file stay: Первый is still present afterwards.
    store(lxtest::SoundCertificate()); // number 777412154728
    // Too long for SURNAME: the insert fails after the delete by number.
    const std::string tooLong(80, 'X');
    const auto dbFailure =
        registerFile({numbered(lxtest::LnNumber(1), "Первый"), numbered("777412154728", tooLong)});
    // The database's own error propagates, not an lx::Error.
    EXPECT_THROW(load(dbFailure), fb::Error);
    EXPECT_EQ(surnames(), "Иванова;Первый;");

    // A value its column cannot take.
    const auto badValue =
        registerFile({row("<LN_CODE>777412154728</LN_CODE><LN_DATE>not a date</LN_DATE>")});
    // A value that cannot be converted to its column's type fails as lx::Error, with the same
    // result in the database.
    EXPECT_THROW(load(badValue), lx::Error);
    EXPECT_EQ(surnames(), "Иванова;Первый;");
}

TEST_P(RegisterImport, AnEmptyRowsetLoadsNothing)
{
    // A head and tail with no rows is a valid file. It still gives the end message with both
    // counts at 0.
    EXPECT_EQ(load(registerFile({})).loaded, 0u);
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>{"Загрузка завершена\r\nДобавлено ЛН: 0\r\nЗаменено ЛН: 0"});
    EXPECT_EQ(count(), "0");
}

struct RefusedCase
{
    const char *name;
    std::string text;
    // Matched as a substring of what(), so the texts only need their telling part.
    std::string message; // a part of the error's text
};

// The XML declaration at the front is exactly 38 characters. The DTD cases drop it with
// substr(38), so their own declaration and DOCTYPE can come before LPU.
std::string wrap(const std::string &rows)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><LPU><ROWSET LPU_OGRN=\"1027700132195\">" +
           rows + "</ROWSET></LPU>";
}

std::vector<RefusedCase> refusedCases()
{
    // 40 nested elements inside LpuLn. The case expects the refusal for nesting that is too deep.
    std::string deep;
    for (int i = 0; i < 40; ++i)
        deep += "<d>";
    for (int i = 0; i < 40; ++i)
        deep += "</d>";
    // The cases cover an empty or blank file, broken XML, no ROWSET, and a ROW with no certificate
    // data after a valid one. They also cover deep nesting and three forms of DOCTYPE: an internal
    // entity, an external entity and an external DTD. All three DOCTYPE forms expect the same
    // refusal text.
    return {
        {"empty", "", "Данных не найдено. Проверьте файл"},
        {"blank", " \r\n ", "Данных не найдено. Проверьте файл"},
        {"not_xml", "<LPU><ROWSET>", "Файл не является корректным XML"},
        {"no_rowset", "<?xml version=\"1.0\"?><LPU><OPERATION>SET</OPERATION></LPU>",
         "В файле нет элемента ROWSET"},
        {"row_without_fields",
         wrap("<ROW><LpuLn><LN_CODE>" + lxtest::LnNumber(1) + "</LN_CODE></LpuLn></ROW><ROW/>"),
         "строка реестра без данных ЛН"},
        {"too_deep", wrap("<ROW><LpuLn><SURNAME>a</SURNAME>" + deep + "</LpuLn></ROW>"),
         "вложены глубже"},
        {"internal_entity",
         "<?xml version=\"1.0\"?><!DOCTYPE LPU [<!ENTITY e \"Внедрённый\">]>" +
             wrap("<ROW><LpuLn><SURNAME>&e;</SURNAME></LpuLn></ROW>").substr(38),
         "объявление DTD"},
        {"external_entity",
         "<?xml version=\"1.0\"?><!DOCTYPE LPU [<!ENTITY e SYSTEM \"/etc/hostname\">]>" +
             wrap("<ROW><LpuLn><SURNAME>&e;</SURNAME></LpuLn></ROW>").substr(38),
         "объявление DTD"},
        {"external_dtd",
         "<?xml version=\"1.0\"?><!DOCTYPE LPU SYSTEM \"http://127.0.0.1:9/x.dtd\">" +
             wrap("").substr(38),
         "объявление DTD"},
    };
}

// A separate name over the same fixture, so the refused files are reported as their own test.
class RegisterImportRefused : public RegisterImport
{
};

TEST_P(RegisterImportRefused, FilesOfAnotherShapeChangeNothing)
{
    store(lxtest::SoundCertificate());
    // After each refused file the stored certificate must be the only one, unchanged. A later case
    // therefore cannot hide an earlier partial load.
    for (const RefusedCase &c : refusedCases()) {
        SCOPED_TRACE(c.name);
        const auto file = dir / (std::string(c.name) + ".xml");
        lxtest::WriteFile(file, c.text);
        try {
            load(file);
            ADD_FAILURE() << "loaded";
        } catch (const lx::Error &e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(surnames(), "Иванова;");
    }
    // Over the size limit (a sparse file: no disk is used).
    const auto big = dir / "big.xml";
    lxtest::WriteFile(big, wrap(""));
    // The file starts as a valid empty register and is grown past kRegisterFileLimit by one byte.
    // It must be refused with lx::Error, and no message is shown.
    std::filesystem::resize_file(big, lx::kRegisterFileLimit + 1);
    EXPECT_THROW(load(big), lx::Error);
    EXPECT_TRUE(messages.shown.empty());
}

LX_ON_BOTH_ENGINES(RegisterImport);
LX_ON_BOTH_ENGINES(RegisterImportRefused);

} // namespace
