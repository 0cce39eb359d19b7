// Reading update packages: header keys, section attributes, operations, the
// update list, its order and its version sequence.

#include "updater/update_package.h"

#include "common/errors.h"
#include "temp_folder.h"

#include "tests/support/case_name.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace lx::upd;
using lx::test::TempFolder;
using lx::test::WriteCp1251;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Wraps SplitLines so every case hands package text to the readers as the line list that
// ReadPackageHeader and ParseOperations take.
std::vector<std::string> Lines(const std::string &text)
{
    return SplitLines(text);
}

// --- header -------------------------------------------------------------------------

struct HeaderCase
{
    const char *name;
    const char *text;
    // Expected record fields: -1 where the text never sets the key, as the cases with no TASK or
    // no versions show.
    int task, globalKind, beginVersion, endVersion;
    // Expected caption after upper-casing; empty when no CAPTION line is read.
    const char *caption;
};

class HeaderTest : public ::testing::TestWithParam<HeaderCase>
{
};

TEST_P(HeaderTest, ReadsKeys)
{
    const HeaderCase &c = GetParam();
    TUpdateRecord rec;
    // The record starts fresh for each case, so every expected -1 or empty caption is what remains
    // after reading, not a leftover from an earlier case.
    ReadPackageHeader(Lines(c.text), rec);
    EXPECT_EQ(rec.Task, c.task);
    EXPECT_EQ(rec.GlobalKind, c.globalKind);
    EXPECT_EQ(rec.BeginVersion, c.beginVersion);
    EXPECT_EQ(rec.EndVersion, c.endVersion);
    EXPECT_EQ(rec.Caption, c.caption);
}

// Worked cases: TASKNAME=5 leaves Task at -1, so the TASK key must be followed by '='. Keys match
// in any case and after leading blanks. GLOBALBEGIN gives kind 1 and GLOBALEND kind 2.
// GLOBALBEGINVERSION=3 sets kind 1 and leaves BeginVersion at -1. An unindented section line ends
// the header, an indented one does not, and a later [HEADER] resumes reading and overrides.
const HeaderCase kHeaders[] = {
    {"Versioned", "[HEADER]\nTASK=1\nBEGINVERSION=10\nENDVERSION=11\nCAPTION=Схема\n", 1, -1, 10,
     11, "СХЕМА"},
    {"TaskNameIsNotTask", "[HEADER]\nTASKNAME=5\nBEGINVERSION=1\n", -1, -1, 1, -1, ""},
    {"BlankAfterEquals", "[HEADER]\nTASK= 7\n", 7, -1, -1, -1, ""},
    {"LowerCaseKeysAndIndent", "  [header]\n   task=3\n\tglobalend\n", 3, 2, -1, -1, ""},
    {"GlobalBegin", "[HEADER]\nGLOBALBEGIN\nTASK=1\n", 1, 1, -1, -1, ""},
    {"CaptionUpperCased", "[HEADER]\ncaption=обновление схемы ver\n", -1, -1, -1, -1,
     "ОБНОВЛЕНИЕ СХЕМЫ VER"},
    {"StopsAtNextSection", "[HEADER]\nTASK=1\n[OPERATION]\nTASK=9\nBEGINVERSION=4\n", 1, -1, -1, -1,
     ""},
    {"IndentedSectionDoesNotStop", "[HEADER]\nTASK=1\n  [OPERATION]\nENDVERSION=4\n", 1, -1, -1, 4,
     ""},
    {"LaterHeaderOverrides", "[HEADER]\nTASK=1\n[OPERATION]\n[HEADER]\nTASK=2\n", 2, -1, -1, -1,
     ""},
    {"FirstMatchingKeyWins", "[HEADER]\nGLOBALBEGINVERSION=3\n", -1, 1, -1, -1, ""},
    // An indented header inside another one's lines: the last line that sets
    // a field wins, the fields set only before it stay.
    {"IndentedHeaderInsideAHeader",
     "[HEADER]\nTASK=1\nBEGINVERSION=10\n  [HEADER\nBEGINVERSION=12\nENDVERSION=13\n"
     "[OPERATION]\nENDVERSION=20\n",
     1, -1, 12, 13, ""},
    {"HeaderEndsTheHeaderBefore", "[HEADER]\nTASK=1\n[HEADER]\nTASK=2\nCAPTION=b\n", 2, -1, -1, -1,
     "B"},
    {"NoHeader", "TASK=1\n[OPERATION]\n", -1, -1, -1, -1, ""},
};

