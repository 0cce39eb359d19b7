// The KLADR import of a generated set of dBase files (full size, or the
// fraction LANERIX_KLADR_FRACTION of it) into a fresh address database, with
// the progress window (offscreen), against a plain prepared-insert loop over
// the Firebird API that inserts the same rows. Prints rows per second of both
// and their ratio (goal: the import at least 0.7 of the loop), and checks
// the row count of every table after each run.
#include "address/kladr_import.h"
#include "bench/kladr/kladr_dbf_writer.h"
#include "bench/support/run_benchmarks.h"
#include "bench/support/time_collector.h"
#include "common/ui/progress_window.h"
#include "dbadmin/database_create.h"
#include "encoding/encoding.h"

#include <firebird/Interface.h>

#include <QApplication>

#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;
using lx::bench::KladrFile;
using lx::bench::TKladrRecord;

namespace {

double fraction()
{
    const char *f = std::getenv("LANERIX_KLADR_FRACTION");
    const double v = f ? std::atof(f) : 0.02;
    return v > 0 && v <= 1 ? v : 0.02;
}

const fs::path &workFolder()
{
    // Built once per process; the process id in the name keeps two runs at once from sharing a
    // folder, and the kladr subfolder receives the dBase set.
    static const fs::path dir = [] {
        fs::path d =
            fs::temp_directory_path() / ("lanerix-kladr-bench-" + std::to_string(getpid()));
        fs::create_directories(d / "kladr");
        return d;
    }();
    return dir;
}

// Rows expected in ADDR1 … ADDR6, from the generator.
std::array<std::int64_t, 6> expectedCounts()
{
    // Only the regions file is walked: each record's level, counted from 1, picks its slot among
    // the first four, while streets and houses come straight from the size's totals.
    std::array<std::int64_t, 6> n{};
    const lx::bench::TKladrSize size = lx::bench::ScaledKladrSize(fraction());
    lx::bench::generateKladr(size, KladrFile::Regions, [&](const TKladrRecord &r) {
        ++n[lx::address::KladrLevel(r.code) - 1];
    });
    n[4] = size.streets();
    n[5] = size.houses();
    return n;
}

const lx::bench::TKladrSetCounts &files()
{
    // The set is written and its counts printed once, on first use, so every benchmark reads the
    // same files and their generation stays outside any timed region.
    static const lx::bench::TKladrSetCounts counts = [] {
        const auto c = lx::bench::WriteGeneratedKladrSet(workFolder() / "kladr",
                                                         lx::bench::ScaledKladrSize(fraction()));
        std::printf("KLADR set at %.3g of full size: %lld regions, %lld streets, %lld houses\n",
                    fraction(), static_cast<long long>(c.regions),
                    static_cast<long long>(c.streets), static_cast<long long>(c.houses));
        return c;
    }();
    return counts;
}

std::int64_t totalRows()
{
    const auto &c = files();
    return c.regions + c.streets + c.houses;
}

fb::ConnectParams params(const fs::path &file)
{
    fb::ConnectParams p;
    const char *server = std::getenv("LANERIX_TEST_SERVER");
    // With LANERIX_TEST_SERVER set and non-empty, the path is prefixed with the server and a
    // colon; otherwise it is opened as a local file.
    p.database = server && *server ? std::string(server) + ":" + file.string() : file.string();
    p.password = "pondrelix";
    p.dialect = 1;
    return p;
}

// A fresh address database for one run.
fs::path freshDatabase(const char *name)
{
    const fs::path file = workFolder() / name;
    // Removing any database left from an earlier run lets createAddressDatabase start from
    // nothing; with forced writes off the engine does not flush to disk on each write.
    fs::remove(file);
    fb::ConnectParams p = params(file);
    p.forcedWrites = false;
    lx::dbadmin::createAddressDatabase(p);
    return file;
}

bool countsMatch(fb::Database &db, benchmark::State &state)
{
    const auto expected = expectedCounts();
    fb::Transaction tr(db);
    // The first mismatch ends the check, marking the run as failed with the table, its row count
    // and the expected count.
    for (int t = 1; t <= 6; ++t) {
        fb::Statement st(tr, "select count(*) from ADDR" + std::to_string(t));
        st.execute();
        st.fetch();
        if (st.int64(0) != expected[t - 1]) {
            state.SkipWithError(("ADDR" + std::to_string(t) + ": " + std::to_string(st.int64(0)) +
                                 " rows, expected " + std::to_string(expected[t - 1]))
                                    .c_str());
            return false;
        }
    }
    tr.commit();
    return true;
}

// Checks the counts outside the timing and lets the database go; false ends the run.
bool countsCheckedAndDetached(fb::Database &db, benchmark::State &state)
{
    const bool ok = countsMatch(db, state);
    db.detach();
    // Called with timing paused; resuming here keeps each pause paired with a resume, as the
    // benchmark library expects, even when the run is about to end.
    state.ResumeTiming();
    return ok;
}

void BM_KladrImport(benchmark::State &state)
{
    // Touched first so the set is written before the loop, not inside the first timed iteration.
    files();
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path file = freshDatabase("import.fdb");
        fb::Database db;
        db.attach(params(file));
        lx::RecordingMessages messages(lx::RecordingMessages::Mode::Lenient);
        lx::ui::TQtProgress progress(messages);
        // Only the import itself is timed; creating the database, attaching and setting up the
        // offscreen progress window happen while paused.
        state.ResumeTiming();
        const auto r = lx::address::TKladrImport(db, messages, progress.Progress())
                           .ImportClassifier(workFolder() / "kladr" / "KLADR.DBF");
        state.PauseTiming();
        if (r.result != lx::kProgressDone) {
            state.SkipWithError("the import did not finish");
            break;
        }
        if (!countsCheckedAndDetached(db, state))
            break;
    }
    // The rate counter divides total rows by the measured time, giving rows per second for the
    // single iteration.
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(totalRows()),
                                                  benchmark::Counter::kIsIterationInvariantRate);
}

