// Certificate repository and rules throughput. See CMakeLists.txt.
#include "bench/support/run_benchmarks.h"
#include "certificates/certificate_repository.h"
#include "certificates/certificate_rules.h"
#include "common/messages.h"
#include "dbadmin/database_create.h"
#include "encoding/encoding.h"
#include "fbdb/fbdb.h"
#include "tests/support/temp_dir.h"

#include <benchmark/benchmark.h>
#include <firebird/Interface.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace fs = std::filesystem;
using lx::Col;

namespace {

// The row count of the insert and list benchmarks, which printRatio also uses to turn seconds into
// rows per second.
constexpr int kListRows = 100000;
// The rule benchmarks check the first 10 000 samples.
constexpr int kRuleRows = 10000;

// ---------------------------------------------------------------- databases

struct Workspace
{
    // The temporary folder holds the template and every copy. The template is created once, with
    // the Workspace.
    lx::test::TempDir dir;
    fs::path templateDb;
    Workspace()
    {
        templateDb = dir / "template.fdb";
        lx::dbadmin::createCertificateDatabase(params(templateDb), 11);
    }
    static fb::ConnectParams params(const fs::path &file)
    {
        fb::ConnectParams p;
        p.database = file.string();
        p.password = "pondrelix";
        return p;
    }
    // A fresh copy of the empty database.
    fb::ConnectParams fresh(const std::string &name) const
    {
        // The old copy is removed first because copy_file with default options fails on an
        // existing target. Each insert iteration therefore starts on an empty database.
        const fs::path file = dir / (name + ".fdb");
        fs::remove(file);
        fs::copy_file(templateDb, file);
        return params(file);
    }
};

Workspace &workspace()
{
    // Built on the first call and shared by every benchmark after it.
    static Workspace w;
    return w;
}

fb::Date day(int n)
{
    // Day n counts from 2020-01-01, and negative n go back: day(-10000) is about 27 years earlier.
    return fb::Date(std::chrono::sys_days(std::chrono::year{2020} / 1 / 1) + std::chrono::days(n));
}

// Numbers with a valid check digit.
std::string lnNumber(std::uint64_t n)
{
    char body[16];
    // The body is n's last 11 decimal digits, zero-padded. The digits are weighted 11 down to 1
    // and the sum mod 9 is appended. For n = 100000000 the body is "00100000000", the 1 at
    // position 2 weighs 9, the sum is 9, and the number is "001000000000".
    std::snprintf(body, sizeof body, "%011llu",
                  static_cast<unsigned long long>(n % 100000000000ULL));
    int sum = 0;
    for (int i = 0; i < 11; ++i)
        sum += (body[i] - '0') * (11 - i);
    return std::string(body) + char('0' + sum % 9);
}

// A closed certificate as the editor writes it: names in Cyrillic, a doctor on
// every release line, three certificate numbers.
lx::CertificateRecord sampleCertificate(int i)
{
    static const char *surnames[] = {"Иванова", "Петров", "Сидоренко", "Кузнецова", "Щербаков"};
    lx::CertificateRecord r;
    r.setInt(Col::ID, i + 1);
    r.setText(Col::SURNAME, surnames[i % 5]);
    r.setText(Col::NAME, "Мария");
    r.setText(Col::PATRONIMIC, "Петровна");
    r.setText(Col::EMPLOYER, "ООО \"Ромашка\" цех № " + std::to_string(i % 40));
    r.setInt(Col::EMPL_FLAG, 1);
    // Using 3i, 3i+1 and 3i+2 above the base keeps the own, previous and next numbers distinct
    // within a certificate and across all 100 000.
    r.setText(Col::LN_CODE, lnNumber(100000000 + 3 * static_cast<std::uint64_t>(i)));
    r.setInt(Col::PRIMARY_FLAG, 0);
    r.setText(Col::PREV_LN_CODE, lnNumber(100000000 + 3 * static_cast<std::uint64_t>(i) + 1));
    r.setText(Col::NEXT_LN_CODE, lnNumber(100000000 + 3 * static_cast<std::uint64_t>(i) + 2));
    r.setInt(Col::DUPLICATE_FLAG, 0);
    // Issue dates spread over 700 days. The first period covers days 0–9, the second 10–14, and
    // the return falls on day 15.
    r.setDate(Col::LN_DATE, day(i % 700));
    r.setText(Col::LPU_NAME, "ГБУЗ Городская поликлиника № 3");
    r.setText(Col::LPU_ADDRESS, "г. Тверь, ул. Советская, д. 12");
    r.setText(Col::LPU_ADDRESS_KLADR, "6900000100000");
    r.setText(Col::LPU_OGRN, "1027700132195");
    // Birthdays fall between 10 000 and 18 999 days before 2020.
    r.setDate(Col::BIRTHDAY, day(-10000 - i % 9000));
    r.setInt(Col::GENDER, i % 2);
    r.setText(Col::REASON1, "01");
    r.setDate(Col::TREAT1_DT1, day(i % 700));
    r.setDate(Col::TREAT1_DT2, day(i % 700 + 9));
    r.setText(Col::TREAT1_DOCTOR_ROLE, "ТЕРАП ОБЩ");
    r.setText(Col::TREAT1_DOCTOR, "Смирнов А.Б.");
    r.setText(Col::TREAT1_DOC_ID, "12345");
    r.setDate(Col::TREAT2_DT1, day(i % 700 + 10));
    r.setDate(Col::TREAT2_DT2, day(i % 700 + 14));
    r.setText(Col::TREAT2_DOCTOR_ROLE, "ТЕРАП ОБЩ");
    r.setText(Col::TREAT2_DOCTOR, "Смирнов А.Б.");
    r.setText(Col::TREAT2_DOC_ID, "12345");
    r.setText(Col::TREAT2_DOCTOR2_ROLE, "Пред ВК");
    r.setText(Col::TREAT2_CHAIRMAN_VK, "Орлова Е.В.");
    r.setDate(Col::RETURN_DATE_LPU, day(i % 700 + 15));
    r.setText(Col::NO_HISTILL, std::to_string(i));
    r.setInt(Col::BOZ_FLAG, 0);
    r.setInt(Col::ID_EMPL, -2);
    r.setInt(Col::IS_CLOSED, 1);
    r.setText(Col::CREATE_USER, "Однопользовательский режим");
    r.setText(Col::MODIFY_USER, "Однопользовательский режим");
    r.setInt(Col::AGE_TO_REP, 40);
    r.setText(Col::SNILS, "11223344595");
    return r;
}

const std::vector<lx::CertificateRecord> &samples()
{
    // Built once on first use. Later calls share the same vector.
    static const std::vector<lx::CertificateRecord> all = [] {
        std::vector<lx::CertificateRecord> v;
        v.reserve(kListRows);
        for (int i = 0; i < kListRows; ++i)
            v.push_back(sampleCertificate(i));
        return v;
    }();
    return all;
}

// ------------------------------------------------- the raw loop over the API

using Firebird::IMessageMetadata;
using Firebird::ThrowStatusWrapper;

struct Field
{
    // For each message field: its type, its length, and the byte offsets of its value and of its
    // null flag within the buffer.
    unsigned type, length, offset, nullOffset;
};

std::vector<Field> fieldsOf(ThrowStatusWrapper &st, IMessageMetadata *meta)
{
    std::vector<Field> f(meta->getCount(&st));
    for (unsigned i = 0; i < f.size(); ++i)
        f[i] = {meta->getType(&st, i) & ~1u, meta->getLength(&st, i), meta->getOffset(&st, i),
                meta->getNullOffset(&st, i)};
    return f;
}

// ISC dates count days from this day, and the raw loops convert fb::Date to and from that count.
constexpr std::chrono::sys_days kIscEpoch{std::chrono::year{1858} / 11 / 17};

// Writes the records with one prepared insert, filling the message by hand.
void rawInsert(fb::Database &db, fb::Transaction &tr,
               const std::vector<lx::CertificateRecord> &rows)
{
    ThrowStatusWrapper st(fb::master()->getStatus());
    Firebird::IAttachment *att = db.handle();
    Firebird::ITransaction *tra = tr.handle();
    // Placeholders follow CertificateColumns order, one "?" each, so input field i is filled from
    // Col i below. The column named VERSION is written quoted.
    std::string sql = "INSERT INTO BD_HL (";
    std::string marks;
    for (const auto &c : lx::CertificateColumns()) {
        sql += (marks.empty() ? "" : ", ") +
               std::string(std::strcmp(c.name, "VERSION") ? c.name : "\"VERSION\"");
        marks += marks.empty() ? "?" : ", ?";
    }
    sql += ") VALUES (" + marks + ")";
    Firebird::IStatement *stmt =
        att->prepare(&st, tra, 0, sql.c_str(), 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata *meta = stmt->getInputMetadata(&st);
    const std::vector<Field> fields = fieldsOf(st, meta);
    // One buffer serves every row. Each row rewrites every null flag and every non-null value, so
    // nothing carries over from the row before.
    std::vector<unsigned char> buf(meta->getMessageLength(&st));
    for (const lx::CertificateRecord &r : rows) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const Field &f = fields[i];
            const fb::Value &v = r.value(static_cast<Col>(i));
            auto *isNull = reinterpret_cast<short *>(&buf[f.nullOffset]);
            *isNull = std::holds_alternative<std::monostate>(v) ? -1 : 0;
            if (*isNull)
                continue;
            unsigned char *p = &buf[f.offset];
            switch (f.type) {
            case SQL_VARYING: {
                // Text is sent as CP1251, cut to the column's length: a 2-byte count followed by
                // the bytes.
                const std::string s = lx::enc::utf8ToCp1251(std::get<std::string>(v));
                const auto n =
                    static_cast<unsigned short>(std::min<std::size_t>(s.size(), f.length));
                std::memcpy(p, &n, 2);
                std::memcpy(p + 2, s.data(), n);
                break;
            }
            case SQL_SHORT: {
                const auto x = static_cast<short>(std::get<std::int64_t>(v));
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case SQL_LONG: {
                const auto x = static_cast<std::int32_t>(std::get<std::int64_t>(v));
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case SQL_TYPE_DATE: {
                // The value is the day count since the epoch: 2020-01-01 becomes 58 849.
                const auto x = static_cast<ISC_DATE>(
                    (std::chrono::sys_days(std::get<fb::Date>(v)) - kIscEpoch).count());
                std::memcpy(p, &x, sizeof x);
                break;
            }
            default:
                // Any other column type stops the benchmark with an exception.
                throw std::runtime_error("unexpected column type in the raw loop");
            }
        }
        stmt->execute(&st, tra, meta, buf.data(), nullptr, nullptr);
    }
    meta->release();
    stmt->free(&st);
}

// Reads the whole list with one cursor, converting every column as the
// program needs it.
std::size_t rawList(fb::Database &db, fb::Transaction &tr)
{
    ThrowStatusWrapper st(fb::master()->getStatus());
    // Uses the repository's own list query, so both sides read the same rows and columns.
    Firebird::IStatement *stmt =
        db.handle()->prepare(&st, tr.handle(), 0, lx::CertificateRepository::ListSql().c_str(), 3,
                             Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata *meta = stmt->getOutputMetadata(&st);
    const std::vector<Field> fields = fieldsOf(st, meta);
    std::vector<unsigned char> buf(meta->getMessageLength(&st));
    Firebird::IResultSet *rs = stmt->openCursor(&st, tr.handle(), nullptr, nullptr, meta, 0);
    std::size_t count = 0;
    std::vector<fb::Value> row(fields.size());
    // Fetches one row at a time into buf until the result is no longer RESULT_OK. Each row is
    // converted as the program needs it: text to UTF-8, integers widened to int64, days to
    // fb::Date.
    while (rs->fetchNext(&st, buf.data()) == Firebird::IStatus::RESULT_OK) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const Field &f = fields[i];
            if (*reinterpret_cast<short *>(&buf[f.nullOffset])) {
                row[i] = std::monostate{};
                continue;
            }
            const unsigned char *p = &buf[f.offset];
            switch (f.type) {
            case SQL_VARYING: {
                unsigned short n;
                std::memcpy(&n, p, 2);
                row[i] = lx::enc::cp1251ToUtf8(
                    std::string_view(reinterpret_cast<const char *>(p + 2), n));
                break;
            }
            case SQL_SHORT: {
                short x;
                std::memcpy(&x, p, sizeof x);
                row[i] = std::int64_t{x};
                break;
            }
            case SQL_LONG: {
                std::int32_t x;
                std::memcpy(&x, p, sizeof x);
                row[i] = std::int64_t{x};
                break;
            }
            case SQL_TYPE_DATE: {
                ISC_DATE x;
                std::memcpy(&x, p, sizeof x);
                row[i] = fb::Date(kIscEpoch + std::chrono::days(x));
                break;
            }
            default:
                throw std::runtime_error("unexpected column type in the raw loop");
            }
        }
        // Keeps the conversions from being optimized away.
        benchmark::DoNotOptimize(row);
        ++count;
    }
    rs->close(&st);
    meta->release();
    stmt->free(&st);
    return count;
}

// ------------------------------------------------------------- measurement

// The machine is shared, so each side keeps its best run, in elapsed time and
// in processor time of the whole process (the embedded engine runs inside it).
struct Best
{
    // Zero means no run yet. timed keeps the smallest value of each.
    double wall = 0, cpu = 0;
};
struct Seconds
{
    // A global, so main can print the ratios after every benchmark has run.
    Best repoInsert, rawInsert, repoList, rawList;
} seconds;

double processCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // User plus system time of the process, in seconds.
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

template <class F> void timed(Best &best, F &&f)
{
    const double c0 = processCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    f();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double cpu = processCpuSeconds() - c0;
    // The wall and processor minima are kept separately and may come from different runs.
    if (best.wall == 0 || wall < best.wall)
        best.wall = wall;
    if (best.cpu == 0 || cpu < best.cpu)
        best.cpu = cpu;
}

// One attached database with its transaction.
struct Session
{
    fb::Database db;
    // The transaction sits behind a pointer so it can be made after the attach. Declared after db,
    // it is destroyed first.
    std::unique_ptr<fb::Transaction> tr;
    explicit Session(const fb::ConnectParams &p)
    {
        db.attach(p);
        tr = std::make_unique<fb::Transaction>(db);
        tr->start();
    }
};

void BM_InsertRepository(benchmark::State &state)
{
    const auto &rows = samples();
    for (auto _ : state) {
        // The copy and the attach happen with timing paused. timed measures only the inserts and
        // the commit.
        state.PauseTiming();
        Session s(workspace().fresh("insert-repo"));
        lx::CertificateRepository repo(*s.tr);
        state.ResumeTiming();
        timed(seconds.repoInsert, [&] {
            for (const auto &r : rows)
                repo.Insert(r);
            s.tr->commit();
        });
    }
    // Items are counted as rows, so the report shows rows per second.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows.size()));
}

void BM_InsertRawApi(benchmark::State &state)
{
    const auto &rows = samples();
    for (auto _ : state) {
        state.PauseTiming();
        Session s(workspace().fresh("insert-raw"));
        state.ResumeTiming();
        timed(seconds.rawInsert, [&] {
            rawInsert(s.db, *s.tr, rows);
            s.tr->commit();
        });
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows.size()));
}

