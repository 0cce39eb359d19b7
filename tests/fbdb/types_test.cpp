// Every column type goes in through a parameter and comes back unchanged;
// text crosses the connection in WIN1251.

#include "fbdb_fixture.h"

#include <functional>

namespace {

using namespace std::chrono;
using fbtest::DbTest;

// The table holds one column per type under test, each case writing a single column of a new row
// keyed by ID.
class Types : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        ddl("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY,"
            " SI SMALLINT, I INTEGER, BI BIGINT,"
            " N2 NUMERIC(15,2), N4 NUMERIC(9,4), S2 NUMERIC(4,2),"
            " F FLOAT, DP DOUBLE PRECISION,"
            " C CHAR(10), VC VARCHAR(20), VCU VARCHAR(10) CHARACTER SET UTF8,"
            " DT DATE, TM TIME, TS TIMESTAMP,"
            " BT BLOB SUB_TYPE TEXT, BB BLOB SUB_TYPE 0, B BOOLEAN)");
    }

    // Writes one column of a new row through `set` and reads it back.
    template <typename Check>
    void roundTrip(const std::string &column, const std::function<void(fb::Statement &)> &set,
                   Check &&check)
    {
        // All round trips in a test share the one table, so each takes the next ID.
        const int id = ++lastId;
        {
            fb::Statement ins(*tr, "INSERT INTO T (ID, " + column + ") VALUES (:ID, :V)");
            ins.setInt("ID", id);
            set(ins);
            ins.execute();
        }
        // Commits the insert, then reads the row back through a select that starts `tr` anew, so
        // the check sees the stored row.
        tr->commit();
        fb::Statement sel(*tr, "SELECT " + column + " FROM T WHERE ID = :ID");
        sel.setInt("ID", id);
        sel.execute();
        ASSERT_TRUE(sel.fetch());
        check(sel);
        // Exactly one row for this ID.
        EXPECT_FALSE(sel.fetch());
    }

    int lastId = 0;
};

// One case: the column, how its parameter is set, and the text(0) and value(0) expected back.
struct TypeCase
{
    const char *column;
    std::function<void(fb::Statement &)> set;
    std::string text; // text(0) afterwards
    fb::Value value;  // value(0) afterwards
};

// Builds about 200,000 bytes of numbered Cyrillic lines, well beyond any single segment of a text
// BLOB; the same loop gives the same text on each call, which the case relies on when it calls it
// for both the input and the expectations.
std::string bigCyrillic()
{
    std::string s;
    while (s.size() < 200000)
        s += "Строка текста с номером " + std::to_string(s.size()) + "\n";
    return s;
}

// The explicit length keeps the embedded zero bytes that the const char* constructor would stop
// at.
const std::string kBinary("\0\x01\xff\xfe bin\x80", 10);

