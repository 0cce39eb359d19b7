// The address dialog's five lists for a large city on a full-size classifier.
// See CMakeLists.txt.
#include "address/address_lookups.h"
#include "bench/address/kladr_generator.h"
#include "bench/support/run_benchmarks.h"
#include "dbadmin/database_create.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;
using lx::address::TAddressCodes;
using lx::address::TAddressLookups;

namespace {

// The generator and the benchmarks share these connection settings, both for the finished cached
// file and for the ".part" file while it is built.
fb::ConnectParams params(const fs::path &file)
{
    fb::ConnectParams p;
    p.database = file.string();
    p.password = "pondrelix";
    p.dialect = 1;
    return p;
}

// Runs every statement in one transaction and commits once, so all listed indexes change state
// together.
void execAll(fb::Database &db, const std::vector<std::string> &sql)
{
    fb::Transaction tr(db);
    for (const auto &s : sql)
        fb::executeImmediate(tr, s);
    tr.commit();
}

// Lists the user indexes (system flag 0) of the six address tables. trim drops the padding stored
// with the names.
std::vector<std::string> indexNames(fb::Database &db)
{
    fb::Transaction tr(db);
    fb::Statement st(tr, "select trim(rdb$index_name) from rdb$indices where "
                         "rdb$relation_name in ('ADDR1', 'ADDR2', 'ADDR3', 'ADDR4', 'ADDR5', "
                         "'ADDR6') and rdb$system_flag = 0");
    st.execute();
    std::vector<std::string> names;
    while (st.fetch())
        names.push_back(st.text(0));
    return names;
}

// The generated classifier, made once and kept in the build folder.
const fs::path &classifier()
{
    // The function-local static builds the file only on the first call. main makes that call
    // before any benchmark starts, so generation is never timed.
    static const fs::path file = [] {
        const fs::path cached = LANERIX_KLADR_CACHE;
        if (fs::exists(cached))
            return cached;
        // The file is built under a ".part" name and renamed at the end, so an interrupted run
        // leaves nothing at the cached path. The next run deletes the leftover and starts again.
        const fs::path partial = cached.string() + ".part";
        fs::remove(partial);
        fb::ConnectParams p = params(partial);
        // Forced writes are off only for the creation. The later attach uses plain params().
        p.forcedWrites = false;
        lx::dbadmin::createAddressDatabase(p);
        fb::Database db;
        db.attach(params(partial));
        // Rows go in faster without the indexes; they are rebuilt afterwards.
        const std::vector<std::string> indexes = indexNames(db);
        std::vector<std::string> off, on;
        for (const auto &i : indexes) {
            off.push_back("alter index " + i + " inactive");
            on.push_back("alter index " + i + " active");
        }
        execAll(db, off);
        const lx::bench::TKladrSize size;
        const auto start = std::chrono::steady_clock::now();
        std::fprintf(stderr, "generating the classifier: %lld objects, %lld streets, %lld houses\n",
                     static_cast<long long>(size.objects()), static_cast<long long>(size.streets()),
                     static_cast<long long>(size.houses()));
        lx::bench::fillAddressDatabase(db, size, [](std::int64_t rows) {
            std::fprintf(stderr, "\r%lld rows", static_cast<long long>(rows));
        });
        execAll(db, on);
        db.detach();
        std::fprintf(
            stderr, "\ngenerated in %.0f s\n",
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // The rename comes after the detach, so the cached name only ever holds a closed, fully
        // indexed file.
        fs::rename(partial, cached);
        return cached;
    }();
    return file;
}

// The large city's codes: the dialog opens on one of its streets.
const TAddressCodes kLargeCity{lx::bench::kLargeCityRegion, "000", "000", "000", "0001"};

double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// One opening of the dialog is the five lists, levels 1 to 5, for the same codes, with their row
// counts summed.
size_t fillFiveLists(TAddressLookups &lookups)
{
    size_t rows = 0;
    for (int level = 1; level <= 5; ++level)
        rows += lookups.List(level, kLargeCity).size();
    return rows;
}

struct Connection
{
    // tr can take db in the initializer list because db is declared first. The attach and start
    // follow in the body, and the transaction is destroyed before the database.
    Connection() : tr(db)
    {
        db.attach(params(classifier()));
        tr.start();
    }
    fb::Database db;
    fb::Transaction tr;
};

void BM_FiveListsOfTheLargeCity(benchmark::State &state)
{
    Connection c;
    TAddressLookups lookups(c.tr);
    size_t rows = 0;
    // rows keeps the last iteration's count for the "rows" counter.
    for (auto _ : state)
        benchmark::DoNotOptimize(rows = fillFiveLists(lookups));
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_FiveListsOfTheLargeCity)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PostcodeLookupsOfAHouse(benchmark::State &state)
{
    Connection c;
    TAddressLookups lookups(c.tr);
    for (auto _ : state) {
        // Each iteration times both postcode calls: the street level's and that of house "31".
        benchmark::DoNotOptimize(lookups.IndexOf(5, kLargeCity));
        benchmark::DoNotOptimize(lookups.HouseIndex(kLargeCity, "31"));
    }
}
BENCHMARK(BM_PostcodeLookupsOfAHouse)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    classifier();
    if (!lx::bench::runBenchmarks(argc, argv))
        return 1;
    // The figure the goal is about: one opening of the dialog, median of 7.
    // The process's processor time is printed beside the wall time: on a
    // shared, loaded machine the wall time is mostly waiting for a processor.
    Connection c;
    TAddressLookups lookups(c.tr);
    std::vector<double> wall, cpu;
    size_t rows = 0;
    // Seven openings run on one connection. Wall and processor times are sorted separately and
    // element 3 of each is printed, so the two medians may come from different openings.
    for (int i = 0; i < 7; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = processCpuMs();
        rows = fillFiveLists(lookups);
        cpu.push_back(processCpuMs() - cpuStart);
        wall.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("five lists of the large city (%zu rows): %.1f ms wall, %.1f ms processor "
                "(goal: under 300 ms)\n",
                rows, wall[wall.size() / 2], cpu[cpu.size() / 2]);
    return 0;
}
