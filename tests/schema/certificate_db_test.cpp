// The certificate database made from nothing: versions, the upgrade step,
// the register counter, the triggers, the reference data and the built-in
// administrator.
#include "common/errors.h"
#include "dbadmin/database_create.h"
#include "fbdb/sql_script.h"
#include "tests/schema/schema_fixture.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <map>
#include <set>
#include <sstream>

using namespace schematest;

namespace {

// A database of the program's version, created once for the tests that only read or roll back.
class CertificateDb : public ::testing::Test
{
protected:
    // Creates one database of the current version for the whole suite. Each test then attaches to
    // it, works in one transaction and rolls that transaction back, so every test reads the file
    // exactly as the creation code left it. GoogleTest runs this before the first SetUp, which
    // needs s_dir to be set.
    static void SetUpTestSuite()
    {
        // The folder is kept on the heap so that it outlives every test in the suite; only
        // TearDownTestSuite deletes it.
        s_dir = new TempFolder;
        lx::dbadmin::createCertificateDatabase(localParams(*s_dir / "BDLPU.FDB"),
                                               lx::dbadmin::currentDatabaseVersion());
    }
    static void TearDownTestSuite()
    {
        // Deleting the folder removes the shared database after the last test; s_dir is then reset
        // so nothing can reach a deleted folder.
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override
    {
        // Every test gets a new attachment and a single transaction. exec and all queries go
        // through tr, so a test sees its own uncommitted inserts and updates.
        db.attach(localParams(*s_dir / "BDLPU.FDB"));
        tr = std::make_unique<fb::Transaction>(db);
    }
    void TearDown() override
    {
        // The transaction is released before the attachment it runs on is detached.
        tr.reset(); // rolls back: every test starts from the fresh database
        db.detach();
    }

    // Runs a statement without results inside the test's transaction. Nothing it does outlives the
    // test, because TearDown rolls back.
    void exec(const std::string &sql) { fb::executeImmediate(*tr, sql); }

    // Null outside the suite's lifetime. It is shared by all tests of the fixture.
    static TempFolder *s_dir;
    fb::Database db;
    std::unique_ptr<fb::Transaction> tr;
};

TempFolder *CertificateDb::s_dir = nullptr;

// Writes each byte as two lowercase digits, high nibble first, so the output is always 2n
// characters long. For example, the byte 0xA5 gives "a5". This is how a freshly derived key is
// compared with the stored hex text.
std::string hex(const unsigned char *p, std::size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

// Reads the text two characters at a time. An odd trailing character is dropped because the loop
// needs i + 1 < size, so "a5f" gives {0xA5}. A pair with no hex digit makes std::stoi throw
// std::invalid_argument.
std::vector<unsigned char> unhex(const std::string &s)
{
    std::vector<unsigned char> out;
    for (std::size_t i = 0; i + 1 < s.size(); i += 2)
        out.push_back(static_cast<unsigned char>(std::stoi(s.substr(i, 2), nullptr, 16)));
    return out;
}

// std::getline cuts at each separator. Empty fields between separators are kept, but a trailing
// separator adds no empty last field, so "a$$b$" gives {"a", "", "b"}. Empty input gives an empty
// vector.
std::vector<std::string> splitOn(const std::string &s, char sep)
{
    std::vector<std::string> parts;
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, sep))
        parts.push_back(part);
    return parts;
}

// Everything about the user-made metadata that two equal schemas share.
std::vector<std::string> metadataOf(fb::Transaction &tr)
{
    // Each query turns one kind of schema object into one text row per object: columns with type,
    // length, scale, nullability and default; procedure parameters and source; triggers with type
    // and source; index segments; constraints; generators. Only objects with system flag 0 are
    // taken, so the engine's own catalog never enters the comparison.
    std::vector<std::string> all;
    const std::vector<std::string> queries = {
        // tables and columns with their types, sizes, nullability and defaults
        "select trim(rf.rdb$relation_name) || '.' || trim(rf.rdb$field_name) || ' ' ||"
        " f.rdb$field_type || '/' || coalesce(f.rdb$field_sub_type, 0) || '/' ||"
        " coalesce(f.rdb$character_length, f.rdb$field_length) || '/' || "
        "coalesce(f.rdb$field_scale, 0) ||"
        " ' null:' || coalesce(rf.rdb$null_flag, 0) || ' default:' ||"
        " coalesce(cast(rf.rdb$default_source as varchar(200)), '')"
        " from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source"
        " where coalesce(rf.rdb$system_flag, 0) = 0",
        // procedures with their parameters
        "select trim(p.rdb$procedure_name) || '(' || pp.rdb$parameter_type || ':' ||"
        " trim(pp.rdb$parameter_name) || ' ' || f.rdb$field_type || ')'"
        " from rdb$procedures p join rdb$procedure_parameters pp"
        " on pp.rdb$procedure_name = p.rdb$procedure_name"
        " join rdb$fields f on f.rdb$field_name = pp.rdb$field_source"
        " where coalesce(p.rdb$system_flag, 0) = 0",
        "select trim(rdb$procedure_name) || ':' || cast(rdb$procedure_source as varchar(8000))"
        " from rdb$procedures where coalesce(rdb$system_flag, 0) = 0",
        // triggers with their source
        "select trim(rdb$trigger_name) || ' on ' || trim(rdb$relation_name) || ' type ' ||"
        " rdb$trigger_type || ':' || cast(rdb$trigger_source as varchar(8000))"
        " from rdb$triggers where coalesce(rdb$system_flag, 0) = 0",
        // indexes and their segments
        "select trim(i.rdb$index_name) || ' on ' || trim(i.rdb$relation_name) || ' unique ' ||"
        " coalesce(i.rdb$unique_flag, 0) || ' ' || trim(s.rdb$field_name) || '#' || "
        "s.rdb$field_position"
        " from rdb$indices i join rdb$index_segments s on s.rdb$index_name = i.rdb$index_name"
        " where coalesce(i.rdb$system_flag, 0) = 0",
        // constraints
        "select trim(rdb$constraint_name) || ' ' || trim(rdb$constraint_type) || ' ' ||"
        " trim(rdb$relation_name) from rdb$relation_constraints"
        " where rdb$constraint_name not starting with 'INTEG_'",
        // generators
        "select trim(rdb$generator_name) from rdb$generators where coalesce(rdb$system_flag, 0) = "
        "0",
    };
    // The rows of all queries are collected into one list. The prefix each query writes (name,
    // "on", "unique", "(") keeps rows of different kinds apart.
    for (const auto &q : queries) {
        std::vector<std::string> rows = column(tr, q);
        all.insert(all.end(), rows.begin(), rows.end());
    }
    // Sorting makes the comparison independent of the order in which the engine returns rows or in
    // which the scripts created objects. Duplicates are kept, so an object created twice still
    // makes two schemas differ.
    std::sort(all.begin(), all.end());
    return all;
}

} // namespace

