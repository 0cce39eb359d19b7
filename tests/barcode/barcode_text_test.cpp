// The barcode text: prefix, 69 columns in their fixed order, closing mark.
#include "certificates/barcode_text.h"
#include "tests/support/dates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using lx::Col;

namespace {

using lx::test::D;

// Splits on "!" keeping empty pieces.
std::vector<std::string> splitBang(const std::string &text)
{
    // A text with n marks gives n + 1 parts, with empty leading and trailing parts kept. For
    // example, "!!8" gives "", "", "8". The counts of 6 + 69 + 1 below rely on this.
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
    // The three marks open EMPLOYER, EMPL_FLAG and LN_CODE, the first two left empty. Then 66
    // marks open the remaining 69 − 3 empty columns, and the last mark closes the text.
    const std::string expected =
        "!!8!!!05" + std::string("!!!") + "123456789012" + std::string(66, '!') + "!";
    EXPECT_EQ(lx::BarcodeText(r), expected);
}

TEST(BarcodeText, EmptyRecordIsPrefixAndSeventyMarks)
{
    // One mark for each of the 69 columns, plus the closing mark, makes 70.
    EXPECT_EQ(lx::BarcodeText(lx::CertificateRecord{}), "!!8!!!05" + std::string(70, '!'));
}

// The form's field order, written out from the form itself rather than taken
// from the code's own list, so that two swapped columns show.
const std::vector<std::string> kFormOrder = {
    "EMPLOYER",
    "EMPL_FLAG",
    "LN_CODE",
    "PREV_LN_CODE",
    "PRIMARY_FLAG",
    "DUPLICATE_FLAG",
    "LN_DATE",
    "LPU_NAME",
    "LPU_ADDRESS",
    "LPU_OGRN",
    "SURNAME",
    "NAME",
    "PATRONIMIC",
    "BIRTHDAY",
    "GENDER",
    "REASON1",
    "REASON2",
    "REASON3",
    "PARENT_CODE",
    "DATE1",
    "DATE2",
    "VOUCHER_NO",
    "VOUCHER_OGRN",
    "SERV1_AGE",
    "SERV1_MM",
    "SERV1_RELATION_CODE",
    "SERV1_FIO",
    "SERV2_AGE",
    "SERV2_MM",
    "SERV2_RELATION_CODE",
    "SERV2_FIO",
    "PREGN12W_FLAG",
    "BOZ_FLAG",
    "HOSPITAL_DT1",
    "HOSPITAL_DT2",
    "HOSPITAL_BREACH_CODE",
    "HOSPITAL_BREACH_DT",
    "MSE_DT1",
    "MSE_DT2",
    "MSE_DT3",
    "MSE_INVALID_GROUP",
    "MSE_RESULT",
    "TREAT1_DT1",
    "TREAT1_DT2",
    "TREAT1_DOCTOR_ROLE",
    "TREAT1_DOCTOR",
    "TREAT1_DOC_ID",
    "TREAT1_DOCTOR2_ROLE",
    "TREAT1_CHAIRMAN_VK",
    "TREAT1_DOC2_ID",
    "TREAT2_DT1",
    "TREAT2_DT2",
    "TREAT2_DOCTOR_ROLE",
    "TREAT2_DOCTOR",
    "TREAT2_DOC_ID",
    "TREAT2_DOCTOR2_ROLE",
    "TREAT2_CHAIRMAN_VK",
    "TREAT2_DOC2_ID",
    "TREAT3_DT1",
    "TREAT3_DT2",
    "TREAT3_DOCTOR_ROLE",
    "TREAT3_DOCTOR",
    "TREAT3_DOC_ID",
    "TREAT3_DOCTOR2_ROLE",
    "TREAT3_CHAIRMAN_VK",
    "TREAT3_DOC2_ID",
    "OTHER_STATE_DT",
    "RETURN_DATE_LPU",
    "NEXT_LN_CODE",
};

// A linear search of the column table by exact name. The table index is returned cast to Col, so
// Col values here are table positions. An unknown name records a non-fatal failure and returns
// Col::ID so the loop can go on.
Col columnNamed(const std::string &name)
{
    for (std::size_t i = 0; i < lx::kCertificateColumnCount; ++i)
        if (lx::CertificateColumns()[i].name == name)
            return static_cast<Col>(i);
    ADD_FAILURE() << "no column " << name;
    return Col::ID;
}

// Where the form puts a column: its index in kFormOrder, or -1.
std::ptrdiff_t formPosition(Col c)
{
    // Columns that are not on the form, such as ID, get −1.
    const auto it = std::find(kFormOrder.begin(), kFormOrder.end(), lx::ColumnOf(c).name);
    return it == kFormOrder.end() ? -1 : it - kFormOrder.begin();
}

TEST(BarcodeText, ColumnsAreTheFormsSixtyNineInItsOrder)
{
    // The handwritten list is checked to have 69 names first, so a slip in the list itself fails
    // here rather than in the comparison.
    ASSERT_EQ(kFormOrder.size(), 69u);
    std::vector<std::string> names;
    for (Col c : lx::BarcodeColumns())
        names.push_back(lx::ColumnOf(c).name);
    // Names are compared in sequence, so two swapped columns make the vectors differ.
    EXPECT_EQ(names, kFormOrder);
}

TEST(BarcodeText, EveryColumnIsWrittenInItsFormPosition)
{
    // Each text column gets a value naming it; the text must list them in the
    // form's order whatever the code's own list says.
    lx::CertificateRecord r;
    // Each position gets a value that tells it apart: dates use year 2000 + i, text columns hold
    // their own name, flags alternate 0 and 1, and other kinds get 100 + i. For example, LN_DATE
    // at position 6 gets 2006-01-01.
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < kFormOrder.size(); ++i) {
        const Col c = columnNamed(kFormOrder[i]);
        switch (lx::ColumnOf(c).kind) {
        case lx::ColumnKind::Date:
            r.setDate(c, D(2000 + static_cast<int>(i), 1, 1));
            expected.push_back(std::to_string(2000 + i) + "-01-01");
            break;
        case lx::ColumnKind::Text:
            r.setText(c, kFormOrder[i]);
            expected.push_back(kFormOrder[i]);
            break;
        case lx::ColumnKind::Flag:
            // Flags only take 0 or 1, so i % 2 alternates them by position.
            r.setInt(c, static_cast<std::int64_t>(i % 2));
            expected.push_back(std::to_string(i % 2));
            break;
        default:
            r.setInt(c, static_cast<std::int64_t>(100 + i));
            expected.push_back(std::to_string(100 + i));
            break;
        }
    }
    const auto parts = splitBang(lx::BarcodeText(r));
    // The prefix gives six parts, then come 69 column parts, then one empty part after the closing
    // mark.
    ASSERT_EQ(parts.size(), 6u + 69u + 1u);
    for (std::size_t i = 0; i < kFormOrder.size(); ++i)
        EXPECT_EQ(parts[6 + i], expected[i]) << "position " << i << ": " << kFormOrder[i];
}

