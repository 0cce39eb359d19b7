/*
 * Writes KLADR dBase files through shapelib. A writer creates the file and its string fields for
 * one file kind. Add appends one record per call, converting name and abbreviation text from UTF-8
 * to the chosen code page. The destructor stamps the optional date, closes the file and moves it
 * to the requested name. WriteKladrDbf writes a given list of records, and WriteGeneratedKladrSet
 * streams the generator's records into the three files of a set.
 */
#include "bench/kladr/kladr_dbf_writer.h"

#include "encoding/encoding.h"

#include <shapefil.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace lx::bench {

namespace {

struct Field
{
    const char *name;
    int width;
};

const Field kObjects[] = {{"NAME", 40},  {"SOCR", 10}, {"CODE", 13},  {"INDEX", 6},
                          {"GNINMB", 4}, {"UNO", 4},   {"OCATD", 11}, {"STATUS", 1}};
const Field kStreets[] = {{"NAME", 40},  {"SOCR", 10}, {"CODE", 17}, {"INDEX", 6},
                          {"GNINMB", 4}, {"UNO", 4},   {"OCATD", 11}};
const Field kHouses[] = {{"NAME", 40}, {"KORP", 10},  {"SOCR", 10}, {"CODE", 19},
                         {"INDEX", 6}, {"GNINMB", 4}, {"UNO", 4},   {"OCATD", 11}};

// Adds every field in order, with no decimals; the first field that shapelib refuses stops the
// constructor with an exception naming it.
template <std::size_t N> void addFields(DBFHandle h, const Field (&fields)[N])
{
    for (const Field &f : fields)
        if (DBFAddField(h, f.name, FTString, f.width, 0) < 0)
            throw std::runtime_error(std::string("dBase field ") + f.name);
}

} // namespace

TKladrDbfWriter::TKladrDbfWriter(const std::filesystem::path &file, KladrFile kind,
                                 DbfCodePage codePage)
    : m_file(file), m_kind(kind), m_codePage(codePage)
{
    // The language driver byte: 101 for CP866, 201 for Windows-1251.
    DBFHandle h =
        DBFCreateEx(file.c_str(), codePage == DbfCodePage::Cp866 ? "LDID/101" : "LDID/201");
    if (!h)
        throw std::runtime_error("cannot create " + file.string());
    m_dbf = h;
    // Each kind gets its own layout; Add writes KORP only for houses and STATUS only for regions,
    // the one kind whose layout has each.
    switch (kind) {
    case KladrFile::Regions:
        addFields(h, kObjects);
        break;
    case KladrFile::Streets:
        addFields(h, kStreets);
        break;
    case KladrFile::Houses:
        addFields(h, kHouses);
        break;
    }
}

TKladrDbfWriter::~TKladrDbfWriter()
{
    auto h = static_cast<DBFHandle>(m_dbf);
    // A zero year means SetDate was never called; the header's year is stored counted from 1900,
    // so 2000 is written as 100.
    if (m_year)
        DBFSetLastModifiedDate(h, m_year - 1900, m_month, m_day);
    DBFClose(h);
    // shapelib writes "<stem>.dbf"; the file takes the name asked for, in its case.
    std::filesystem::path written = m_file;
    // For a requested KLADR.DBF the written path is KLADR.dbf, which differs, so it is renamed;
    // for a.dbf both are equal and nothing moves. The error code form keeps the destructor from
    // throwing.
    written.replace_extension(".dbf");
    std::error_code ec;
    if (written != m_file)
        std::filesystem::rename(written, m_file, ec);
}

void TKladrDbfWriter::SetDate(int year, int month, int day)
{
    m_year = year;
    m_month = month;
    m_day = day;
}

void TKladrDbfWriter::Add(const TKladrRecord &r)
{
    auto h = static_cast<DBFHandle>(m_dbf);
    const auto text = [this](const std::string &utf8) {
        return m_codePage == DbfCodePage::Cp866 ? enc::utf8ToCp866(utf8) : enc::utf8ToCp1251(utf8);
    };
    // n is the number of records before this one, so each call writes the next row and Count grows
    // by one.
    const int n = m_count++;
    const auto put = [&](const char *field, const std::string &value) {
        DBFWriteStringAttribute(h, n, DBFGetFieldIndex(h, field), value.c_str());
    };
    put("NAME", text(r.name));
    put("SOCR", text(r.socr));
    put("CODE", r.code);
    put("INDEX", r.index);
    put("GNINMB", r.gninmb);
    put("UNO", "");
    put("OCATD", m_kind == KladrFile::Houses ? "" : "45000000000");
    if (m_kind == KladrFile::Regions)
        put("STATUS", "0");
    if (m_kind == KladrFile::Houses)
        put("KORP", "");
}

void TKladrDbfWriter::DeleteLast()
{
    DBFMarkRecordDeleted(static_cast<DBFHandle>(m_dbf), m_count - 1, 1);
}

void WriteKladrDbf(const std::filesystem::path &file, KladrFile kind,
                   const std::vector<TKladrRecord> &records, DbfCodePage codePage)
{
    TKladrDbfWriter w(file, kind, codePage);
    for (const TKladrRecord &r : records)
        w.Add(r);
}

TKladrSetCounts WriteGeneratedKladrSet(const std::filesystem::path &folder, const TKladrSize &size)
{
    TKladrSetCounts counts;
    const struct
    {
        const char *name;
        KladrFile kind;
        std::int64_t *count;
    } files[] = {{"KLADR.DBF", KladrFile::Regions, &counts.regions},
                 {"STREET.DBF", KladrFile::Streets, &counts.streets},
                 {"DOMA.DBF", KladrFile::Houses, &counts.houses}};
    for (const auto &f : files) {
        // The writer lives for one pass only, so each file is closed and renamed before the next
        // one starts; Count is read before that happens.
        TKladrDbfWriter w(folder / f.name, f.kind);
        w.SetDate(2026, 12, 1);
        generateKladr(size, f.kind, [&](const TKladrRecord &r) { w.Add(r); });
        *f.count = w.Count();
    }
    return counts;
}

TKladrSize ScaledKladrSize(double fraction)
{
    TKladrSize size;
    const double f = std::clamp(fraction, 0.0, 1.0);
    // Fewer regions of the same shape: every file shrinks by about fraction.
    size.regions = std::max(1, static_cast<int>(std::lround(size.regions * f)));
    // A fraction of 0 or below clamps to 0 and then rises to the floor of 1, so even the smallest
    // set has one region and one large-city street.
    size.largeCityStreets = std::max(1, static_cast<int>(std::lround(size.largeCityStreets * f)));
    return size;
}

} // namespace lx::bench
