// The certificate save of the editor, repeated, for the crash tests to kill:
//   crash_child save DATABASE ROUNDS
// Round k saves every certificate in key order through the repository, one
// transaction per certificate, with SURNAME, NAME, PATRONIMIC and EMPLOYER
// all set to "V<k>". Exit status 0 when every round was saved.
#include "certificates/certificate_repository.h"
#include "fbdb/fbdb.h"
#include "tests/support/test_support.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    if (argc != 4 || std::string(argv[1]) != "save") {
        std::cerr << "usage: crash_child save DATABASE ROUNDS\n";
        return 2;
    }
    const int rounds = std::atoi(argv[3]);
    try {
        fb::Database db;
        db.attach(lx::test::dbParams({}, argv[2]));
        fb::Transaction tr(db);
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
        db.detach();
    } catch (const std::exception &e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
