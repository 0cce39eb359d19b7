// Reading a classifier file: encodings, separators, quoting, the columns found
// by their header names, and the files that are refused with the line named.
#include "common/errors.h"
#include "encoding/encoding.h"
#include "references/mkb10/mkb10_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using lx::Mkb10File;
using lx::ParseMkb10File;

// Flattens a row to line:id:parent:code:name, with '-' for no parent, so each expectation compares
// whole rows at once.
std::string rowText(const lx::Mkb10FileRow &r)
{
    return std::to_string(r.line) + ":" + std::to_string(r.id) + ":" +
           (r.parent ? std::to_string(*r.parent) : "-") + ":" + r.code + ":" + r.name;
}

std::vector<std::string> rowsOf(const Mkb10File &f)
{
    std::vector<std::string> out;
    for (const auto &r : f.rows)
        out.push_back(rowText(r));
    return out;
}

TEST(Mkb10File, NationalExportInUtf8WithByteOrderMark)
{
    const Mkb10File f =
        ParseMkb10File("\xEF\xBB\xBFID;REC_CODE;MKB_CODE;MKB_NAME;ID_PARENT;ACTUAL\r\n"
                       "1;01;A00-B99;Некоторые инфекционные болезни;;1\r\n"
                       "2;01.1;A00-A09;Кишечные инфекции;1;1\r\n"
                       "3;;A00;Холера;2;1\r\n"
                       "4;;A00.0; Холера классическая ;3;0\r\n");
    EXPECT_EQ(f.encoding, "UTF-8");
    EXPECT_EQ(rowsOf(f),
              (std::vector<std::string>{"2:1:-:A00-B99:Некоторые инфекционные болезни",
                                        "3:2:1:A00-A09:Кишечные инфекции", "4:3:2:A00:Холера",
                                        "5:4:3:A00.0:Холера классическая"}));
}

TEST(Mkb10File, Windows1251WithCommasQuotesAndLineBreaksInFields)
{
    const std::string utf8 = "\"Код\",\"Наименование\",\"ID\",\"PARENT\"\n"
                             "\"X00-X99\",\"Класс, с запятой\",10,0\n"
                             "\"X00\",\"Имя с \"\"кавычками\"\"\nи переносом\",11,10\n"
                             "\n"
                             "X01,Последняя строка без перевода,12,10";
    const Mkb10File f = ParseMkb10File(lx::enc::utf8ToCp1251(utf8));
    EXPECT_EQ(f.encoding, "Windows-1251");
    EXPECT_EQ(rowsOf(f), (std::vector<std::string>{"2:10:-:X00-X99:Класс, с запятой",
                                                   "3:11:10:X00:Имя с \"кавычками\"\nи переносом",
                                                   "6:12:10:X01:Последняя строка без перевода"}));
}

// Tab separators with lower-case Russian header names; an empty last field means no parent.
TEST(Mkb10File, TabSeparatedWithRussianHeadersInAnyCase)
{
    const Mkb10File f = ParseMkb10File("идентификатор\tкод\tнаименование\tидентификатор родителя\n"
                                       "7\tZ00-Z99\tФакторы\t\n");
    EXPECT_EQ(rowsOf(f), std::vector<std::string>{"2:7:-:Z00-Z99:Факторы"});
}

struct Refused
{
    const char *name;
    std::string bytes;
    std::string message; // the start of the error text
    friend void PrintTo(const Refused &r, std::ostream *os) { *os << r.name; }
};

class Mkb10FileRefused : public testing::TestWithParam<Refused>
{
};

TEST_P(Mkb10FileRefused, WithTheReason)
{
    // Only lx::Error counts as a refusal; any other exception escapes to gtest and fails the test.
    try {
        ParseMkb10File(GetParam().bytes);
        FAIL() << "accepted";
    } catch (const lx::Error &e) {
        EXPECT_EQ(std::string(e.what()).substr(0, GetParam().message.size()), GetParam().message)
            << e.what();
    }
}

// The bounds tried are ID 0, ID 2147483648 (one past the largest 32-bit signed integer), a
// negative parent, a blank name, and a name of 501 characters against the 500 allowed. An unclosed
// quote is reported at the line where it opens, and invalid UTF-8 after the mark is refused.
INSTANTIATE_TEST_SUITE_P(
    , Mkb10FileRefused,
    testing::Values(
        Refused{"Empty", "", "Файл пуст"},
        Refused{"HeaderOnly", "ID;CODE;NAME;PARENT\n\n", "В файле нет ни одной записи"},
        Refused{"NoCodeColumn", "ID;NAME;PARENT\n1;a;\n",
                "В строке заголовка нет столбца кода (MKB_CODE, CODE или «Код»)."},
        Refused{"NoParentColumn", "ID;CODE;NAME\n1;A;a\n",
                "В строке заголовка нет столбца идентификатора родителя"},
        Refused{"IdNotANumber", "ID;CODE;NAME;PARENT\n1;A;a;\nx1;B;b;1\n",
                "Строка 3: идентификатор «x1» не является целым числом"},
        Refused{"IdZero", "ID;CODE;NAME;PARENT\n0;A;a;\n", "Строка 2: идентификатор «0»"},
        Refused{"IdTooLarge", "ID;CODE;NAME;PARENT\n2147483648;A;a;\n",
                "Строка 2: идентификатор «2147483648»"},
        Refused{"ParentNotANumber", "ID;CODE;NAME;PARENT\n1;A;a;-1\n",
                "Строка 2: идентификатор родителя «-1»"},
        Refused{"EmptyName", "ID;CODE;NAME;PARENT\n1;A;  ;\n", "Строка 2: пустое наименование."},
        Refused{"NameTooLong", "ID;CODE;NAME;PARENT\n1;A;" + std::string(501, 'n') + ";\n",
                "Строка 2: наименование длиннее 500 символов."},
        Refused{"UnclosedQuote", "ID;CODE;NAME;PARENT\n1;A;a;\n2;B;\"b\n3;C;c;1\n",
                "Строка 3: кавычка поля не закрыта до конца файла."},
        Refused{"BadUtf8AfterMark", "\xEF\xBB\xBFID;CODE;NAME;PARENT\n1;A;\xC3;\n",
                "Файл начинается с метки UTF-8"}),
    [](const testing::TestParamInfo<Refused> &info) { return std::string(info.param.name); });

TEST(Mkb10File, ReadRefusesAFileOverTheLimitWithoutReadingIt)
{
    lx::test::TempDir dir;
    const auto path = (dir / "big.csv").string();
    {
        std::ofstream out(path, std::ios::binary);
        out << "ID;CODE;NAME;PARENT\n";
    }
    // The resized file is over the limit without that much being written; a missing file must
    // raise lx::Error as well.
    std::filesystem::resize_file(path, lx::kMkb10FileLimit + 1);
    EXPECT_THROW(lx::ReadMkb10File(path), lx::Error);
    EXPECT_THROW(lx::ReadMkb10File((dir / "missing.csv").string()), lx::Error);
}

} // namespace
