/*
 * Builds and holds the editor's lookup lists. Each TLookupList keeps a query head and tail with an
 * optional filter line between them, and Open reads every row of the result into memory along with
 * the column names. Columns are found by name regardless of letter case, and values are turned
 * into text through a scratch CertificateRecord, so they read the same way record columns do. The
 * Make*List functions supply the queries, most of them over classifier tables limited to unexpired
 * rows. StaffRowOf and FieldRowOf copy one row of an open list into a plain structure.
 */
#include "certificates/editor_lists.h"

#include <cctype>

namespace lx {

namespace {

// Returned by Value for an unknown column or an out-of-range row, so callers always receive a
// reference.
const fb::Value kNull{};

// Lengths must match first; then the bytes are compared after std::toupper.
bool sameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Stores the value in a scratch record's LPU_NAME column to reuse the record's text conversion;
// that column serves only as a slot.
std::string valueText(const fb::Value &v)
{
    CertificateRecord tmp;
    tmp.set(Col::LPU_NAME, v);
    return tmp.text(Col::LPU_NAME);
}

// Keeps rows whose DATE_EXPIRY is null or later than the server's current moment.
const char *kNotExpired = "(DATE_EXPIRY is null or DATE_EXPIRY > 'now')";

// extra is appended right after the expiry condition, so it must begin with " and ", as the
// reasons lists do.
TLookupList classifier(const std::string &table, const std::string &extra)
{
    return TLookupList("select * from " + table + " where " + kNotExpired + extra, "order by CODE");
}

} // namespace

TLookupList::TLookupList(std::string head, std::string tail)
    : m_head(std::move(head)), m_tail(std::move(tail))
{}

std::string TLookupList::Sql() const
{
    // With no filter the middle line is an SQL comment, so head and tail still join into a valid
    // query.
    return m_head + "\n" + (m_filter.empty() ? std::string("/* filter */") : m_filter) + "\n" +
           m_tail;
}

void TLookupList::Open(fb::Transaction &tr)
{
    // Close first discards the rows of an earlier open. m_open is set only after every row has
    // been fetched, so a failing fetch leaves the list closed.
    Close();
    fb::Statement st(tr, Sql());
    st.execute();
    const int n = st.columnCount();
    m_columns.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        m_columns.push_back(st.columnName(i));
    while (st.fetch()) {
        std::vector<fb::Value> row;
        row.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            row.push_back(st.value(i));
        m_rows.push_back(std::move(row));
    }
    m_open = true;
}

void TLookupList::Close()
{
    m_open = false;
    m_columns.clear();
    m_rows.clear();
}

int TLookupList::ColumnIndex(std::string_view column) const
{
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (sameNoCase(m_columns[i], column))
            return static_cast<int>(i);
    return -1;
}

const fb::Value &TLookupList::Value(int row, std::string_view column) const
{
    const int c = ColumnIndex(column);
    if (c < 0 || row < 0 || row >= RowCount())
        return kNull;
    return m_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)];
}

std::string TLookupList::Text(int row, std::string_view column) const
{
    return valueText(Value(row, column));
}

int TLookupList::Locate(std::string_view column, const std::string &text) const
{
    const int c = ColumnIndex(column);
    if (c < 0)
        return -1;
    // Returns the first row whose text equals text exactly, so case matters here, unlike for the
    // column name. Returns -1 when no row matches or the column is unknown.
    for (int r = 0; r < RowCount(); ++r)
        if (valueText(m_rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]) == text)
            return r;
    return -1;
}

TLookupList MakeReasonsList()
{
    return classifier("KL_CAUSE_DISABILITY", " and IS_DOPCODE = 0");
}

TLookupList MakeAdditionalReasonsList()
{
    return classifier("KL_CAUSE_DISABILITY", " and IS_DOPCODE = 1");
}

TLookupList MakeRelationsList()
{
    return classifier("KL_RELATIVE_LINK", "");
}

TLookupList MakeBreachesList()
{
    return classifier("KL_VIOLATION_TREATMENT", "");
}

TLookupList MakeOutcomesList()
{
    return classifier("KL_STATUS_DISABILITY", "");
}

TLookupList MakeDoctorTitlesList()
{
    return classifier("KL_CODETITLE_DOCTOR", "");
}

TLookupList MakeDoctorsList()
{
    return TLookupList("select ID, IDENT_NO, SURNAME, FIRSTNAME, PATRNAME, TREAT1_DOCTOR, "
                       "IS_CHIEF, ID_ROLE, TREAT1_DOCTOR_ROLE from BD_EMPLOYEE\n"
                       "where ID_ROLE > 0 and " +
                           std::string(kNotExpired),
                       "order by TREAT1_DOCTOR_ROLE");
}

TLookupList MakeInsurersList(int typeInsured)
{
    // Any type other than 1 is queried as 0, so only those two literals ever enter the SQL.
    return TLookupList("select ID, NAME, OGRN, ID_TYPE_INSURED from BD_INSUREDS\n"
                       "where ID_TYPE_INSURED = " +
                           std::to_string(typeInsured == 1 ? 1 : 0),
                       "order by NAME");
}

TLookupList MakeMkb10List()
{
    return TLookupList("select z.ID, z.NO_CLASS, z.NO_BLOCK, z.CODE, z.NAME,\n"
                       "  coalesce(z.NO_BLOCK, '') || ', ' || coalesce(p.NAME, '') as NMBLOCK,\n"
                       "  coalesce(lpad(cast(z.NO_CLASS as varchar(11)), 2, '0'), '') || ', '"
                       " || coalesce(g.NAME, '') as NMCLASS,\n"
                       "  z.CODE || ', ' || z.NAME as CODENAME\n"
                       "from KL_MKB10 z\n"
                       "left join KL_MKB10 p on p.ID = z.PARENT\n"
                       "left join KL_MKB10 g on g.ID = p.PARENT\n"
                       "where coalesce(z.code, '')>''",
                       "order by z.no_class, z.parent, z.no_block, z.code");
}

TLookupList MakeNowLpuList()
{
    // The current institution is opened with LpuId, a number of the session.
    return TLookupList("SELECT * FROM KL_LPU ", "");
}

StaffRow StaffRowOf(const TLookupList &doctors, int row)
{
    StaffRow s;
    const fb::Value &id = doctors.Value(row, "ID");
    // id keeps its default unless the ID value holds a 64-bit integer.
    if (const auto *i = std::get_if<std::int64_t>(&id))
        s.id = *i;
    s.identNo = doctors.Text(row, "IDENT_NO");
    s.treat1Doctor = doctors.Text(row, "TREAT1_DOCTOR");
    s.treat1DoctorRole = doctors.Text(row, "TREAT1_DOCTOR_ROLE");
    // Only the text "1" marks a chief.
    s.isChief = doctors.Text(row, "IS_CHIEF") == "1";
    return s;
}

FieldRow FieldRowOf(const TLookupList &list, int row)
{
    FieldRow f;
    // An out-of-range row gives an empty FieldRow.
    if (row < 0 || row >= list.RowCount())
        return f;
    for (const std::string &c : list.Columns()) {
        // Keys are upper-cased column names, so lookups in the result must use upper case.
        std::string upper = c;
        for (char &ch : upper)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        f[upper] = list.Value(row, c);
    }
    return f;
}

} // namespace lx
