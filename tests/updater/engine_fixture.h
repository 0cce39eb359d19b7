/*
 * Each test gets a fresh embedded database, an empty Update folder and an engine wired to
 * RecordingMessages and RecordingView, with a fixed clock and mail that cannot be delivered. SetUp
 * points the registry variable into the test's folder, creates the database and resets the global
 * flags before MakeEngine builds the engine. Tests write packages with Package or Step, open the
 * engine with Connect and read results over their own connection through Sql, Scalar and
 * TableExists, usually after the engine has disconnected.
 */
#pragma once
// A throw-away database with a version procedure, an update folder and an
// engine in host mode that answers through RecordingMessages.

#include "common/messages.h"
#include "db_query.h"
#include "encoding/encoding.h"
#include "fbdb/fbdb.h"
#include "temp_folder.h"
#include "updater/update_engine.h"
#include "updater/update_package.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace lx::test {

// Remembers what the engine shows.
class RecordingView : public upd::NullUpdateView
{
public:
    void AddLogPageLine(const std::string &line) override { page.push_back(line); }
    void SetStatus(const std::string &text, bool alert) override
    {
        status = text;
        statusAlert = alert;
    }
    void AddCheckRow(int code, const std::string &text) override
    {
        checks.emplace_back(code, text);
    }
    // page keeps every line in order, while status and statusAlert hold only the last SetStatus
    // call.
    std::vector<std::string> page;
    std::string status;
    bool statusAlert = false;
    std::vector<std::pair<int, std::string>> checks;
};

// The statements of an EXECUTE section that set the version procedure.
inline std::string VersionScript(int to)
{
    // The engine's script reader needs SET TERM to take a procedure body containing semicolons;
    // SetVersion sends the same procedure as one statement and so goes without it.
    return "SET TERM ^ ;\nCREATE OR ALTER PROCEDURE LANERIX_GET_VER RETURNS (VER INTEGER) AS "
           "BEGIN VER = " +
           std::to_string(to) + "; SUSPEND; END^\nSET TERM ; ^\n";
}

class EngineFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("LANERIX_REGISTRY", (dir / "registry.dat").c_str(), 1);
        db = dir / "test.fdb";
        {
            // The braces close the creating connection before the engine or the helpers attach.
            fb::Database d;
            fb::ConnectParams p;
            p.database = db.string();
            p.password = "pondrelix";
            d.create(p);
        }
        std::filesystem::create_directories(dir / "Update");
        // Flags() is shared by every engine in the process, so it is reset to defaults before host
        // mode and auto-run are set.
        upd::Flags() = {};
        upd::Flags().HostMode = true;
        upd::Flags().AutoRun = true;
        MakeEngine();
    }

    void TearDown() override
    {
        // The engine goes first so its destructor, which removes the temporary package folder,
        // runs while the flags and the registry variable are still as SetUp left them.
        engine.reset();
        upd::Flags() = {};
        unsetenv("LANERIX_REGISTRY");
    }

    void MakeEngine()
    {
        upd::UpdateEngine::Options o;
        o.messages = &messages;
        o.view = &view;
        o.library.SmtpUrl = "smtp://127.0.0.1:1"; // nobody listens: mail fails at once
        o.library.SupportMailbox = "support@localhost";
        // The clock reads now at each call, and the backup and folder names the tests expect are
        // built from it.
        o.clock = [this] { return now; };
        engine = std::make_unique<upd::UpdateEngine>(std::move(o));
        engine->Settings.UpdateFolder = dir / "Update";
        engine->Log.FileName = dir / "updblog.txt";
        engine->Settings.BackupFolder = dir / "BACKUP";
        engine->Settings.CreateBackup = false;
        engine->Settings.ClearLogOnConnect = false;
    }

    // Runs statements on a connection of the test's own.
    void Sql(const std::vector<std::string> &statements)
    {
        fb::Database d;
        d.attach(Params());
        fb::Transaction tr(d);
        // Each statement is committed before the next runs, so a table created earlier in the list
        // is there for a later INSERT or GRANT.
        for (const auto &s : statements) {
            fb::executeImmediate(tr, s);
            tr.commit();
        }
    }

    std::string Scalar(const std::string &sql) { return QueryScalar(Params(), sql); }

    bool TableExists(const std::string &name)
    {
        // The name is compared as stored, so callers pass unquoted identifiers in upper case.
        return Scalar("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '" + name +
                      "'") != "0";
    }

    void SetVersion(int v)
    {
        Sql({"CREATE OR ALTER PROCEDURE LANERIX_GET_VER RETURNS (VER INTEGER) AS BEGIN VER = " +
             std::to_string(v) + "; SUSPEND; END"});
    }

    fb::ConnectParams Params() const
    {
        fb::ConnectParams p;
        p.database = db.string();
        p.password = "pondrelix";
        return p;
    }

    void Package(const std::string &name, const std::string &text)
    {
        WriteCp1251(dir / "Update" / name, text);
    }

    // A versioned package of task 1 with one operation.
    void Step(int from, int to, const std::string &execute, const std::string &more = {})
    {
        // The version script goes after the test's statements and before more, so more can add
        // sections such as [ERROR].
        Package("step_" + std::to_string(from) + "_" + std::to_string(to) + ".upd",
                "[HEADER]\nTASK=1\nBEGINVERSION=" + std::to_string(from) + "\nENDVERSION=" +
                    std::to_string(to) + "\n[OPERATION]\nNAME=step " + std::to_string(from) +
                    "\n[EXECUTE]\n" + execute + "\n" + VersionScript(to) + more);
    }

    // Connects; the first connection to a database asks to create the system
    // tables, answered Yes unless the test scripted its own answer.
    bool Connect()
    {
        // The check runs before the engine connects; a scripted answer such as No is left as it
        // is.
        if (messages.answers.empty() && !TableExists("SYS$TASK"))
            messages.answers.push_back(MsgResult::Yes);
        return engine->Connect("", db.string(), "SYSDBA");
    }

    std::string LogText() const { return ReadFile(dir / "updblog.txt"); }

    TempFolder dir;
    std::filesystem::path db;
    RecordingMessages messages;
    RecordingView view;
    // tm_mon counts from zero and tm_year from 1900.
    std::tm now = [] {
        std::tm t{};
        t.tm_mday = 12;
        t.tm_mon = 11;
        t.tm_year = 126;
        t.tm_hour = 10;
        t.tm_min = 15;
        return t;
    }();
    std::unique_ptr<upd::UpdateEngine> engine;
};

} // namespace lx::test