// The database with 100 000 certificates the list benchmarks read.
const fb::ConnectParams &listDatabase()
{
    static const fb::ConnectParams p = [] {
        // Filled once by the raw loop. Both list benchmarks, in all their iterations, read the
        // same 100 000 rows.
        fb::ConnectParams params = workspace().fresh("list");
        Session s(params);
        rawInsert(s.db, *s.tr, samples());
        s.tr->commit();
        return params;
    }();
    return p;
}

void BM_ListRepository(benchmark::State &state)
{
    const fb::ConnectParams &p = listDatabase();
    // One session serves all iterations, and each iteration opens a new cursor.
    Session s(p);
    lx::CertificateRepository repo(*s.tr);
    for (auto _ : state) {
        std::size_t count = 0;
        timed(seconds.repoList, [&] {
            lx::CertificateCursor cursor = repo.OpenList();
            std::vector<lx::CertificateRecord> batch;
            batch.reserve(1000);
            // Reads in batches of up to 1000 until the cursor reports its end. The batch is
            // cleared each time and the rows are counted from fetch's return value.
            while (!cursor.atEnd()) {
                batch.clear();
                count += cursor.fetch(batch, 1000);
                benchmark::DoNotOptimize(batch.data());
            }
        });
        // A short list marks the run as failed rather than reporting a fast time over fewer rows.
        if (count != static_cast<std::size_t>(kListRows))
            state.SkipWithError("the list did not return every row");
    }
    state.SetItemsProcessed(state.iterations() * kListRows);
}

