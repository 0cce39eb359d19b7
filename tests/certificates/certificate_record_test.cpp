// The certificate record: its column table, "filled" and "set", the computed
// values and the conversion of register-file text.
#include "certificates/certificate_record.h"
#include "common/errors.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using lx::Col;
using lx::ColumnKind;
using lxtest::D;

TEST(CertificateColumns, KeepTheInsertOrderAndUniqueNames)
{
    const auto &cols = lx::CertificateColumns();
    // The table has 97 entries. set::insert returns false in .second for a name already present,
    // which flags any duplicate.
    ASSERT_EQ(cols.size(), 97u);
    std::set<std::string> names;
    for (const auto &c : cols)
        EXPECT_TRUE(names.insert(c.name).second) << c.name;
    // Group boundaries of the insert statement.
    const std::vector<std::pair<std::size_t, std::string>> spots{{0, "ID"},
                                                                 {10, "LN_DATE"},
                                                                 {11, "LPU_NAME"},
                                                                 {23, "LPU_OGRN"},
                                                                 {24, "BIRTHDAY"},
                                                                 {33, "VOUCHER_OGRN"},
                                                                 {34, "SERV1_AGE"},
                                                                 {38, "SERV1_DAYS"},
                                                                 {43, "SERV2_DAYS"},
                                                                 {44, "PREGN12W_FLAG"},
                                                                 {49, "MSE_DT1"},
                                                                 {54, "MSE_RESULT"},
                                                                 {55, "TREAT1_DT1"},
                                                                 {62, "TREAT1_DOC2_ID"},
                                                                 {63, "TREAT2_DT1"},
                                                                 {78, "TREAT3_DOC2_ID"},
                                                                 {79, "OTHER_STATE_DT"},
                                                                 {83, "VERSION"},
                                                                 {86, "IS_CLOSED"},
                                                                 {87, "CREATE_USER"},
                                                                 {96, "SNILS"}};
    // Spot checks at the group boundaries of the insert order. For example, LN_DATE is at index 10
    // and LPU_NAME at 11, so a column added or moved inside a group shifts these and fails.
    for (const auto &[index, name] : spots)
        EXPECT_EQ(cols[index].name, name) << index;
}

TEST(CertificateColumns, CarryTheColumnsTheProgramNeverTouches)
{
    std::vector<std::string> carried;
    // The collected names follow table order, so the expected list must give exactly these four
    // columns in this order.
    for (const auto &c : lx::CertificateColumns())
        if (c.kind == ColumnKind::Carried)
            carried.push_back(c.name);
    const std::vector<std::string> expected{"SERV1_DAYS", "SERV2_DAYS", "MSE_INVALID_DAYS",
                                            "VERSION"};
    EXPECT_EQ(carried, expected);
}

TEST(CertificateColumns, EntryLimitsMatchTheForm)
{
    const std::vector<std::pair<Col, int>> limits{{Col::SURNAME, 28},
                                                  {Col::NAME, 28},
                                                  {Col::PATRONIMIC, 28},
                                                  {Col::EMPLOYER, 29},
                                                  {Col::LPU_NAME, 38},
                                                  {Col::LPU_ADDRESS, 38},
                                                  {Col::VOUCHER_NO, 7},
                                                  {Col::SERV1_FIO, 39},
                                                  {Col::SERV2_FIO, 39},
                                                  {Col::TREAT2_DOCTOR_ROLE, 9},
                                                  {Col::TREAT3_DOCTOR, 14},
                                                  {Col::TREAT1_DOCTOR2_ROLE, 9},
                                                  {Col::TREAT1_CHAIRMAN_VK, 14},
                                                  {Col::NO_HISTILL, 10}};
    // Only a sample of columns is checked. entryLimit is the number of characters the form allows
    // for that column.
    for (const auto &[col, limit] : limits)
        EXPECT_EQ(lx::ColumnOf(col).entryLimit, limit) << lx::ColumnOf(col).name;
}

TEST(CertificateColumns, AreFoundByNameWithoutRegardToCase)
{
    // Lookup ignores case. Names missing from the table give nullopt, including "ispregn", which
    // the record computes through ispregn() rather than storing.
    EXPECT_EQ(lx::FindCertificateColumn("ln_code"), Col::LN_CODE);
    EXPECT_EQ(lx::FindCertificateColumn("Treat3_Doc2_Id"), Col::TREAT3_DOC2_ID);
    EXPECT_EQ(lx::FindCertificateColumn("LN_VERSION"), std::nullopt);
    EXPECT_EQ(lx::FindCertificateColumn("ispregn"), std::nullopt);
}

TEST(CertificateRecord, FilledMeansANonEmptyTextForm)
{
    lx::CertificateRecord r;
    // Null and "" count as not filled, but a single space does. An integer 0 counts as filled
    // because its text is "0", and integer() on a null column gives 0.
    EXPECT_FALSE(r.filled(Col::SURNAME));
    r.setText(Col::SURNAME, "");
    EXPECT_FALSE(r.filled(Col::SURNAME));
    r.setText(Col::SURNAME, " ");
    EXPECT_TRUE(r.filled(Col::SURNAME));
    r.setInt(Col::GENDER, 0);
    EXPECT_TRUE(r.filled(Col::GENDER)) << "0 has the text form \"0\"";
    EXPECT_EQ(r.text(Col::GENDER), "0");
    EXPECT_EQ(r.integer(Col::MSE_INVALID_GROUP), 0) << "null reads as 0";
}