std::vector<TypeCase> typeCases()
{
    // Worked cases: " -17 " is trimmed to -17; 0.1 + 0.2 is stored as 0.30 in NUMERIC(15,2);
    // "-0.005" rounds half away from zero to -0.01; "1,5" and "3,25" take a comma as the decimal
    // point; -327.68 is the lowest value S2 takes; an integer bound to VARCHAR reads back "42";
    // "01.03.2024" is read as day.month.year.
    return {
        {"SI", [](fb::Statement &s) { s.setInt("V", -32768); }, "-32768", std::int64_t(-32768)},
        {"I", [](fb::Statement &s) { s.setInt("V", 2147483647); }, "2147483647",
         std::int64_t(2147483647)},
        {"BI", [](fb::Statement &s) { s.setInt("V", 9223372036854775807LL); },
         "9223372036854775807", std::int64_t(9223372036854775807LL)},
        {"BI", [](fb::Statement &s) { s.setText("V", " -17 "); }, "-17", std::int64_t(-17)},
        {"N2", [](fb::Statement &s) { s.setText("V", "12345.67"); }, "12345.67", 12345.67},
        {"N2", [](fb::Statement &s) { s.setDouble("V", 0.1 + 0.2); }, "0.30", 0.3},
        {"N2", [](fb::Statement &s) { s.setInt("V", 5); }, "5.00", 5.0},
        {"N2", [](fb::Statement &s) { s.setText("V", "-0.005"); }, "-0.01", -0.01},
        {"N4", [](fb::Statement &s) { s.setText("V", "1,5"); }, "1.5000", 1.5},
        {"S2", [](fb::Statement &s) { s.setText("V", "-327.68"); }, "-327.68", -327.68},
        {"F", [](fb::Statement &s) { s.setDouble("V", 1.5); }, "1.5", 1.5},
        {"DP", [](fb::Statement &s) { s.setDouble("V", -2.25e10); }, "-22500000000", -2.25e10},
        {"DP", [](fb::Statement &s) { s.setText("V", "3,25"); }, "3.25", 3.25},
        {"C", [](fb::Statement &s) { s.setText("V", "ab"); }, "ab", std::string("ab")},
        {"C", [](fb::Statement &s) { s.setText("V", "Ёжик"); }, "Ёжик", std::string("Ёжик")},
        {"VC", [](fb::Statement &s) { s.setText("V", "Привет, мир"); }, "Привет, мир",
         std::string("Привет, мир")},
        {"VC", [](fb::Statement &s) { s.setText("V", "  keeps blanks  "); }, "  keeps blanks  ",
         std::string("  keeps blanks  ")},
        {"VC", [](fb::Statement &s) { s.setText("V", ""); }, "", std::string()},
        {"VC", [](fb::Statement &s) { s.setInt("V", 42); }, "42", std::string("42")},
        {"VCU", [](fb::Statement &s) { s.setText("V", "Щука ёлка"); }, "Щука ёлка",
         std::string("Щука ёлка")},
        {"DT", [](fb::Statement &s) { s.setDate("V", 2024y / 2 / 29); }, "2024-02-29",
         fb::Date(2024y / 2 / 29)},
        {"DT", [](fb::Statement &s) { s.setText("V", "01.03.2024"); }, "2024-03-01",
         fb::Date(2024y / 3 / 1)},
        {"DT",
         [](fb::Statement &s) {
             // A timestamp bound to DATE keeps the date and drops the 10:00.
             s.setTimestamp("V", fb::Timestamp{1900y / 1 / 1, 10, 0, 0, 0});
         },
         "1900-01-01", fb::Date(1900y / 1 / 1)},
        {"TM", [](fb::Statement &s) { s.setText("V", "13:45:07.1234"); }, "13:45:07.1234",
         std::string("13:45:07.1234")},
        {"TS",
         [](fb::Statement &s) {
             // The fraction field counts ten-thousandths of a second: 5000 reads back as .5000,
             // half a second.
             s.setTimestamp("V", fb::Timestamp{2023y / 12 / 31, 23, 59, 58, 5000});
         },
         "2023-12-31 23:59:58.5000", fb::Timestamp{2023y / 12 / 31, 23, 59, 58, 5000}},
        {"TS", [](fb::Statement &s) { s.setText("V", "2024-01-02T03:04:05"); },
         "2024-01-02 03:04:05", fb::Timestamp{2024y / 1 / 2, 3, 4, 5, 0}},
        {"TS", [](fb::Statement &s) { s.setDate("V", 2024y / 5 / 6); }, "2024-05-06 00:00:00",
         fb::Timestamp{2024y / 5 / 6, 0, 0, 0, 0}},
        {"BT", [](fb::Statement &s) { s.setText("V", bigCyrillic()); }, bigCyrillic(),
         bigCyrillic()},
        {"BT", [](fb::Statement &s) { s.setText("V", ""); }, "", std::string()},
        {"BB", [](fb::Statement &s) { s.setText("V", kBinary); }, kBinary, kBinary},
        {"B", [](fb::Statement &s) { s.setInt("V", 1); }, "true", std::int64_t(1)},
        {"B", [](fb::Statement &s) { s.setText("V", "false"); }, "false", std::int64_t(0)},
        {"I", [](fb::Statement &s) { s.setValue("V", fb::Value(std::string("77"))); }, "77",
         std::int64_t(77)},
        {"TS",
         [](fb::Statement &s) {
             // setValue goes by the alternative the Value holds: the string "77" above converts
             // into INTEGER, and a Timestamp here lands as one.
             s.setValue("V", fb::Value(fb::Timestamp{2020y / 6 / 7, 8, 9, 10, 0}));
         },
         "2020-06-07 08:09:10", fb::Timestamp{2020y / 6 / 7, 8, 9, 10, 0}},
    };
}

TEST_P(Types, EachTypeRoundTrips)
{
    for (const TypeCase &c : typeCases()) {
        // Cuts the label to 40 characters so that the 200 KB text case does not flood the trace.
        SCOPED_TRACE(std::string(c.column) + " <- " + c.text.substr(0, 40));
        roundTrip(c.column, c.set, [&](fb::Statement &s) {
            EXPECT_FALSE(s.isNull(0));
            EXPECT_EQ(s.text(0), c.text);
            // Value is compared whole, alternative included; on a mismatch the index of the
            // alternative actually read is printed.
            EXPECT_TRUE(s.value(0) == c.value) << "value index " << s.value(0).index();
        });
    }
}

