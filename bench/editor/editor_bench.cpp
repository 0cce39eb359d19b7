// Opening the certificate list. See CMakeLists.txt.
#include "bench/support/run_benchmarks.h"
#include "certificates/certificate_editor.h"
#include "certificates/certificate_repository.h"
#include "certificates/ui/certificate_list_model.h"
#include "common/messages.h"
#include "dbadmin/database_create.h"
#include "tests/editor/list_index_script.h"
#include "tests/support/temp_dir.h"

#include "bench/support/time_collector.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using lx::Col;

namespace {

// The rows a grid shows at once (a maximised window on a large screen).
constexpr int kScreenRows = 40;

// Only the connection parameters are kept. Each benchmark attaches its own Database from them.
struct Table
{
    fb::ConnectParams params;
};

// One temp dir for the whole process, shared by every table size.
lx::test::TempDir &folder()
{
    static lx::test::TempDir dir;
    return dir;
}

// Day 0 is 2020-01-01 and a negative n counts backwards, so day(-19999) is 19999 days before it.
fb::Date day(int n)
{
    return fb::Date(std::chrono::sys_days(std::chrono::year{2020} / 1 / 1) + std::chrono::days(n));
}

// A database with n certificates in random number order (made once per size).
const Table &table(int n)
{
    // Tables are cached per size in a static map. std::map nodes never move, so a returned
    // reference stays valid as other sizes are added. For example, table(10000) and then
    // table(100000) build list10000.fdb and list100000.fdb, and a second table(10000) returns the
    // first one.
    static std::map<int, Table> tables;
    auto it = tables.find(n);
    if (it != tables.end())
        return it->second;
    Table t;
    t.params.database = (folder() / ("list" + std::to_string(n) + ".fdb")).string();
    t.params.password = "pondrelix";
    lx::dbadmin::createCertificateDatabase(t.params, 11);
    fb::Database db;
    db.attach(t.params);
    fb::Transaction tr(db);
    tr.start();
    lx::CertificateRepository repo(tr);
    // A 64-bit xorshift from a fixed seed, so every build gives the same numbers while their order
    // has nothing to do with ID.
    std::uint64_t x = 88172645463325252ULL;
    for (int i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        lx::CertificateRecord r;
        r.setInt(Col::ID, i + 1);
        char number[16];
        // Takes x modulo 10^12, zero-padded to 12 digits, which fits the 16-byte buffer with its
        // terminator. For example, x % 10^12 = 345 prints as 000000000345.
        std::snprintf(number, sizeof number, "%012llu",
                      static_cast<unsigned long long>(x % 1000000000000ULL));
        r.setText(Col::LN_CODE, number);
        // Dates cycle over 700 days from 2020-01-01, and the treatment ends nine days after it
        // starts. Every third row (i divisible by 3) is closed.
        r.setDate(Col::LN_DATE, day(i % 700));
        r.setText(Col::SURNAME, "Фамилия" + std::to_string(i));
        r.setText(Col::NAME, "Имя");
        r.setText(Col::PATRONIMIC, "Отчество");
        r.setInt(Col::GENDER, i % 2);
        r.setDate(Col::BIRTHDAY, day(-(i % 20000)));
        r.setText(Col::EMPLOYER, "ООО Работодатель " + std::to_string(i % 500));
        r.setText(Col::LPU_NAME, "ГБУЗ Городская поликлиника");
        r.setText(Col::TREAT1_DOCTOR_ROLE, "Терапевт");
        r.setText(Col::TREAT1_DOCTOR, "Петров П.П.");
        r.setDate(Col::TREAT1_DT1, day(i % 700));
        r.setDate(Col::TREAT1_DT2, day(i % 700 + 9));
        r.setText(Col::REASON1, "01");
        r.setInt(Col::IS_CLOSED, i % 3 == 0 ? 1 : 0);
        repo.Insert(r);
        // Commits every 20000 rows while keeping the transaction open. With 10000 rows this never
        // happens; with 100000 it happens five times, after rows 20000, 40000 and so on up to
        // 100000.
        if (i % 20000 == 19999)
            tr.commitRetaining();
    }
    tr.commit();
    db.detach();
    // The index of the list's order, as the update step adds it.
    lx::test::ApplyListIndexScript(t.params);
    return tables.emplace(n, std::move(t)).first->second;
}

// A host whose callbacks do nothing and whose ConfirmFindings accepts every list of findings.
struct NoHost : lx::ICertificateEditorHost
{
    void CommitRetaining() override {}
    bool ConfirmFindings(const std::vector<std::string> &) override { return true; }
    void SetReportKind(int) override {}
};

// The editor's list: open, then everything the grid asks for one screen.
void BM_EditorFirstScreen(benchmark::State &state)
{
    // The table is built, if needed, before the timed loop, so its setup is not counted.
    const Table &t = table(static_cast<int>(state.range(0)));
    fb::Database db;
    db.attach(t.params);
    NoHost host;
    lx::RecordingMessages messages(lx::RecordingMessages::Mode::Lenient);
    // chars adds up the length of every cell read. DoNotOptimize at the end keeps the compiler
    // from dropping those reads.
    std::size_t chars = 0;
    for (auto _ : state) {
        // The transaction, editor and model are made fresh inside the loop, so each iteration pays
        // for a full open. The rollback leaves the table unchanged.
        fb::Transaction tr(db);
        tr.start();
        lx::TCertificateEditor editor(tr, host, messages, lx::EditorUser{});
        lx::ui::TCertificateListModel model(editor);
        editor.OpenList();
        // Caps the read at one screen. With 10000 rows, rows is 40 and each of the model's columns
        // is read through data() for those 40 rows.
        const int rows = std::min(kScreenRows, model.rowCount());
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                chars += model.data(model.index(r, c)).toString().size();
        // A table shorter than a screen would time a smaller read, so that result is marked as an
        // error.
        if (rows < kScreenRows)
            state.SkipWithError("fewer rows than a screen");
        tr.rollback();
    }
    benchmark::DoNotOptimize(chars);
}

// The same statement, the same rows, read straight from the database layer.
void BM_RawFirstScreen(benchmark::State &state)
{
    const Table &t = table(static_cast<int>(state.range(0)));
    fb::Database db;
    db.attach(t.params);
    std::size_t chars = 0;
    for (auto _ : state) {
        fb::Transaction tr(db);
        tr.start();
        // Uses the list's own SQL, so this reads the same rows the editor shows, with no editor or
        // model in between.
        fb::Statement st(tr, lx::CertificateRepository::ListSql());
        st.execute();
        int rows = 0;
        // Stops at 40 rows or at the end of the result, whichever comes first.
        while (rows < kScreenRows && st.fetch()) {
            for (int c = 0; c < st.columnCount(); ++c)
                chars += st.text(c).size();
            ++rows;
        }
        st.close();
        tr.rollback();
    }
    benchmark::DoNotOptimize(chars);
}

// Each Arg becomes its own run, named for example BM_EditorFirstScreen/10000/real_time. main looks
// these names up as keys.
BENCHMARK(BM_EditorFirstScreen)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RawFirstScreen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Collects each run's real time by name, so the ratios can be printed after all runs finish.
    lx::bench::TimeCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const char *size : {"10000", "100000"}) {
        const auto editor =
            reporter.times.find(std::string("BM_EditorFirstScreen/") + size + "/real_time");
        const auto raw =
            reporter.times.find(std::string("BM_RawFirstScreen/") + size + "/real_time");
        // Skips any size a filter left out and avoids dividing by a zero raw time. For example,
        // editor 6.0 ms over raw 4.0 ms prints 1.50.
        if (editor == reporter.times.end() || raw == reporter.times.end() || raw->second <= 0)
            continue;
        std::printf("first screen of %d rows on %s certificates: editor %.1f ms, raw fetch "
                    "%.1f ms, ratio %.2f (goal <= 2.00)\n",
                    kScreenRows, size, editor->second, raw->second, editor->second / raw->second);
    }
    // The list opens at once on any size: the first screen does not grow with the table.
    const auto small = reporter.times.find("BM_EditorFirstScreen/10000/real_time");
    const auto large = reporter.times.find("BM_EditorFirstScreen/100000/real_time");
    // Divides the editor's time on the larger table by its time on the smaller one. For example,
    // 8.0 ms on 100000 over 5.0 ms on 10000 gives 1.60.
    if (small != reporter.times.end() && large != reporter.times.end() && small->second > 0)
        std::printf("first screen through the editor: %.1f ms on 10000, %.1f ms on 100000 "
                    "certificates; ratio %.2f (goal <= 1.50, and under 100 ms)\n",
                    small->second, large->second, large->second / small->second);
    return 0;
}
