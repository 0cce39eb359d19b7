// Every statement of the certificate repository against a fresh database.
#include "common/messages.h"
#include "repository_fixture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

namespace {

using lx::Col;
using lx::ColumnKind;
using lx::NumberColumn;
using lxtest::D;

// Test fixture over lxtest::RepositoryTest, whose repo, tr, scalar and exec members the tests here
// use; each test starts from a fresh database, which is why scalar queries without a where clause
// read back the one row the test wrote.
class CertificateRepositoryTest : public lxtest::RepositoryTest
{
protected:
    // A certificate with every column the program writes filled with a value
    // of its own, texts in Cyrillic.
    lx::CertificateRecord fullRecord(std::int64_t id)
    {
        // n numbers the columns from 1 in CertificateColumns order, so neighbouring columns get
        // distinct values; a Date column at n = 3 gets D(2003, 4, 4), and the moduli keep the
        // month in 1..12 and the day in 1..28, which is valid in every month.
        lx::CertificateRecord r;
        int n = 0;
        for (const auto &c : lx::CertificateColumns()) {
            // The result is dereferenced without a check, so every name CertificateColumns lists
            // must be found by FindCertificateColumn.
            const Col col = *lx::FindCertificateColumn(c.name);
            ++n;
            switch (c.kind) {
            case ColumnKind::Text:
                r.setText(col, "Ёж№" + std::to_string(n));
                break;
            case ColumnKind::Date:
                r.setDate(col, D(2000 + n % 20, 1 + n % 12, 1 + n % 28));
                break;
            case ColumnKind::Integer:
                r.setInt(col, n);
                break;
            case ColumnKind::Flag:
                // Flags alternate 1, 0 by position, so both values get written somewhere in the
                // row.
                r.setInt(col, n % 2);
                break;
            case ColumnKind::Carried:
                break; // left to the columns' own values
            }
        }
        // Values that fit the columns' widths and the triggers' rules.
        r.setInt(Col::ID, id);
        // These assignments run after the loop and overwrite its generated values for the columns
        // listed here.
        r.setText(Col::LN_CODE, "777412154728");
        r.setText(Col::PREV_LN_CODE, "803852808412");
        r.setText(Col::NEXT_LN_CODE, "485253888535");
        r.setText(Col::REASON1, "01");
        r.setText(Col::REASON2, "017");
        r.setText(Col::REASON3, "05");
        r.setText(Col::SERV1_RELATION_CODE, "38");
        r.setText(Col::SERV2_RELATION_CODE, "39");
        r.setText(Col::HOSPITAL_BREACH_CODE, "24");
        r.setText(Col::MSE_RESULT, "31");
        r.setText(Col::SNILS, "11223344595");
        r.setText(Col::SURNAME, "Щербакова-Ёлкина");
        // Double quotes, an ampersand, a number sign and single quotes check that the text reaches
        // the column as data, unaltered.
        r.setText(Col::EMPLOYER, "ООО \"Рога & копыта\" № 5 'ночная смена'");
        r.setInt(Col::IS_CLOSED, 0);
        // The three stamp dates go in null; EveryWrittenColumnRoundTrips skips them and expects
        // CREATE_DATE to come back set by the database.
        r.setNull(Col::CREATE_DATE);
        r.setNull(Col::MODIFY_DATE);
        r.setNull(Col::CLOSE_DATE);
        return r;
    }

    // Reads the row back through the repository; a missing row records a non-fatal failure and
    // yields an empty record, so the test still reaches its later checks.
    lx::CertificateRecord stored(std::int64_t id)
    {
        auto r = repo->Refresh(id);
        EXPECT_TRUE(r.has_value()) << "no row " << id;
        return r.value_or(lx::CertificateRecord{});
    }

    // Writes a row holding only a fresh ID and the numbers; an empty prev or next leaves that
    // column unset rather than writing an empty string.
    std::int64_t insertNumbered(const std::string &lnCode, const std::string &prev = "",
                                const std::string &next = "")
    {
        lx::CertificateRecord r;
        const std::int64_t id = repo->NewId();
        r.setInt(Col::ID, id);
        r.setText(Col::LN_CODE, lnCode);
        if (!prev.empty())
            r.setText(Col::PREV_LN_CODE, prev);
        if (!next.empty())
            r.setText(Col::NEXT_LN_CODE, next);
        repo->Insert(r);
        return id;
    }