TEST_P(Types, NullRoundTripsInEveryColumn)
{
    for (const char *column :
         {"SI", "I", "BI", "N2", "F", "DP", "C", "VC", "VCU", "DT", "TM", "TS", "BT", "BB", "B"}) {
        SCOPED_TRACE(column);
        roundTrip(
            column, [](fb::Statement &s) { s.setNull("V"); },
            [](fb::Statement &s) {
                // A NULL reads as empty text, zero, an empty date and monostate, whatever the
                // column's type.
                EXPECT_TRUE(s.isNull(0));
                EXPECT_EQ(s.text(0), "");
                EXPECT_EQ(s.int64(0), 0);
                EXPECT_FALSE(s.date(0).has_value());
                EXPECT_TRUE(std::holds_alternative<std::monostate>(s.value(0)));
            });
    }
}

TEST_P(Types, UnsetParameterIsNull)
{
    fb::Statement ins(*tr, "INSERT INTO T (ID, VC) VALUES (:ID, :V)");
    ins.setInt("ID", 1);
    // The :V parameter is never set, and the insert stores NULL instead of failing.
    ins.execute();
    fb::Statement sel(*tr, "SELECT VC FROM T WHERE ID = 1");
    sel.execute();
    ASSERT_TRUE(sel.fetch());
    EXPECT_TRUE(sel.isNull(0));
}

TEST_P(Types, CyrillicIsStoredAsWin1251)
{
    // The one parameter name appears three times, and setText binds the same six letters to all
    // three columns.
    fb::Statement ins(*tr, "INSERT INTO T (ID, VC, VCU, BT) VALUES (1, :S, :S, :S)");
    ins.setText("S", "Привет");
    ins.execute();
    fb::Statement sel(
        *tr, "SELECT OCTET_LENGTH(VC), CHAR_LENGTH(VC), OCTET_LENGTH(VCU), OCTET_LENGTH(BT),"
             " VC = 'Привет' FROM T");
    sel.execute();
    ASSERT_TRUE(sel.fetch());
    EXPECT_EQ(sel.int32(0), 6); // one byte a letter: WIN1251, not UTF-8
    EXPECT_EQ(sel.int32(1), 6);
    EXPECT_EQ(sel.int32(2), 12); // the UTF8 column holds two bytes a letter
    EXPECT_EQ(sel.int32(3), 6);
    EXPECT_EQ(sel.text(4), "true"); // a Cyrillic literal in the SQL text matches too
}

TEST_P(Types, TwentyCyrillicLettersFitVarchar20)
{
    const std::string twenty = "абвгдеёжзийклмнопрст";
    fb::Statement ins(*tr, "INSERT INTO T (ID, VC) VALUES (1, :S)");
    ins.setText("S", twenty);
    ins.execute();
    fb::Statement sel(*tr, "SELECT VC FROM T");
    sel.execute();
    ASSERT_TRUE(sel.fetch());
    // The column is found by its lower-case name.
    EXPECT_EQ(sel.text("vc"), twenty);
}

TEST_P(Types, Utf8ConnectionReadsTheSameText)
{
    fb::Statement ins(*tr, "INSERT INTO T (ID, VC, C, BT) VALUES (1, :S, :S, :S)");
    ins.setText("S", "Ёлка");
    ins.execute();
    tr->commit();

    fb::Database utf8;
    // A second attachment to the same database, passing "UTF8"; the committed text must read back
    // unchanged through it.
    utf8.attach(params("x.fdb", 3, "UTF8"));
    fb::Transaction t2(utf8);
    fb::Statement sel(t2, "SELECT VC, C, BT FROM T");
    sel.execute();
    ASSERT_TRUE(sel.fetch());
    EXPECT_EQ(sel.text(0), "Ёлка");
    EXPECT_EQ(sel.text(1), "Ёлка"); // CHAR padding removed in UTF8 as well
    EXPECT_EQ(sel.text(2), "Ёлка");
}

struct BadValueCase
{
    const char *column;
    std::function<void(fb::Statement &)> set;
    int sqlCode;
    const char *textPart;
};

