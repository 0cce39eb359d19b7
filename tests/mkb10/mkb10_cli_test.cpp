// lanerix-cli mkb10 import on a program folder's database: both encodings, a
// second load that keeps the IDs certificates hold, a refused file that leaves
// the table as it was, and the command line itself.
#include "encoding/encoding.h"
#include "mkb10_fixture.h"
#include "references/mkb10/mkb10_file.h"
#include "tests/support/command.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Seven rows with two classes (empty ID_PARENT), two blocks and three codes; the A00.0 name is
// quoted because it holds commas, and its file parent is the code A00, not a block.
const std::string kFixture =
    "ID;MKB_CODE;MKB_NAME;ID_PARENT;ACTUAL\n"
    "1;A00-B99;Некоторые инфекционные и паразитарные болезни;;1\n"
    "2;A00-A09;Кишечные инфекции;1;1\n"
    "3;A00;Холера;2;1\n"
    "4;A00.0;\"Холера, вызванная холерным вибрионом 01, биовар cholerae\";3;1\n"
    "5;F00-F99;Психические расстройства;;1\n"
    "6;F30-F39;Расстройства настроения;5;1\n"
    "7;F32;Депрессивный эпизод;6;1\n";

// Puts the database copy where --home points the tool, and reattaches the test to that same file
// after every run.
class CliMkb10 : public lxtest::Mkb10Db
{
protected:
    void SetUp() override
    {
        // The base SetUp copies the database into file(), which lies inside this folder, so the
        // folder has to exist first.
        std::filesystem::create_directories(home / "DataBase");
        Mkb10Db::SetUp();
    }

    // The test's database is the program folder's.
    std::filesystem::path file() const override { return home / "DataBase" / "BDLPU.FDB"; }

    // Binary mode keeps the bytes as given, including a byte order mark and Windows-1251 text;
    // files go to the base fixture's dir, apart from home.
    std::string write(const std::string &name, const std::string &bytes)
    {
        const auto path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    lx::test::CommandResult run(const std::vector<std::string> &args,
                                unsigned long addressSpace = 0)
    {
        std::vector<std::string> argv = {LX_CLI_PATH, "--home", home.path().string(), "mkb10"};
        argv.insert(argv.end(), args.begin(), args.end());
        lx::test::CommandOptions options;
        options.addressSpaceLimit = addressSpace;
        // The tool opens the database file itself: the test lets go of it meanwhile.
        if (tr->isActive())
            tr->commit();
        // The commit above makes rows the test wrote, such as certificateFor's certificates,
        // visible to the tool.
        tr.reset();
        db.detach();
        auto r = lx::test::runCommand(argv, options);
        // A new attachment and transaction let later queries see what the tool committed.
        db.attach(lx::test::dbParams({}, file()));
        tr = std::make_unique<fb::Transaction>(db);
        tr->start();
        return r;
    }

    lx::test::PrivateRegistry registry;
    lx::test::TempDir home;
};

// encode turns the UTF-8 fixture into file bytes, shown is the encoding the tool's report must
// name, and name labels the test.
struct Encoding
{
    const char *name;
    std::string (*encode)(const std::string &);
    const char *shown;
    friend void PrintTo(const Encoding &e, std::ostream *os) { *os << e.name; }
};

class CliMkb10Encodings : public CliMkb10, public testing::WithParamInterface<Encoding>
{
};

TEST_P(CliMkb10Encodings, LoadsTheFixture)
{
    const auto r = run({"import", write("mkb.csv", GetParam().encode(kFixture))});
    ASSERT_EQ(r.status, 0) << r.err;
    // Classes are the rows without a parent (1 and 5), blocks are 2 and 6, and codes are 3, 4 and
    // 7; no certificate exists yet, so no ID is kept.
    EXPECT_EQ(r.out,
              std::string("Классификатор МКБ-10 загружен (") + GetParam().shown +
                  "): классов 2, блоков 2, кодов 3; сохранено ID, на которые ссылаются ЛН: 0\n");
    // Classes get NO_CLASS 1 and 2 in file order, blocks and codes carry their block's label, and
    // A00.0 (file parent 3) hangs under the block 2.
    EXPECT_EQ(rows("select ID, PARENT, NAME, NO_CLASS, coalesce(NO_BLOCK, '-'), coalesce(CODE, '-')"
                   " from KL_MKB10 order by ID"),
              (std::vector<std::string>{
                  "1|0|Некоторые инфекционные и паразитарные болезни|1|-|-",
                  "2|1|Кишечные инфекции|1|A00-A09|-", "3|2|Холера|1|A00-A09|A00",
                  "4|2|Холера, вызванная холерным вибрионом 01, биовар cholerae|1|A00-A09|A00.0",
                  "5|0|Психические расстройства|2|-|-", "6|5|Расстройства настроения|2|F30-F39|-",
                  "7|6|Депрессивный эпизод|2|F30-F39|F32"}));
}

INSTANTIATE_TEST_SUITE_P(
    , CliMkb10Encodings,
    testing::Values(
        Encoding{"Utf8", [](const std::string &s) { return s; }, "UTF-8"},
        Encoding{"Utf8WithMark", [](const std::string &s) { return "\xEF\xBB\xBF" + s; }, "UTF-8"},
        Encoding{"Windows1251", [](const std::string &s) { return lx::enc::utf8ToCp1251(s); },
                 "Windows-1251"}),
    [](const testing::TestParamInfo<Encoding> &info) { return std::string(info.param.name); });

TEST_F(CliMkb10, ASecondLoadKeepsTheIdsCertificatesHold)
{
    // The certificate holds the shipped F32 row's ID; after the import, that ID must carry F32
    // under the file's block 6.
    const std::string cert = certificateFor("F32");
    const std::string held = scalar("select ID_MKB10 from BD_HL where ID = " + cert);
    // If the held ID were 7, the file's own ID for F32, keeping it could not be told apart from
    // not keeping it.
    ASSERT_NE(held, "7") << "the shipped row has an ID of its own";
    const std::string path = write("mkb.csv", kFixture);

    auto r = run({"import", path});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("сохранено ID, на которые ссылаются ЛН: 1"), std::string::npos) << r.out;
    EXPECT_EQ(scalar("select m.ID, m.CODE, m.PARENT from BD_HL h join KL_MKB10 m on m.ID ="
                     " h.ID_MKB10 where h.ID = " +
                     cert),
              held + "|F32|6");
    const auto once = table();