    // Reads the IDs straight from BD_HL through the fixture's transaction, in ascending order;
    // because NewId grows, the result matches a vector filled in insertion order.
    std::vector<std::int64_t> allIds()
    {
        std::vector<std::int64_t> ids;
        fb::Statement st(*tr, "select ID from BD_HL order by ID");
        st.execute();
        while (st.fetch())
            ids.push_back(st.int64(0));
        return ids;
    }
};

TEST_P(CertificateRepositoryTest, NewIdsComeFromTheGenerator)
{
    // gen_id with increment 0 reads the generator without advancing it, so after the two calls it
    // must equal b, the later id.
    const std::int64_t a = repo->NewId();
    const std::int64_t b = repo->NewId();
    EXPECT_GT(b, a);
    EXPECT_EQ(scalar("select gen_id(GEN_BD_HL_ID, 0) from rdb$database"), std::to_string(b));
}

TEST_P(CertificateRepositoryTest, EveryWrittenColumnRoundTrips)
{
    const lx::CertificateRecord written = fullRecord(repo->NewId());
    repo->Insert(written);
    // Commits while keeping the transaction open before the row is read back.
    tr->commitRetaining();
    const lx::CertificateRecord read = stored(written.integer(Col::ID));
    // Compares through text(), so dates and integers are checked in their text form too; the stamp
    // dates and Carried columns are left out because the record does not hold the values the row
    // ends up with.
    for (const auto &c : lx::CertificateColumns()) {
        const Col col = *lx::FindCertificateColumn(c.name);
        if (col == Col::CREATE_DATE || col == Col::MODIFY_DATE || col == Col::CLOSE_DATE ||
            c.kind == ColumnKind::Carried)
            continue;
        EXPECT_EQ(read.text(col), written.text(col)) << c.name;
    }
    EXPECT_EQ(read.text(Col::SURNAME), "Щербакова-Ёлкина");
    // Plain SQL reads the column as well, so the Cyrillic surname is checked as stored in the
    // table and not only as the repository maps it back.
    EXPECT_EQ(scalar("select SURNAME from BD_HL"), "Щербакова-Ёлкина");
    EXPECT_TRUE(read.dateSet(Col::CREATE_DATE)) << "filled by the database";
}

TEST_P(CertificateRepositoryTest, NullsStayNull)
{
    lx::CertificateRecord r;
    r.setInt(Col::ID, repo->NewId());
    repo->Insert(r);
    // Only ID is set; the columns checked below cover the text, date, flag and integer kinds.
    const lx::CertificateRecord read = stored(r.integer(Col::ID));
    for (Col col : {Col::SURNAME, Col::LN_DATE, Col::PREGN12W_FLAG, Col::MSE_INVALID_GROUP,
                    Col::SNILS, Col::BATCHNO})
        EXPECT_TRUE(read.isNull(col)) << lx::ColumnOf(col).name;
    // With PREGN12W_FLAG null, ispregn() gives 0.
    EXPECT_EQ(read.ispregn(), 0);
    // No id above the last generated one has been handed out, so Refresh answers with an empty
    // optional.
    EXPECT_FALSE(repo->Refresh(r.integer(Col::ID) + 1).has_value());
}

TEST_P(CertificateRepositoryTest, ColumnsTheProgramNeverWritesSurviveAnEdit)
{
    // Plain SQL fills columns the repository does not write, so the Update below can be shown to
    // leave them as they are.
    exec("insert into BD_HL (ID, SURNAME, SERV1_DAYS, SERV2_DAYS, MSE_INVALID_DAYS, \"VERSION\", "
         "LPU_ADDR_FLAT, CREATE_DATE) values (5, 'Петров', 11, 12, 13, '2.1', 'кв. 7', "
         "'2001-02-03')");
    lx::CertificateRecord r = stored(5);
    r.setText(Col::SURNAME, "Сидоров");
    r.setDate(Col::LN_DATE, D(2021, 3, 1));
    repo->Update(r, 5);
    // One concatenated string checks eight columns in a single comparison: the two edited ones
    // hold the new values, the other six their inserted ones.
    EXPECT_EQ(scalar("select SURNAME || '|' || LN_DATE || '|' || SERV1_DAYS || '|' || SERV2_DAYS "
                     "|| '|' || MSE_INVALID_DAYS || '|' || \"VERSION\" || '|' || LPU_ADDR_FLAT "
                     "|| '|' || CREATE_DATE from BD_HL where ID = 5"),
              "Сидоров|2021-03-01|11|12|13|2.1|кв. 7|2001-02-03");
}

TEST_P(CertificateRepositoryTest, UpdateWritesOnlyTheRowOfTheOldId)
{
    const std::int64_t a = insertNumbered("777412154728");
    const std::int64_t b = insertNumbered("803852808412");
    lx::CertificateRecord r = stored(a);
    r.setText(Col::LN_CODE, "485253888535");
    r.setInt(Col::ID, 999); // the key itself is not written
    // The second argument picks the row to write; the 999 in the record is ignored, so no row 999
    // appears and row b is untouched.
    repo->Update(r, a);
    EXPECT_EQ(stored(a).text(Col::LN_CODE), "485253888535");
    EXPECT_EQ(stored(b).text(Col::LN_CODE), "803852808412");
    EXPECT_FALSE(repo->Refresh(999).has_value());
}

TEST_P(CertificateRepositoryTest, DeleteOneAndByNumber)
{
    // a and b share one LN_CODE, c holds it only as PREV_LN_CODE, and d has its own number.
    const std::int64_t a = insertNumbered("777412154728");
    const std::int64_t b = insertNumbered("777412154728");
    const std::int64_t c = insertNumbered("803852808412", "777412154728");
    const std::int64_t d = insertNumbered("485253888535");
    // Delete returns the number of rows it removed: 1 the first time, 0 once the row is gone.
    EXPECT_EQ(repo->Delete(d), 1u);
    EXPECT_EQ(repo->Delete(d), 0u);
    EXPECT_EQ(repo->DeleteByNumber("777412154728"), 2u);
    EXPECT_EQ(allIds(), std::vector<std::int64_t>{c}) << "the number in PREV_LN_CODE stays";
    // The quotes and comment marks are matched as an ordinary LN_CODE value, which no row has, so
    // nothing is removed.
    EXPECT_EQ(repo->DeleteByNumber("' or 1=1 --"), 0u);
    EXPECT_EQ(allIds(), std::vector<std::int64_t>{c});
    (void)a;
    (void)b;
}

TEST_P(CertificateRepositoryTest, DeleteSelectedRemovesExactlyTheSelection)
{
    std::vector<std::int64_t> ids;
    // 100 rows share one number and have ascending ids.
    for (int i = 0; i < 100; ++i)
        ids.push_back(insertNumbered("777412154728"));
    // More than one chunk of placeholders, out of order, with a repeat.
    std::vector<std::int64_t> selected;
    // Indices 0, 3, ..., 99 give 34 ids; after reversing and appending ids[0] again the list has
    // 35 entries, yet 34 rows go because the repeated id counts once.
    for (std::size_t i = 0; i < ids.size(); i += 3)
        selected.push_back(ids[i]);
    std::reverse(selected.begin(), selected.end());
    selected.push_back(ids[0]);
    EXPECT_EQ(repo->DeleteSelected(selected), 34u);
    std::vector<std::int64_t> expected;
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (i % 3 != 0)
            expected.push_back(ids[i]);
    EXPECT_EQ(allIds(), expected);
    // An empty selection deletes nothing and returns 0.
    EXPECT_EQ(repo->DeleteSelected({}), 0u);
    EXPECT_EQ(allIds(), expected);
}

TEST_P(CertificateRepositoryTest, RegisterStampChangesOnlyBatchnoOfTheGivenRows)
{
    std::vector<std::int64_t> ids;
    // 40 fully filled rows, each already carrying a register name, so the stamp has an old value
    // to replace.
    for (int i = 0; i < 40; ++i) {
        lx::CertificateRecord r = fullRecord(repo->NewId());
        r.setText(Col::BATCHNO, "L_1_2014_03_05_01");
        repo->Insert(r);
        ids.push_back(r.integer(Col::ID));
    }
    std::vector<lx::CertificateRecord> before;
    // Snapshots every row before stamping so whole records can be compared afterwards.
    for (std::int64_t id : ids)
        before.push_back(stored(id));
    std::vector<std::int64_t> stamped(ids.begin(), ids.begin() + 35);
    // The name holds quotes, a closing parenthesis, a second statement and a comment mark; the
    // stamp must store it verbatim and run nothing else.
    const std::string name = "L_12'34'); delete from BD_HL; --";
    EXPECT_EQ(repo->StampRegister(name, stamped), 35u);
    // The first 35 rows may differ from their snapshots only in BATCHNO; the last 5 must match in
    // every column.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        lx::CertificateRecord expected = before[i];
        if (i < 35)
            expected.setText(Col::BATCHNO, name);
        EXPECT_EQ(stored(ids[i]), expected) << "row " << i;
    }
    EXPECT_EQ(repo->StampRegister("x", {}), 0u);
}

