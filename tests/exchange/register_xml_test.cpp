// The text of a register file: the layout line by line, the elements a
// certificate gives, the file name, and values an independent parser reads
// back unchanged whatever characters they hold.
#include "exchange/register_xml.h"
#include "register_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using lx::Col;
using lxtest::D;

// The element lines of a row block ("<NAME>value</NAME>"), without the
// ROW/LpuLn frame.
std::vector<std::string> elementLines(const std::string &block)
{
    // Splits the block at each CR LF. If the block does not end with CR LF, the text after the
    // last one is never pushed and start stays short of the size, so the first check fails.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = block.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(block.substr(start, end - start));
    EXPECT_EQ(start, block.size()) << "the block ends with CR LF";
    EXPECT_GE(lines.size(), 5u);
    EXPECT_EQ(lines.front(), "<ROW>");
    EXPECT_EQ(lines[1], "<LpuLn>");
    EXPECT_EQ(lines.back(), "</ROW>");
    EXPECT_EQ(lines[lines.size() - 2], "</LpuLn>");
    EXPECT_EQ(lines[lines.size() - 3], "<LN_VERSION>1</LN_VERSION>");
    return {lines.begin() + 2, lines.end() - 3};
}

// Assumes the line starts with '<'. For "<SNILS>1</SNILS>", find('>') is 6, so substr(1, 5) gives
// "SNILS".
std::string elementName(const std::string &line)
{
    return line.substr(1, line.find('>') - 1);
}

// The CR LF on both sides makes this match a whole line, not a piece of a longer value. Every
// element line follows the <ROW>/<LpuLn> lines, so it always has a CR LF before it.
bool hasLine(const std::string &block, const std::string &line)
{
    return block.find("\r\n" + line + "\r\n") != std::string::npos;
}

// The leading "\r\n<" and the trailing '>' match only an opening tag with exactly this name. So
// "SERV1_AGE" does not match inside a closing tag or inside a longer name.
bool hasElement(const std::string &block, const std::string &name)
{
    return block.find("\r\n<" + name + ">") != std::string::npos;
}

TEST(RegisterText, HeadAndTailAreTheLayoutLineByLine)
{
    // The fields are positional: software version, author, phone, email and OGRN. They land in the
    // attributes version_software, author, phone, email and LPU_OGRN, in that order.
    lx::RegisterHeader h{"3.1.0.7", "Петров П.П.", "+7 495 1", "lpu@example.ru", "1027700132195"};
    EXPECT_EQ(
        lx::RegisterFileHead(h),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<LPU>\r\n<OPERATION>SET</OPERATION>\r\n"
        "<ROWSET version=\"1.0\" software=\"Lanerix Vaskor\" version_software=\"3.1.0.7\" "
        "author=\"Петров П.П.\" phone=\"+7 495 1\" email=\"lpu@example.ru\" "
        "LPU_OGRN=\"1027700132195\">\r\n");
    EXPECT_EQ(lx::RegisterFileTail(), "</ROWSET>\r\n</LPU>\r\n");
}

