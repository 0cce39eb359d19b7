#pragma once
// A running shell in the test process: a fresh program folder with its
// databases, the session started on it as the program starts it, the command
// module and the main window. Messages are recorded, not shown.

#include "app/command_line.h"
#include "app/session.h"
#include "app/ui/command_module.h"
#include "app/ui/main_window.h"
#include "common/messages.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

namespace lx::test {

// A fresh program folder with databases of the version: made once per test
// run from the scripts, then copied, since building a database takes seconds.
inline void copyProgramFolder(const std::filesystem::path &to, int version)
{
    static std::map<int, std::unique_ptr<TempDir>> made;
    auto &from = made[version];
    if (!from) {
        from = std::make_unique<TempDir>();
        makeProgramFolder(from->path(), version);
    }
    std::filesystem::copy(from->path(), to, std::filesystem::copy_options::recursive);
}

// Lets closed windows finish deleting themselves.
inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

class ShellFixture : public ::testing::Test
{
protected:
    // Override to make a database of another version or to skip start-up.
    virtual int DatabaseVersion() const { return dbadmin::currentDatabaseVersion(); }

    void SetUp() override
    {
        SetCommandLine({"lanerix"});
        copyProgramFolder(folder.path(), DatabaseVersion());
        StartSession(true);
    }

    void StartSession(bool runStartup)
    {
        dmm = std::make_unique<ui::TDMm>();
        TDM::Options o;
        o.programFolder = folder.path();
        o.messages = &messages;
        o.runStartup = runStartup;
        dm = std::make_unique<TDM>(std::move(o));
        dmm->AttachSession(dm.get());
        window = std::make_unique<ui::TfrmMainLPU>(*dm, *dmm);
        QObject::connect(window.get(), &ui::TfrmMainLPU::Closed, [this] { ++closedSignals; });
    }

    void TearDown() override
    {
        if (window)
            window->CloseAllChildren();
        flushDeletes();
        window.reset();
        dmm.reset();
        dm.reset();
        flushDeletes();
        SetCommandLine({"lanerix"});
    }

    // Runs SQL on the session's database in a transaction of its own.
    void Exec(const std::string &sql)
    {
        fb::Transaction tr(dm->BASE());
        tr.start();
        fb::executeImmediate(tr, sql);
        tr.commit();
    }

    PrivateRegistry registry;
    TempDir folder;
    RecordingMessages messages;
    std::unique_ptr<ui::TDMm> dmm;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<ui::TfrmMainLPU> window;
    int closedSignals = 0;
};

} // namespace lx::test