TEST_P(CertificateRepositoryTest, ListComesInBatchesInNumberOrder)
{
    std::vector<std::pair<std::string, int>> keys;
    for (int i = 0; i < 250; ++i) {
        lx::CertificateRecord r;
        r.setInt(Col::ID, repo->NewId());
        // 7919 shares no factor with 250, so i * 7919 % 250 takes every value 0..249 once and the
        // 250 codes are distinct six-digit strings; i = 1 gives 7919 - 7750 = 169, code "100169".
        // Equal length makes text order the same as numeric order.
        const std::string code = std::to_string(100000 + (i * 7919) % 250);
        r.setText(Col::LN_CODE, code);
        r.setDate(Col::LN_DATE, D(2021, 1 + i % 12, 1));
        // Every fifth row, 50 in all, gets a stored flag of 0; the others leave it null.
        if (i % 5 == 0)
            r.setInt(Col::PREGN12W_FLAG, 0);
        repo->Insert(r);
        keys.emplace_back(code, 1 + i % 12);
    }
    // Since the codes are unique, sorting the (code, month) pairs gives exactly the order OpenList
    // must return.
    std::sort(keys.begin(), keys.end());

    lx::CertificateCursor cursor = repo->OpenList();
    std::vector<lx::CertificateRecord> rows;
    std::vector<std::size_t> batches;
    // Each fetch appends at most 100 records to rows and returns how many it added: 100, 100, then
    // 50, after which atEnd holds.
    while (!cursor.atEnd())
        batches.push_back(cursor.fetch(rows, 100));
    EXPECT_EQ(batches, (std::vector<std::size_t>{100, 100, 50}));
    EXPECT_EQ(cursor.fetch(rows, 100), 0u);
    ASSERT_EQ(rows.size(), keys.size());
    int pregnant = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].text(Col::LN_CODE), keys[i].first) << i;
        EXPECT_EQ(static_cast<unsigned>(rows[i].date(Col::LN_DATE)->month()),
                  static_cast<unsigned>(keys[i].second))
            << i;
        // ispregn() counts the 50 rows whose flag was stored, even though its value is 0, and none
        // of the null ones.
        pregnant += rows[i].ispregn();
    }
    EXPECT_EQ(pregnant, 50);
}