// Builds a fresh database for every version from 10 up to the current one. Each must report its
// own number through LANERIX_GET_VER, use WIN1251 as its default character set and use SQL dialect
// 3.
TEST(CertificateDbVersions, EachVersionAnswersItsNumber)
{
    for (int version = 10; version <= lx::dbadmin::currentDatabaseVersion(); ++version) {
        SCOPED_TRACE(version);
        // A new folder is made for each version, so each creation starts in an empty directory. It
        // is removed when the iteration ends.
        TempFolder dir;
        lx::dbadmin::createCertificateDatabase(localParams(dir / "BDLPU.FDB"), version);
        fb::Database db;
        db.attach(localParams(dir / "BDLPU.FDB"));
        fb::Transaction tr(db);
        EXPECT_EQ(column(tr, "select VER from LANERIX_GET_VER"),
                  std::vector<std::string>{std::to_string(version)});
        EXPECT_EQ(scalar(tr, "select rdb$character_set_name from rdb$database"), "WIN1251");
        EXPECT_EQ(scalar(tr, "select mon$sql_dialect from mon$database"), "3");
    }
}

// Checks both neighbours of the supported range, 9 and current + 1. Each must throw lx::Error, and
// no database file may be left behind, not even a partly built one.
TEST(CertificateDbVersions, UnknownVersionIsRefusedAndNothingIsCreated)
{
    for (int version : {9, lx::dbadmin::currentDatabaseVersion() + 1}) {
        SCOPED_TRACE(version);
        TempFolder dir;
        EXPECT_THROW(
            lx::dbadmin::createCertificateDatabase(localParams(dir / "BDLPU.FDB"), version),
            lx::Error);
        EXPECT_FALSE(std::filesystem::exists(dir / "BDLPU.FDB"));
    }
}

