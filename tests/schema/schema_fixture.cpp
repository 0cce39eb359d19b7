/*
 * Builds connection parameters for a local database file and runs queries, reading back the first
 * column as text; scalar reduces that column to one value for one-line checks.
 */
#include "tests/schema/schema_fixture.h"

namespace fs = std::filesystem;

namespace schematest {

fb::ConnectParams localParams(const fs::path &file, int dialect)
{
    fb::ConnectParams p;
    p.database = file.string();
    p.password = "pondrelix";
    p.dialect = dialect;
    return p;
}

std::vector<std::string> column(fb::Transaction &tr, const std::string &sql)
{
    fb::Statement st(tr, sql);
    st.execute();
    std::vector<std::string> out;
    while (st.fetch())
        out.push_back(st.text(0));
    return out;
}

std::string scalar(fb::Transaction &tr, const std::string &sql)
{
    const std::vector<std::string> c = column(tr, sql);
    // "<no row>" differs from the "" of a null value, so an empty result never passes for an empty
    // text.
    return c.empty() ? "<no row>" : c.front();
}

std::string serverToday(fb::Transaction &tr)
{
    return scalar(tr, "select cast(current_date as varchar(10)) from rdb$database");
}

} // namespace schematest