TEST_P(CertificateRepositoryTest, ReopeningTheListRetiresTheOldCursor)
{
    insertNumbered("777412154728");
    insertNumbered("803852808412");
    lx::CertificateCursor first = repo->OpenList();
    std::vector<lx::CertificateRecord> rows;
    // Only one of the two rows is read, so first is still open when second is opened.
    EXPECT_EQ(first.fetch(rows, 1), 1u);
    lx::CertificateCursor second = repo->OpenList();
    EXPECT_THROW(first.fetch(rows, 1), std::logic_error);
    EXPECT_EQ(second.fetch(rows, 10), 2u);
    EXPECT_TRUE(second.atEnd());
}

TEST_P(CertificateRepositoryTest, NumberInUseElsewhereComparesOneColumnWithItself)
{
    const std::int64_t a = insertNumbered("777412154728", "803852808412", "485253888535");
    const std::int64_t b = insertNumbered("803852808412");
    struct Case
    {
        NumberColumn column;
        std::int64_t id;
        const char *number;
        bool inUse;
    };
    // A number is in use only when a row other than id holds it in the same column; id 0 is no
    // row's id, so nothing is excluded. a keeps 803852808412 as PREV_LN_CODE, so asking PrevLnCode
    // from b finds a, but asking from a finds nothing.
    const Case cases[] = {
        {NumberColumn::LnCode, 0, "777412154728", true},
        {NumberColumn::LnCode, a, "777412154728", false}, // the row itself
        {NumberColumn::LnCode, b, "777412154728", true},
        {NumberColumn::LnCode, a, "803852808412", true}, // b's number
        {NumberColumn::LnCode, b, "803852808412", false},
        {NumberColumn::PrevLnCode, b, "803852808412", true},
        {NumberColumn::PrevLnCode, a, "803852808412", false},
        {NumberColumn::PrevLnCode, b, "777412154728", false}, // only in LN_CODE
        {NumberColumn::NextLnCode, b, "485253888535", true},
        {NumberColumn::NextLnCode, b, "803852808412", false}, // in the other columns only
        {NumberColumn::LnCode, 0, "' or ''='", false},
    };
    for (int round = 0; round < 2; ++round) // the prepared statements are reused
        for (const Case &c : cases)
            EXPECT_EQ(repo->NumberInUseElsewhere(c.column, c.id, c.number), c.inUse)
                << static_cast<int>(c.column) << " " << c.id << " " << c.number;
}