TEST(RegisterText, EveryElementInTheOrderOfTheLayout)
{
    // Every column filled: the block lists every element once, in order.
    lx::CertificateRecord r;
    // Fills every column by its kind. Dates use day 1 + i % 28, so column 28 wraps back to day 1
    // and every date is valid. Texts get a "т" prefix, so none is empty. Everything else is set to
    // 1.
    for (std::size_t i = 0; i < lx::kCertificateColumnCount; ++i) {
        const Col c = static_cast<Col>(i);
        switch (lx::ColumnOf(c).kind) {
        case lx::ColumnKind::Date:
            r.setDate(c, D(2021, 3, static_cast<unsigned>(1 + i % 28)));
            break;
        case lx::ColumnKind::Text:
            r.setText(c, std::string("т") + lx::ColumnOf(c).name);
            break;
        default:
            // With every integer set to 1, SERV1_AGE is nonzero, so, as in care_in_years below,
            // SERV1_MM is left out. That is why the expected list has SERV1_AGE and no SERV1_MM.
            r.setInt(c, 1);
        }
    }
    // Gives a number-shaped LN_CODE so the block is that of a numbered certificate. Per kRowCases,
    // an unnumbered or empty number would drop LPU_OGRN, which the expected list contains.
    r.setText(Col::LN_CODE, "777412154728");
    std::vector<std::string> names;
    for (const std::string &line : elementLines(lx::RegisterRowBlock(r)))
        names.push_back(elementName(line));
    std::vector<std::string> expected = {"SNILS",
                                         "SURNAME",
                                         "NAME",
                                         "PATRONIMIC",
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
                                         "SERV1_RELATION_CODE",
                                         "SERV1_FIO",
                                         "SERV2_AGE",
                                         "SERV2_RELATION_CODE",
                                         "SERV2_FIO",
                                         "PREGN12W_FLAG",
                                         "HOSPITAL_DT1",
                                         "HOSPITAL_DT2",
                                         "HOSPITAL_BREACH_CODE",
                                         "HOSPITAL_BREACH_DT",
                                         "MSE_DT1",
                                         "MSE_DT2",
                                         "MSE_DT3",
                                         "MSE_INVALID_GROUP",
                                         "MSE_RESULT"};
    // Three treatment periods, each with the same eight suffixes, add 24 names after MSE_RESULT.
    for (const char *t : {"TREAT1_", "TREAT2_", "TREAT3_"})
        for (const char *s : {"DT1", "DT2", "DOCTOR_ROLE", "DOCTOR", "DOC_ID", "DOCTOR2_ROLE",
                              "CHAIRMAN_VK", "DOC2_ID"})
            expected.push_back(std::string(t) + s);
    for (const char *s : {"OTHER_STATE_DT", "RETURN_DATE_LPU", "NEXT_LN_CODE"})
        expected.push_back(s);
    // Comparing whole vectors checks the order, that no element is repeated, and that filled
    // columns outside the layout are not written.
    EXPECT_EQ(names, expected);
}

// One parameter of the RegisterRow suite. The name becomes the test-name suffix, and change edits
// a sound certificate before its block is built.
struct RowCase
{
    const char *name;
    void (*change)(lx::CertificateRecord &);
    std::vector<std::string> present; // whole lines expected in the block
    std::vector<std::string> absent;  // element names that must not appear
};

