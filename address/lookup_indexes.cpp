/*
 * Checks the system tables for each address table's lookup index and, when any index is missing,
 * runs the upgrade script that is embedded in the program. An index counts only when it is active,
 * is not an expression index, and its segments, in position order, begin with the required
 * columns; further trailing columns are allowed.
 */
#include "address/lookup_indexes.h"

#include "dbadmin/database_create.h"
#include "fbdb/sql_script.h"

namespace lx::address {

namespace {

// The one name serves both to find the embedded text and to label the statements the script is
// split into.
const char *const kScript = "address/v2_lookup_indexes.sql";

// The tables and the leading columns their lookups filter on.
const std::pair<const char *, const char *> kNeeded[] = {
    {"ADDR1", "KODREG"},
    {"ADDR2", "KODREG,KODRAI"},
    {"ADDR3", "KODREG,KODRAI,KODTOW"},
    {"ADDR4", "KODREG,KODRAI,KODTOW,KODNAS"},
    {"ADDR5", "KODREG,KODRAI,KODTOW,KODNAS,KODULI"},
    {"ADDR6", "KODREG,KODRAI,KODTOW,KODNAS,KODULI"},
};

} // namespace

std::vector<std::string> MissingLookupIndexes(fb::Transaction &tr)
{
    // One prepared statement serves all six tables with :TBL bound again each time; its rows come
    // grouped by index, with the segments in position order.
    fb::Statement st(tr,
                     "select trim(I.RDB$INDEX_NAME), trim(S.RDB$FIELD_NAME) "
                     "from RDB$INDICES I join RDB$INDEX_SEGMENTS S "
                     "on S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                     "where I.RDB$RELATION_NAME = :TBL and coalesce(I.RDB$INDEX_INACTIVE, 0) = 0 "
                     "and I.RDB$EXPRESSION_BLR is null "
                     "order by I.RDB$INDEX_NAME, S.RDB$FIELD_POSITION");
    std::vector<std::string> missing;
    for (const auto &[table, columns] : kNeeded) {
        st.setText("TBL", table);
        st.execute();
        std::string current, segments;
        bool found = false;
        // A named copy: not every compiler lets a lambda capture a structured binding.
        const std::string wanted = std::string(columns) + ",";
        // A comma on both sides makes the prefix match whole columns: "KODREG,KODRAIX" does not
        // satisfy "KODREG,KODRAI", while "KODREG,KODRAI,KODTOW" does.
        auto check = [&] { found = found || (segments + ",").rfind(wanted, 0) == 0; };
        while (st.fetch()) {
            // A new index name closes the previous group, which check tests; on the first row the
            // group is empty, and "," matches no wanted prefix.
            if (st.text(0) != current) {
                check();
                current = st.text(0);
                segments.clear();
            }
            segments += (segments.empty() ? "" : ",") + st.text(1);
        }
        // The last group has no following row to close it, so it is tested here; with no rows at
        // all, found stays false and the table is reported.
        if (!current.empty())
            check();
        if (!found)
            missing.push_back(table);
    }
    return missing;
}

void EnsureLookupIndexes(fb::Database &db)
{
    {
        // The probe transaction ends at the closing brace, before the script's transaction starts.
        fb::Transaction probe(db);
        if (MissingLookupIndexes(probe).empty())
            return;
    }
    const std::string_view text = dbadmin::embeddedSqlScript(kScript);
    fb::Transaction tr(db);
    fb::runScript(tr, fb::splitScript(text, {}, kScript));
    // The commit happens only if the transaction is still active after the script.
    if (tr.isActive())
        tr.commit();
}

} // namespace lx::address