TEST_P(CertificateRepositoryTest, RulesLookNumbersUpInTheDatabase)
{
    // The other row holds 803852808412 as LN_CODE and the sound record's number 777412154728 as
    // PREV_LN_CODE.
    insertNumbered("803852808412", "777412154728");
    lx::CertificateRecord r = lxtest::SoundCertificate();
    r.setInt(Col::ID, repo->NewId());
    repo->Insert(r);
    int commits = 0;
    // The second member is called as the commit step; here it counts calls and commits the
    // fixture's transaction.
    const lx::RuleContext ctx{*repo, [&] {
                                  ++commits;
                                  tr->commitRetaining();
                              }};
    // Its own row and a number kept in another row's PREV_LN_CODE are no duplicates.
    EXPECT_EQ(lx::FirstCertificateError(r, ctx), "");
    // The other row holds this number only in LN_CODE, not in NEXT_LN_CODE, so it is still no
    // duplicate.
    r.setText(Col::NEXT_LN_CODE, "803852808412");
    EXPECT_EQ(lx::FirstCertificateError(r, ctx), "");
    // Now both rows share LN_CODE, and both variants report it, each in its own wording.
    r.setText(Col::LN_CODE, "803852808412");
    EXPECT_EQ(lx::FirstCertificateError(r, ctx),
              "Дублирование ЛН с номером 803852808412 уже существует!!");
    lx::RecordingMessages messages;
    EXPECT_EQ(lx::CollectCertificateErrors(r, {}, true, ctx, messages),
              std::vector<std::string>{"1. ЛН с номером 803852808412 уже существует!!"});
    // One commit for each of the four rule runs above.
    EXPECT_EQ(commits, 4);
}

// ROW_VERSION is kept by the database: 1 for a new row, one more for every
// change, whoever writes it and whatever columns the writer names.
TEST_P(CertificateRepositoryTest, RowVersionCountsEveryChangeWhoeverWrites)
{
    const std::int64_t id = insertNumbered("777412154728");
    std::int64_t version = -1;
    // Refresh with a version argument also reports ROW_VERSION, which is 1 right after the insert.
    ASSERT_TRUE(repo->Refresh(id, version).has_value());
    EXPECT_EQ(version, 1);
    lx::CertificateRecord r = stored(id);
    // Each writer must raise the version by exactly 1: 2 after the update, 3 after the stamp, 4
    // after the plain statement even though it names 77, and 5 after the editor save, which is
    // passed 4 as the version it read and gets r as both the edited and the read record.
    const std::vector<std::pair<const char *, std::function<void()>>> writers = {
        {"whole-row update", [&] { repo->Update(r, id); }},
        {"register stamp", [&] { repo->StampRegister("L_1234567890_2026_12_14_01", {id}); }},
        {"plain statement", [&] { exec("update BD_HL set ROW_VERSION = 77, SURNAME = 'Б'"); }},
        {"editor save", [&] { repo->UpdateChanged(r, r, id, 4); }},
    };
    std::int64_t expected = 1;
    for (const auto &[name, write] : writers) {
        SCOPED_TRACE(name);
        write();
        ASSERT_TRUE(repo->Refresh(id, version).has_value());
        EXPECT_EQ(version, ++expected);
    }
}