void BM_ListRawApi(benchmark::State &state)
{
    const fb::ConnectParams &p = listDatabase();
    Session s(p);
    for (auto _ : state) {
        std::size_t count = 0;
        timed(seconds.rawList, [&] { count = rawList(s.db, *s.tr); });
        if (count != static_cast<std::size_t>(kListRows))
            state.SkipWithError("the raw loop did not return every row");
    }
    state.SetItemsProcessed(state.iterations() * kListRows);
}

// ------------------------------------------------------------------- rules

class SilentMessages : public lx::IMessages
{
public:
    // Every prompt is answered Ok and every secret request is refused, so rules that ask the user
    // run without a window.
    lx::MsgResult show(const std::string &, const std::string &, lx::MsgIcon,
                       lx::MsgButtons) override
    {
        return lx::MsgResult::Ok;
    }
    std::optional<std::string> askSecret(const std::string &, const std::string &) override
    {
        return std::nullopt;
    }
};

// 10 000 stored certificates, read back as the rules get them.
struct RuleData
{
    fb::ConnectParams params;
    std::vector<lx::CertificateRecord> stored;
};

const RuleData &ruleData()
{
    static const RuleData data = [] {
        RuleData d;
        d.params = workspace().fresh("rules");
        Session s(d.params);
        lx::CertificateRepository repo(*s.tr);
        for (int i = 0; i < kRuleRows; ++i) {
            // Takes copies of the first 10 000 samples.
            lx::CertificateRecord r = samples()[i];
            // Some findings, so both variants do their whole work now and then.
            if (i % 10 == 0)
                r.setText(Col::REASON1, "08");
            // Every 10th sample gets reason "08" and every 17th a later start of the second
            // period; i = 0 gets both.
            if (i % 17 == 0)
                r.setDate(Col::TREAT2_DT1, day(i % 700 + 12));
            repo.Insert(r);
        }
        // commitRetaining keeps the transaction open for the read-back. Reading through OpenList
        // gives the rules the records as the repository returns them.
        s.tr->commitRetaining();
        lx::CertificateCursor cursor = repo.OpenList();
        while (!cursor.atEnd())
            cursor.fetch(d.stored, 1000);
        s.tr->commit();
        return d;
    }();
    return data;
}