// Names each instance after its case, so a failure reports a name such as GlobalBegin rather than
// an index.
INSTANTIATE_TEST_SUITE_P(Package, HeaderTest, ::testing::ValuesIn(kHeaders),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PackageHeader, NumberFollowedByLettersIsAnError)
{
    // A trailing letter, a word or an empty value must throw lx::Error rather than yield a partial
    // number. Each text is streamed with its failure so the failing case can be told apart.
    for (const char *text :
         {"[HEADER]\nTASK=7a\n", "[HEADER]\nBEGINVERSION=ten\n", "[HEADER]\nENDVERSION=\n"}) {
        TUpdateRecord rec;
        EXPECT_THROW(ReadPackageHeader(Lines(text), rec), lx::Error) << text;
    }
}

// --- attributes -----------------------------------------------------------------------

struct AttributeCase
{
    const char *key;
    const char *line;
    const char *value;
};

class AttributeTest : public ::testing::TestWithParam<AttributeCase>
{
};

TEST_P(AttributeTest, Reads)
{
    const AttributeCase &c = GetParam();
    EXPECT_EQ(ReadAttribute(c.key, c.line), c.value) << c.line;
}

// Worked cases: quotes around a value are dropped, but the value still ends at the first blank, so
// "MY FILE.SQL" reads as MY. An absent key or an empty value gives "". The key matches in any
// case, and the value keeps the case it was written in. A missing closing bracket still yields the
// value.
const AttributeCase kAttributes[] = {
    {"FILENAME", "[EXECUTE FILENAME=update.sql]", "update.sql"},
    {"FILENAME", "[EXECUTE FILENAME=\"update.sql\"]", "update.sql"},
    {"FILENAME", "[EXECUTE FILENAME=\"MY FILE.SQL\"]", "MY"},
    {"FILENAME", "[EXECUTE AUTOCOMMIT=OFF]", ""},
    {"USERNAME", "[EXECUTE USERNAME=Ivanov AUTOCOMMIT=OFF]", "Ivanov"},
    {"AUTOCOMMIT", "[EXECUTE USERNAME=Ivanov AUTOCOMMIT=OFF]", "OFF"},
    {"autocommit", "[execute autocommit=off]", "off"},
    {"PROCNAME", "[VALIDATE PROCNAME=CHECK_IT FILENAME=v.sql]", "CHECK_IT"},
    {"FILENAME", "[EXECUTE FILENAME=update.sql", "update.sql"},
    {"FILENAME", "[EXECUTE FILENAME=]", ""},
};

INSTANTIATE_TEST_SUITE_P(Package, AttributeTest, ::testing::ValuesIn(kAttributes),
                         [](const auto &i) {
                             // Keys repeat across cases, so the index and the full line are
                             // combined into the name that CaseName builds.
                             return lx::test::CaseName(i.index, std::string(i.param.key) + " " +
                                                                    i.param.line);
                         });

// --- operations ------------------------------------------------------------------------

