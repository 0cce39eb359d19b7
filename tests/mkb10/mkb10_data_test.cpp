// The shipped classifier file: its tree holds together, it merges into a
// database that has classifier rows already without moving their IDs, and
// the tree and the editor's pick list read it as the window and the editor show it.
#include "certificates/editor_lists.h"
#include "mkb10_fixture.h"
#include "references/mkb10/mkb10_tree.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace {

using lxtest::Mkb10Db;

using ShippedData = Mkb10Db;

TEST_F(ShippedData, ClassesBlocksAndCategoriesFormTheThreeLevels)
{
    // Classes 1 to 22, once each.
    std::vector<std::string> expected;
    for (int n = 1; n <= 22; ++n)
        expected.push_back(std::to_string(n));
    EXPECT_EQ(rows("select NO_CLASS from KL_MKB10 where PARENT = 0 order by NO_CLASS"), expected);

    // Every code is unique and hangs under a block of its class, whose label it repeats.
    EXPECT_EQ(rows("select CODE from KL_MKB10 where coalesce(CODE, '') <> ''"
                   " group by CODE having count(*) > 1"),
              std::vector<std::string>{});
    EXPECT_EQ(rows("select c.CODE from KL_MKB10 c left join KL_MKB10 b on b.ID = c.PARENT"
                   " left join KL_MKB10 k on k.ID = b.PARENT"
                   " where coalesce(c.CODE, '') <> '' and not (k.PARENT = 0"
                   " and b.PARENT <> 0 and coalesce(b.CODE, '') = ''"
                   " and b.NO_BLOCK = c.NO_BLOCK and b.NO_CLASS = c.NO_CLASS"
                   " and k.NO_CLASS = c.NO_CLASS)"),
              std::vector<std::string>{});
    // Every block hangs under a class of its number; block labels are unique.
    EXPECT_EQ(rows("select b.NO_BLOCK from KL_MKB10 b left join KL_MKB10 k on k.ID = b.PARENT"
                   " where b.PARENT <> 0 and coalesce(b.CODE, '') = ''"
                   " and not (k.PARENT = 0 and k.NO_CLASS = b.NO_CLASS)"),
              std::vector<std::string>{});
    EXPECT_EQ(rows("select NO_BLOCK from KL_MKB10 where PARENT <> 0 and coalesce(CODE, '') = ''"
                   " group by NO_BLOCK having count(*) > 1"),
              std::vector<std::string>{});
    // No empty name, no block without codes.
    EXPECT_EQ(scalar("select count(*) from KL_MKB10 where trim(NAME) = ''"), "0");
    EXPECT_EQ(rows("select b.NO_BLOCK from KL_MKB10 b where b.PARENT <> 0"
                   " and coalesce(b.CODE, '') = ''"
                   " and not exists (select 1 from KL_MKB10 c where c.PARENT = b.ID)"),
              std::vector<std::string>{});
}

TEST_F(ShippedData, EveryCodeLiesInTheRangeOfItsBlockAndEveryBlockInItsClass)
{
    // A class name ends with its range, "(A00-B99)"; a block label is "A00-A09" or "C50".
    const std::regex classRange(R"(\(([A-Z]\d\d)-([A-Z]\d\d)\)$)");
    const std::regex label(R"(([A-Z]\d\d)(?:-([A-Z]\d\d))?)");
    std::set<std::string> threeCharacter;
    for (const std::string &r : rows("select k.NAME, b.NO_BLOCK, c.CODE from KL_MKB10 c"
                                     " join KL_MKB10 b on b.ID = c.PARENT"
                                     " join KL_MKB10 k on k.ID = b.PARENT"
                                     " where c.ID >= 1000 order by c.CODE")) {
        SCOPED_TRACE(r);
        const auto a = r.find('|'), b = r.rfind('|');
        const std::string cls = r.substr(0, a), block = r.substr(a + 1, b - a - 1),
                          code = r.substr(b + 1);
        std::smatch k, l;
        ASSERT_TRUE(std::regex_search(cls, k, classRange));
        ASSERT_TRUE(std::regex_match(block, l, label));
        const std::string from = l[1], to = l[2].matched ? l[2].str() : l[1].str();
        EXPECT_TRUE(k[1] <= from && from <= to && to <= k[2].str());
        EXPECT_TRUE(std::regex_match(code, std::regex(R"([A-Z]\d\d)")));
        EXPECT_TRUE(from <= code && code <= to);
        threeCharacter.insert(code);
    }
    // The whole classification, not a sample: every letter's categories.
    EXPECT_GE(threeCharacter.size(), 2000u);
    for (const char *code : {"A00", "B99", "C97", "D89", "E90", "F99", "G99", "H59", "H95",
                             "I99", "J99", "K93", "L99", "M99", "N99", "O99", "P96", "Q99",
                             "R99", "S99", "T98", "U07", "V99", "W99", "X59", "Y98", "Z99"})
        EXPECT_TRUE(threeCharacter.count(code)) << code;
}

