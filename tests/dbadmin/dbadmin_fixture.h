#pragma once
// Pieces shared by the backup, restore and window tests: a certificate
// database with a few rows, the rows read back, a file cut short.

#include "common/messages.h"
#include "fbdb/fbdb.h"
#include "tests/support/test_support.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace lx::test {

// Adds certificates (one with text in Cyrillic) to the database.
inline void addCertificates(const fb::ConnectParams &params)
{
    fb::Database db;
    db.attach(params);
    fb::Transaction tr(db);
    tr.start();
    fb::executeImmediate(tr, "insert into BD_HL (ID, SURNAME, LN_CODE, LN_DATE) values "
                             "(101, 'Иванова', '777412154728', '2026-03-01')");
    fb::executeImmediate(tr, "insert into BD_HL (ID, SURNAME, LN_CODE, LN_DATE) values "
                             "(102, 'Smith', '777412154729', '2026-03-02')");
    tr.commit();
    db.detach();
}

// The certificates as text, in key order.
inline std::string certificateRows(const fb::ConnectParams &params)
{
    fb::Database db;
    db.attach(params);
    fb::Transaction tr(db);
    tr.start();
    fb::Statement st(tr, "select ID, SURNAME, LN_CODE, LN_DATE from BD_HL order by ID");
    st.execute();
    std::string out;
    while (st.fetch())
        out += st.text(0) + "|" + st.text(1) + "|" + st.text(2) + "|" + st.text(3) + "\n";
    st.close();
    tr.commit();
    db.detach();
    return out;
}

// Keeps the first half of the file.
inline void truncateToHalf(const std::filesystem::path &file)
{
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
}

} // namespace lx::test
