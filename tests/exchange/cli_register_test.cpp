// lanerix-cli register: export and import on a program folder's database, as
// automation runs them.
#include "cli_program_folder.h"
#include "exchange/register_import.h"
#include "exchange/register_xml.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using lx::Col;

using CliResult = lx::test::CommandResult;

// Each test gets a fresh program folder and a separate scratch folder for input files it writes
// itself.
class CliRegister : public testing::Test
{
protected:
    // Forwards to the folder, which adds "register". addressSpace caps the child's memory, and 0
    // means no cap.
    CliResult run(const std::vector<std::string> &args, unsigned long addressSpace = 0)
    {
        return folder.run(args, addressSpace);
    }
    std::string query(const std::string &sql) { return folder.query(sql); }

    lx::test::PrivateRegistry registry;
    lxtest::CliProgramFolder folder;
    // This member is a reference into folder. It is valid because folder is declared earlier and
    // is therefore constructed first.
    const std::filesystem::path &home = folder.home.path();
    // Keeping input files here leaves the program folder's OUTPUT untouched by the test itself.
    lx::test::TempDir scratch;
};

TEST_F(CliRegister, ExportPrintsThePathAndReportsWhatWasLeftOut)
{
    // The three IDs cover each case: 2 is open, 1 is closed and 77 does not exist. Only 1 goes
    // into the file.
    const CliResult r = run({"export", "--ids", "2,1,77"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.out.empty());
    // Standard output is the file path followed by one newline, which is dropped here.
    const std::filesystem::path file = r.out.substr(0, r.out.size() - 1);
    EXPECT_EQ(file.parent_path(), home / "OUTPUT");
    EXPECT_TRUE(file.filename().string().starts_with("L_1234567890_")) << file;
    EXPECT_EQ(file.extension(), ".xml");
    EXPECT_TRUE(std::filesystem::exists(file));
    // Each certificate left out is reported on standard error as its ID, a tab and the reason.
    EXPECT_NE(r.err.find("2\tЛН не закрыт"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("77\tЛН с таким ID не найден"), std::string::npos) << r.err;
    // The stamp is committed.
    EXPECT_EQ(query("select coalesce(BATCHNO, '-') from BD_HL order by ID"),
              file.stem().string() + ";-;");

    // --closed takes the closed one only; nothing else is left to say.
    const CliResult closed = run({"export", "--closed"});
    // The closed certificate is written again. The day's counter moves on, so the file and the
    // printed path are new.
    EXPECT_EQ(closed.status, 0) << closed.err;
    EXPECT_EQ(closed.err, "");
    EXPECT_NE(closed.out, r.out) << "the next register of the day";
}

TEST_F(CliRegister, CommandLineMistakes)
{
    // Each string is split on whitespace, and "" gives an empty argument list. Every entry is a
    // wrong command line: a missing or malformed ID list, --ids combined with --closed, --from or
    // --test, a date not in ISO form, or import with no file or with two files.
    for (const char *args :
         {"", "export", "export --ids", "export --ids 1,x", "export --ids 1,",
          "export --closed --ids 1", "export --ids 1 --from 2014-01-01",
          "export --closed --from 01/02/2014", "export --ids 1 --test", "import", "import a b"}) {
        std::vector<std::string> words;
        std::istringstream in(args);
        for (std::string w; in >> w;)
            words.push_back(w);
        EXPECT_EQ(run(words).status, 2) << args;
    }
    // Nothing was built by a refused command line.
    EXPECT_EQ(query("select coalesce(BATCHNO, '-') from BD_HL order by ID"), "-;-;");
    EXPECT_FALSE(std::filesystem::exists(home / "OUTPUT"));
    // --help is not an error, so it exits with 0 and prints the options and the exit statuses.
    const CliResult help = run({"export", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--send"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("Exit status"), std::string::npos) << help.out;
}

TEST_F(CliRegister, ImportStopsAtAnUnknownElementUnlessTold)
{
    const auto file = scratch / "in.xml";
    // The head carries the folder institution's OGRN, so the only reason for the import to stop is
    // the unknown ODD element.
    lxtest::WriteFile(file, lx::RegisterFileHead({"1", "", "", "", "1027700132195"}) +
                                "<ROW><LpuLn><LN_CODE>" + lxtest::LnNumber(5) +
                                "</LN_CODE><ODD>1</ODD></LpuLn></ROW>" + lx::RegisterFileTail());
    const CliResult stopped = run({"import", file.string()});
    EXPECT_EQ(stopped.status, 1);
    // The expected text is matched exactly as the tool prints it, including the missing spaces
    // around ODD.
    EXPECT_NE(stopped.err.find("ПолеODDв БД не найдено. Прервать загрузку?"), std::string::npos);
    EXPECT_EQ(query("select count(*) from BD_HL"), "2;");

    const CliResult loaded = run({"import", file.string(), "--ignore-unknown"});
    EXPECT_EQ(loaded.status, 0) << loaded.err;
    // Standard output carries the number of certificates taken from the file.
    EXPECT_EQ(loaded.out, "1\n");
    EXPECT_EQ(query("select count(*) from BD_HL where LN_CODE = '" + lxtest::LnNumber(5) + "'"),
              "1;");
}

// A register exported from this program folder and loaded again replaces
// its certificate in place: what the file does not carry stays, and the end
// message counts what was added and replaced.
TEST_F(CliRegister, ImportingAnExportedRegisterAgainKeepsWhatTheFileDoesNotCarry)
{
    // Each change in an attachment of its own: the tool opens the file after it.
    const auto exec = [this](const std::string &sql) {
        fb::Database db;
        db.attach(lx::test::dbParams({}, home / "DataBase" / "BDLPU.FDB"));
        fb::Transaction tr(db);
        tr.start();
        fb::executeImmediate(tr, sql);
        tr.commit();
    };
    // These columns are set before the export, so the test can check after the import that they
    // are still there.
    exec("update BD_HL set ID_MKB10 = 4321, AGE_TO_REP = 40, NO_HISTILL = 'ИБ-17' where ID = 1");
    const CliResult exported = run({"export", "--ids", "1"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::filesystem::path file = exported.out.substr(0, exported.out.size() - 1);
    const std::string batch = query("select BATCHNO from BD_HL where ID = 1");
    ASSERT_EQ(batch, file.stem().string() + ";");
    // The surname is changed after the export, so the import visibly puts back the exported value.
    exec("update BD_HL set SURNAME = 'Другая' where ID = 1");

    const CliResult loaded = run({"import", file.string()});
    EXPECT_EQ(loaded.status, 0) << loaded.err;
    EXPECT_EQ(loaded.out, "1\n");
    EXPECT_NE(loaded.err.find("Загрузка завершена\r\nДобавлено ЛН: 0\r\nЗаменено ЛН: 1"),
              std::string::npos)
        << loaded.err;
    EXPECT_EQ(query("select count(*) from BD_HL"), "2;");
    // The import replaced the row in place: it keeps ID 1, the columns set earlier and the stamp,
    // while the surname returns to the exported one.
    EXPECT_EQ(query("select ID || ':' || SURNAME || ':' || ID_MKB10 || ':' || AGE_TO_REP || ':' "
                    "|| NO_HISTILL || ':' || BATCHNO from BD_HL where LN_CODE = '" +
                    lxtest::SoundCertificate().text(Col::LN_CODE) + "'"),
              "1:Иванова:4321:40:ИБ-17:" + batch);
}

TEST_F(CliRegister, CraftedFilesEndInAMessageWithinBoundedMemory)
{
    // There are ten entity levels, each referring to the level below ten times. That makes a10
    // expand to 10^10 copies of "lol", about 3×10^10 bytes, unless the parser refuses.
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE LPU [<!ENTITY a0 \"lol\">";
    for (int i = 1; i <= 10; ++i) {
        laughs += "<!ENTITY a" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k)
            laughs += "&a" + std::to_string(i - 1) + ";";
        laughs += "\">";
    }
    laughs += "]><LPU><ROWSET LPU_OGRN=\"1027700132195\"><ROW><LpuLn><SURNAME>&a10;</SURNAME>"
              "</LpuLn></ROW></ROWSET></LPU>";
    // 200000 nested elements are meant to end in the message rather than in unbounded recursion.
    std::string deep = "<LPU>";
    for (int i = 0; i < 200000; ++i)
        deep += "<a>";
    for (int i = 0; i < 200000; ++i)
        deep += "</a>";
    deep += "</LPU>";
    const struct
    {
        const char *name;
        std::string text;
    } cases[] = {{"laughs", laughs}, {"deep", deep}, {"big", ""}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = scratch / (std::string(c.name) + ".xml");
        lxtest::WriteFile(file, c.text);
        // resize_file extends the empty file without writing data. The import sees a size four
        // times kRegisterFileLimit while almost no disk is used.
        if (c.text.empty()) // sparse: a declared size without the disk
            std::filesystem::resize_file(file, lx::kRegisterFileLimit * 4);
        // 512ul << 20 is 512 MiB of address space. A parser that expanded or recursed without
        // bound would exhaust it and fail instead of printing the message.
        const CliResult r = run({"import", file.string()}, 512ul << 20);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("Операция прервана."), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // None of the three files added a row.
    EXPECT_EQ(query("select count(*) from BD_HL"), "2;");
}

} // namespace
