// The crash tests' own child process.
//   crash_child save DATABASE ROUNDS
// The certificate save of the editor, repeated, for the crash tests to kill.
// Round k saves every certificate in key order through the repository, one
// transaction per certificate, with SURNAME, NAME, PATRONIMIC and EMPLOYER
// all set to "V<k>". Exit status 0 when every round was saved.
//   crash_child rows DATABASE SQL
// Prints the rows of a query, one a line, the columns joined with "|"; exit
// status 1 when the database cannot be read. The tests read databases left by
// a killed process this way, each time with a lock folder of its own.
#include "certificates/certificate_repository.h"
#include "fbdb/fbdb.h"
#include "tests/support/test_support.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

void printRows(fb::Transaction &tr, const std::string &sql)
{
    tr.start();
    fb::Statement st(tr, sql);
    st.execute();
    while (st.fetch()) {
        for (int i = 0; i < st.columnCount(); ++i)
            std::cout << (i ? "|" : "") << st.text(i);
        std::cout << '\n';
    }
    st.close();
    tr.commit();
}

void saveRounds(fb::Transaction &tr, int rounds)
{
    std::vector<std::int64_t> ids;
    tr.start();
    {
        fb::Statement st(tr, "select ID from BD_HL order by ID");
        st.execute();
        while (st.fetch())
            ids.push_back(st.int64(0));
    }
    tr.commit();
    for (int k = 1; k <= rounds; ++k) {
        const std::string version = "V" + std::to_string(k);
        for (const std::int64_t id : ids) {
            tr.start();
            lx::CertificateRepository repo(tr);
            auto record = repo.Refresh(id);
            if (!record)
                throw std::runtime_error("certificate " + std::to_string(id) + " is gone");
            for (const lx::Col c :
                 {lx::Col::SURNAME, lx::Col::NAME, lx::Col::PATRONIMIC, lx::Col::EMPLOYER})
                record->setText(c, version);
            repo.Update(*record, id);
            tr.commit();
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    const std::string command = argc == 4 ? argv[1] : "";
    if (command != "save" && command != "rows") {
        std::cerr << "usage: crash_child save DATABASE ROUNDS | rows DATABASE SQL\n";
        return 2;
    }
    try {
        fb::Database db;
        db.attach(lx::test::dbParams({}, argv[2]));
        fb::Transaction tr(db);
        if (command == "rows")
            printRows(tr, argv[3]);
        else
            saveRounds(tr, std::atoi(argv[3]));
        db.detach();
    } catch (const std::exception &e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