// A prepared insert with its input message filled by position.
class RawInsert
{
public:
    // Prepares the statement once and sizes the buffer to its input message, so each later execute
    // only rewrites the columns it fills and sends the same buffer.
    RawInsert(Firebird::IAttachment *att, Firebird::ITransaction *tra, const std::string &sql)
        : m_status(fb::master()->getStatus())
    {
        m_stmt = att->prepare(&m_status, tra, 0, sql.c_str(), 1,
                              Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        m_meta = m_stmt->getInputMetadata(&m_status);
        m_buffer.resize(m_meta->getMessageLength(&m_status));
    }
    ~RawInsert()
    {
        m_meta->release();
        m_stmt->free(&m_status);
        m_status.dispose();
    }
    void text(unsigned i, const std::string &value)
    {
        unsigned char *p = m_buffer.data() + m_meta->getOffset(&m_status, i);
        const unsigned len = m_meta->getLength(&m_status, i);
        const unsigned n = std::min<unsigned>(len, static_cast<unsigned>(value.size()));
        // Clearing the low bit drops the nullable flag from the type. A VARCHAR gets a two-byte
        // length followed by the bytes. A CHAR is padded with spaces, so with length 6 the value
        // 12345 is stored as 12345 and one space. Longer values are cut to the column length.
        if ((m_meta->getType(&m_status, i) & ~1u) == SQL_VARYING) {
            const auto l = static_cast<std::uint16_t>(n);
            std::memcpy(p, &l, 2);
            std::memcpy(p + 2, value.data(), n);
        } else {
            std::memcpy(p, value.data(), n);
            std::memset(p + n, ' ', len - n);
        }
        notNull(i);
    }
    void integer(unsigned i, int value)
    {
        const auto v = static_cast<std::int16_t>(value);
        std::memcpy(m_buffer.data() + m_meta->getOffset(&m_status, i), &v, 2);
        notNull(i);
    }
    void execute(Firebird::ITransaction *tra)
    {
        m_stmt->execute(&m_status, tra, m_meta, m_buffer.data(), nullptr, nullptr);
    }

private:
    void notNull(unsigned i)
    {
        std::memset(m_buffer.data() + m_meta->getNullOffset(&m_status, i), 0, 2);
    }
    Firebird::ThrowStatusWrapper m_status;
    Firebird::IStatement *m_stmt;
    Firebird::IMessageMetadata *m_meta;
    std::vector<unsigned char> m_buffer;
};

void BM_RawInsertLoop(benchmark::State &state)
{
    const lx::bench::TKladrSize size = lx::bench::ScaledKladrSize(fraction());
    files();
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path file = freshDatabase("raw.fdb");
        fb::Database db;
        db.attach(params(file));
        state.ResumeTiming();
        {
            fb::Transaction tr(db);
            tr.startBulkLoad();
            Firebird::IAttachment *att = db.handle();
            Firebird::ITransaction *tra = tr.handle();
            const char *cols = " (KODREG, KODRAI, KODTOW, KODNAS, VER, NAME, SOCR, PINDEX, GNI) "
                               "values (?, ?, ?, ?, ?, ?, ?, ?, ?)";
            std::vector<std::unique_ptr<RawInsert>> objects;
            // One statement per object level, ADDR1 to ADDR4; each region record goes to the
            // statement that its level picks, as in expectedCounts.
            for (int t = 1; t <= 4; ++t)
                objects.push_back(std::make_unique<RawInsert>(
                    att, tra, "insert into ADDR" + std::to_string(t) + cols));
            RawInsert streets(att, tra,
                              "insert into ADDR5 (KODREG, KODRAI, KODTOW, KODNAS, KODULI, VER, "
                              "NAME, SOCR, PINDEX, GNI) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            RawInsert houses(att, tra,
                             "insert into ADDR6 (KODREG, KODRAI, KODTOW, KODNAS, KODULI, KODDOM, "
                             "NAME, SOCR, PINDEX, GNI) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            const auto fill = [](RawInsert &st, unsigned first, const TKladrRecord &r) {
                st.text(first, lx::enc::utf8ToCp1251(r.name));
                st.text(first + 1, lx::enc::utf8ToCp1251(r.socr));
                st.text(first + 2, r.index);
                st.text(first + 3, r.gninmb);
            };
            const auto codes = [](RawInsert &st, const std::string &code, int parts) {
                // Splits the code by fixed offsets. For a 17-character street code, the five parts
                // take characters 0–1, 2–4, 5–7, 8–10 and 11–14. Houses add a sixth part, 15–18.
                // Regions take only the first four, so the last two characters of a 13-character
                // code are not written.
                static const unsigned pos[] = {0, 2, 5, 8, 11, 15}, len[] = {2, 3, 3, 3, 4, 4};
                for (int i = 0; i < parts; ++i)
                    st.text(static_cast<unsigned>(i), code.substr(pos[i], len[i]));
            };
            lx::bench::generateKladr(size, KladrFile::Regions, [&](const TKladrRecord &r) {
                RawInsert &st = *objects[lx::address::KladrLevel(r.code) - 1];
                codes(st, r.code, 4);
                // The version column is 0 for objects and streets; houses have none, so their
                // texts start at 6, right after the six code parts.
                st.integer(4, 0);
                fill(st, 5, r);
                st.execute(tra);
            });
            lx::bench::generateKladr(size, KladrFile::Streets, [&](const TKladrRecord &r) {
                codes(streets, r.code, 5);
                streets.integer(5, 0);
                fill(streets, 6, r);
                streets.execute(tra);
            });
            lx::bench::generateKladr(size, KladrFile::Houses, [&](const TKladrRecord &r) {
                codes(houses, r.code, 6);
                fill(houses, 6, r);
                houses.execute(tra);
            });
            // The four object statements are freed before the commit; streets and houses are freed
            // at the end of the block, after it.
            objects.clear();
            tr.commit();
        }
        state.PauseTiming();
        if (!countsCheckedAndDetached(db, state))
            break;
    }
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(totalRows()),
                                                  benchmark::Counter::kIsIterationInvariantRate);
}

// One real-time iteration each, reported in seconds, which main reads back as the duration of a
// whole run.
BENCHMARK(BM_KladrImport)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_RawInsertLoop)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is used unless the caller chose one, so the progress window needs no
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    lx::bench::TimeCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    const auto seconds = [&](const std::string &name) {
        for (const auto &[key, value] : collector.times)
            if (key.rfind(name + "/", 0) == 0)
                return value;
        return 0.0;
    };
    const double ours = seconds("BM_KladrImport"), raw = seconds("BM_RawInsertLoop");
    if (ours > 0 && raw > 0) {
        const double rows = static_cast<double>(totalRows());
        // Both rates use the same total rows; a ratio of 0.8 means the import ran at 80 percent of
        // the plain loop's speed.
        const double oursRate = rows / ours, rawRate = rows / raw;
        std::printf(
            "import: %.0f rows/s; plain insert loop: %.0f rows/s; ratio %.2f (goal >= 0.70)\n",
            oursRate, rawRate, oursRate / rawRate);
    }
    std::error_code ec;
    fs::remove_all(workFolder(), ec);
    return 0;
}