// Every update step, run on its own as its package runs it, turns a database of
// one version into exactly what a new database of the next version is, and
// keeps the work done before it.
TEST(CertificateDbVersions, EachUpgradeStepGivesTheNextVersionAndKeepsTheData)
{
    // Each pass makes two databases: one created at version from and then upgraded by a single
    // step, and one created directly at from + 1. The upgraded one must end with the same metadata
    // as the fresh one and still hold the rows written before the step.
    for (int from = 10; from < lx::dbadmin::currentDatabaseVersion(); ++from) {
        SCOPED_TRACE(from);
        TempFolder dir;
        lx::dbadmin::createCertificateDatabase(localParams(dir / "old.fdb"), from);
        lx::dbadmin::createCertificateDatabase(localParams(dir / "new.fdb"), from + 1);

        fb::Database oldDb;
        oldDb.attach(localParams(dir / "old.fdb"));
        {
            fb::Transaction tr(oldDb);
            // These rows are committed before the step runs. The checks afterwards can then tell
            // whether the script kept them.
            fb::executeImmediate(tr, "insert into BD_HL (LN_CODE, SURNAME, IS_CLOSED) "
                                     "values ('123456789012', 'Петров', 1)");
            fb::executeImmediate(tr,
                                 "insert into BD_EMPLOYEE (IDENT_NO, SURNAME, FIRSTNAME, "
                                 "USER_LOGIN, USER_ROLE) values (7, 'Сидоров', 'Иван', 'sid', 1)");
            fb::executeImmediate(
                tr, "insert into KL_LPU (LPU_NAME, LPU_OGRN) values ('ГБУЗ', '1027700000001')");
            tr.commit();
        }
        {
            fb::Transaction tr(oldDb);
            // The last script that certificateScripts lists for version from + 1 is taken as the
            // upgrade step. embeddedSqlScript returns its text, and an empty result stops this
            // pass.
            const std::string_view stepName = lx::dbadmin::certificateScripts(from + 1).back();
            const std::string_view step = lx::dbadmin::embeddedSqlScript(stepName);
            ASSERT_FALSE(step.empty());
            // The script is split into statements with an empty set of extra options, and all of
            // them run in this transaction.
            fb::runScript(tr, fb::splitScript(step, {}, std::string(stepName)));
            // The script can finish the transaction itself, so it is committed only while still
            // active.
            if (tr.isActive())
                tr.commit();
        }

        fb::Database newDb;
        newDb.attach(localParams(dir / "new.fdb"));
        // Both transactions start after the upgrade was committed, so oldTr sees the upgraded
        // schema.
        fb::Transaction oldTr(oldDb), newTr(newDb);
        EXPECT_EQ(scalar(oldTr, "select VER from LANERIX_GET_VER"), std::to_string(from + 1));
        const std::vector<std::string> upgraded = metadataOf(oldTr);
        const std::vector<std::string> fresh = metadataOf(newTr);
        // Requiring more than 200 rows means two empty or nearly empty results cannot pass as
        // equal.
        EXPECT_GT(fresh.size(), 200u);
        EXPECT_EQ(upgraded, fresh);

        EXPECT_EQ(column(oldTr, "select SURNAME || ' ' || IS_CLOSED from BD_HL"),
                  std::vector<std::string>{"Петров 1"});
        // From version 12 on, the table has ROW_VERSION, and rows that existed before the step
        // must read 1.
        if (from + 1 >= 12)
            EXPECT_EQ(column(oldTr, "select ROW_VERSION from BD_HL"), std::vector<std::string>{"1"})
                << "rows written before count their changes from 1";
        // The built-in administrator must be there next to the inserted employee. It comes first
        // when ordered by ID, has PRNLEFT 1, and the row inserted without PRNLEFT must read 0.
        EXPECT_EQ(column(oldTr, "select USER_LOGIN || ' ' || PRNLEFT from BD_EMPLOYEE order by ID"),
                  (std::vector<std::string>{"admin 1", "sid 0"}));
        // The only institution, inserted without NOW_LPU, must come out as the current one.
        EXPECT_EQ(column(oldTr, "select LPU_NAME || ' ' || NOW_LPU from KL_LPU"),
                  std::vector<std::string>{"ГБУЗ 1"});
    }
}

