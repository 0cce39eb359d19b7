/*
 * Replaces the address classifier tables with the contents of three table files: regions, streets
 * and houses. ImportClassifier finds the street and house files beside the regions file, opens all
 * three, picks the text code page and runs RunImport under a progress run. RunImport empties
 * Addr1-Addr6 and inserts every record in one transaction that commits only at the end. A stop
 * rolls the transaction back; an insert failing on the server is counted and logged, while other
 * errors abort the whole import.
 */
#include "address/kladr_import.h"

#include "address/kladr_table.h"
#include "common/errors.h"
#include "encoding/encoding.h"

#include <memory>
#include <optional>
#include <strings.h>

namespace fs = std::filesystem;

namespace lx::address {

namespace {

const char *const kCaption = "Внимание";

// "%d" becomes the level 1-4 in objectInsert. Streets go into ADDR5; houses go into ADDR6 with
// KODDOM and without VER.
const char *const kObjectInsert =
    "insert into ADDR%d (KODREG, KODRAI, KODTOW, KODNAS, VER, NAME, SOCR, PINDEX, GNI) "
    "values (:KODREG, :KODRAI, :KODTOW, :KODNAS, :VER, :NAME, :SOCR, :PINDEX, :GNI)";
const char *const kStreetInsert =
    "insert into ADDR5 (KODREG, KODRAI, KODTOW, KODNAS, KODULI, VER, NAME, SOCR, PINDEX, GNI) "
    "values (:KODREG, :KODRAI, :KODTOW, :KODNAS, :KODULI, :VER, :NAME, :SOCR, :PINDEX, :GNI)";
const char *const kHouseInsert =
    "insert into ADDR6 (KODREG, KODRAI, KODTOW, KODNAS, KODULI, KODDOM, NAME, SOCR, PINDEX, GNI) "
    "values (:KODREG, :KODRAI, :KODTOW, :KODNAS, :KODULI, :KODDOM, :NAME, :SOCR, :PINDEX, :GNI)";

std::string objectInsert(int level)
{
    std::string sql = kObjectInsert;
    // Replaces the single "%d" of the template with the level number.
    sql.replace(sql.find("%d"), 2, std::to_string(level));
    return sql;
}

std::string part(const std::string &code, std::size_t pos, std::size_t len)
{
    // A code too short for a piece gives an empty piece instead of throwing.
    return pos < code.size() ? code.substr(pos, len) : std::string();
}

enum class Kind { Regions, Streets, Houses };

} // namespace

int KladrLevel(const std::string &code)
{
    if (code.empty())
        return 0;
    const std::size_t last = code.find_last_not_of('0');
    // Counts the trailing zeros; an all-zero code counts its full length. For example,
    // "7700100000000" has 13 characters and its last non-zero digit is at index 4, so z is 8,
    // which reaches region - 3 = 8 and gives level 2.
    const std::size_t z = last == std::string::npos ? code.size() : code.size() - 1 - last;
    // A 13-character code has 11 digits of place codes; the other layout
    // has 11 including its two actuality digits.
    const std::size_t region = code.size() == 13 ? 11 : 9;
    if (z >= region)
        return 1;
    if (z >= region - 3)
        return 2;
    if (z >= region - 6)
        return 3;
    return 4;
}

int KladrActuality(const std::string &code)
{
    if (code.size() < 2)
        throw Error("Неверный код \"" + code + "\": нет признака актуальности");
    // The actuality is the last two characters, and both must be digits; a code ending "01" gives
    // 1.
    const char a = code[code.size() - 2], b = code[code.size() - 1];
    if (a < '0' || a > '9' || b < '0' || b > '9')
        throw Error("Неверный признак актуальности \"" + code.substr(code.size() - 2) +
                    "\" в коде \"" + code + "\"");
    return (a - '0') * 10 + (b - '0');
}

TKladrCodes SplitKladrCode(const std::string &code)
{
    // Pieces of width 2, 3, 3, 3, 4 and 4 at offsets 0, 2, 5, 8, 11 and 15.
    return {part(code, 0, 2), part(code, 2, 3),  part(code, 5, 3),
            part(code, 8, 3), part(code, 11, 4), part(code, 15, 4)};
}

TKladrFileSet KladrFileSet(const fs::path &regionsFile)
{
    // Compared without regard to case, so kladrw.dbf also selects the second set.
    if (strcasecmp(regionsFile.filename().c_str(), "KLADRW.DBF") == 0)
        return {"streetw.dbf", "domaw.dbf"};
    return {"street.dbf", "doma.dbf"};
}

struct TKladrImport::Files
{
    std::unique_ptr<TKladrTable> regions, streets, houses;
    bool translate = true; // regions and streets in CP866 (else Windows-1251)
};

TKladrImport::TKladrImport(fb::Database &db, IMessages &messages, TVProgress &progress)
    : m_db(db), m_messages(messages), m_progress(progress)
{}

TKladrImportResult TKladrImport::ImportClassifier(const fs::path &regionsFile)
{
    // Clears the totals of any earlier run before the files are checked.
    m_result = {};
    const fs::path folder = regionsFile.parent_path();
    const TKladrFileSet set = KladrFileSet(regionsFile);
    // A missing file is reported by name, and the import returns the empty result without touching
    // the database.
    const auto find = [&](const std::string &name, const char *what) {
        auto found = FindFileNoCase(folder, name);
        if (!found)
            m_messages.show(std::string("В выбранном каталоге не найден файл с классификатором ") +
                                what + " - " + name + "!",
                            kCaption, MsgIcon::Error);
        return found;
    };
    const auto streets = find(set.streets, "улиц");
    if (!streets)
        return m_result;
    const auto houses = find(set.houses, "домов");
    if (!houses)
        return m_result;
    try {
        Files files;
        files.regions = std::make_unique<TKladrTable>(regionsFile);
        // The first name tells the code page: a name that does not start
        // with a Cyrillic letter when read as CP866 is Windows-1251 text. An
        // empty first name keeps CP866, the format's own code page.
        TKladrRawRecord first;
        if (files.regions->RecordCount() > 0 && files.regions->Read(0, first) &&
            !first.name.empty()) {
            const std::string asCp1251 = enc::utf8ToCp1251(enc::cp866ToUtf8(first.name));
            // The first byte after conversion must be 192 or above, the Cyrillic range of
            // Windows-1251, for the names to count as CP866.
            files.translate = !asCp1251.empty() && static_cast<unsigned char>(asCp1251[0]) >= 192;
        }
        files.streets = std::make_unique<TKladrTable>(*streets);
        files.houses = std::make_unique<TKladrTable>(*houses);
        // RunImport does the work inside the progress run, and the run's outcome becomes the
        // result code.
        m_result.result = m_progress.RunWithProgress(
            true, regionsFile.string(), kImportDoneText,
            [&](TVProgress &, const std::string &) { RunImport(files, regionsFile); });
    } catch (const std::exception &e) {
        m_messages.show(std::string("При обновлении базы адресов возникла ошибка:\"") + e.what(),
                        kCaption, MsgIcon::Error);
        // A result already set by the progress run is kept; otherwise the failure code is stored.
        if (m_result.result == 0)
            m_result.result = kProgressFailed;
    }
    return m_result;
}

void TKladrImport::RunImport(Files &files, const fs::path &regionsFile)
{
    TVProgress &p = m_progress;
    // The protocol is saved beside the regions file.
    const fs::path logFile = regionsFile.parent_path() / "import.log";
    fb::Transaction tr(m_db);
    bool stopped = false;
    try {
        p.StartStage(0, 1, "Очистка классификаторов адресной базы");
        // One transaction for the deletes and every insert, without the
        // transaction-level undo log (millions of rows): readers keep the
        // old classifier until the commit at the very end.
        tr.startBulkLoad();
        const int regionCount = files.regions->RecordCount();
        // All six tables are emptied, including the streets and houses, before any insert.
        for (int t = 1; t <= 6; ++t) {
            fb::executeImmediate(tr, "delete from Addr" + std::to_string(t) + ";");
            p.StartStage(0, regionCount, "Addr" + std::to_string(t) + " очищен");
        }

        fb::Statement objects1(tr, objectInsert(1)), objects2(tr, objectInsert(2)),
            objects3(tr, objectInsert(3)), objects4(tr, objectInsert(4));
        // Indexed by level - 1 for the region file's levels 1-4.
        fb::Statement *objects[] = {&objects1, &objects2, &objects3, &objects4};
        fb::Statement streets(tr, kStreetInsert), houses(tr, kHouseInsert);

        const auto load = [&](TKladrTable &table, Kind kind, const char *stage,
                              TKladrTotals &totals) {
            // House names are always read as CP866; regions and streets follow the detected code
            // page.
            const bool translate = kind == Kind::Houses || files.translate;
            const auto text = [translate](const std::string &raw) {
                return translate ? enc::cp866ToUtf8(raw) : enc::cp1251ToUtf8(raw);
            };
            p.StartStage(0, table.RecordCount(), stage);
            TKladrRawRecord r;
            const auto insert = [&] {
                int ver = 0;
                int level = 6;
                fb::Statement *st = &houses;
                if (kind != Kind::Houses) {
                    // A malformed actuality throws an error that the fb::Error handler below does
                    // not catch, so it aborts the whole import.
                    ver = KladrActuality(r.code);
                    // Records with actuality 51 or 99 are skipped and counted neither as inserted
                    // nor as failed.
                    if (ver == 51 || ver == 99)
                        return;
                    level = 5;
                    st = &streets;
                }
                if (kind == Kind::Regions) {
                    level = KladrLevel(r.code);
                    // A region-file code with no level 1-4 aborts the import through the outer
                    // handler.
                    if (level < 1 || level > 4)
                        throw Error(kUnknownCodeTypeText);
                    st = objects[level - 1];
                }
                const TKladrCodes c = SplitKladrCode(r.code);
                st->setText("KODREG", c.reg);
                st->setText("KODRAI", c.rai);
                st->setText("KODTOW", c.tow);
                st->setText("KODNAS", c.nas);
                // Only streets and houses carry a street code.
                if (level >= 5)
                    st->setText("KODULI", c.uli);
                // Houses bind their house code; the other levels bind the actuality as VER.
                if (level == 6)
                    st->setText("KODDOM", c.dom);
                else
                    st->setInt("VER", ver);
                const std::string name = text(r.name);
                st->setText("NAME", name);
                st->setText("SOCR", text(r.socr));
                st->setText("PINDEX", text(r.index));
                st->setText("GNI", text(r.gninmb));
                try {
                    st->execute();
                    ++totals.ok;
                } catch (const fb::Error &) {
                    // The server undid this insert alone: the transaction
                    // and the rows before it stay.
                    ++totals.failed;
                    p.AddProtocolLine("! Классификатор с именем " + name + " и кодом " +
                                      text(r.code) + " не занесён в таблицу Addr" +
                                      std::to_string(level));
                }
            };
            // A record that cannot be read is skipped, but the progress still advances by one.
            for (int i = 0; i < table.RecordCount(); ++i) {
                if (table.Read(i, r))
                    insert();
                p.StepBy(1);
                // The stop request is checked after every record, so a stop ends the import within
                // one record.
                if (p.Stopped()) {
                    stopped = true;
                    return;
                }
            }
        };
        const auto totalsLines = [&](const TKladrTotals &t, bool emptyLine) {
            p.AddProtocolLine("Обновление записей завершено");
            p.AddProtocolLine("Всего обработанно " + std::to_string(t.ok + t.failed) + " записей");
            p.AddProtocolLine("из них занесено - " + std::to_string(t.ok) + ", не занесено - " +
                              std::to_string(t.failed));
            if (emptyLine)
                p.AddProtocolLine("");
        };

        // The stages run in order, regions, streets, houses, and each later stage runs only if no
        // stop came.
        load(*files.regions, Kind::Regions, "Старт обновления классификаторов адресной базы",
             m_result.regions);
        if (!stopped) {
            totalsLines(m_result.regions, true);
            load(*files.streets, Kind::Streets,
                 "Старт обновления классификатора улиц адресной базы", m_result.streets);
        }
        if (!stopped) {
            totalsLines(m_result.streets, true);
            load(*files.houses, Kind::Houses, "Старт обновления классификатора домов адресной базы",
                 m_result.houses);
        }
        // A stop undoes the deletes and inserts together, so readers keep the old classifier.
        if (stopped) {
            tr.rollback();
            p.FinishRun(kProgressStopped);
            return;
        }
        // The classifier's date is the date its files were made, not today.
        if (const auto date = files.regions->LastUpdate()) {
            fb::Statement loaded(tr, "update or insert into ADDR_LOAD (ID, LOAD_DATE) "
                                     "values (1, :D) matching (ID)");
            loaded.setDate("D", *date);
            loaded.execute();
        }
        // The commit comes before the final totals, so the house totals appear only after a
        // successful commit.
        tr.commit();
        totalsLines(m_result.houses, false);
        p.FinishRun(kProgressDone);
    } catch (const std::exception &e) {
        // The rollback runs only while the transaction is still active, as a failure may have
        // ended it.
        if (tr.isActive()) {
            try {
                tr.rollback();
            } catch (const std::exception &) {
                // A lost connection: the server discards the transaction itself.
            }
        }
        m_messages.show(std::string("При импорте адресной базы возникла ошибка: \"") + e.what() +
                            "\"\r\nПротокол  сохранён в файле " + logFile.string(),
                        kCaption, MsgIcon::Error);
        p.AddProtocolLine(std::string("!!! При импорте адресной базы возникла ошибка: \"") +
                          e.what() + "\"!");
        p.FinishRun(kProgressFailed);
    }
    // The protocol is written after a success or a failure, never after a stop.
    if (!stopped)
        p.SaveProtocol(logFile.string());
}

} // namespace lx::address
