// The built program on a program folder: it starts and keeps running with its
// main window when the databases exist, and ends with the connection message
// and without a window when they do not; a damaged settings file ends it with
// its message, a setting of the wrong type does not stop it, and SIGTERM or
// SIGINT end it in order with the database detached.

#include "app/build_info.h"
#include "tests/support/test_support.h"

#include "fbdb/fbdb.h"
#include "platform/platform.h"
#include "registry/registry.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>

namespace {

using lx::test::TempDir;

// Folder holding the built executables, taken from a compile-time macro.
const QString kProgramDir = QStringLiteral(LANERIX_PROGRAM_DIR);

// Results of one run. exitCode stays -1 and exited stays false unless the program ends by itself
// after being read to the end.
struct ProgramRun
{
    QStringList lines;
    bool runningAfterTitle = false;
    int exitCode = -1;
    bool exited = false;
};

// Each run uses an offscreen platform and the test's own home folder and registry file.
// LANERIX_REPORT is set in every run; the tests then read standard output for lines starting with
// "title: " and "message: ".
QProcessEnvironment programEnvironment(const TempDir &home, const TempDir &registry)
{
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LANERIX_HOME"), QString::fromStdString(home.path().string()));
    env.insert(QStringLiteral("LANERIX_REGISTRY"),
               QString::fromStdString((registry.path() / "registry.dat").string()));
    env.insert(QStringLiteral("LANERIX_REPORT"), QStringLiteral("1"));
    return env;
}

// Reads the program's report lines until the title appears (true) or the
// program ends.
bool readUntilTitle(QProcess &p, ProgramRun &run)
{
    // Holds the unfinished tail of the output between reads. Only whole lines go into run.lines,
    // and a tail left over when the function returns is lost.
    QByteArray buffer;
    while (true) {
        // waitForReadyRead returns false both when the process has ended and when it stays silent
        // past the timeout.
        if (!p.waitForReadyRead(120000))
            return false; // ended (or silent for two minutes)
        buffer += p.readAllStandardOutput();
        while (buffer.contains('\n')) {
            const int n = buffer.indexOf('\n');
            const QString line = QString::fromUtf8(buffer.left(n));
            // Removes the line together with its newline, so the next indexOf finds the following
            // line.
            buffer.remove(0, n + 1);
            run.lines << line;
            if (line.startsWith(QStringLiteral("title: ")))
                return true;
        }
    }
}

void startProgram(QProcess &p, const TempDir &home, const TempDir &registry,
                  const QStringList &args)
{
    p.setProcessEnvironment(programEnvironment(home, registry));
    // Standard error is kept on its own channel, so only standard output is parsed into lines.
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(kProgramDir + QStringLiteral("/lanerix"), args);
}

// Starts lanerix and reads its report lines until the title appears or the
// program ends. A program that shows its window is then stopped by the test.
ProgramRun runProgram(const TempDir &home, const TempDir &registry, const QStringList &args)
{
    ProgramRun run;
    QProcess p;
    startProgram(p, home, registry, args);
    // If the process cannot start, the untouched run is returned with no lines and exited false.
    if (!p.waitForStarted(60000))
        return run;
    if (readUntilTitle(p, run)) {
        // The run records whether the program was still alive when its title appeared. It is then
        // killed, so exited and exitCode keep their defaults on this path.
        run.runningAfterTitle = p.state() == QProcess::Running;
        p.kill();
        p.waitForFinished(60000);
        return run;
    }
    p.waitForFinished(60000);
    // For a program that ended by itself, whatever output readUntilTitle had not yet read is
    // collected here; empty pieces from the final newline are skipped.
    for (const QByteArray &l : p.readAllStandardOutput().split('\n'))
        if (!l.isEmpty())
            run.lines << QString::fromUtf8(l);
    run.exited = p.exitStatus() == QProcess::NormalExit;
    run.exitCode = p.exitCode();
    return run;
}

// Builds the databases in the home folder with the command-line tool. It gives up to five minutes
// and succeeds only on a normal exit with code 0.
bool initdb(const TempDir &home, const TempDir &registry)
{
    QProcess p;
    p.setProcessEnvironment(programEnvironment(home, registry));
    p.start(kProgramDir + QStringLiteral("/lanerix-cli"),
            {QStringLiteral("--home"), QString::fromStdString(home.path().string()),
             QStringLiteral("initdb")});
    return p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// mid(7) drops the seven-character "title: " prefix.
QStringList titles(const ProgramRun &run)
{
    QStringList out;
    for (const QString &l : run.lines)
        if (l.startsWith(QStringLiteral("title: ")))
            out << l.mid(7);
    return out;
}

struct StartCase
{
    const char *name;
    QStringList args;
    QString titleSuffix;
};

class ProgramStart : public ::testing::TestWithParam<StartCase>
{
};

// Starts on freshly built databases and expects exactly one title, a program still running after
// it, and no message lines.
TEST_P(ProgramStart, FreshProgramFolderKeepsRunningWithItsTitle)
{
    TempDir home, registry;
    ASSERT_TRUE(initdb(home, registry));
    const ProgramRun run = runProgram(home, registry, GetParam().args);
    ASSERT_EQ(titles(run).size(), 1) << run.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(run.runningAfterTitle);
    // A fresh database has no current institution: nothing between the blanks.
    EXPECT_EQ(titles(run).first(), QStringLiteral("Lanerix   версия ") +
                                       QString::fromLatin1(lx::build::kFileVersion) +
                                       GetParam().titleSuffix);
    for (const QString &l : run.lines)
        EXPECT_FALSE(l.startsWith(QStringLiteral("message: "))) << l.toStdString();
}

// "x-TestY" contains the switch in mixed case inside a longer argument, and a "-debug" before it
// does not hide it.
INSTANTIATE_TEST_SUITE_P(Switches, ProgramStart,
                         ::testing::Values(StartCase{"plain", {}, QString()},
                                           StartCase{"testSwitch",
                                                     {QStringLiteral("-debug"),
                                                      QStringLiteral("x-TestY")},
                                                     QStringLiteral(" Тестовый режим")}),
                         [](const auto &info) { return std::string(info.param.name); });

// With an empty home folder and no databases, the program must end by itself with a nonzero code,
// show no title and show exactly one message.
TEST(ProgramStartWithoutDatabase, ShowsTheConnectionMessageAndEndsWithoutWindow)
{
    TempDir home, registry;
    const ProgramRun run = runProgram(home, registry, {});
    ASSERT_TRUE(run.exited);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(titles(run).isEmpty());
    QStringList messages;
    for (const QString &l : run.lines)
        if (l.startsWith(QStringLiteral("message: ")))
            messages << l;
    ASSERT_EQ(messages.size(), 1) << run.lines.join(QLatin1Char('\n')).toStdString();
    // The prefix is compared exactly, including the two spaces after "message:".
    EXPECT_TRUE(messages.first().startsWith(QStringLiteral("message:  Внимание|Ошибка :")));
    // The line break inside the message appears escaped in the report line, as the four characters
    // backslash, r, backslash, n.
    EXPECT_TRUE(
        messages.first().endsWith(QStringLiteral("\\r\\nНе установлено соединение с базой.")))
        << messages.first().toStdString();
}

// The same file that programEnvironment passes in LANERIX_REGISTRY.
std::filesystem::path registryFile(const TempDir &registry)
{
    return registry.path() / "registry.dat";
}

std::string fileText(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::filesystem::path &file, const std::string &text)
{
    // trunc replaces any earlier contents with exactly the given text.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

QStringList messages(const ProgramRun &run)
{
    QStringList out;
    for (const QString &l : run.lines)
        if (l.startsWith(QStringLiteral("message: ")))
            out << l;
    return out;
}

TEST(ProgramStartWithDamagedSettings, ShowsTheErrorAndEndsLeavingTheFileAlone)
{
    TempDir home, registry;
    const std::string damaged = "key \"Software\" \"VaskorRF\" \"LANERIX\"\n"
                                "  binary \"BDPath\" = 00\n";
    writeFile(registryFile(registry), damaged);

    const ProgramRun run = runProgram(home, registry, {});
    ASSERT_TRUE(run.exited) << "ended by a signal: "
                            << run.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(titles(run).isEmpty());
    const QStringList shown = messages(run);
    ASSERT_EQ(shown.size(), 1) << run.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("message: Lanerix|Файл реестра")))
        << shown.first().toStdString();
    EXPECT_TRUE(shown.first().contains(QStringLiteral("повреждён (строка 2)")));
    EXPECT_EQ(fileText(registryFile(registry)), damaged);
}

TEST(ProgramStartWithWrongTypes, PlacementOfTheWrongTypeFallsBackToTheDesignedOne)
{
    TempDir home, registry;
    ASSERT_TRUE(initdb(home, registry));
    // Placement values of the wrong kind: text where numbers are read, an empty text, and a large
    // dword. Start-up must ignore them without a message.
    writeFile(registryFile(registry),
              "key \"Software\" \"VaskorRF\" \"LANERIX\" \"FORMS\" \"TfrmMainLPU\"\n"
              "  sz \"_Width\" = \"wide\"\n"
              "  sz \"_Height\" = \"\"\n"
              "  sz \"_WindowState\" = \"maximised\"\n"
              "  dword \"_Left\" = 4294967295\n");
    const ProgramRun run = runProgram(home, registry, {});
    ASSERT_EQ(titles(run).size(), 1) << run.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(run.runningAfterTitle);
    EXPECT_TRUE(messages(run).isEmpty()) << messages(run).join(QLatin1Char('\n')).toStdString();
}

// Counts the attachments to the database other than the test's own; the
// embedded engine cannot attach at all while another process holds the file.
int otherUserAttachments(const std::filesystem::path &database)
{
    fb::ConnectParams params;
    params.database = database.string();
    params.user = "SYSDBA";
    params.password = "pondrelix";
    params.charset = "WIN1251";
    params.dialect = 3;
    fb::Database db;
    db.attach(params);
    fb::Transaction tr(db);
    tr.start();
    // Counts user attachments only; system ones and the test's own connection are excluded.
    fb::Statement st(tr, "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 "
                         "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
    st.execute();
    // Returns -1 if the query yields no row.
    const int count = st.fetch() ? st.int32(0) : -1;
    st.close();
    tr.commit();
    db.detach();
    return count;
}

struct SignalCase
{
    const char *name;
    int signo;
};

// Lets test output print the signal's name instead of the bytes of the struct.
void PrintTo(const SignalCase &c, std::ostream *os)
{
    *os << c.name;
}

class ProgramTermination : public ::testing::TestWithParam<SignalCase>
{
};

TEST_P(ProgramTermination, EndsInOrderWithTheDatabaseDetached)
{
    TempDir home, registry;
    ASSERT_TRUE(initdb(home, registry));
    QProcess p;
    startProgram(p, home, registry, {});
    ASSERT_TRUE(p.waitForStarted(60000));
    ProgramRun run;
    // Waits until the title is reported, so the window is up before the signal arrives.
    ASSERT_TRUE(readUntilTitle(p, run)) << run.lines.join(QLatin1Char('\n')).toStdString();

    ASSERT_EQ(::kill(static_cast<pid_t>(p.processId()), GetParam().signo), 0);
    // A few seconds are the promise to whoever sends the signal; the margin
    // is for a machine busy with other tests.
    const bool ended = p.waitForFinished(20000);
    // A process still alive after 20 seconds is killed, so it does not outlive the test. The
    // assertion below then fails with the collected output.
    if (!ended) {
        p.kill();
        p.waitForFinished(60000);
    }
    const QString output = QString::fromUtf8(p.readAllStandardOutput());
    const std::string shown =
        QString(output + QString::fromUtf8(p.readAllStandardError())).toStdString();
    ASSERT_TRUE(ended) << "still running 20 s after the signal\n" << shown;
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << shown;
    // Expects the exit code to be 128 plus the signal number: SIGTERM (15) gives 143, SIGINT (2)
    // gives 130.
    EXPECT_EQ(p.exitCode(), 128 + GetParam().signo) << shown;
    EXPECT_TRUE(output.contains(QStringLiteral("signal: %1").arg(GetParam().signo))) << shown;

    // The main window was closed as on "Выход": its placement is saved.
    auto key = lx::reg::Registry::create(registryFile(registry))
                   ->openKey("Software\\VaskorRF\\LANERIX\\FORMS\\TfrmMainLPU", false);
    // The key is opened without being created, so a null key means close stored no placement.
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(key->readInteger("_Width").has_value());

    // The database file is found whatever its letter case. The attach inside the helper succeeds
    // only once the program has released the file, and zero means no other connection remains.
    EXPECT_EQ(
        otherUserAttachments(lx::platform::findCaseInsensitive(home.path(), "DataBase\\BDLPU.FDB")),
        0);
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramTermination,
                         ::testing::Values(SignalCase{"SIGTERM", SIGTERM},
                                           SignalCase{"SIGINT", SIGINT}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