void BM_RulesRegister(benchmark::State &state)
{
    const RuleData &data = ruleData();
    Session s(data.params);
    lx::CertificateRepository repo(*s.tr);
    // The context's callback commits, retaining, the benchmark's own transaction.
    const lx::RuleContext ctx{repo, [&] { s.tr->commitRetaining(); }};
    std::size_t findings = 0;
    for (auto _ : state)
        for (const auto &r : data.stored)
            findings += !lx::FirstCertificateError(r, ctx).empty();
    benchmark::DoNotOptimize(findings);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(data.stored.size()));
    // A rate counter: certificates checked per second of the benchmark's time.
    state.counters["certificates/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * data.stored.size()), benchmark::Counter::kIsRate);
}

void BM_RulesEditor(benchmark::State &state)
{
    const RuleData &data = ruleData();
    Session s(data.params);
    lx::CertificateRepository repo(*s.tr);
    const lx::RuleContext ctx{repo, [&] { s.tr->commitRetaining(); }};
    SilentMessages messages;
    std::size_t findings = 0;
    for (auto _ : state)
        for (const auto &r : data.stored)
            findings += lx::CollectCertificateErrors(r, {}, true, ctx, messages).size();
    benchmark::DoNotOptimize(findings);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(data.stored.size()));
    state.counters["certificates/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * data.stored.size()), benchmark::Counter::kIsRate);
}