// The editor's save names what the edit changed, never the register stamp:
// a stale empty BATCHNO in the record does not clear the stored one.
TEST_P(CertificateRepositoryTest, EditorSaveWritesTheChangesAndNeverTheStamp)
{
    const std::int64_t id = insertNumbered("777412154728");
    // Stamping first gives BATCHNO a stored value that the null in the edited record must not
    // clear.
    repo->StampRegister("L_1234567890_2026_12_14_03", {id});
    std::int64_t version = 0;
    const lx::CertificateRecord read = *repo->Refresh(id, version);
    lx::CertificateRecord edited = read;
    edited.setText(Col::SURNAME, "Сидоров");
    edited.setNull(Col::BATCHNO);
    edited.setText(Col::MODIFY_USER, "Регистратор");
    // UpdateChanged returns the new version, one above the version it was given.
    EXPECT_EQ(repo->UpdateChanged(edited, read, id, version), version + 1);
    EXPECT_EQ(scalar("select SURNAME || '|' || BATCHNO || '|' || MODIFY_USER || '|' || "
                     "ROW_VERSION from BD_HL"),
              "Сидоров|L_1234567890_2026_12_14_03|Регистратор|" + std::to_string(version + 1));
}

// A save at a version that is no longer the row's writes nothing and says
// what became of the row.
TEST_P(CertificateRepositoryTest, EditorSaveOfAStaleRowWritesNothing)
{
    struct Case
    {
        const char *name;
        const char *between; // what another writer did after the read
        lx::ECertificateConflict::Kind kind;
        const char *textStart;
    };
    // Each case leaves the row at a version other than the one read; the first also sets
    // MODIFY_USER, whose value the conflict message then quotes.
    const Case cases[] = {
        {"changed", "update BD_HL set NAME = 'Пётр', MODIFY_USER = 'Оператор 2'",
         lx::ECertificateConflict::Kind::Changed,
         "ЛН изменён на другом рабочем месте (пользователь Оператор 2, "},
        {"stamped", "update BD_HL set BATCHNO = 'L_1234567890_2026_12_14_02'",
         lx::ECertificateConflict::Kind::Changed, "ЛН изменён на другом рабочем месте"},
        {"deleted", "delete from BD_HL", lx::ECertificateConflict::Kind::Deleted,
         "ЛН удалён на другом рабочем месте"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The table is emptied each round, so every case reads back its own single fresh row.
        exec("delete from BD_HL");
        const std::int64_t id = insertNumbered("777412154728");
        std::int64_t version = 0;
        const lx::CertificateRecord read = *repo->Refresh(id, version);
        exec(c.between);
        // The snapshot is taken after the other writer and before the save; the rejected save must
        // leave it unchanged.
        const std::string before =
            scalar("select coalesce(SURNAME, '-') || '|' || ROW_VERSION from BD_HL");
        lx::CertificateRecord edited = read;
        edited.setText(Col::SURNAME, "Сидоров");
        try {
            repo->UpdateChanged(edited, read, id, version);
            ADD_FAILURE() << "written over";
        } catch (const lx::ECertificateConflict &e) {
            EXPECT_EQ(e.kind(), c.kind);
            // rfind from position 0 only matches at the start, so the message must begin with
            // textStart.
            EXPECT_EQ(std::string(e.what()).rfind(c.textStart, 0), 0u) << e.what();
        }
        EXPECT_EQ(scalar("select coalesce(SURNAME, '-') || '|' || ROW_VERSION from BD_HL"), before);
    }
}

LX_ON_BOTH_ENGINES(CertificateRepositoryTest);

} // namespace