const RowCase kRowCases[] = {
    {"numbered_has_lpu_ogrn",
     [](lx::CertificateRecord &) {},
     {"<LPU_OGRN>1027700132195</LPU_OGRN>", "<LN_DATE>2021-03-01</LN_DATE>"},
     {}},
    {"unnumbered_without_lpu_ogrn",
     [](lx::CertificateRecord &r) { r.setText(Col::LN_CODE, "б/н"); },
     {"<LN_CODE>б/н</LN_CODE>"},
     {"LPU_OGRN"}},
    {"empty_number_without_lpu_ogrn",
     [](lx::CertificateRecord &r) { r.setNull(Col::LN_CODE); },
     {},
     {"LPU_OGRN", "LN_CODE"}},
    {"ampersand",
     [](lx::CertificateRecord &r) { r.setText(Col::EMPLOYER, "Рога & Копыта"); },
     {"<EMPLOYER>Рога &amp; Копыта</EMPLOYER>"},
     {}},
    {"angle_brackets_and_quotes",
     [](lx::CertificateRecord &r) { r.setText(Col::EMPLOYER, "ООО \"Ромашка\" <Север>"); },
     {"<EMPLOYER>ООО \"Ромашка\" &lt;Север&gt;</EMPLOYER>"},
     {}},
    {"care_in_months",
     [](lx::CertificateRecord &r) {
         // Age 0 with 5 months: the months are written and the zero age is left out.
         r.setInt(Col::SERV1_AGE, 0);
         r.setInt(Col::SERV1_MM, 5);
     },
     {"<SERV1_MM>5</SERV1_MM>"},
     {"SERV1_AGE"}},
    {"care_in_years",
     [](lx::CertificateRecord &r) {
         // A nonzero age wins: SERV1_AGE is written and SERV1_MM is dropped, even though it is
         // set.
         r.setInt(Col::SERV1_AGE, 3);
         r.setInt(Col::SERV1_MM, 5);
     },
     {"<SERV1_AGE>3</SERV1_AGE>"},
     {"SERV1_MM"}},
    {"second_person_in_months",
     [](lx::CertificateRecord &r) { r.setInt(Col::SERV2_MM, 7); },
     {"<SERV2_MM>7</SERV2_MM>"},
     {"SERV2_AGE"}},
    {"pregnancy_flag_zero_is_written",
     [](lx::CertificateRecord &r) { r.setInt(Col::PREGN12W_FLAG, 0); },
     {"<PREGN12W_FLAG>0</PREGN12W_FLAG>"},
     {}},
    {"null_and_empty_write_nothing",
     [](lx::CertificateRecord &r) {
         // A null and an empty string both write nothing. HOSPITAL_DT1 is listed as absent without
         // being changed, so the sound certificate must leave it unset.
         r.setNull(Col::LN_DATE);
         r.setText(Col::PATRONIMIC, "");
         r.setNull(Col::PREGN12W_FLAG);
     },
     {},
     {"LN_DATE", "PATRONIMIC", "PREGN12W_FLAG", "HOSPITAL_DT1"}},
    {"columns_outside_the_layout",
     [](lx::CertificateRecord &r) {
         // Columns outside the layout stay out of the block even when filled.
         r.setText(Col::BATCHNO, "L_1");
         r.setText(Col::NO_HISTILL, "123");
         r.setInt(Col::SERV1_DAYS, 4);
     },
     {},
     {"BATCHNO", "NO_HISTILL", "SERV1_DAYS", "IS_CLOSED", "ID", "BOZ_FLAG"}},
};

// Lets gtest print a failing parameter by its name instead of dumping the struct's bytes.
void PrintTo(const RowCase &c, std::ostream *os)
{
    *os << c.name;
}

class RegisterRow : public testing::TestWithParam<RowCase>
{
};

TEST_P(RegisterRow, Elements)
{
    // Starts from a valid certificate each time, so only the case's change separates it from the
    // numbered baseline.
    lx::CertificateRecord r = lxtest::SoundCertificate();
    GetParam().change(r);
    const std::string block = lx::RegisterRowBlock(r);
    for (const std::string &line : GetParam().present)
        EXPECT_TRUE(hasLine(block, line)) << line << "\n" << block;
    for (const std::string &name : GetParam().absent)
        EXPECT_FALSE(hasElement(block, name)) << name << "\n" << block;
    // No element is ever empty.
    for (const std::string &line : elementLines(block))
        EXPECT_EQ(line.find("></"), std::string::npos) << line;
}