TEST(CertificateRecord, DatesAreSetAfterTheZeroDate)
{
    struct Case
    {
        std::optional<fb::Date> date;
        bool set;
        int day;
    };
    // Dates up to and including 1899-12-30 are not set and read as day 0. Days count from that
    // date: 1899-12-31 is 1, and 1900-03-01 is 1 + 31 + 28 + 1 = 61.
    const Case cases[] = {{std::nullopt, false, 0},    {D(1899, 12, 29), false, 0},
                          {D(1899, 12, 30), false, 0}, {D(1899, 12, 31), true, 1},
                          {D(1900, 3, 1), true, 61},   {D(2021, 3, 1), true, 44256}};
    for (const Case &c : cases) {
        lx::CertificateRecord r;
        if (c.date)
            r.setDate(Col::LN_DATE, *c.date);
        EXPECT_EQ(r.dateSet(Col::LN_DATE), c.set) << r.text(Col::LN_DATE);
        EXPECT_EQ(r.day(Col::LN_DATE), c.day) << r.text(Col::LN_DATE);
    }
}

TEST(CertificateRecord, TimestampColumnsReadAsTheirDate)
{
    lx::CertificateRecord r;
    // date() drops the time of day from the timestamp, and the column still counts as a set date.
    r.set(Col::CREATE_DATE, fb::Timestamp{D(2021, 3, 1), 10, 20, 30, 0});
    EXPECT_EQ(r.date(Col::CREATE_DATE), D(2021, 3, 1));
    EXPECT_TRUE(r.dateSet(Col::CREATE_DATE));
}

TEST(CertificateRecord, IspregnIsOneForAnyStatedFlag)
{
    lx::CertificateRecord r;
    // ispregn() is 0 only while PREGN12W_FLAG is null. Any stated value, even 0, gives 1.
    EXPECT_EQ(r.ispregn(), 0);
    r.setInt(Col::PREGN12W_FLAG, 0);
    EXPECT_EQ(r.ispregn(), 1);
    r.setInt(Col::PREGN12W_FLAG, 1);
    EXPECT_EQ(r.ispregn(), 1);
}

TEST(CertificateRecord, AgeToRepIsTheDifferenceOfTheYears)
{
    lx::CertificateRecord r;
    // The column is preset to 7 to show that updateAgeToRep leaves it alone while LN_DATE is
    // unset.
    r.setInt(Col::AGE_TO_REP, 7);
    r.setDate(Col::BIRTHDAY, D(1980, 12, 31));
    r.updateAgeToRep();
    EXPECT_EQ(r.integer(Col::AGE_TO_REP), 7) << "left alone without an issue date";
    r.setDate(Col::LN_DATE, D(2021, 1, 1));
    r.updateAgeToRep();
    // The result is 2021 − 1980 = 41 for both a 1 January and a 31 December issue date, even
    // though the full years on 1 January are only 40.
    EXPECT_EQ(r.integer(Col::AGE_TO_REP), 41) << "not the age in full years (40)";
    r.setDate(Col::LN_DATE, D(2021, 12, 31));
    r.updateAgeToRep();
    EXPECT_EQ(r.integer(Col::AGE_TO_REP), 41);
}

TEST(CertificateRecord, TextConvertsByTheColumnKind)
{
    lx::CertificateRecord r;
    // Dates are read in both year-month-day and day.month.year forms. Integer columns are parsed
    // as numbers, text is kept verbatim including leading zeros, and empty text makes the column
    // null.
    r.setFromText(Col::LN_DATE, "2014-03-05");
    EXPECT_EQ(r.value(Col::LN_DATE), fb::Value(D(2014, 3, 5)));
    r.setFromText(Col::BIRTHDAY, "05.03.1970");
    EXPECT_EQ(r.value(Col::BIRTHDAY), fb::Value(D(1970, 3, 5)));
    r.setFromText(Col::GENDER, "1");
    EXPECT_EQ(r.value(Col::GENDER), fb::Value(std::int64_t{1}));
    r.setFromText(Col::LN_CODE, "012345678901");
    EXPECT_EQ(r.value(Col::LN_CODE), fb::Value(std::string("012345678901")))
        << "a number-like text keeps its leading zero";
    r.setFromText(Col::SURNAME, "Щукин & сын");
    EXPECT_EQ(r.text(Col::SURNAME), "Щукин & сын");
    r.setFromText(Col::SURNAME, "");
    EXPECT_TRUE(r.isNull(Col::SURNAME));

    // An impossible calendar date, a word, a letter in an integer column and a number followed by
    // words each throw lx::Error.
    EXPECT_THROW(r.setFromText(Col::LN_DATE, "2014-02-30"), lx::Error);
    EXPECT_THROW(r.setFromText(Col::LN_DATE, "yesterday"), lx::Error);
    EXPECT_THROW(r.setFromText(Col::GENDER, "ж"), lx::Error);
    EXPECT_THROW(r.setFromText(Col::SERV1_AGE, "3 года"), lx::Error);
}

} // namespace
