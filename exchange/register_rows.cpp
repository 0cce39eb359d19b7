/*
 * Walks a list of certificate IDs a chunk of kChunk at a time, reading each chunk's records with
 * one IN-list query and pairing every ID with its record, or null, in the order of the list. After
 * the records, readNumbers collects, for each of the three number columns, which IDs carry each
 * distinct number of the chunk, so NumberInUseElsewhere answers from memory and only goes to the
 * repository for numbers the chunk did not ask about. Statements are built once per object and
 * rebound for every chunk. Each next() clears the records and number maps, so pointers from
 * chunk() last only until the following call.
 */
#include "exchange/register_rows.h"

#include "exchange/register_xml.h"

#include <algorithm>

namespace lx {

namespace {

// ":P0,:P1,...": the places of one chunk. Places left over repeat the last
// value, which changes nothing.
std::string places(const char *prefix)
{
    // With prefix "ID" and kChunk 32 this yields ":ID0,:ID1,...,:ID31"; the bound names in
    // placeNames are the same without the colon.
    std::string s;
    for (std::size_t i = 0; i < RegisterRows::kChunk; ++i) {
        if (i)
            s += ",";
        s += std::string(":") + prefix + std::to_string(i);
    }
    return s;
}

// Names are built once per prefix and kept in a static map; an empty first name marks an array not
// yet filled.
const std::array<std::string, RegisterRows::kChunk> &placeNames(const char *prefix)
{
    static std::map<std::string, std::array<std::string, RegisterRows::kChunk>> names;
    auto &a = names[prefix];
    if (a[0].empty())
        for (std::size_t i = 0; i < RegisterRows::kChunk; ++i)
            a[i] = prefix + std::to_string(i);
    return a;
}

// m_numbers is indexed by NumberColumn cast to size_t, so this order, and the Col array in
// readNumbers, must follow that enumeration.
const char *const kNumberColumns[3] = {"LN_CODE", "PREV_LN_CODE", "NEXT_LN_CODE"};

// The database compares numbers without their trailing blanks; so does the chunk.
std::string numberKey(std::string s)
{
    // "LN1  " becomes "LN1", so a padded value read back matches the key it was asked with.
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

} // namespace

// index maps each CertificateColumns entry to its position in the result, negative when the query
// lacks it; the number statements are made on first need, one per column.
struct RegisterRows::Statements
{
    explicit Statements(fb::Transaction &tr)
        : records(tr, "SELECT z.* FROM BD_HL z WHERE z.ID IN (" + places("ID") + ")")
    {}
    fb::Statement records;
    std::array<std::unique_ptr<fb::Statement>, 3> numbers;
    std::array<int, kCertificateColumnCount> index{};
    bool mapped = false;
};

RegisterRows::RegisterRows(CertificateRepository &repo, const std::vector<std::int64_t> &ids)
    : m_repo(repo), m_ids(ids), m_st(std::make_unique<Statements>(repo.transaction()))
{}

RegisterRows::~RegisterRows() = default;

bool RegisterRows::next()
{
    // Cleared before the end test, so after the last chunk chunk() is empty.
    m_chunk.clear();
    m_records.clear();
    for (auto &column : m_numbers)
        column.clear();
    if (m_next >= m_ids.size())
        return false;
    const std::size_t begin = m_next;
    // With 70 IDs the chunks are [0,32), [32,64) and [64,70).
    const std::size_t end = std::min(m_ids.size(), begin + kChunk);
    m_next = end;
    readRecords(begin, end);
    for (std::size_t i = begin; i < end; ++i) {
        const auto it = m_records.find(m_ids[i]);
        // The pointer goes into m_records, whose nodes stay put until the next call clears the
        // map.
        m_chunk.emplace_back(m_ids[i], it == m_records.end() ? nullptr : &it->second);
    }
    // Must follow m_chunk being filled, since readNumbers reads the records through it.
    readNumbers();
    return true;
}

void RegisterRows::readRecords(std::size_t begin, std::size_t end)
{
    fb::Statement &st = m_st->records;
    const auto &names = placeNames("ID");
    for (std::size_t i = 0; i < kChunk; ++i)
        st.setInt(names[i], m_ids[std::min(begin + i, end - 1)]);
    st.execute();
    // The result layout is the same for every chunk, so the column positions are looked up after
    // the first execute only.
    if (!m_st->mapped) {
        const auto &cols = CertificateColumns();
        for (std::size_t i = 0; i < cols.size(); ++i)
            m_st->index[i] = st.columnIndex(cols[i].name);
        m_st->mapped = true;
    }
    while (st.fetch()) {
        CertificateRecord r;
        for (std::size_t i = 0; i < kCertificateColumnCount; ++i)
            if (m_st->index[i] >= 0)
                r.set(static_cast<Col>(i), st.value(m_st->index[i]));
        // Keyed by the record's own ID, so an ID listed twice in a chunk finds the same record.
        const std::int64_t id = r.integer(Col::ID);
        m_records.emplace(id, std::move(r));
    }
    st.close();
}

void RegisterRows::readNumbers()
{
    static const Col columns[3] = {Col::LN_CODE, Col::PREV_LN_CODE, Col::NEXT_LN_CODE};
    const auto &names = placeNames("N");
    for (std::size_t c = 0; c < 3; ++c) {
        auto &found = m_numbers[c];
        std::vector<std::string> asked;
        for (const auto &[id, record] : m_chunk) {
            if (!record)
                continue;
            std::string number = numberKey(record->text(columns[c]));
            // Empty and unnumbered values are never asked, and a number shared by several records
            // of the chunk is asked once.
            if (number.empty() || IsUnnumbered(number) || found.count(number))
                continue;
            // The entry exists even if the database returns no row, so an empty list later answers
            // "not in use" without a query.
            found.emplace(number, std::vector<std::int64_t>{});
            asked.push_back(std::move(number));
        }
        if (asked.empty())
            continue;
        auto &st = m_st->numbers[c];
        if (!st)
            st = std::make_unique<fb::Statement>(m_repo.transaction(),
                                                 std::string("SELECT ID, ") + kNumberColumns[c] +
                                                     " FROM BD_HL WHERE " + kNumberColumns[c] +
                                                     " IN (" + places("N") + ")");
        for (std::size_t i = 0; i < kChunk; ++i)
            st->setText(names[i], asked[std::min(i, asked.size() - 1)]);
        st->execute();
        while (st->fetch())
            found[numberKey(st->text(1))].push_back(st->int64(0));
        st->close();
    }
}

// A number outside the chunk's map, including empty or unnumbered ones, is passed to the
// repository; otherwise true only when some other ID carries it.
bool RegisterRows::NumberInUseElsewhere(NumberColumn column, std::int64_t id,
                                        const std::string &number)
{
    const auto &found = m_numbers[static_cast<std::size_t>(column)];
    const auto it = found.find(numberKey(number));
    if (it == found.end())
        return m_repo.NumberInUseElsewhere(column, id, number);
    return std::any_of(it->second.begin(), it->second.end(),
                       [id](std::int64_t other) { return other != id; });
}

} // namespace lx