TEST_F(ShippedData, NamesOfKnownRows)
{
    struct Case
    {
        const char *where, *name;
    } cases[] = {
        {"PARENT = 0 and NO_CLASS = 5",
         "Психические расстройства и расстройства поведения (F00-F99)"},
        {"NO_BLOCK = 'I10-I15' and CODE is null",
         "Болезни, характеризующиеся повышенным кровяным давлением"},
        {"CODE = 'I10'", "Эссенциальная [первичная] гипертензия"},
        {"CODE = 'J06'",
         "Острые инфекции верхних дыхательных путей множественной и неуточненной локализации"},
        {"CODE = 'M54'", "Дорсалгия"},
        {"CODE = 'S62'", "Перелом на уровне запястья и кисти"},
        {"CODE = 'Z00'",
         "Общий осмотр и обследование лиц, не имеющих жалоб или установленного диагноза"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(scalar(std::string("select NAME from KL_MKB10 where ") + c.where), c.name)
            << c.where;
}

// The update from version 11, on a database that has the starter rows and a
// certificate on one of them.
class MergingShippedData : public Mkb10Db
{
protected:
    std::filesystem::path source() const override { return lxtest::version11Database(); }
};

TEST_F(MergingShippedData, ExistingRowsKeepTheirIdsAndTheClassifierFileCanRunAgain)
{
    const std::vector<std::string> before =
        rows("select ID, coalesce(CODE, NO_BLOCK, cast(NO_CLASS as varchar(11))) from KL_MKB10 "
             "order by ID");
    ASSERT_FALSE(before.empty());
    const std::string cert = certificateFor("C14.1");
    // A name written differently before takes the file's.
    exec("update KL_MKB10 set NAME = 'Аппендицит (старое название)' where CODE = 'K36'");
    tr->commit();

    fb::runScript(*tr, fb::splitScript(lx::dbadmin::embeddedSqlScript("certdb/v11_to_v12.sql"), {},
                                       "v11_to_v12.sql"));
    if (!tr->isActive())
        tr->start();
    EXPECT_EQ(scalar("select VER from LANERIX_GET_VER"), "12");
    const std::vector<std::string> once = table();
    // Every row there before is there under its ID with its code, block or class.
    for (const std::string &row : before) {
        const std::string id = row.substr(0, row.find('|'));
        EXPECT_EQ(scalar("select ID, coalesce(CODE, NO_BLOCK, cast(NO_CLASS as varchar(11))) from "
                         "KL_MKB10 where ID = " +
                         id),
                  row);
    }
    EXPECT_EQ(
        scalar("select m.CODE from BD_HL h join KL_MKB10 m on m.ID = h.ID_MKB10 where h.ID = " +
               cert),
        "C14.1");
    // A row of three characters took the file's name; one of four kept its own.
    EXPECT_EQ(scalar("select NAME from KL_MKB10 where CODE = 'K36'"), "Другие формы аппендицита");
    EXPECT_EQ(scalar("select NAME from KL_MKB10 where CODE = 'C14.1'"), "Гортаноглотки");
    EXPECT_EQ(scalar("select b.NO_BLOCK from KL_MKB10 c join KL_MKB10 b on b.ID = c.PARENT"
                     " where c.CODE = 'C14.1'"),
              "C00-C14");
    tr->commit();

    lxtest::runClassifierScript(*tr);
    if (!tr->isActive())
        tr->start();
    EXPECT_EQ(table(), once);
}

// Tree and pick list over the shipped data.
using ClassifierQueries = Mkb10Db;

TEST_F(ClassifierQueries, TreeLeavesOutTheListedCodesThatThePickListOffers)
{
    // Four-character codes under the block of their category, as the starter rows have them.
    const std::vector<std::pair<std::string, bool>> codes = {
        {"C14.1", false}, {"C14.10", false}, {"C14.2", true}, {"I84", false},
        {"I84.3", false}, {"K35.0", false},  {"K35.2", true}, {"R50.1", false},
        {"R50.9", true},  {"Q35.8", false},  {"C14", true},   {"A00", true}};
    for (const auto &[code, shown] : codes)
        exec("insert into KL_MKB10 (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)"
             " select b.ID, 'row " +
             code + "', b.NO_CLASS, b.NO_BLOCK, '" + code +
             "'"
             " from KL_MKB10 b where b.ID = (select PARENT from KL_MKB10 where CODE = '" +
             code.substr(0, 3) +
             "' and ID >= 1000)"
             " and not exists (select 1 from KL_MKB10 where CODE = '" +
             code + "')");

    std::set<std::string> tree;
    for (const lx::Mkb10TreeRow &r : lx::ReadMkb10Tree(*tr))
        tree.insert(r.code);
    lx::TLookupList pick = lx::MakeMkb10List();
    pick.Open(*tr);
    for (const auto &[code, shown] : codes) {
        EXPECT_EQ(tree.count(code) == 1, shown) << code;
        EXPECT_GE(pick.Locate("CODE", code), 0) << code;
    }
    // The classes and blocks are in the tree too.
    EXPECT_TRUE(tree.count(""));
}

TEST_F(ClassifierQueries, TreeShowsTheThreeLevelsInClassBlockCodeOrder)
{
    // A code under a code (a fourth level) is not a row of the tree.
    exec(
        "insert into KL_MKB10 (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)"
        " select ID, 'Холера, вызванная холерным вибрионом 01, биовар eltor', 1, 'A00-A09', 'A00.1'"
        " from KL_MKB10 where CODE = 'A00'");
    const std::vector<lx::Mkb10TreeRow> tree = lx::ReadMkb10Tree(*tr);
    ASSERT_GE(tree.size(), 3u);
    EXPECT_EQ(tree[0].name, "Некоторые инфекционные и паразитарные болезни (A00-B99)");
    EXPECT_EQ(tree[0].parent, 0);
    EXPECT_EQ(tree[1].noBlock, "A00-A09");
    EXPECT_EQ(tree[1].parent, tree[0].id);
    EXPECT_TRUE(tree[1].code.empty());
    std::string last = "";
    for (const lx::Mkb10TreeRow &r : tree) {
        EXPECT_NE(r.code, "A00.1");
        // A separator below every character of a label or code, as the
        // database sorts an absent block before any block.
        const std::string key = (r.noClass ? std::to_string(100 + *r.noClass) : "") + "\x01" +
                                r.noBlock + "\x01" + r.code;
        EXPECT_LE(last, key);
        last = key;
    }
}

TEST_F(ClassifierQueries, PickListGroupTitlesCarryTheClassNumberInTwoDigits)
{
    lx::TLookupList pick = lx::MakeMkb10List();
    pick.Open(*tr);
    const struct
    {
        const char *code, *group, *block;
    } cases[] = {
        {"F32", "05, Психические расстройства и расстройства поведения (F00-F99)",
         "F30-F39, Расстройства настроения [аффективные расстройства]"},
        {"A09", "01, Некоторые инфекционные и паразитарные болезни (A00-B99)",
         "A00-A09, Кишечные инфекции"},
        {"L40", "12, Болезни кожи и подкожной клетчатки (L00-L99)",
         "L40-L45, Папулосквамозные нарушения"},
        {"U07", "22, Коды для особых целей (U00-U85)",
         "U00-U49, Временное обозначение новых болезней неясной этиологии или для использования "
         "в чрезвычайных ситуациях"},
    };
    for (const auto &c : cases) {
        const int row = pick.Locate("CODE", c.code);
        ASSERT_GE(row, 0) << c.code;
        EXPECT_EQ(pick.Text(row, "NMCLASS"), c.group);
        EXPECT_EQ(pick.Text(row, "NMBLOCK"), c.block);
        EXPECT_EQ(pick.Text(row, "CODENAME"), std::string(c.code) + ", " + pick.Text(row, "NAME"));
    }
}

} // namespace