// Every known column must exist with at least the listed character length, and the table may have
// no other columns. Non-text columns have no character length and are read as 0, so a required
// width of 0 always passes the length check.
TEST_F(CertificateDb, CertificateTableHasEveryColumnWideEnoughForItsEntry)
{
    // Column and the number of characters the editor or the value needs (0: not text).
    std::map<std::string, int> columns = {
        {"ID", 0},
        {"SURNAME", 28},
        {"NAME", 28},
        {"PATRONIMIC", 28},
        {"EMPLOYER", 29},
        {"EMPL_FLAG", 0},
        {"LN_CODE", 12},
        {"PREV_LN_CODE", 12},
        {"PRIMARY_FLAG", 0},
        {"DUPLICATE_FLAG", 0},
        {"LN_DATE", 0},
        {"LPU_NAME", 38},
        {"LPU_ADDRESS", 38},
        {"LPU_ADDRESS_KLADR", 18},
        {"LPU_ADDR_A1", 1},
        {"LPU_ADDR_A2", 1},
        {"LPU_ADDR_A3", 1},
        {"LPU_ADDR_A4", 1},
        {"LPU_ADDR_A5", 1},
        {"LPU_ADDR_HOUSE", 1},
        {"LPU_ADDR_BUILDING", 1},
        {"LPU_ADDR_FLAT", 1},
        {"LPU_ADDR_POST_INDEX", 6},
        {"LPU_OGRN", 15},
        {"BIRTHDAY", 0},
        {"GENDER", 0},
        {"REASON1", 2},
        {"REASON2", 3},
        {"REASON3", 2},
        {"PARENT_CODE", 12},
        {"DATE1", 0},
        {"DATE2", 0},
        {"VOUCHER_NO", 7},
        {"VOUCHER_OGRN", 15},
        {"PREGN12W_FLAG", 0},
        {"HOSPITAL_DT1", 0},
        {"HOSPITAL_DT2", 0},
        {"HOSPITAL_BREACH_CODE", 2},
        {"HOSPITAL_BREACH_DT", 0},
        {"MSE_DT1", 0},
        {"MSE_DT2", 0},
        {"MSE_DT3", 0},
        {"MSE_INVALID_GROUP", 0},
        {"MSE_INVALID_DAYS", 0},
        {"MSE_RESULT", 2},
        {"OTHER_STATE_DT", 0},
        {"RETURN_DATE_LPU", 0},
        {"NEXT_LN_CODE", 12},
        {"NO_HISTILL", 10},
        {"VERSION", 0},
        {"BOZ_FLAG", 0},
        {"ID_EMPL", 0},
        {"IS_CLOSED", 0},
        {"CREATE_USER", 26},
        {"CREATE_DATE", 0},
        {"MODIFY_USER", 26},
        {"MODIFY_DATE", 0},
        {"CLOSE_USER", 26},
        {"CLOSE_DATE", 0},
        {"ID_MKB10", 0},
        {"AGE_TO_REP", 0},
        {"BATCHNO", 26},
        {"SNILS", 11},
        // Kept by the database, read with the row and named by every save.
        {"ROW_VERSION", 0},
    };
    // Builds the two repeated caregiver groups, for example SERV2_FIO, which must hold 39
    // characters.
    for (const char *n : {"1", "2"}) {
        const std::string s = std::string("SERV") + n + "_";
        columns[s + "AGE"] = 0;
        columns[s + "MM"] = 0;
        columns[s + "RELATION_CODE"] = 2;
        columns[s + "FIO"] = 39;
        columns[s + "DAYS"] = 0;
    }
    // Builds the three treatment-period groups TREAT1_ to TREAT3_. Each DOCTOR_ROLE must hold 9
    // characters.
    for (const char *n : {"1", "2", "3"}) {
        const std::string t = std::string("TREAT") + n + "_";
        columns[t + "DT1"] = 0;
        columns[t + "DT2"] = 0;
        columns[t + "DOCTOR_ROLE"] = 9;
        columns[t + "DOCTOR"] = 14;
        columns[t + "DOC_ID"] = 1;
        columns[t + "DOCTOR2_ROLE"] = 9;
        columns[t + "CHAIRMAN_VK"] = 14;
        columns[t + "DOC2_ID"] = 1;
    }

    // Lists each column of BD_HL with the character length of its domain. That length is null for
    // non-text types.
    fb::Statement st(*tr, "select trim(rf.rdb$field_name), f.rdb$character_length"
                          " from rdb$relation_fields rf"
                          " join rdb$fields f on f.rdb$field_name = rf.rdb$field_source"
                          " where rf.rdb$relation_name = 'BD_HL'");
    st.execute();
    std::map<std::string, int> have;
    while (st.fetch())
        have[st.text(0)] = st.isNull(1) ? 0 : st.int32(1);
    for (const auto &[name, width] : columns) {
        SCOPED_TRACE(name);
        // A missing column stops the test at once, because have[name] on the next check would
        // otherwise add it as 0.
        ASSERT_TRUE(have.count(name));
        EXPECT_GE(have[name], width);
    }
    // Every listed column is already known to exist, so equal sizes mean the table has no extra
    // columns.
    EXPECT_EQ(have.size(), columns.size()) << "columns the program does not know";
}

// Only an index whose first segment (position 0) is the column counts. An index with the column in
// a later position does not pass.
TEST_F(CertificateDb, NumberColumnsAreIndexed)
{
    for (const char *col : {"LN_CODE", "PREV_LN_CODE", "NEXT_LN_CODE"}) {
        SCOPED_TRACE(col);
        // A lookup by number needs an index that starts with the column.
        EXPECT_NE(
            scalar(*tr, std::string("select count(*) from rdb$indices i join rdb$index_segments s"
                                    " on s.rdb$index_name = i.rdb$index_name"
                                    " where i.rdb$relation_name = 'BD_HL'"
                                    " and s.rdb$field_name = '") +
                            col + "' and s.rdb$field_position = 0"),
            "0");
    }
}

