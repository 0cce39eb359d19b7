/*
 * Opens an XLSX file as a zip archive with libzip and parses its XML parts with QXmlStreamReader,
 * so tests can check what was stored. Each needed archive member is copied whole into memory, and
 * the archive is closed before any parsing starts. Shared-string cells are looked up in the list
 * taken from xl/sharedStrings.xml. Each <v> value goes into the latest <row>, at the column given
 * by the reference of its <c>.
 */
#include "xlsx_reader.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <stdexcept>
#include <zip.h>

namespace lx::test {

namespace {

// Returns an empty array when the member is absent or cannot be opened. A read shorter than the
// size from zip_stat throws, after the member has been closed.
QByteArray member(zip_t *z, const char *name)
{
    zip_stat_t st;
    if (zip_stat(z, name, 0, &st) != 0)
        return {};
    zip_file_t *f = zip_fopen(z, name, 0);
    if (!f)
        return {};
    QByteArray data(static_cast<qsizetype>(st.size), '\0');
    const zip_int64_t n = zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    if (n != static_cast<zip_int64_t>(st.size))
        throw std::runtime_error(std::string("short read of ") + name);
    return data;
}

// "B3" -> column 1.
int columnOf(const QString &ref)
{
    int c = 0;
    for (QChar ch : ref) {
        if (!ch.isLetter())
            break;
        // Letters count in base 26 with A as 1. For "AB12" this gives 1, then 1*26+2 = 28, and the
        // function returns 27 because columns are 0-based.
        c = c * 26 + (ch.unicode() - 'A' + 1);
    }
    return c - 1;
}

} // namespace

std::vector<std::vector<std::string>> readXlsxSheet(const std::filesystem::path &file,
                                                    std::vector<std::string> *numbers)
{
    int err = 0;
    zip_t *z = zip_open(file.c_str(), ZIP_RDONLY, &err);
    if (!z)
        throw std::runtime_error("not a zip file: " + file.string());
    const QByteArray strings = member(z, "xl/sharedStrings.xml");
    const QByteArray sheet = member(z, "xl/worksheets/sheet1.xml");
    // Both parts are already copied out, so the archive can be closed here.
    zip_close(z);
    if (sheet.isEmpty())
        throw std::runtime_error("no sheet in " + file.string());

    std::vector<std::string> shared;
    QXmlStreamReader s(strings);
    while (!s.atEnd())
        if (s.readNext() == QXmlStreamReader::StartElement && s.name() == QLatin1String("t"))
            shared.push_back(s.readElementText().toStdString());

    std::vector<std::vector<std::string>> rows;
    QXmlStreamReader x(sheet);
    int column = 0;
    QString type;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == QLatin1String("row")) {
            rows.emplace_back();
        } else if (x.name() == QLatin1String("c")) {
            column = columnOf(x.attributes().value(QLatin1String("r")).toString());
            type = x.attributes().value(QLatin1String("t")).toString();
        } else if (x.name() == QLatin1String("v") && !rows.empty()) {
            const QString v = x.readElementText();
            auto &row = rows.back();
            // Cells may be left out of the XML, so the row is padded with empty strings up to this
            // column.
            if (static_cast<int>(row.size()) <= column)
                row.resize(static_cast<std::size_t>(column) + 1);
            // A cell counts as a number when its <c> has no t attribute. The row index is the
            // count of <row> elements seen so far, not the r attribute, so a value in the third
            // row at column C is recorded as "2:2".
            if (numbers && type.isEmpty())
                numbers->push_back(std::to_string(rows.size() - 1) + ":" + std::to_string(column));
            // at() throws std::out_of_range for a shared-string index past the end of the list.
            row[static_cast<std::size_t>(column)] =
                type == QLatin1String("s") ? shared.at(static_cast<std::size_t>(v.toInt()))
                                           : v.toStdString();
        }
    }
    return rows;
}

std::vector<std::string> readXlsxSheetNames(const std::filesystem::path &file)
{
    int err = 0;
    zip_t *z = zip_open(file.c_str(), ZIP_RDONLY, &err);
    if (!z)
        throw std::runtime_error("not a zip file: " + file.string());
    const QByteArray book = member(z, "xl/workbook.xml");
    zip_close(z);
    std::vector<std::string> names;
    QXmlStreamReader x(book);
    while (!x.atEnd())
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("sheet"))
            names.push_back(x.attributes().value(QLatin1String("name")).toString().toStdString());
    return names;
}

} // namespace lx::test
