// The barcode text: prefix, 69 columns in their fixed order, closing mark.
#include "certificates/barcode_text.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

using lx::Col;

namespace {

fb::Date D(int y, unsigned m, unsigned d)
{
    return fb::Date{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
}

// Splits on "!" keeping empty pieces.
std::vector<std::string> splitBang(const std::string &text)
{
    std::vector<std::string> parts;
    std::string cur;
    for (char c : text) {
        if (c == '!') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    return parts;
}

} // namespace

TEST(BarcodeText, OnlyNumberGivesTheDocumentedText)
{
    lx::CertificateRecord r;
    r.setText(Col::LN_CODE, "123456789012");
    const std::string expected =
        "!!8!!!05" + std::string("!!!") + "123456789012" + std::string(66, '!') + "!";
    EXPECT_EQ(lx::BarcodeText(r), expected);
}

TEST(BarcodeText, EmptyRecordIsPrefixAndSeventyMarks)
{
    EXPECT_EQ(lx::BarcodeText(lx::CertificateRecord{}), "!!8!!!05" + std::string(70, '!'));
}

TEST(BarcodeText, ColumnsAreSixtyNineDistinctOnesInTheFormOrder)
{
    const auto &cols = lx::BarcodeColumns();
    std::set<Col> seen(cols.begin(), cols.end());
    EXPECT_EQ(seen.size(), cols.size());
    // Columns the form does not carry never appear.
    for (Col c : {Col::ID, Col::SNILS, Col::BATCHNO, Col::NO_HISTILL, Col::IS_CLOSED,
                  Col::SERV1_DAYS, Col::MSE_INVALID_DAYS, Col::LPU_ADDRESS_KLADR})
        EXPECT_EQ(seen.count(c), 0u) << lx::ColumnOf(c).name;
    // Landmarks of the order: first, the patient block, the release lines, last.
    EXPECT_EQ(cols.front(), Col::EMPLOYER);
    EXPECT_EQ(cols[2], Col::LN_CODE);
    EXPECT_EQ(cols[10], Col::SURNAME);
    EXPECT_EQ(cols[14], Col::GENDER);
    EXPECT_EQ(cols[31], Col::PREGN12W_FLAG);
    EXPECT_EQ(cols[42], Col::TREAT1_DT1);
    EXPECT_EQ(cols[50], Col::TREAT2_DT1);
    EXPECT_EQ(cols[58], Col::TREAT3_DT1);
    EXPECT_EQ(cols.back(), Col::NEXT_LN_CODE);
}

TEST(BarcodeText, EachColumnLandsInItsPositionWithItsForm)
{
    struct Case
    {
        Col column;
        fb::Value value;
        std::string written;
    };
    const std::vector<Case> cases = {
        {Col::EMPLOYER, std::string("ООО \"Ромашка\""), "ООО \"Ромашка\""},
        {Col::EMPL_FLAG, std::int64_t{2}, "2"},
        {Col::LN_DATE, D(2021, 3, 1), "2021-03-01"},
        {Col::SURNAME, std::string("Щукина"), "Щукина"},
        {Col::BIRTHDAY, D(1980, 12, 31), "1980-12-31"},
        {Col::GENDER, std::int64_t{0}, "0"},
        {Col::PREGN12W_FLAG, std::int64_t{0}, "0"},
        {Col::SERV1_AGE, std::int64_t{130}, "130"},
        {Col::MSE_INVALID_GROUP, std::int64_t{3}, "3"},
        {Col::TREAT2_DT2, D(2020, 1, 9), "2020-01-09"},
        {Col::TREAT3_DOC2_ID, std::string("00017"), "00017"},
        {Col::RETURN_DATE_LPU, fb::Timestamp{D(2021, 3, 11), 10, 5, 0, 0}, "2021-03-11"},
        {Col::NEXT_LN_CODE, std::string("б/н"), "б/н"},
    };
    const auto &cols = lx::BarcodeColumns();
    for (const Case &c : cases) {
        lx::CertificateRecord r;
        r.set(c.column, c.value);
        const auto parts = splitBang(lx::BarcodeText(r));
        // "", "", "8", "", "", "05", then one part per column, then "" after the closing mark.
        ASSERT_EQ(parts.size(), 6u + 69u + 1u) << lx::ColumnOf(c.column).name;
        const auto pos = std::find(cols.begin(), cols.end(), c.column) - cols.begin();
        for (std::size_t i = 0; i < 69; ++i) {
            const std::string &got = parts[6 + i];
            if (static_cast<std::ptrdiff_t>(i) == pos)
                EXPECT_EQ(got, c.written) << lx::ColumnOf(c.column).name;
            else
                EXPECT_EQ(got, "") << "position " << i << " for " << lx::ColumnOf(c.column).name;
        }
    }
}

TEST(BarcodeText, ColumnsOutsideTheFormChangeNothing)
{
    lx::CertificateRecord a;
    a.setText(Col::LN_CODE, "123456789012");
    lx::CertificateRecord b = a;
    b.setInt(Col::ID, 77);
    b.setText(Col::SNILS, "11223344595");
    b.setText(Col::BATCHNO, "L_1_2021_03_01_1");
    b.setInt(Col::AGE_TO_REP, 41);
    EXPECT_EQ(lx::BarcodeText(a), lx::BarcodeText(b));
}
