#pragma once
// A program folder for lanerix-cli register: its certificate database with the
// current institution, certificate 1 closed and sound, certificate 2 open; the
// tool run on it as a child process, and queries on its database.

#include "register_fixture.h"
#include "tests/support/command.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace lxtest {

struct CliProgramFolder
{
    CliProgramFolder()
    {
        const auto file = programFolderDatabase(home.path());
        fb::Database db;
        db.attach(lx::test::dbParams({}, file));
        fb::Transaction tr(db);
        tr.start();
        fb::executeImmediate(tr, "insert into KL_LPU (NOW_LPU, LPU_NAME, LPU_OGRN, REGNUM) "
                                 "values (1, 'LPU', '1027700132195', '1234567890')");
        lx::CertificateRepository repo(tr);
        lx::CertificateRecord sound = SoundCertificate();
        sound.setInt(lx::Col::ID, 1);
        repo.Insert(sound);
        lx::CertificateRecord open = SoundCertificate();
        open.setInt(lx::Col::ID, 2);
        open.setText(lx::Col::LN_CODE, LnNumber(2));
        open.setInt(lx::Col::IS_CLOSED, 0);
        repo.Insert(open);
        // The rows above took their keys by hand; the generator goes past them.
        fb::nextGeneratorValue(tr, "GEN_BD_HL_ID", 10);
        tr.commit();
    }

    // The tool on the program folder, with "register" and args; addressSpace limits the
    // child's memory (0: none); env is set in the child's environment.
    lx::test::CommandResult run(const std::vector<std::string> &args,
                                unsigned long addressSpace = 0,
                                std::vector<std::pair<std::string, std::string>> env = {}) const
    {
        std::vector<std::string> argv = {LX_CLI_PATH, "--home", home.path().string(), "register"};
        argv.insert(argv.end(), args.begin(), args.end());
        lx::test::CommandOptions options;
        options.addressSpaceLimit = addressSpace;
        options.env = std::move(env);
        return lx::test::runCommand(argv, options);
    }

    // The first column of every row, each followed by ";".
    std::string query(const std::string &sql) const
    {
        fb::Database db;
        db.attach(lx::test::dbParams({}, home / "DataBase" / "BDLPU.FDB"));
        fb::Transaction tr(db);
        tr.start();
        fb::Statement st(tr, sql);
        st.execute();
        std::string out;
        while (st.fetch())
            out += st.text(0) + ";";
        return out;
    }

    lx::test::TempDir home;
};

} // namespace lxtest