// The two sides take turns (A B B A): on a shared machine the load drifts
// during the minutes a run takes, and whichever side ran last got the
// warmer file cache, so running all of one side first favoured the other.
BENCHMARK(BM_InsertRepository)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
// The same name is registered twice. seconds keeps each side's best over its two runs.
BENCHMARK(BM_InsertRawApi)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InsertRawApi)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InsertRepository)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
// The lists run 5 iterations each and the rules 2.
BENCHMARK(BM_ListRepository)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListRawApi)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RulesRegister)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RulesEditor)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void printRatio(const char *what, const Best &repo, const Best &raw)
{
    // Skipped when either side did not run, for example when it was filtered out, because its best
    // then stays 0.
    if (repo.wall <= 0 || raw.wall <= 0)
        return;
    // The ratio is raw time over repository time, which is the repository's speed relative to the
    // raw loop: raw 4.0 s and repository 5.0 s give 0.80.
    std::printf("%s, best runs: repository %.0f rows/s, raw loop %.0f rows/s; speed ratio "
                "%.2f elapsed, %.2f processor time (goal >= 0.80)\n",
                what, kListRows / repo.wall, kListRows / raw.wall, raw.wall / repo.wall,
                raw.cpu / repo.cpu);
}

} // namespace

int main(int argc, char **argv)
{
    // When runBenchmarks returns false, the program exits with 1 before any ratio is printed.
    if (!lx::bench::runBenchmarks(argc, argv))
        return 1;
    printRatio("insert of 100000 certificates", seconds.repoInsert, seconds.rawInsert);
    printRatio("list fetch of 100000 certificates", seconds.repoList, seconds.rawList);
    return 0;
}