// GET_LAST_REESTR(day) answers one more than the largest register number of that day found in
// BATCHNO, or 1 when there is none. For example, registers _01, _01, _07 and _03 give 7 + 1 = 8,
// and _123 gives 124. The number is read from the date part of the name only, so the institution
// part does not matter. "2024_05_03" is not 5 March, and names with another prefix or a
// non-numeric number are ignored.
TEST_F(CertificateDb, RegisterCounterGivesTheNextNumberOfTheDay)
{
    struct Case
    {
        const char *name;
        // Each entry is one certificate. A repeated name means several certificates in one
        // register.
        std::vector<std::string> batches; // BATCHNO of certificates (one each)
        const char *day;
        const char *next;
    };
    const std::vector<Case> cases = {
        {"no register at all", {}, "2024-03-05", "1"},
        {"registers of other days only",
         {"L_1234567890_2024_03_04_05", "L_1234567890_2024_03_06_09"},
         "2024-03-05",
         "1"},
        {"one register of the day", {"L_1234567890_2024_03_05_01"}, "2024-03-05", "2"},
        {"several certificates in registers of the day",
         {"L_1234567890_2024_03_05_01", "L_1234567890_2024_03_05_01", "L_1234567890_2024_03_05_07",
          "L_1234567890_2024_03_05_03"},
         "2024-03-05",
         "8"},
        {"numbers past two digits", {"L_1234567890_2024_03_05_123"}, "2024-03-05", "124"},
        {"other institutions' registers count too",
         {"L_1111111111_2024_03_05_02", "L_2222222222_2024_03_05_04"},
         "2024-03-05",
         "5"},
        {"names of another shape are not counted",
         {"L_1234567890_2024_03_05_x1", "manual_2024_03_05_09", "L_1234567890_2024_03_05_02"},
         "2024-03-05",
         "3"},
        {"day and month are not mixed up", {"L_1234567890_2024_05_03_06"}, "2024-03-05", "1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The table is cleared within the same transaction, so no case sees the rows of the one
        // before it.
        exec("delete from BD_HL");
        for (const auto &b : c.batches) {
            fb::Statement ins(
                *tr, "insert into BD_HL (LN_CODE, IS_CLOSED, BATCHNO) values ('1', 1, :B)");
            ins.setText("B", b);
            ins.execute();
        }
        fb::Statement q(*tr, "select * from GET_LAST_REESTR(:D)");
        q.setText("D", c.day);
        q.execute();
        // The procedure must return a row even with no registers, as the first case, which expects
        // "1", shows.
        ASSERT_TRUE(q.fetch());
        EXPECT_EQ(q.text(0), c.next);
    }
}

TEST_F(CertificateDb, RegisterCounterAcceptsNowForToday)
{
    // The day is taken from the server, not from the test machine, because the procedure counts by
    // the server's date.
    const std::string today = serverToday(*tr); // yyyy-mm-dd
    std::string mark = today;
    // Register names write the date with underscores, so yyyy-mm-dd becomes yyyy_mm_dd.
    std::replace(mark.begin(), mark.end(), '-', '_');
    fb::Statement ins(*tr, "insert into BD_HL (LN_CODE, BATCHNO) values ('1', :B)");
    ins.setText("B", "L_1234567890_" + mark + "_04");
    ins.execute();
    // The counter and the day it counted for come from one statement, so one
    // clock: past midnight the new day has no register yet.
    const std::string got = scalar(*tr, "select r.REESTR_NUM || ' ' || cast(current_date as "
                                        "varchar(10)) from GET_LAST_REESTR('now') r");
    // Register _04 of today gives "5". If midnight passed between reading the day and the query,
    // the new day has no register, so "1" together with the then-current day is accepted as well.
    EXPECT_TRUE(got == "5 " + today || got == "1 " + serverToday(*tr)) << got;
}

TEST_F(CertificateDb, CertificateDatesAreKeptByTheDatabase)
{
    // Each change returns the stamped dates together with the day the
    // database stamped them on (the same statement, so the same clock); the
    // expected text is then made from that day: open "D D -", closed "D D D".
    struct Step
    {
        const char *sql;
        const char *expected; // D stands for the stamping day
    };
    const Step steps[] = {
        {"insert into BD_HL (LN_CODE, IS_CLOSED) values ('A', 0)", "D D -"},
        {"update BD_HL set IS_CLOSED = 1 where LN_CODE = 'A'", "D D D"},
        // Reopening clears the closing day.
        {"update BD_HL set IS_CLOSED = 0 where LN_CODE = 'A'", "D D -"},
        {"insert into BD_HL (LN_CODE, IS_CLOSED) values ('B', 1)", "D D D"},
        // The program writes back the values it read; old ones in place are kept.
        {"insert into BD_HL (LN_CODE, IS_CLOSED, CREATE_DATE, CLOSE_DATE) "
         "values ('C', 1, '2020-01-10', '2020-02-01')",
         "2020-01-10 D 2020-02-01"},
        {"update BD_HL set CREATE_DATE = null, SURNAME = 'X' where LN_CODE = 'C'",
         "2020-01-10 D 2020-02-01"},
    };
    // A RETURNING clause reads back the three stamped dates and current_date in one row, with '|'
    // between them. Each D in the expected text is replaced by that day, so with the day
    // 2024-03-05, "D D -" becomes "2024-03-05 2024-03-05 -".
    for (const Step &step : steps) {
        const std::string row =
            scalar(*tr, std::string(step.sql) +
                            " returning coalesce(cast(CREATE_DATE as varchar(10)), '-') || ' ' ||"
                            " coalesce(cast(MODIFY_DATE as varchar(10)), '-') || ' ' ||"
                            " coalesce(cast(CLOSE_DATE as varchar(10)), '-') || '|' ||"
                            " cast(current_date as varchar(10))");
        // The dates never contain '|', so the text after the first '|' is exactly the stamping
        // day.
        const std::string day = row.substr(row.find('|') + 1);
        std::string expected;
        for (const char *c = step.expected; *c; ++c)
            expected += *c == 'D' ? day : std::string(1, *c);
        EXPECT_EQ(row.substr(0, row.find('|')), expected) << step.sql;
    }

    // A row given only a number must get its key and the defaults from the database: IS_CLOSED 0,
    // EMPL_FLAG 1, GENDER 0.
    exec("insert into BD_HL (LN_CODE) values ('D')");
    EXPECT_EQ(scalar(*tr, "select ID from BD_HL where LN_CODE = 'D'") != "", true);
    EXPECT_EQ(scalar(*tr, "select IS_CLOSED || ' ' || EMPL_FLAG || ' ' || GENDER"
                          " from BD_HL where LN_CODE = 'D'"),
              "0 1 0");
}

// After every statement exactly one row has NOW_LPU = 1, and no row holds any other value than 0
// or 1. Traced: the first row A becomes current by itself. B is added without the flag. C with 1
// takes over. B with 1 takes over. Clearing the only current row, or all rows, keeps B current. A
// renamed row stays current. 5 makes A current and is stored as 1. Deleting A hands the flag to
// the remaining B2. The last step sets every row to 1 and only requires a single winner.
TEST_F(CertificateDb, ExactlyOneInstitutionIsCurrent)
{
    struct Step
    {
        const char *sql;
        const char *current; // LPU_NAME of the one current row afterwards
    };
    const std::vector<Step> steps = {
        {"insert into KL_LPU (LPU_NAME, LPU_OGRN) values ('A', '1')", "A"},
        {"insert into KL_LPU (LPU_NAME, LPU_OGRN) values ('B', '1')", "A"},
        {"insert into KL_LPU (LPU_NAME, LPU_OGRN, NOW_LPU) values ('C', '1', 1)", "C"},
        {"update KL_LPU set NOW_LPU = 1 where LPU_NAME = 'B'", "B"},
        {"update KL_LPU set NOW_LPU = 0 where LPU_NAME = 'B'", "B"},
        {"update KL_LPU set NOW_LPU = 0", "B"},
        {"update KL_LPU set LPU_NAME = 'B2' where LPU_NAME = 'B'", "B2"},
        {"update KL_LPU set NOW_LPU = 5 where LPU_NAME = 'A'", "A"},
        {"delete from KL_LPU where LPU_NAME = 'A'", "B2"},
        {"insert into KL_LPU (LPU_NAME, LPU_OGRN, NOW_LPU) values ('D', '1', 0)", "B2"},
        {"update KL_LPU set NOW_LPU = 1", nullptr},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.sql);
        exec(s.sql);
        const auto current = column(*tr, "select LPU_NAME from KL_LPU where NOW_LPU = 1");
        ASSERT_EQ(current.size(), 1u);
        if (s.current) {
            EXPECT_EQ(current.front(), s.current);
        }
        EXPECT_EQ(scalar(*tr, "select count(*) from KL_LPU where NOW_LPU not in (0, 1)"), "0");
    }
    // Deleting every row must be allowed, so the one-current rule only applies while the table has
    // rows.
    exec("delete from KL_LPU");
    EXPECT_EQ(scalar(*tr, "select count(*) from KL_LPU"), "0");
}