    // A second import of the same file must leave the table, kept ID included, exactly as the
    // first import left it.
    r = run({"import", path});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(table(), once);
}

TEST_F(CliMkb10, AFileWithoutAReferencedCodeIsRefusedAndNothingChanges)
{
    // Only I84.0 is missing from kFixture, so only it is named; stdout stays empty and the table
    // stays unchanged.
    certificateFor("I84.0");
    certificateFor("A00");
    const auto before = table();
    const auto r = run({"import", write("mkb.csv", kFixture)});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "lanerix-cli: В файле нет записей, на которые ссылаются листки "
                     "нетрудоспособности: I84.0 (ID 15). Классификатор не изменён.\n");
    EXPECT_EQ(table(), before);
}

TEST_F(CliMkb10, FilesThatAreNoClassifierAreRefusedWithoutTouchingTheDatabase)
{
    const auto before = table();
    const struct
    {
        const char *name;
        std::string bytes;
        const char *message;
    } cases[] = {
        {"noparent.csv", "ID;CODE;NAME\n1;A;a\n",
         "lanerix-cli: В строке заголовка нет столбца идентификатора родителя (ID_PARENT, "
         "PARENT_ID или PARENT).\n"},
        {"loop.csv", "ID;CODE;NAME;PARENT\n1;A;a;2\n2;B;b;1\n",
         "lanerix-cli: Строка 2: записи ссылаются друг на друга по кругу.\n"},
    };
    for (const auto &c : cases) {
        const auto r = run({"import", write(c.name, c.bytes)});
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.err, c.message);
    }
    EXPECT_EQ(table(), before);
}

TEST_F(CliMkb10, AHugeFileIsRefusedBeforeItIsRead)
{
    const std::string path = write("huge.csv", "ID;CODE;NAME;PARENT\n");
    // Pads the file to one byte over lx::kMkb10FileLimit without writing that much text.
    std::filesystem::resize_file(path, lx::kMkb10FileLimit + 1);
    // The tool runs under a 256 MiB address-space cap; signal 0 with status 1 shows it refused the
    // file and was not killed.
    const auto r = run({"import", path}, 256ul << 20);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "lanerix-cli: Файл \"" + path + "\" больше 64 МБ: это не файл классификатора.\n");
}

TEST_F(CliMkb10, HelpAndWrongCommandLines)
{
    // Help goes to stdout with status 0; each wrong command line below must print the same text to
    // stderr, with status 1.
    auto r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("usage: lanerix-cli [--home DIR] mkb10 import FILE\n", 0), 0u);
    EXPECT_NE(r.out.find("Exit status: 0"), std::string::npos);
    EXPECT_EQ(r.err, "");
    const std::string usage = r.out;
    // The cases are no subcommand, import without a file, an unknown subcommand, an extra argument
    // and an unknown option.
    for (const std::vector<std::string> &args : {std::vector<std::string>{},
                                                 {"import"},
                                                 {"export", "x.csv"},
                                                 {"import", "a", "b"},
                                                 {"import", "--force"}}) {
        r = run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, usage);
        EXPECT_EQ(r.out, "");
    }
}

} // namespace
