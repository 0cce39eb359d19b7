// Register file export against a raw fetch. See CMakeLists.txt.
#include "certificates/certificate_repository.h"
#include "certificates/certificate_rules.h"
#include "common/messages.h"
#include "dbadmin/database_create.h"
#include "exchange/register_export.h"
#include "exchange/register_rows.h"
#include "tests/support/temp_dir.h"

#include "bench/support/time_collector.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using lx::Col;

namespace {

// The number of certificates inserted. BM_RawFetch and main check their results against it.
constexpr int kCertificates = 10000;

lx::test::TempDir &folder()
{
    static lx::test::TempDir dir;
    return dir;
}

// Day 0 is 2021-01-01. Birthdays use day(-(i % 20000) - 7000), so each falls at least 7000 days
// before it.
fb::Date day(int n)
{
    return fb::Date(std::chrono::sys_days(std::chrono::year{2021} / 1 / 1) + std::chrono::days(n));
}

// A valid certificate number made from n.
std::string number(unsigned long long n)
{
    // Takes eleven digits of n, then adds a check digit: each digit is weighted 11 down to 1, the
    // products are summed, and the sum is taken mod 9. For n = 12, "00000000012" gives 1·2 + 2·1 =
    // 4, so the result is "000000000124".
    char buf[16];
    std::snprintf(buf, sizeof buf, "%011llu", n % 100000000000ULL);
    int sum = 0;
    for (int i = 0; i < 11; ++i)
        sum += (buf[i] - '0') * (11 - i);
    return std::string(buf) + static_cast<char>('0' + sum % 9);
}

// Holds the connection parameters, the institution row's ID, and the certificate IDs sorted by
// number, which the export and the rules benchmark take as their selection.
struct Table
{
    fb::ConnectParams params;
    int lpuId = 0;
    std::vector<std::int64_t> ids; // in the order of the grid (by number)
};

// The database, made once: an institution and kCertificates closed sound
// certificates whose numbers are in no particular order of their IDs.
const Table &table()
{
    // An empty ids list means the table is not built yet, so the database is built only once per
    // process.
    static Table t;
    if (!t.ids.empty())
        return t;
    t.params.database = (folder() / "register.fdb").string();
    t.params.password = "pondrelix";
    lx::dbadmin::createCertificateDatabase(t.params, 11);
    fb::Database db;
    db.attach(t.params);
    fb::Transaction tr(db);
    tr.start();
    // Inserts one institution row with ID 1, which t.lpuId then names in the export options.
    fb::executeImmediate(tr, "insert into KL_LPU (ID, NOW_LPU, LPU_NAME, LPU_OGRN, REGNUM, PHONE, "
                             "EMAIL) values (1, 1, 'ГБУЗ Городская поликлиника', "
                             "'1027700132195', '1234567890', '+7 495 123-45-67', "
                             "'lpu@example.ru')");
    t.lpuId = 1;
    lx::CertificateRepository repo(tr);
    // The same xorshift step and fixed seed as in the list benchmark, so the numbers come out in
    // an order unrelated to ID.
    std::uint64_t x = 88172645463325252ULL;
    std::map<std::string, std::int64_t> byNumber;
    for (int i = 0; i < kCertificates; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        lx::CertificateRecord r;
        r.setInt(Col::ID, i + 1);
        const std::string n = number(x);
        r.setText(Col::LN_CODE, n);
        r.setText(Col::SURNAME, "Иванова");
        r.setText(Col::NAME, "Мария");
        r.setText(Col::PATRONIMIC, "Петровна");
        // The employer text contains quotes and an ampersand, and cycles through 500 distinct
        // values by i % 500.
        r.setText(Col::EMPLOYER, "ООО \"Ромашка\" & сыновья " + std::to_string(i % 500));
        r.setInt(Col::EMPL_FLAG, 1);
        r.setInt(Col::PRIMARY_FLAG, 1);
        r.setInt(Col::DUPLICATE_FLAG, 0);
        r.setDate(Col::LN_DATE, day(i % 300));
        r.setText(Col::LPU_NAME, "ГБУЗ Городская поликлиника");
        r.setText(Col::LPU_ADDRESS, "г. Москва, ул. Ленина, 1");
        r.setText(Col::LPU_OGRN, "1027700132195");
        r.setDate(Col::BIRTHDAY, day(-(i % 20000) - 7000));
        r.setInt(Col::GENDER, 1);
        r.setText(Col::REASON1, "01");
        r.setDate(Col::TREAT1_DT1, day(i % 300));
        r.setDate(Col::TREAT1_DT2, day(i % 300 + 9));
        r.setText(Col::TREAT1_DOCTOR_ROLE, "ТЕРАП ОБЩ");
        r.setText(Col::TREAT1_DOCTOR, "Петров П.П.");
        r.setDate(Col::RETURN_DATE_LPU, day(i % 300 + 10));
        r.setInt(Col::BOZ_FLAG, 0);
        // Every row is closed, so the IS_CLOSED > 0 statements below match all kCertificates rows.
        r.setInt(Col::IS_CLOSED, 1);
        r.setText(Col::SNILS, "11223344595");
        repo.Insert(r);
        // std::map sorts by the number string. If a number repeats, emplace keeps the first ID and
        // drops the later one.
        byNumber.emplace(n, i + 1);
    }
    tr.commit();
    db.detach();
    // Walking the map in key order gives the IDs in grid order, by number.
    for (const auto &[n, id] : byNumber)
        t.ids.push_back(id);
    return t;
}

// Runs `work` on the table in a transaction of its own, timed; then, outside
// the timing, rolls the transaction back so that every run finds the same
// table, and runs `undo`. `work` returns what went wrong, or nothing.
template <class Work, class Undo>
void timedThenRolledBack(benchmark::State &state, Work work, Undo undo)
{
    // The table is built before the first iteration, so its cost never lands in a timed run.
    const Table &t = table();
    fb::Database db;
    db.attach(t.params);
    for (auto _ : state) {
        fb::Transaction tr(db);
        tr.start();
        const std::string error = work(t, tr);
        // Pausing before the rollback keeps both the rollback and undo out of the measured time.
        // Any error is reported while timing is paused.
        state.PauseTiming();
        if (!error.empty())
            state.SkipWithError(error.c_str());
        tr.rollback();
        undo();
        state.ResumeTiming();
    }
}

// The whole build of the file, stamp included.
void BM_RegisterExport(benchmark::State &state)
{
    lx::RecordingMessages messages(lx::RecordingMessages::Mode::Lenient);
    fs::path file;
    // file is set by the work lambda and removed by undo, so each run writes into an OUTPUT folder
    // that no longer holds the last run's file.
    timedThenRolledBack(
        state,
        [&](const Table &t, fb::Transaction &tr) -> std::string {
            lx::CertificateRepository repo(tr);
            lx::RegisterExportOptions o;
            o.outputFolder = folder() / "OUTPUT";
            o.lpuId = t.lpuId;
            o.author = "Петров П.П.";
            o.softwareVersion = "1.0.0.0";
            // A fixed date, day(400), which is later than every certificate's return date (at most
            // day(309)), so each run sees the same day.
            o.today = day(400);
            // The export is given this callback to commit the work done so far while keeping the
            // transaction open.
            o.commitRetaining = [&tr] { tr.commitRetaining(); };
            const lx::RegisterExportResult r = lx::BuildRegisterFile(repo, t.ids, o, messages);
            file = r.file;
            // Counts as success only if every selected ID was written. Any shortfall becomes the
            // skip message.
            return r.writtenIds.size() == t.ids.size() ? "" : "not every certificate was written";
        },
        [&] { fs::remove(file); });
}

// The same rows, every column, with one plain query.
void BM_RawFetch(benchmark::State &state)
{
    const Table &t = table();
    fb::Database db;
    db.attach(t.params);
    std::size_t chars = 0;
    for (auto _ : state) {
        fb::Transaction tr(db);
        tr.start();
        // Every row has IS_CLOSED = 1, so this returns all rows. Each column is read as text and
        // its length added up.
        fb::Statement st(tr, "select * from BD_HL where IS_CLOSED > 0");
        st.execute();
        int rows = 0;
        while (st.fetch()) {
            for (int c = 0; c < st.columnCount(); ++c)
                chars += st.text(c).size();
            ++rows;
        }
        st.close();
        tr.rollback();
        // A short count, such as 9999 of 10000, marks the run as failed.
        if (rows != kCertificates)
            state.SkipWithError("rows missing");
    }
    benchmark::DoNotOptimize(chars);
}

// Two parts of the export on their own, to show where its time goes: the
// reads of the selection with the register rules, and the stamp.
void BM_ReadAndRules(benchmark::State &state)
{
    timedThenRolledBack(
        state,
        [](const Table &t, fb::Transaction &tr) -> std::string {
            lx::CertificateRepository repo(tr);
            // Rows arrive in chunks through next() and chunk(). A certificate is counted only when
            // FirstCertificateError returns an empty text.
            lx::RegisterRows rows(repo, t.ids);
            // The rule context gets the rows and a callback that does nothing.
            const lx::RuleContext context{rows, [] {}};
            std::size_t checked = 0;
            while (rows.next())
                for (const auto &[id, r] : rows.chunk())
                    checked += lx::FirstCertificateError(*r, context).empty() ? 1 : 0;
            return checked == t.ids.size() ? "" : "a certificate failed the rules";
        },
        [] {});
}

void BM_Stamp(benchmark::State &state)
{
    timedThenRolledBack(
        state,
        [](const Table &t, fb::Transaction &tr) -> std::string {
            lx::CertificateRepository repo(tr);
            // Uses a fixed batch name. Success means StampRegister reports one stamped row per ID.
            return repo.StampRegister("L_1_2020_01_01_01", t.ids) == t.ids.size()
                       ? ""
                       : "not every certificate was stamped";
        },
        [] {});
}

// The stamp's own floor: one plain update of the same rows' BATCHNO.
void BM_PlainUpdate(benchmark::State &state)
{
    timedThenRolledBack(
        state,
        [](const Table &t, fb::Transaction &tr) -> std::string {
            // The same rows and the same BATCHNO literal as BM_Stamp, with no per-row work, to
            // serve as its floor.
            fb::Statement st(tr,
                             "update BD_HL set BATCHNO = 'L_1_2020_01_01_01' where IS_CLOSED > 0");
            st.execute();
            // The update touches every closed row, which is every row, so the count equals
            // t.ids.size() when no number repeated.
            return st.rowsAffected() == t.ids.size() ? "" : "rows missing";
        },
        [] {});
}

// UseRealTime adds /real_time to each name, which is why main's keys end with it.
BENCHMARK(BM_ReadAndRules)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Stamp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainUpdate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RegisterExport)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawFetch)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    lx::bench::TimeCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Each line is printed only when both runs exist and the divisor is above zero. For example,
    // export 30.0 ms over raw 20.0 ms prints 1.50.
    const auto exported = reporter.times.find("BM_RegisterExport/real_time");
    const auto raw = reporter.times.find("BM_RawFetch/real_time");
    if (exported != reporter.times.end() && raw != reporter.times.end() && raw->second > 0)
        std::printf("register file of %d certificates: export %.1f ms, raw fetch %.1f ms, "
                    "ratio %.2f (goal <= 1.50)\n",
                    kCertificates, exported->second, raw->second, exported->second / raw->second);
    const auto reads = reporter.times.find("BM_ReadAndRules/real_time");
    const auto stamp = reporter.times.find("BM_Stamp/real_time");
    const auto update = reporter.times.find("BM_PlainUpdate/real_time");
    // The breakdown also needs BM_PlainUpdate, because the stamp is compared with it as well as
    // with the raw fetch.
    if (reads != reporter.times.end() && stamp != reporter.times.end() &&
        update != reporter.times.end() && raw != reporter.times.end() && raw->second > 0 &&
        update->second > 0)
        std::printf("of which: reads with the rules %.1f ms (%.2f of the raw fetch), stamp %.1f ms "
                    "(%.2f of the raw fetch, %.2f of one plain update of the same rows, %.1f ms)\n",
                    reads->second, reads->second / raw->second, stamp->second,
                    stamp->second / raw->second, stamp->second / update->second, update->second);
    return 0;
}