// Each case names the expected sqlCode and a part of the message: -802 for numbers out of range
// and text too long, -413 for text that does not convert or an invalid date or time, and 0 for a
// setter that cannot take the given type at all.
TEST_P(Types, ValuesThatDoNotFitAreRefused)
{
    const std::vector<BadValueCase> cases = {
        {"SI", [](fb::Statement &s) { s.setInt("V", 40000); }, -802, "out of range"},
        {"S2", [](fb::Statement &s) { s.setText("V", "327.68"); }, -802, "out of range"},
        {"I", [](fb::Statement &s) { s.setDouble("V", 1e12); }, -802, "out of range"},
        {"BI", [](fb::Statement &s) { s.setText("V", "9223372036854775808"); }, -802,
         "out of range"},
        {"F", [](fb::Statement &s) { s.setDouble("V", 1e300); }, -802, "out of range"},
        {"N2", [](fb::Statement &s) { s.setText("V", "abc"); }, -413, "abc"},
        {"I", [](fb::Statement &s) { s.setText("V", "12x"); }, -413, "12x"},
        {"DP", [](fb::Statement &s) { s.setText("V", ""); }, -413, "conversion error"},
        {"VC", [](fb::Statement &s) { s.setText("V", "123456789012345678901"); }, -802,
         "truncation"},
        {"VCU", [](fb::Statement &s) { s.setText("V", std::string(41, 'x')); }, -802, "truncation"},
        {"C", [](fb::Statement &s) { s.setText("V", "12345678901"); }, -802, "truncation"},
        {"DT", [](fb::Statement &s) { s.setText("V", "31.02.2024"); }, -413, "31.02.2024"},
        {"DT", [](fb::Statement &s) { s.setDate("V", 2023y / 2 / 29); }, -413, "invalid date"},
        {"TM", [](fb::Statement &s) { s.setText("V", "25:00"); }, -413, "25:00"},
        {"TS",
         [](fb::Statement &s) {
             s.setTimestamp("V", fb::Timestamp{2024y / 1 / 1, 24, 0, 0, 0});
         },
         -413, "invalid time"},
        {"B", [](fb::Statement &s) { s.setText("V", "maybe"); }, -413, "maybe"},
        {"DT", [](fb::Statement &s) { s.setInt("V", 5); }, 0, "cannot take an integer"},
        {"I", [](fb::Statement &s) { s.setDate("V", 2024y / 1 / 1); }, 0, "cannot take a date"},
    };
    for (const BadValueCase &c : cases) {
        SCOPED_TRACE(c.column);
        // Execute is never called: every refusal must come from the setter itself, inside the try.
        fb::Statement ins(*tr, std::string("INSERT INTO T (ID, ") + c.column + ") VALUES (1, :V)");
        try {
            // For example SMALLINT stops at 32767, so 40000 fails; S2 took -327.68 but refuses
            // 327.68; 21 letters overflow VARCHAR(20); 2023 has no 29 February.
            c.set(ins);
            ADD_FAILURE() << "accepted";
        } catch (const fb::Error &e) {
            EXPECT_EQ(e.sqlCode(), c.sqlCode) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.textPart), std::string::npos) << e.what();
        }
    }
}

TEST_P(Types, ReadingConvertsBetweenTypes)
{
    fb::Statement ins(*tr,
                      "INSERT INTO T (ID, VC, N2, BI, DP, TS) VALUES (1, :VC, :N2, :BI, :DP, :TS)");
    ins.setText("VC", "05.06.2024");
    ins.setText("N2", "2.50");
    ins.setInt("BI", 5000000000LL);
    ins.setDouble("DP", -3.5);
    ins.setText("TS", "2024-07-08 09:10:11");
    ins.execute();
    fb::Statement sel(*tr,
                      "SELECT VC, N2, BI, DP, TS, '1,5' AS T1, ' 12 ' AS T2, 'abc' AS T3 FROM T");
    sel.execute();
    ASSERT_TRUE(sel.fetch());
    // Text that reads as day.month.year converts to a date on reading.
    EXPECT_EQ(sel.date("VC"), fb::Date(2024y / 6 / 5));
    EXPECT_EQ(sel.int32("N2"), 3); // rounded half away from zero
    EXPECT_DOUBLE_EQ(sel.dbl("N2"), 2.5);
    EXPECT_EQ(sel.int64("BI"), 5000000000LL);
    // -3.5 rounds half away from zero to -4, as N2's 2.50 became 3.
    EXPECT_EQ(sel.int64("DP"), -4);
    EXPECT_EQ(sel.date("TS"), fb::Date(2024y / 7 / 8));
    auto ts = sel.timestamp("TS");
    ASSERT_TRUE(ts.has_value());
    // Packs 9:10:11 into a single number, 91011, for one comparison.
    EXPECT_EQ(ts->hours * 10000 + ts->minutes * 100 + ts->seconds, 91011);
    EXPECT_DOUBLE_EQ(sel.dbl("T1"), 1.5);
    EXPECT_EQ(sel.int32("T2"), 12);

    auto expectError = [](const std::function<void()> &fn, int sqlCode) {
        try {
            fn();
            ADD_FAILURE() << "no error";
        } catch (const fb::Error &e) {
            EXPECT_EQ(e.sqlCode(), sqlCode) << e.what();
        }
    };
    // 5,000,000,000 does not fit int32 and gives -802; "abc" as a number and the date text as a
    // double give -413; reading a NUMERIC as a date gives 0.
    expectError([&] { sel.int32("BI"); }, -802);
    expectError([&] { sel.int64("T3"); }, -413);
    expectError([&] { sel.dbl("VC"); }, -413);
    expectError([&] { sel.date("N2"); }, 0);
}

FBDB_ON_BOTH_ENGINES(Types);

} // namespace