TEST_F(CertificateDb, ReferenceCodesArePresent)
{
    // Zero-pads each number to width digits, so range(1, 15, 2) gives "01" to "15" and range(17,
    // 21, 3) gives "017" to "021". The width must be at least the number of digits.
    auto range = [](int from, int to, int width) {
        std::vector<std::string> v;
        for (int i = from; i <= to; ++i) {
            std::string s = std::to_string(i);
            v.push_back(std::string(width - s.size(), '0') + s);
        }
        return v;
    };
    struct Case
    {
        const char *name;
        std::string sql;
        std::vector<std::string> codes;
    };
    // Each query must return exactly these codes in order, so a missing or extra code in a range
    // fails.
    const std::vector<Case> cases = {
        {"causes", "select CODE from KL_CAUSE_DISABILITY where IS_DOPCODE = 0 order by CODE",
         range(1, 15, 2)},
        {"additional causes",
         "select CODE from KL_CAUSE_DISABILITY where IS_DOPCODE = 1 order by CODE",
         range(17, 21, 3)},
        {"relations", "select CODE from KL_RELATIVE_LINK order by CODE", range(38, 42, 2)},
        {"breaches", "select CODE from KL_VIOLATION_TREATMENT order by CODE", range(23, 28, 2)},
        {"outcomes", "select CODE from KL_STATUS_DISABILITY order by CODE", range(31, 37, 2)},
        // The titles the editor's pregnancy filter names must exist.
        {"doctor titles",
         "select CODE from KL_CODETITLE_DOCTOR where CODE in "
         "(2001,3009,3010,3036,3074,4005,4006,4007,4009,4010,4011,4012,7103,7301) order by CODE",
         {"2001", "3009", "3010", "3036", "3074", "4005", "4006", "4007", "4009", "4010", "4011",
          "4012", "7103", "7301"}},
        {"chairman's title",
         "select SHORT_NAME from KL_CODETITLE_DOCTOR where SHORT_NAME = 'Пред ВК'",
         {"Пред ВК"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(column(*tr, c.sql), c.codes);
    }
    // Every entry has a name and is offered (no expiry).
    for (const char *t : {"KL_CAUSE_DISABILITY", "KL_RELATIVE_LINK", "KL_VIOLATION_TREATMENT",
                          "KL_STATUS_DISABILITY", "KL_CODETITLE_DOCTOR"}) {
        SCOPED_TRACE(t);
        // The doctor-title table keeps its name in FULL_NAME. The other tables use NAME.
        const std::string name = std::string(t) == "KL_CODETITLE_DOCTOR" ? "FULL_NAME" : "NAME";
        EXPECT_EQ(scalar(*tr, std::string("select count(*) from ") + t + " where coalesce(" + name +
                                  ", '') = '' or DATE_EXPIRY is not null"),
                  "0");
    }
    // The longest short title is 9 characters. That is the width each TREATn_DOCTOR_ROLE column
    // must hold in the width test above.
    EXPECT_EQ(scalar(*tr, "select max(char_length(SHORT_NAME)) from KL_CODETITLE_DOCTOR"), "9");
}

TEST_F(CertificateDb, IcdClassifierHasThreeLevelsAndCodesTheTreeLeavesOut)
{
    // Every code hangs under a block that hangs under a class of the same number.
    EXPECT_EQ(scalar(*tr, "select count(*) from KL_MKB10 c"
                          " left join KL_MKB10 b on b.ID = c.PARENT"
                          " left join KL_MKB10 k on k.ID = b.PARENT"
                          " where coalesce(c.CODE, '') <> '' and not (k.PARENT = 0"
                          " and coalesce(b.CODE, '') = '' and coalesce(k.CODE, '') = ''"
                          " and b.NO_BLOCK = c.NO_BLOCK and k.NO_CLASS = c.NO_CLASS"
                          " and b.NO_CLASS = c.NO_CLASS)"),
              "0");
    // Every codeless row that is not a root must be a block lying directly under a class. Counting
    // blocks under roots must therefore equal counting all codeless non-root rows.
    EXPECT_EQ(
        scalar(*tr, "select count(*) from KL_MKB10 b join KL_MKB10 k on k.ID = b.PARENT"
                    " where k.PARENT = 0 and coalesce(b.CODE, '') = ''"),
        scalar(*tr, "select count(*) from KL_MKB10 where coalesce(CODE, '') = '' and PARENT <> 0"));
    // The classifier needs at least three class rows (PARENT = 0).
    EXPECT_GE(std::stoi(scalar(*tr, "select count(*) from KL_MKB10 where PARENT = 0")), 3);

    // Codes present in the table that the tree query excludes, and codes it keeps.
    const auto codes = column(*tr, "select CODE from KL_MKB10 where coalesce(CODE, '') <> ''");
    const std::set<std::string> have(codes.begin(), codes.end());
    // These codes must be stored, even though the tree query leaves them out.
    for (const char *excluded : {"I84.0", "C14.1", "K35.0", "R50.0"})
        EXPECT_TRUE(have.count(excluded)) << excluded;
    EXPECT_GE(have.size(), 10u);

    // New rows get keys after the starter set.
    exec("insert into KL_MKB10 (PARENT, NAME, NO_CLASS) values (0, 'X', 99)");
    EXPECT_EQ(scalar(*tr, "select count(*) from KL_MKB10 where NAME = 'X' and ID > "
                          "(select max(ID) from KL_MKB10 where NAME <> 'X')"),
              "1");
}

// Exactly one row has a negative ID: the administrator, with ID -1, login admin, role 0 and
// PRNLEFT 1. Its password is stored as four '$'-separated fields: scheme, iteration count, a salt
// of 16 bytes in hex and a key of 32 bytes in hex (64 characters).
TEST_F(CertificateDb, BuiltInAdministratorHasAHashedPassword)
{
    fb::Statement st(*tr, "select ID, USER_LOGIN, USER_PASSW, USER_ROLE, PRNLEFT from BD_EMPLOYEE"
                          " where ID < 0");
    st.execute();
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st.int32(0), -1);
    EXPECT_EQ(st.text(1), "admin");
    EXPECT_EQ(st.int32(3), 0);
    EXPECT_EQ(st.int32(4), 1);
    const std::string stored = st.text(2);
    // A second row with a negative ID fails here.
    EXPECT_FALSE(st.fetch());

    const auto parts = splitOn(stored, '$');
    ASSERT_EQ(parts.size(), 4u) << stored;
    EXPECT_EQ(parts[0], "pbkdf2-sha256");
    EXPECT_EQ(parts[1], "100000");
    const std::vector<unsigned char> salt = unhex(parts[2]);
    ASSERT_EQ(salt.size(), 16u);
    ASSERT_EQ(parts[3].size(), 64u);
    // Derives PBKDF2-HMAC-SHA256 with the stored salt and 100000 iterations for two one-character
    // candidates. Only the first may reproduce the stored key, which shows the stored value is a
    // real hash and not a value any input would match.
    for (const char *password : {"1", "2"}) {
        unsigned char out[32];
        ASSERT_EQ(PKCS5_PBKDF2_HMAC(password, 1, salt.data(), static_cast<int>(salt.size()), 100000,
                                    EVP_sha256(), sizeof out, out),
                  1);
        // Compares two booleans, so the check passes when the key matches the first candidate and
        // fails to match the second.
        EXPECT_EQ(hex(out, sizeof out) == parts[3], std::string(password) == "1") << password;
    }
}

// TREAT1_DOCTOR_ROLE must copy SHORT_NAME of the title that ID_ROLE points to, on insert and on
// change of post, and must follow a later rename of that title. A new employee gets IS_CHIEF 0 and
// PRNLEFT 0.
TEST_F(CertificateDb, StaffTitleFollowsThePost)
{
    exec("insert into BD_EMPLOYEE (IDENT_NO, SURNAME, FIRSTNAME, ID_ROLE) values (5, 'Иванова', "
         "'Анна',"
         " (select ID from KL_CODETITLE_DOCTOR where CODE = '3009'))");
    EXPECT_EQ(scalar(*tr, "select TREAT1_DOCTOR_ROLE from BD_EMPLOYEE where IDENT_NO = 5"),
              "АКУШ ГИН");
    exec("update BD_EMPLOYEE set ID_ROLE = (select ID from KL_CODETITLE_DOCTOR where CODE = '3036')"
         " where IDENT_NO = 5");
    EXPECT_EQ(scalar(*tr, "select TREAT1_DOCTOR_ROLE from BD_EMPLOYEE where IDENT_NO = 5"),
              "ТЕРАП ОБЩ");
    exec("update KL_CODETITLE_DOCTOR set SHORT_NAME = 'Врач ОП' where CODE = '3036'");
    EXPECT_EQ(scalar(*tr, "select TREAT1_DOCTOR_ROLE from BD_EMPLOYEE where IDENT_NO = 5"),
              "Врач ОП");
    EXPECT_EQ(scalar(*tr, "select IS_CHIEF || ' ' || PRNLEFT from BD_EMPLOYEE where IDENT_NO = 5"),
              "0 0");
}
