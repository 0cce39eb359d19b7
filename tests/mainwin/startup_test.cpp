// The built program on a program folder: it starts and keeps running with its
// main window when the databases exist, and ends with the connection message
// and without a window when they do not.

#include "app/build_info.h"
#include "tests/support/test_support.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using lx::test::TempDir;

const QString kProgramDir = QStringLiteral(LANERIX_PROGRAM_DIR);

struct ProgramRun
{
    QStringList lines;
    bool runningAfterTitle = false;
    int exitCode = -1;
    bool exited = false;
};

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

// Starts lanerix and reads its report lines until the title appears or the
// program ends. A program that shows its window is then stopped by the test.
ProgramRun runProgram(const TempDir &home, const TempDir &registry, const QStringList &args)
{
    ProgramRun run;
    QProcess p;
    p.setProcessEnvironment(programEnvironment(home, registry));
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(kProgramDir + QStringLiteral("/lanerix"), args);
    if (!p.waitForStarted(60000))
        return run;
    bool sawTitle = false;
    QByteArray buffer;
    while (!sawTitle) {
        if (!p.waitForReadyRead(120000))
            break; // ended (or silent for two minutes)
        buffer += p.readAllStandardOutput();
        while (buffer.contains('\n')) {
            const int n = buffer.indexOf('\n');
            const QString line = QString::fromUtf8(buffer.left(n));
            buffer.remove(0, n + 1);
            run.lines << line;
            if (line.startsWith(QStringLiteral("title: ")))
                sawTitle = true;
        }
    }
    if (sawTitle) {
        run.runningAfterTitle = p.state() == QProcess::Running;
        p.kill();
        p.waitForFinished(60000);
        return run;
    }
    p.waitForFinished(60000);
    for (const QByteArray &l : p.readAllStandardOutput().split('\n'))
        if (!l.isEmpty())
            run.lines << QString::fromUtf8(l);
    run.exited = p.exitStatus() == QProcess::NormalExit;
    run.exitCode = p.exitCode();
    return run;
}

bool initdb(const TempDir &home, const TempDir &registry)
{
    QProcess p;
    p.setProcessEnvironment(programEnvironment(home, registry));
    p.start(kProgramDir + QStringLiteral("/lanerix-cli"),
            {QStringLiteral("--home"), QString::fromStdString(home.path().string()),
             QStringLiteral("initdb")});
    return p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit
           && p.exitCode() == 0;
}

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
{};

TEST_P(ProgramStart, FreshProgramFolderKeepsRunningWithItsTitle)
{
    TempDir home, registry;
    ASSERT_TRUE(initdb(home, registry));
    const ProgramRun run = runProgram(home, registry, GetParam().args);
    ASSERT_EQ(titles(run).size(), 1) << run.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(run.runningAfterTitle);
    // A fresh database has no current institution: nothing between the blanks.
    EXPECT_EQ(titles(run).first(), QStringLiteral("Lanerix   версия ")
                                       + QString::fromLatin1(lx::build::kFileVersion)
                                       + GetParam().titleSuffix);
    for (const QString &l : run.lines)
        EXPECT_FALSE(l.startsWith(QStringLiteral("message: "))) << l.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Switches, ProgramStart,
    ::testing::Values(StartCase{"plain", {}, QString()},
                      StartCase{"testSwitch", {QStringLiteral("-debug"), QStringLiteral("x-TestY")},
                                QStringLiteral(" Тестовый режим")}),
    [](const auto &info) { return std::string(info.param.name); });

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
    EXPECT_TRUE(messages.first().startsWith(QStringLiteral("message:  Внимание|Ошибка :")));
    EXPECT_TRUE(
        messages.first().endsWith(QStringLiteral("\\r\\nНе установлено соединение с базой.")))
        << messages.first().toStdString();
}

} // namespace