TEST(BarcodeText, EachColumnLandsInItsPositionWithItsForm)
{
    struct Case
    {
        Col column;
        fb::Value value;
        std::string written;
    };
    // Each case sets one column on its own. A timestamp is written as its date only, leading zeros
    // in text are kept, and 0 is written as "0" rather than left empty.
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
    for (const Case &c : cases) {
        lx::CertificateRecord r;
        // A fresh record for each case leaves every other column null, so only this one column may
        // appear in the text.
        r.set(c.column, c.value);
        const auto parts = splitBang(lx::BarcodeText(r));
        // "", "", "8", "", "", "05", then one part per column, then "" after the closing mark.
        ASSERT_EQ(parts.size(), 6u + 69u + 1u) << lx::ColumnOf(c.column).name;
        const auto pos = formPosition(c.column);
        for (std::size_t i = 0; i < 69; ++i) {
            const std::string &got = parts[6 + i];
            // The value must appear only at the column's form position, and all 68 other positions
            // must stay empty.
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
    // b copies a and then sets only columns that are not among the form's 69. Both texts must come
    // out identical.
    lx::CertificateRecord b = a;
    b.setInt(Col::ID, 77);
    b.setText(Col::SNILS, "11223344595");
    b.setText(Col::BATCHNO, "L_1_2021_03_01_1");
    b.setInt(Col::AGE_TO_REP, 41);
    EXPECT_EQ(lx::BarcodeText(a), lx::BarcodeText(b));
}