TEST(PackageOperations, SectionsAndAttributes)
{
    // ParseOperations needs a base folder for FILENAME lookups even when no section names a file.
    TempFolder dir;
    // Header lines before the first [OPERATION] and unknown lines such as "ignored line" are
    // skipped. NAME and PROCNAME values are upper-cased, while section lines, including their
    // indent, are kept verbatim.
    const auto ops = ParseOperations(Lines("[HEADER]\n"
                                           "TASK=1\n"
                                           "[OPERATION]\n"
                                           "NAME=первая\n"
                                           "ignored line\n"
                                           "[VALIDATE PROCNAME=chk]\n"
                                           "  select 1 from rdb$database;\n"
                                           "[EXECUTE USERNAME=Bob IGNOREERRORS=on AUTOCOMMIT=OFF]\n"
                                           "create table T (A integer);\n"
                                           "[SUCCESS]\n"
                                           "insert into T values (1);\n"
                                           "[ERROR]\n"
                                           "drop table T;\n"
                                           "[OPERATION]\n"
                                           "[execute autocommit=off username=Alice]\n"
                                           "Select 2 From Rdb$Database;\n"),
                                     dir.path(), nullptr);
    ASSERT_EQ(ops.size(), 2u);
    const TqvOperation &a = ops[0];
    EXPECT_EQ(a.Description, "ПЕРВАЯ");
    EXPECT_EQ(a.SQLValidateProc, "CHK");
    EXPECT_THAT(a.SQLValidate, ElementsAre("  select 1 from rdb$database;"));
    EXPECT_THAT(a.SQLExecute, ElementsAre("create table T (A integer);"));
    EXPECT_THAT(a.SQLSuccess, ElementsAre("insert into T values (1);"));
    EXPECT_THAT(a.SQLError, ElementsAre("drop table T;"));
    // The user name keeps its case ("Bob"), and IGNOREERRORS=on sets IgnoreErrors while
    // AUTOCOMMIT=OFF clears AutoCommit.
    EXPECT_EQ(a.LoginData, "Bob");
    EXPECT_FALSE(a.AutoCommit);
    EXPECT_TRUE(a.IgnoreErrors);
    EXPECT_TRUE(a.SQLExecuteFile.empty());
    EXPECT_TRUE(a.Caption.empty());

    // A lower-case EXECUTE header turns autocommit off but reads no user name.
    const TqvOperation &b = ops[1];
    EXPECT_FALSE(b.AutoCommit);
    EXPECT_FALSE(b.IgnoreErrors);
    EXPECT_EQ(b.LoginData, "");
    EXPECT_EQ(b.Description, "");
    EXPECT_THAT(b.SQLExecute, ElementsAre("Select 2 From Rdb$Database;"));
}

TEST(PackageOperations, DescriptionOfLastOperationRunsToEndOfFile)
{
    TempFolder dir;
    // The last line has no line break. The expectation is THREE, from SHORTNAME, not TWO from
    // "name = two".
    const auto ops = ParseOperations(Lines("[OPERATION]\nNAME=one\n[EXECUTE]\nselect 1;\n"
                                           "[OPERATION]\nname = two\nSHORTNAME=three"),
                                     dir.path(), nullptr);
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].Description, "ONE");
    EXPECT_EQ(ops[1].Description, "THREE");
}

TEST(PackageOperations, SectionFileIsLoadedAndInlineLinesFollow)
{
    TempFolder dir;
    // The file is written in CP1251 with CRLF endings and in mixed case, while the package names
    // it in lower case with a backslash.
    WriteCp1251(dir / "Scripts/Step_One.sql", "create table Д (A integer);\r\ncommit;\r\n");
    std::vector<std::string> log;
    const auto ops = ParseOperations(Lines("[OPERATION]\n"
                                           "[EXECUTE FILENAME=\"scripts\\step_one.sql\"]\n"
                                           "select 1 from rdb$database;\n"
                                           "[SUCCESS FILENAME=missing.sql]\n"),
                                     dir.path(), [&](const std::string &l) { log.push_back(l); });
    ASSERT_EQ(ops.size(), 1u);
    // The lookup finds the file despite the case and separator differences and stores its real
    // path.
    EXPECT_EQ(ops[0].SQLExecuteFile, (dir / "Scripts/Step_One.sql").string());
    // The file's lines come first, with their CR stripped, and the inline lines of the section
    // follow them.
    EXPECT_THAT(ops[0].SQLExecute, ElementsAre("create table Д (A integer);", "commit;",
                                               "select 1 from rdb$database;"));
    // A missing file still records its path, upper-cased and joined to the folder. The section
    // stays empty, parsing does not throw, and a single message goes through the log callback.
    EXPECT_EQ(ops[0].SQLSuccessFile, (dir / "MISSING.SQL").string());
    EXPECT_TRUE(ops[0].SQLSuccess.empty());
    EXPECT_THAT(log, ElementsAre("Файл \"" + (dir / "MISSING.SQL").string() + "\" не найден."));
}

TEST(PackageOperations, SectionBeforeFirstOperationIsAnError)
{
    TempFolder dir;
    // Any section met before the first [OPERATION] throws, including one that follows a valid
    // header.
    for (const char *text : {"[HEADER]\nTASK=1\n[EXECUTE]\nselect 1;\n[OPERATION]\n",
                             "[VALIDATE PROCNAME=X]\n", "[ERROR]\n", "[SUCCESS]\n"}) {
        EXPECT_THROW(ParseOperations(Lines(text), dir.path(), nullptr), lx::Error) << text;
    }
}