// The empty prefix gives names such as RegisterRow.Elements/ampersand. gtest accepts only letters,
// digits and underscores in these names, hence the snake_case case names.
INSTANTIATE_TEST_SUITE_P(, RegisterRow, testing::ValuesIn(kRowCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(RegisterText, BatchNameCounterHasTwoDigitsAtLeast)
{
    // The counter is zero-padded to two digits: 7 becomes "07", while 123 keeps all three. The
    // date is written as yyyy_mm_dd.
    EXPECT_EQ(lx::RegisterBatchName("1234567890", D(2014, 3, 5), 7), "L_1234567890_2014_03_05_07");
    EXPECT_EQ(lx::RegisterBatchName("1234567890", D(2014, 12, 25), 123),
              "L_1234567890_2014_12_25_123");
    // The number is text: its leading zero stays.
    EXPECT_EQ(lx::RegisterBatchName("0177123456", D(2014, 3, 5), 7), "L_0177123456_2014_03_05_07");
}

// Runs the independent reader; its JSON output.
std::string readBack(const std::filesystem::path &file)
{
    // Adjacent literals splice in the LX_READBACK_PY path. Both paths are single-quoted for the
    // shell, and 2>&1 brings Python's errors into the failure message.
    const std::string cmd = "python3 '" LX_READBACK_PY "' '" + file.string() + "' 2>&1";
    FILE *p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    // Reads until EOF. If popen failed, p is null and the loop does not run.
    for (std::size_t n; p && (n = fread(buf, 1, sizeof buf, p)) > 0;)
        out.append(buf, n);
    // A failed popen reports -1, so the check below still fails instead of passing silently.
    const int status = p ? pclose(p) : -1;
    EXPECT_EQ(status, 0) << out;
    return out;
}

// JSON string literal of a UTF-8 text, as Python's json writes it.
std::string json(const std::string &s)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char b[8];
                std::snprintf(b, sizeof b, "\\u%04x", c);
                out += b;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

TEST(RegisterText, AnIndependentParserReadsEveryValueBackUnchanged)
{
    // The values hold text that already looks escaped ("&amp;", "&lt;", "&#1234;"), the CDATA end
    // "]]>", quotes, tabs and CR LF. Each must come back literally, so the writer must escape
    // every one of them. A raw CR LF in XML text is read back as LF, so keeping "\r\n" requires it
    // to be encoded.
    const std::vector<std::string> values = {"ООО \"Ромашка\" <Север>",   "a&b &amp; <c> d>e",
                                             "'апостроф' \"кавычки\"",    "]]> конец",
                                             "таб\tи\nстрока\r\nвозврат", "&#1234; &lt; не ссылка"};
    // Attributes are tested too. The phone carries a tab and CR LF inside an attribute, where an
    // XML parser would turn raw whitespace into spaces. The version holds a quote and a non-ASCII
    // letter.
    const lx::RegisterHeader h{"1.0 \"β\"", values[0], values[2] + "\t" + values[4],
                               "a<b>&c@example.ru", "1027700132195"};
    std::string text = lx::RegisterFileHead(h);
    std::vector<std::string> rows;
    // Each value goes into both SURNAME and EMPLOYER of its own row.
    for (const std::string &v : values) {
        lx::CertificateRecord r = lxtest::SoundCertificate();
        r.setText(Col::EMPLOYER, v);
        r.setText(Col::SURNAME, v);
        text += lx::RegisterRowBlock(r);
    }
    text += lx::RegisterFileTail();
    lx::test::TempDir dir;
    lxtest::WriteFile(dir / "r.xml", text);
    const std::string out = readBack(dir / "r.xml");

    // Header attributes are expected as "name": "value" pairs in the reader's JSON.
    for (const auto &[name, value] :
         std::vector<std::pair<std::string, std::string>>{{"author", h.author},
                                                          {"phone", h.phone},
                                                          {"email", h.email},
                                                          {"version_software", h.softwareVersion}})
        EXPECT_NE(out.find(json(name) + ": " + json(value)), std::string::npos) << name << "\n"
                                                                                << out;
    // Row elements are expected as ["NAME", "value"] pairs, with the value JSON-encoded by json()
    // above.
    for (const std::string &v : values) {
        EXPECT_NE(out.find("[\"SURNAME\", " + json(v) + "]"), std::string::npos) << v << "\n"
                                                                                 << out;
        EXPECT_NE(out.find("[\"EMPLOYER\", " + json(v) + "]"), std::string::npos) << v;
    }
}

TEST(RegisterText, ControlCharactersXmlCannotCarryAreLeftOut)
{
    // The literal is split after each \x escape because a hex escape swallows every following hex
    // digit: "\x01b" would be one character. The explicit 7 is the full length. Of the control
    // characters, only the tab survives.
    EXPECT_EQ(lx::EscapeRegisterText(std::string("a\x01"
                                                 "b\x1f"
                                                 "c\td",
                                                 7)),
              "abc\td");
    // As above, the split keeps the b out of the \x02 escape.
    EXPECT_EQ(lx::EscapeRegisterAttribute(std::string("a\x02"
                                                      "b",
                                                      4)),
              "ab");
}

} // namespace
