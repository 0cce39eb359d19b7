#pragma once
// The first column of the first row of a query, read over a connection of the
// test's own (what a database holds after the code under test let go of it).

#include "fbdb/fbdb.h"

#include <string>

namespace lx::test {

inline std::string QueryScalar(const fb::ConnectParams &params, const std::string &sql)
{
    fb::Database d;
    d.attach(params);
    fb::Transaction tr(d);
    fb::Statement st(tr, sql);
    st.execute();
    std::string v = st.fetch() ? st.text(0) : std::string("<no row>");
    st.close();
    tr.commit();
    return v;
}

} // namespace lx::test
