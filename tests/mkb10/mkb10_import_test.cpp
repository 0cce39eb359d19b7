// Laying a classifier file out as the three levels, keeping the IDs that
// certificates refer to, and the replacement of the table in one transaction.
#include "common/errors.h"
#include "mkb10_fixture.h"
#include "references/mkb10/mkb10_import.h"

#include <gtest/gtest.h>

namespace {

using lx::Mkb10FileRow;
using lx::Mkb10Reference;
using lx::Mkb10Row;

// Builds a parsed file row; the name has a default because layout() does not show names.
Mkb10FileRow fileRow(int line, std::int64_t id, std::optional<std::int64_t> parent,
                     std::string code, std::string name = "n")
{
    return Mkb10FileRow{line, id, parent, std::move(code), std::move(name)};
}

// "id>parent class/block/code" of every row.
std::vector<std::string> layout(const std::vector<Mkb10Row> &rows)
{
    std::vector<std::string> out;
    for (const Mkb10Row &r : rows)
        out.push_back(std::to_string(r.id) + ">" + std::to_string(r.parent) + " " +
                      std::to_string(r.noClass) + "/" + r.noBlock + "/" + r.code);
    return out;
}

// Trace: A00.0 (53) and A00.01 (54) sit below A00 in the file, yet all hang under the innermost
// block 51. Block 62, inside block 61, goes up to class 60. C97 under the outer block keeps 61 as
// its parent and takes its label. Row 65 becomes a block labelled C50, with 66 as a code under it.
TEST(Mkb10Layout, NestedBlocksAndSubcategoriesHangUnderTheInnermostBlock)
{
    const std::vector<Mkb10FileRow> file = {
        fileRow(2, 50, std::nullopt, "A00-B99"),
        fileRow(3, 51, 50, "A00-A09"),
        fileRow(4, 52, 51, "A00"),
        fileRow(5, 53, 52, "A00.0"),
        fileRow(6, 54, 53, "A00.01"),
        fileRow(7, 60, std::nullopt, "C00-D48"),
        fileRow(8, 61, 60, "C00-C97"), // a block of blocks
        fileRow(9, 62, 61, "C00-C14"),
        fileRow(10, 63, 62, "C14"),
        fileRow(11, 64, 61, "C97"), // a code right under the outer block
        fileRow(12, 65, 60, "C50"), // a block with the label of its one category
        fileRow(13, 66, 65, "C50"),
    };
    EXPECT_EQ(
        layout(lx::BuildMkb10Rows(file)),
        (std::vector<std::string>{"50>0 1//", "51>50 1/A00-A09/", "52>51 1/A00-A09/A00",
                                  "53>51 1/A00-A09/A00.0", "54>51 1/A00-A09/A00.01", "60>0 2//",
                                  "61>60 2/C00-C97/", "62>60 2/C00-C14/", "63>62 2/C00-C14/C14",
                                  "64>61 2/C00-C97/C97", "65>60 2/C50/", "66>65 2/C50/C50"}));
}

TEST(Mkb10Layout, ClassesAreNumberedInFileOrderAndChildrenMayComeFirst)
{
    const std::vector<Mkb10FileRow> file = {fileRow(2, 3, 2, "Z00"), fileRow(3, 2, 1, "Z00-Z13"),
                                            fileRow(4, 1, std::nullopt, "Z"),
                                            fileRow(5, 9, std::nullopt, "A")};
    EXPECT_EQ(
        layout(lx::BuildMkb10Rows(file)),
        (std::vector<std::string>{"3>2 1/Z00-Z13/Z00", "2>1 1/Z00-Z13/", "1>0 1//", "9>0 2//"}));
}

// A broken tree and the whole error text it must produce.
struct BadTree
{
    const char *name;
    std::vector<Mkb10FileRow> rows;
    const char *message;
    friend void PrintTo(const BadTree &t, std::ostream *os) { *os << t.name; }
};

class Mkb10LayoutRefused : public testing::TestWithParam<BadTree>
{
};

TEST_P(Mkb10LayoutRefused, NamingTheLine)
{
    try {
        lx::BuildMkb10Rows(GetParam().rows);
        FAIL() << "accepted";
    } catch (const lx::Error &e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

// Each message names the line of the offending row: for two equal IDs, the second row with the
// first row's line; for a loop, its first row in file order; and a row that is its own parent.
// Codes are allowed 10 characters and block labels 20.
INSTANTIATE_TEST_SUITE_P(
    , Mkb10LayoutRefused,
    testing::Values(
        BadTree{"ParentMissing",
                {fileRow(2, 1, std::nullopt, "A"), fileRow(3, 2, 7, "A00")},
                "Строка 3: родительская запись с идентификатором 7 не найдена в файле."},
        BadTree{"RepeatedId",
                {fileRow(2, 1, std::nullopt, "A"), fileRow(3, 1, std::nullopt, "B")},
                "Строка 3: идентификатор 1 уже встречался в строке 2."},
        BadTree{
            "Loop",
            {fileRow(2, 1, std::nullopt, "A"), fileRow(3, 2, 3, "B00"), fileRow(4, 3, 2, "B01")},
            "Строка 3: записи ссылаются друг на друга по кругу."},
        BadTree{"SelfParent",
                {fileRow(2, 4, 4, "B00")},
                "Строка 2: записи ссылаются друг на друга по кругу."},
        BadTree{"LongCode",
                {fileRow(2, 1, std::nullopt, "A"), fileRow(3, 2, 1, "A00-A09"),
                 fileRow(4, 3, 2, "A00.0000001")},
                "Строка 4: код «A00.0000001» длиннее 10 символов."},
        BadTree{"LongBlockLabel",
                {fileRow(2, 1, std::nullopt, "A"), fileRow(3, 2, 1, "A00-A09 и ещё кое-что")},
                "Строка 3: обозначение блока «A00-A09 и ещё кое-что» длиннее 20 символов."}),
    [](const testing::TestParamInfo<BadTree> &info) { return std::string(info.param.name); });

// A small tree: class 1, block 2, codes 3 (A00) and 4 (A01).
std::vector<Mkb10Row> smallTree()
{
    return lx::BuildMkb10Rows({fileRow(2, 1, std::nullopt, "A00-B99"), fileRow(3, 2, 1, "A00-A09"),
                               fileRow(4, 3, 2, "A00"), fileRow(5, 4, 2, "A01")});
}

// File IDs are 1 to 4. The reference to 4 claims the A00 row, so A01 cannot keep 4 and takes 9,
// the ID its certificates hold, while file ID 3 is dropped.
TEST(Mkb10KeepIds, AReferencedIdMovesToTheRowOfItsCode)
{
    std::vector<Mkb10Row> rows = smallTree();
    // Certificates point at 4 (today A00) and at 9 (today A01); 3 is nobody's.
    lx::KeepReferencedIds(
        rows, {Mkb10Reference{4, true, "A00", "x"}, Mkb10Reference{9, true, "A01", "y"}});
    EXPECT_EQ(layout(rows), (std::vector<std::string>{"1>0 1//", "2>1 1/A00-A09/",
                                                      "4>2 1/A00-A09/A00", "9>2 1/A00-A09/A01"}));
}

// IDs 1 and 2 are reserved by references, so the class and block that had them move above the
// largest ID in the file and references (4), to 5 and 6. A00 and A01 take parent 6; A00 keeps 3
// and A01 takes 2.
TEST(Mkb10KeepIds, AFileIdTakenByAReferenceMovesAboveAllAndItsChildrenFollow)
{
    std::vector<Mkb10Row> rows = smallTree();
    // The block's own ID 2 is what certificates hold for A01; a broken reference 1 reserves 1.
    lx::KeepReferencedIds(rows,
                          {Mkb10Reference{1, false, "", ""}, Mkb10Reference{2, true, "A01", "y"}});
    EXPECT_EQ(layout(rows), (std::vector<std::string>{"5>0 1//", "6>5 1/A00-A09/",
                                                      "3>6 1/A00-A09/A00", "2>6 1/A00-A09/A01"}));
}

// The reference to 3 keeps the file's A00 row; the one to 70 gets a copy of it under the same
// block, appended after the file's rows.
TEST(Mkb10KeepIds, TwoReferencesToOneCodeKeepACopyEach)
{
    std::vector<Mkb10Row> rows = smallTree();
    lx::KeepReferencedIds(
        rows, {Mkb10Reference{3, true, "A00", "x"}, Mkb10Reference{70, true, "A00", "x"}});
    EXPECT_EQ(layout(rows),
              (std::vector<std::string>{"1>0 1//", "2>1 1/A00-A09/", "3>2 1/A00-A09/A00",
                                        "4>2 1/A00-A09/A01", "70>2 1/A00-A09/A00"}));
}

// Thirteen references lack a row: I84.0, one with no code that is named by its name in guillemets,
// and Z10 to Z20. The message lists the first ten and counts the other three, and rows are left
// untouched.
TEST(Mkb10KeepIds, ReferencedRowsTheFileLacksAreAllNamed)
{
    std::vector<Mkb10Row> rows = smallTree();
    const std::vector<Mkb10Row> before = rows;
    std::vector<Mkb10Reference> refs = {Mkb10Reference{3, true, "A00", "x"},
                                        Mkb10Reference{15, true, "I84.0", "Геморрой"},
                                        Mkb10Reference{16, true, "", "Блок"}};
    for (int i = 0; i < 11; ++i)
        refs.push_back(Mkb10Reference{100 + i, true, "Z" + std::to_string(10 + i), "z"});
    try {
        lx::KeepReferencedIds(rows, refs);
        FAIL() << "accepted";
    } catch (const lx::Error &e) {
        EXPECT_STREQ(
            e.what(),
            "В файле нет записей, на которые ссылаются листки нетрудоспособности: "
            "I84.0 (ID 15), «Блок» (ID 16), Z10 (ID 100), Z11 (ID 101), Z12 (ID 102), "
            "Z13 (ID 103), Z14 (ID 104), Z15 (ID 105), Z16 (ID 106), Z17 (ID 107) и ещё 3. "
            "Классификатор не изменён.");
    }
    EXPECT_EQ(rows, before);
}

// The import on a database with the shipped classifier and certificates on it.
class Mkb10Import : public lxtest::Mkb10Db
{
protected:
    // Imports the file expecting a refusal that says what; the table stays as it was.
    void expectRefused(const lx::Mkb10File &file, const std::string &what)
    {
        if (tr->isActive())
            tr->commit();
        tr->start();
        const auto before = table();
        tr->commit();
        try {
            lx::ImportMkb10(db, file);
            ADD_FAILURE() << "accepted";
        } catch (const lx::Error &e) {
            EXPECT_NE(std::string(e.what()).find(what), std::string::npos) << e.what();
        }
        tr->start();
        EXPECT_EQ(table(), before);
    }

    // Two classes (1 and 6), two blocks (2 and 7) and codes A00, A00.0, A09 and C14.1; extra is
    // appended as further records.
    lx::Mkb10File smallFile(const std::string &extra = {})
    {
        return lx::ParseMkb10File("ID;MKB_CODE;MKB_NAME;ID_PARENT\n"
                                  "1;A00-B99;Инфекции;\n"
                                  "2;A00-A09;Кишечные инфекции;1\n"
                                  "3;A00;Холера;2\n"
                                  "4;A00.0;Холера классическая;3\n"
                                  "5;A09;Диарея;2\n"
                                  "6;C00-D48;Новообразования;\n"
                                  "7;C00-C14;Губа, рот, глотка;6\n"
                                  "8;C14.1;Гортаноглотка;7\n" +
                                  extra);
    }
};

TEST_F(Mkb10Import, ReplacesTheTableAndKeepsWhatCertificatesPointAt)
{
    // Certificates on the shipped A00 and C14.1 rows, committed below so the import sees them.
    const std::string onCholera = certificateFor("A00");
    const std::string onLarynx = certificateFor("C14.1");
    const std::string choleraId = scalar("select ID_MKB10 from BD_HL where ID = " + onCholera);
    tr->commit();

    // The extra A01 row makes five codes; both certificates' rows are kept, so keptReferences is
    // 2.
    const lx::Mkb10ImportResult r = lx::ImportMkb10(db, smallFile("90000;A01;Тиф и паратиф;2\n"));
    EXPECT_EQ(r.classes, 2u);
    EXPECT_EQ(r.blocks, 2u);
    EXPECT_EQ(r.codes, 5u);
    EXPECT_EQ(r.keptReferences, 2u);

    tr->start();
    // Nine rows, the file's eight plus A01, show that the shipped rows are gone.
    EXPECT_EQ(scalar("select count(*) from KL_MKB10"), "9");
    // Each certificate still points at a row with its code, under the file's block for that code.
    for (const std::string &cert : {onCholera, onLarynx})
        EXPECT_EQ(scalar("select h.ID_MKB10, m.CODE, b.NO_BLOCK from BD_HL h"
                         " join KL_MKB10 m on m.ID = h.ID_MKB10"
                         " join KL_MKB10 b on b.ID = m.PARENT where h.ID = " +
                         cert),
                  scalar("select ID_MKB10 from BD_HL where ID = " + cert) + "|" +
                      (cert == onCholera ? "A00|A00-A09" : "C14.1|C00-C14"));
    EXPECT_EQ(scalar("select ID from KL_MKB10 where CODE = 'A00'"), choleraId);
    // Unreferenced rows keep the file's IDs, even far above the database's own keys; a
    // new row gets a key above every one.
    EXPECT_EQ(scalar("select ID, PARENT from KL_MKB10 where CODE = 'A09'"), "5|2");
    EXPECT_EQ(scalar("select ID from KL_MKB10 where CODE = 'A01'"), "90000");
    // An insert without an ID must get a key above 90000, the largest ID the file brought.
    exec("insert into KL_MKB10 (PARENT, NAME, NO_CLASS) values (0, 'Новый', 3)");
    EXPECT_EQ(scalar("select count(*) from KL_MKB10 where NAME = 'Новый'"
                     " and ID > (select max(ID) from KL_MKB10 where NAME <> 'Новый')"),
              "1");
}

// With a certificate on A00, importing the same file twice must give the same table, IDs included.
TEST_F(Mkb10Import, ImportingTheSameFileAgainKeepsEveryId)
{
    certificateFor("A00");
    tr->commit();
    lx::ImportMkb10(db, smallFile());
    tr->start();
    const auto once = table();
    tr->commit();
    lx::ImportMkb10(db, smallFile());
    tr->start();
    EXPECT_EQ(table(), once);
}

// The file has A00 but not I84.0, so only I84.0 is named and nothing is written.
TEST_F(Mkb10Import, AFileThatWouldOrphanACertificateChangesNothing)
{
    certificateFor("I84.0");
    certificateFor("A00");
    expectRefused(smallFile(), "I84.0 (ID 15)");
}

TEST_F(Mkb10Import, AServerFailureHalfWayRollsEverythingBack)
{
    // The server refuses the sixth row, after the old rows are deleted and five new are in.
    exec("create exception E_TEST_MKB10 'refused'");
    tr->commit();
    exec("create trigger TEST_MKB10_BI for KL_MKB10 before insert as begin"
         " if (new.NAME = 'Новообразования') then exception E_TEST_MKB10; end");
    tr->commit();
    certificateFor("A00");
    // An unchanged table afterwards shows that the deletion of the old rows was rolled back
    // together with the inserts.
    expectRefused(smallFile(), "Строка 7: запись не сохранена:");
}

} // namespace