// --- list, order, sequence ---------------------------------------------------------------

TUpdateRecord V(int from, int to, std::string name = {})
{
    TUpdateRecord r;
    r.GlobalKind = 0;
    r.BeginVersion = from;
    r.EndVersion = to;
    r.FileName = name.empty() ? std::to_string(from) + "-" + std::to_string(to) : name;
    return r;
}

// Builds a global package with both versions at 0, as BuildUpdateList is expected to give it.
TUpdateRecord G(int kind, std::string name)
{
    TUpdateRecord r;
    r.GlobalKind = kind;
    r.BeginVersion = r.EndVersion = 0;
    r.FileName = std::move(name);
    return r;
}

std::vector<std::string> Names(const std::vector<TUpdateRecord> &list)
{
    std::vector<std::string> names;
    for (const auto &r : list)
        names.push_back(r.FileName);
    return names;
}

struct OrderCase
{
    const char *name;
    std::vector<TUpdateRecord> input;
    std::vector<std::string> ordered;
    bool sequenceOk;
};

class OrderTest : public ::testing::TestWithParam<OrderCase>
{
};

TEST_P(OrderTest, SortsAndChecks)
{
    auto list = GetParam().input;
    // CheckVersionSequence sorts the list in place and reports whether the steps chain. The name
    // check after it reads the sorted order.
    EXPECT_EQ(CheckVersionSequence(list), GetParam().sequenceOk);
    EXPECT_EQ(Names(list), GetParam().ordered);
}

// Worked cases: 10-11 then 11-12 chain, while 10-11 then 12-13 leave a gap and fail. Begin globals
// sort first and end globals last. Two 10-11 steps keep their input order, b before a, and the
// duplicate fails the check. A single step and an empty list both pass.
const OrderCase kOrders[] = {
    {"FollowOn", {V(11, 12), G(kGlobalEnd, "end"), V(10, 11)}, {"10-11", "11-12", "end"}, true},
    {"Gap", {V(12, 13), V(10, 11)}, {"10-11", "12-13"}, false},
    {"GlobalsToTheEnds",
     {G(kGlobalEnd, "end"), V(10, 11), G(kGlobalBegin, "begin")},
     {"begin", "10-11", "end"},
     true},
    {"EqualVersionsKeepFoundOrder",
     {V(10, 11, "b"), V(9, 10), V(10, 11, "a")},
     {"9-10", "b", "a"},
     false},
    {"Single", {V(3, 7)}, {"3-7"}, true},
    {"Empty", {}, {}, true},
};

