/*
 * Builds and runs the select behind the classifier tree: one union of three selects over KL_MKB10
 * gives the classes (PARENT 0), the rows directly under a class, and the rows two steps below a
 * class whose code contains none of the exclusion texts. Rows deeper than that are not read. Each
 * fetched row becomes an Mkb10TreeRow, and a null NO_CLASS is left as an empty optional.
 */
#include "references/mkb10/mkb10_tree.h"

namespace lx {

namespace {

const char *kColumns = "z.ID, z.PARENT, z.NAME, z.NO_CLASS, z.NO_BLOCK, z.CODE";

Mkb10TreeRow rowOf(const fb::Statement &st)
{
    Mkb10TreeRow r;
    r.id = st.int64(0);
    r.parent = st.int64(1);
    r.name = st.text(2);
    if (!st.isNull(3))
        r.noClass = st.int64(3);
    r.noBlock = st.text(4);
    r.code = st.text(5);
    return r;
}

} // namespace

const std::vector<std::string_view> &Mkb10TreeExclusions()
{
    // "I84" also covers I84.0 to I84.9.
    static const std::vector<std::string_view> list = {
        "C14.1", "C83.2", "C83.4", "C83.6", "C84.2", "C84.3", "C85.0", "C91.2", "C93.2", "C94.1",
        "C94.5", "C95.2", "C96.1", "C96.3", "I84",   "K35.0", "K35.1", "K35.9", "L41.2", "M72.3",
        "M72.5", "Q31.4", "Q35.0", "Q35.2", "Q35.4", "Q35.6", "Q35.8", "R50.0", "R50.1"};
    return list;
}

std::string Mkb10TreeSql()
{
    std::string excluded;
    for (std::string_view text : Mkb10TreeExclusions())
        excluded += std::string(excluded.empty() ? "" : "\n    or ") +
                    "coalesce(z.CODE, '') like '%" + std::string(text) + "%'";
    const std::string cols = kColumns;
    // The union also drops a row repeated across the three selects; order by 4, 5, 6 sorts by
    // NO_CLASS, NO_BLOCK and CODE.
    return "select " + cols +
           " from KL_MKB10 z where z.PARENT = 0\n"
           "union\n"
           "select " +
           cols +
           " from KL_MKB10 z\n"
           "  join KL_MKB10 k on k.ID = z.PARENT\n"
           "  where k.PARENT = 0\n"
           "union\n"
           "select " +
           cols +
           " from KL_MKB10 z\n"
           "  join KL_MKB10 b on b.ID = z.PARENT\n"
           "  join KL_MKB10 k on k.ID = b.PARENT\n"
           "  where k.PARENT = 0 and b.PARENT <> 0 and not (\n    " +
           excluded +
           ")\n"
           "order by 4, 5, 6";
}

std::vector<Mkb10TreeRow> ReadMkb10Tree(fb::Transaction &tr)
{
    fb::Statement st(tr, Mkb10TreeSql());
    st.execute();
    std::vector<Mkb10TreeRow> rows;
    while (st.fetch())
        rows.push_back(rowOf(st));
    return rows;
}

} // namespace lx