INSTANTIATE_TEST_SUITE_P(Package, OrderTest, ::testing::ValuesIn(kOrders),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(UpdateNames, FilterByVersionAndGlobalsAtTheEnds)
{
    auto withCaption = V(11, 12);
    withCaption.Caption = "ИНДЕКСЫ";
    const std::vector<TUpdateRecord> list = {G(kGlobalEnd, "e1"), V(10, 11), withCaption,
                                             G(kGlobalBegin, "b"), G(kGlobalEnd, "e2")};
    // From version 11, the step 10-11 is dropped and a caption is shown in parentheses. The two
    // end packages give a single closing entry after the begin entry and the steps.
    EXPECT_THAT(UpdateNames(list, 11),
                ElementsAre("Первоначальное обновление", "Обновление с версии 11 до 12 (ИНДЕКСЫ)",
                            "Заключительное обновление"));
    // Version 0 keeps every step, while 12 is past the only step and leaves the list empty.
    EXPECT_THAT(UpdateNames({V(10, 11)}, 0), ElementsAre("Обновление с версии 10 до 11"));
    EXPECT_TRUE(UpdateNames({V(10, 11)}, 12).empty());
}

class UpdateListTest : public ::testing::Test
{
protected:
    void Package(const std::string &name, const std::string &header)
    {
        // Writes a minimal valid package: the given header keys plus one operation, encoded as
        // CP1251 like real packages.
        WriteCp1251(dir / name, "[HEADER]\n" + header + "[OPERATION]\n[EXECUTE]\nselect 1;\n");
    }
    TempFolder dir;
};

TEST_F(UpdateListTest, SelectsByTaskVersionAndKind)
{
    Package("a_10_11.upd", "TASK=1\nBEGINVERSION=10\nENDVERSION=11\ncaption=первый\n");
    Package("b_11_12.UPD", "TASK=1\nBEGINVERSION=11\nENDVERSION=12\n");
    Package("c_end.upd", "TASK=1\nGLOBALEND\n");
    Package("d_other_task.upd", "TASK=2\nBEGINVERSION=10\nENDVERSION=11\n");
    Package("e_no_versions.upd", "TASK=1\nCAPTION=never\n");
    Package("f_taskname.upd", "TASKNAME=1\nBEGINVERSION=10\nENDVERSION=11\n");
    Package("g_not_a_package.txt", "TASK=1\nBEGINVERSION=10\nENDVERSION=11\n");

    // Task 1, version -1 and globals on give a, b and c. The other task, the package with no
    // versions and no global key, the TASKNAME one and the .txt file are all left out. The
    // upper-case .UPD extension is accepted.
    auto all = BuildUpdateList(dir.path(), {1, -1, true});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].FileName, (dir / "a_10_11.upd").string());
    EXPECT_EQ(all[0].Caption, "ПЕРВЫЙ");
    EXPECT_EQ(all[0].GlobalKind, 0);
    EXPECT_EQ(all[2].GlobalKind, kGlobalEnd);
    EXPECT_EQ(all[2].BeginVersion, 0);
    EXPECT_EQ(all[2].EndVersion, 0);
    EXPECT_EQ(all[2].Task, 1);

    // Version 11 drops the step beginning at 10, and the third value false then drops the global
    // end package too.
    auto from11 = BuildUpdateList(dir.path(), {1, 11, true});
    EXPECT_EQ(Names(from11), (std::vector<std::string>{(dir / "b_11_12.UPD").string(),
                                                       (dir / "c_end.upd").string()}));
    auto from11NoGlobals = BuildUpdateList(dir.path(), {1, 11, false});
    EXPECT_EQ(Names(from11NoGlobals), (std::vector<std::string>{(dir / "b_11_12.UPD").string()}));
    EXPECT_TRUE(BuildUpdateList(dir.path(), {3, -1, true}).empty());
}

TEST_F(UpdateListTest, BadNumberAbortsTheBuild)
{
    Package("a.upd", "TASK=1\nBEGINVERSION=10\nENDVERSION=11\n");
    Package("b.upd", "TASK=one\nBEGINVERSION=11\nENDVERSION=12\n");
    // One unreadable number aborts the whole build with an error instead of skipping that package.
    EXPECT_THROW(BuildUpdateList(dir.path(), {1, -1, true}), lx::Error);
}

TEST_F(UpdateListTest, MissingFolderIsCreated)
{
    const auto folder = dir / "Update";
    // An absent folder gives an empty list and is created on the way.
    EXPECT_TRUE(BuildUpdateList(folder, {1, -1, true}).empty());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(PackageText, ToInteger)
{
    EXPECT_EQ(ToInteger(" 7"), 7);
    EXPECT_EQ(ToInteger("-3 "), -3);
    EXPECT_EQ(ToInteger("+12"), 12);
    // Blanks around the number and a leading sign are accepted. Empty text, blanks only, letters,
    // an inner blank and a value beyond the 32-bit range all throw.
    for (const char *bad : {"", " ", "7a", "a7", "1 2", "99999999999"})
        EXPECT_THROW(ToInteger(bad), lx::Error) << bad;
}

TEST(PackageText, LoadLinesConvertsAndSplits)
{
    TempFolder dir;
    // CRLF, LF and a lone CR each end a line, and the last line without a break is kept. The
    // CP1251 bytes come back equal to the source's literals.
    WriteCp1251(dir / "p.upd", "один\r\nдва\nтри\rчетыре");
    EXPECT_THAT(LoadLines(dir / "p.upd"), ElementsAre("один", "два", "три", "четыре"));
    // A missing file throws instead of yielding no lines.
    EXPECT_THROW(LoadLines(dir / "absent.upd"), lx::Error);
}

} // namespace
