// Sudden death: a real operation runs in a child process on a copy of a
// prepared program folder and is killed with SIGKILL at a random moment; then
// what it leaves must hold:
//  - the certificate database attaches and `gfix -v -full` finds nothing;
//  - every certificate is wholly as before or wholly as after;
//  - a register file is complete or absent: it reads, and holds exactly the
//    certificates stamped with its batch; the next export runs, removes the
//    part file a killed one left, or puts it in place when its batch is
//    stamped;
//  - the address classifier is wholly the old one or wholly the new one, and
//    the next import finishes;
//  - a pending replacement (BACKUP/BDLPU.fdb) is a sound database or absent;
//  - an interrupted upgrade is finished by the next start.
// LANERIX_CRASH_KILLS sets the kills per operation (default 3; scripts/crash.sh
// runs 200), LANERIX_CRASH_SEED replays a run. Each operation first runs once
// to its end, which gives the span the kill moments are drawn from.
//
// Firebird keeps process-shared mutexes in its lock folder that a process
// killed while holding one leaves locked for every later process on the
// machine. So each killed child gets a lock folder of its own
// (FIREBIRD_LOCK), what it left is read by child processes with another fresh
// one, and this process keeps a private one too.
#include "app/ini_values.h"
#include "certificates/certificate_repository.h"
#include "exchange/register_import.h"
#include "exchange/register_xml.h"
#include "fbdb/fbdb.h"
#include "registry/registry.h"
#include "tests/certificates/test_support.h"
#include "tests/exchange/register_files.h"
#include "tests/support/command.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include "bench/kladr/kladr_dbf_writer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

extern char **environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

using Violations = std::vector<std::string>;

constexpr int kCertificates = 20; // saved over and over by the save child
constexpr int kExported = 300;    // closed certificates of the export
constexpr int kImported = 300;    // rows of the imported file
constexpr const char *kSaveRounds = "5";

int killsPerOperation()
{
    const char *v = std::getenv("LANERIX_CRASH_KILLS");
    return v && std::atoi(v) > 0 ? std::atoi(v) : 3;
}

std::uint32_t seed()
{
    static const std::uint32_t s = [] {
        const char *v = std::getenv("LANERIX_CRASH_SEED");
        return v ? static_cast<std::uint32_t>(std::strtoul(v, nullptr, 10))
                 : std::random_device{}();
    }();
    return s;
}

fs::path database(const fs::path &home)
{
    return home / "DataBase" / "BDLPU.FDB";
}

fs::path addressDatabase(const fs::path &home)
{
    return home / "DataBase" / "QVADDRESS" / "ADDRESS.FDB";
}

fs::path pendingReplacement(const fs::path &home)
{
    return home / "BACKUP" / "BDLPU.fdb";
}

// A lock folder of this process's own, set before anything opens a database
// and removed at the end.
struct OwnLock
{
    std::string path = "/tmp/lanerix-crash-lock-XXXXXX";
    OwnLock()
    {
        if (!mkdtemp(path.data()))
            std::abort();
        ::setenv("FIREBIRD_LOCK", path.c_str(), 1);
    }
    ~OwnLock()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
} g_ownLock;

// The lock folder of the child processes that read what a run left.
fs::path g_checkLock;

lx::test::CommandResult runChecked(const std::vector<std::string> &argv)
{
    fs::create_directories(g_checkLock);
    lx::test::CommandOptions options;
    options.env = {{"FIREBIRD_LOCK", g_checkLock.string()}};
    options.timeLimit = std::chrono::seconds(300);
    return lx::test::runCommand(argv, options);
}

// Rows of a query, the columns of each joined with "|", read by a child.
// Throws when the database cannot be read.
std::vector<std::string> rows(const fs::path &file, const std::string &sql)
{
    const auto r = runChecked({CRASH_CHILD_PATH, "rows", file.string(), sql});
    if (r.status != 0)
        throw std::runtime_error(r.err.empty() ? "status " + std::to_string(r.status) : r.err);
    std::vector<std::string> out;
    std::istringstream in(r.out);
    std::string line;
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

const std::string kCertificateRows =
    "select ID, SURNAME, NAME, LN_CODE, LN_DATE, BATCHNO from BD_HL order by ID";

// The server's validation tool, found on the PATH.
const std::string &gfix()
{
    static const std::string path = [] {
        const char *env = std::getenv("PATH");
        std::string dirs = env ? env : "/usr/bin";
        for (std::size_t at = 0; at <= dirs.size();) {
            const std::size_t end = std::min(dirs.find(':', at), dirs.size());
            const fs::path candidate = fs::path(dirs.substr(at, end - at)) / "gfix";
            if (::access(candidate.c_str(), X_OK) == 0)
                return candidate.string();
            at = end + 1;
        }
        return std::string("gfix");
    }();
    return path;
}

// Validations that reported warnings only, in the current operation.
int g_validationWarnings = 0;

// Whether validation output holds nothing but its summary of warnings. A page
// written shortly before the kill may leave a pointer page's note of free
// space behind; validation calls that a warning and the engine corrects it as
// it goes. Errors of any kind are violations.
bool onlyWarnings(const std::string &output)
{
    static const std::regex warning(R"(\s*Number of [a-z ]+ warnings\s*:\s*\d+\s*)");
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line != "Summary of validation errors" &&
            !std::regex_match(line, warning))
            return false;
    return true;
}

// The database attaches (probe: a query it answers) and its full validation
// finds no error.
Violations checkDatabase(const fs::path &file, const std::string &what,
                         const std::string &probe = "select count(*) from BD_HL")
{
    try {
        (void)rows(file, probe);
    } catch (const std::exception &e) {
        return {what + " does not attach: " + e.what()};
    }
    const auto r = runChecked(
        {gfix(), "-v", "-full", "-user", "SYSDBA", "-password", "pondrelix", file.string()});
    if (r.status != 0 || !onlyWarnings(r.out + r.err))
        return {what + ": gfix -v -full reports (status " + std::to_string(r.status) +
                "): " + r.out + r.err};
    if (!(r.out + r.err).empty())
        ++g_validationWarnings;
    return {};
}

// A pending replacement is a sound database with the rows it was made from.
Violations checkPendingReplacement(const fs::path &home, const std::vector<std::string> &expected)
{
    if (!fs::exists(pendingReplacement(home)))
        return {};
    Violations v = checkDatabase(pendingReplacement(home), "the pending replacement");
    if (v.empty() && rows(pendingReplacement(home), kCertificateRows) != expected)
        v.push_back("the pending replacement does not hold the restored certificates");
    return v;
}

struct Operation
{
    const char *name;
    // The certificate rows compared before and after.
    const std::string &rowsSql;
    // Makes the program folder every run starts from (a copy of it).
    std::function<void(const fs::path &home)> prepare;
    std::function<std::vector<std::string>(const fs::path &home)> command;
    // What a run that was killed (or that ended) must leave; before: the
    // certificate rows of the prepared folder.
    std::function<Violations(const fs::path &home, const std::vector<std::string> &before)> check;
    friend void PrintTo(const Operation &op, std::ostream *os) { *os << op.name; }
};

void insertLpu(fb::Transaction &tr)
{
    fb::executeImmediate(tr, "insert into KL_LPU (NOW_LPU, LPU_NAME, LPU_OGRN, REGNUM) "
                             "values (1, 'LPU', '" +
                                 std::string(lxtest::kOgrn) + "', '1234567890')");
}

// A program folder with the institution and count sound closed certificates
// (keys from firstId, numbers from firstNumber).
void programFolderWithCertificates(const fs::path &home, int count, int firstId = 1,
                                   long long firstNumber = 1, int version = 0)
{
    lx::test::makeProgramFolder(home, version);
    fb::Database db;
    db.attach(lx::test::dbParams({}, database(home)));
    fb::Transaction tr(db);
    tr.start();
    if (version == 0) {
        insertLpu(tr);
        lx::CertificateRepository repo(tr);
        for (int i = 0; i < count; ++i) {
            lx::CertificateRecord r = lxtest::SoundCertificate();
            r.setInt(lx::Col::ID, firstId + i);
            r.setText(lx::Col::LN_CODE, lxtest::LnNumber(firstNumber + i));
            repo.Insert(r);
        }
        // The keys above were taken by hand; the generator goes past them.
        fb::nextGeneratorValue(tr, "GEN_BD_HL_ID", firstId + count + 10);
    } else {
        // An old schema: only the columns every version has.
        for (int i = 0; i < count; ++i)
            fb::executeImmediate(tr, "insert into BD_HL (ID, SURNAME, LN_CODE, LN_DATE) values (" +
                                         std::to_string(firstId + i) + ", 'Иванова', '" +
                                         lxtest::LnNumber(firstNumber + i) + "', '2026-03-01')");
    }
    tr.commit();
    db.detach();
}

std::vector<std::string> cli(const fs::path &home, std::vector<std::string> args)
{
    args.insert(args.begin(), {LX_CLI_PATH, "--home", home.string()});
    return args;
}

// ---- the operations ----------------------------------------------------------------

Violations checkSaves(const fs::path &home, const std::vector<std::string> &)
{
    Violations v = checkDatabase(database(home), "the database");
    if (!v.empty())
        return v;
    // Saves go in key order, round after round: the versions seen in key order
    // never rise, and differ by one round at most.
    int previous = -1, highest = -1, lowest = 1 << 30;
    for (const std::string &row :
         rows(database(home),
              "select ID, SURNAME, NAME, PATRONIMIC, EMPLOYER from BD_HL order by ID")) {
        const auto first = row.find('|');
        const std::string id = row.substr(0, first);
        const std::string fields = row.substr(first + 1);
        const std::string surname = fields.substr(0, fields.find('|'));
        const bool original = surname == "Иванова";
        if (!original && fields != surname + "|" + surname + "|" + surname + "|" + surname) {
            v.push_back("certificate " + id + " is partly saved: " + fields);
            continue;
        }
        const int k = original ? 0 : std::atoi(surname.c_str() + 1);
        if (previous >= 0 && k > previous)
            v.push_back("certificate " + id + " is at round " + std::to_string(k) +
                        " after one at round " + std::to_string(previous));
        previous = k;
        highest = std::max(highest, k);
        lowest = std::min(lowest, k);
    }
    if (highest - lowest > 1)
        v.push_back("a committed save was lost (rounds " + std::to_string(lowest) + " to " +
                    std::to_string(highest) + ")");
    return v;
}

using Batches = std::map<std::string, std::multiset<std::string>>; // batch -> certificate numbers

// The certificates of each register file in OUTPUT; a file that does not read
// is a violation.
Batches registerFiles(const fs::path &home, Violations &v)
{
    Batches files;
    std::error_code ec;
    for (const auto &e : fs::directory_iterator(home / "OUTPUT", ec)) {
        if (e.path().extension() != ".xml")
            continue;
        try {
            const auto content = lx::ReadRegisterContent(lxtest::ReadFile(e.path()));
            auto &numbers = files[e.path().stem().string()];
            for (const auto &row : content.rows)
                for (const auto &[name, text] : row)
                    if (name == "LN_CODE")
                        numbers.insert(text);
        } catch (const std::exception &ex) {
            v.push_back("register file " + e.path().filename().string() +
                        " is not whole: " + ex.what());
        }
    }
    return files;
}

// The certificates stamped with each batch.
Batches stampedBatches(const fs::path &home)
{
    Batches stamped;
    for (const std::string &row :
         rows(database(home), "select LN_CODE, BATCHNO from BD_HL where BATCHNO is not null"))
        stamped[row.substr(row.find('|') + 1)].insert(row.substr(0, row.find('|')));
    return stamped;
}

Violations checkExport(const fs::path &home, const std::vector<std::string> &)
{
    Violations v = checkDatabase(database(home), "the database");
    if (!v.empty())
        return v;
    Batches files = registerFiles(home, v);
    Batches stamped = stampedBatches(home);
    // The stamp is committed before the file goes in place: a kill in between
    // leaves the complete part file, which the next export puts in place.
    for (const auto &[batch, numbers] : stamped)
        if (!files.count(batch)) {
            if (fs::exists(home / "OUTPUT" / (batch + ".xml.part")))
                std::cout << "crash register_export: " << batch
                          << " is stamped, its file not yet in place (killed before the rename)"
                          << std::endl;
            else
                v.push_back(std::to_string(numbers.size()) + " certificates are stamped " + batch +
                            " without its file");
        }
    // A file in place holds exactly the certificates stamped with its batch.
    for (const auto &[batch, numbers] : files)
        if (stamped[batch] != numbers)
            v.push_back("register file " + batch + ".xml holds " + std::to_string(numbers.size()) +
                        " certificates, " + std::to_string(stamped[batch].size()) +
                        " are stamped with its batch");
    if (!v.empty())
        return v;
    // The next export runs, settles the part file a killed one left, and
    // stamps every closed certificate with the batch of its whole file.
    const Batches stampedBefore = stamped;
    const auto again = runChecked(cli(home, {"register", "export", "--closed"}));
    if (again.status != 0)
        return {"the next export fails (status " + std::to_string(again.status) +
                "): " + again.out + again.err};
    std::error_code ec;
    for (const auto &e : fs::directory_iterator(home / "OUTPUT", ec))
        if (e.path().extension() == ".part")
            v.push_back("the next export leaves " + e.path().filename().string());
    files = registerFiles(home, v);
    for (const auto &[batch, numbers] : stampedBefore)
        if (files[batch] != numbers)
            v.push_back("after the next export the file of the stamped batch " + batch +
                        " is not in place whole");
    stamped = stampedBatches(home);
    if (stamped.size() != 1 ||
        stamped.begin()->second.size() != static_cast<std::size_t>(kExported))
        v.push_back("the next export stamps " + std::to_string(stamped.size()) + " batches");
    else if (files[stamped.begin()->first] != stamped.begin()->second)
        v.push_back("the next export's file " + stamped.begin()->first +
                    ".xml does not hold exactly the certificates stamped with its batch");
    return v;
}

Violations checkImport(const fs::path &home, const std::vector<std::string> &before)
{
    Violations v = checkDatabase(database(home), "the database");
    if (!v.empty())
        return v;
    const auto after = rows(database(home), kCertificateRows);
    std::size_t kept = 0, imported = 0;
    for (const std::string &row : after) {
        if (std::find(before.begin(), before.end(), row) != before.end())
            ++kept;
        else if (row.find("|Петрова|") != std::string::npos)
            ++imported;
        else
            v.push_back("a certificate neither stored before nor imported whole: " + row);
    }
    if (kept != before.size())
        v.push_back("stored certificates changed: " + std::to_string(kept) + " of " +
                    std::to_string(before.size()) + " kept");
    if (imported != 0 && imported != static_cast<std::size_t>(kImported))
        v.push_back("the file is partly imported: " + std::to_string(imported) + " of " +
                    std::to_string(kImported) + " rows");
    return v;
}

std::string versionOf(const fs::path &file)
{
    return rows(file, "select VER from LANERIX_GET_VER").at(0);
}

const std::string kOldSchemaRows = "select ID, SURNAME, LN_CODE from BD_HL order by ID";

Violations checkUpgrade(const fs::path &home, const std::vector<std::string> &before)
{
    Violations v = checkDatabase(database(home), "the database");
    if (v.empty()) {
        const std::string version = versionOf(database(home));
        if (version != "10" && version != "11" && version != "12")
            v.push_back("the database is at version " + version);
        if (rows(database(home), kOldSchemaRows) != before)
            v.push_back("the certificates changed in an interrupted upgrade");
    }
    if (!v.empty())
        return v;
    if (fs::exists(pendingReplacement(home))) {
        v = checkDatabase(pendingReplacement(home), "the pending replacement");
        if (v.empty() && rows(pendingReplacement(home), kOldSchemaRows) != before)
            v.push_back("the pending replacement does not hold the certificates");
        if (!v.empty())
            return v;
    }
    // The next start finishes the work.
    const auto again = runChecked(cli(home, {"upgrade"}));
    if (again.status != 0)
        return {"the next upgrade fails (status " + std::to_string(again.status) +
                "): " + again.out + again.err};
    v = checkDatabase(database(home), "the database after the next upgrade");
    if (v.empty() &&
        versionOf(database(home)) != std::to_string(lx::dbadmin::currentDatabaseVersion()))
        v.push_back("the next upgrade leaves version " + versionOf(database(home)));
    if (v.empty() && rows(database(home), kOldSchemaRows) != before)
        v.push_back("the certificates changed after the next upgrade");
    return v;
}

Violations checkRestore(const fs::path &home, const std::vector<std::string> &before)
{
    Violations v = checkDatabase(database(home), "the working database");
    if (v.empty() && rows(database(home), kCertificateRows) != before)
        v.push_back("the working database changed");
    const Violations pending = checkPendingReplacement(home, before);
    v.insert(v.end(), pending.begin(), pending.end());
    return v;
}

// The KLADR import replaces a small old classifier by a generated new one.
// Each set has a street of its own name; the classifier's signature is the
// row count of each table and the count of each set's street.
const char *const kKladrSignature =
    "select (select count(*) from ADDR1), (select count(*) from ADDR2), "
    "(select count(*) from ADDR3), (select count(*) from ADDR4), (select count(*) from ADDR5), "
    "(select count(*) from ADDR6), (select count(*) from ADDR5 where NAME = 'OLDMARK'), "
    "(select count(*) from ADDR5 where NAME = 'NEWMARK') from RDB$DATABASE";
std::string g_oldClassifier, g_newClassifier;

std::string classifier(const fs::path &home)
{
    return rows(addressDatabase(home), kKladrSignature).at(0);
}

std::vector<std::string> kladrImport(const fs::path &home)
{
    // The setting is the machine's: it names this folder's address database.
    lx::TIniValues(lx::kMainKey).WriteString("DataAddr", addressDatabase(home).string());
    return cli(home, {"kladr", "import", (home / "new" / "KLADR.DBF").string()});
}

void prepareKladr(const fs::path &home)
{
    using lx::bench::KladrFile;
    lx::test::makeProgramFolder(home);
    fs::create_directories(home / "old");
    fs::create_directories(home / "new");
    lx::bench::WriteKladrDbf(home / "old" / "KLADR.DBF", KladrFile::Regions,
                             {{"5000000000000", "Московская", "обл", "", ""},
                              {"5000100000000", "Балашихинский", "р-н", "143900", "5001"}});
    lx::bench::WriteKladrDbf(home / "old" / "STREET.DBF", KladrFile::Streets,
                             {{"50001000000000100", "OLDMARK", "ул", "142452", ""},
                              {"50001000000000200", "Лесная", "ул", "", ""}});
    lx::bench::WriteKladrDbf(home / "old" / "DOMA.DBF", KladrFile::Houses,
                             {{"5000100000000010002", "1,3,5", "ДОМ", "142455", "5031"}});
    // One region of the generated shape, some 7 000 rows: an import of a second or two.
    lx::bench::TKladrSize size;
    size.regions = 1;
    size.districtsPerRegion = 10;
    size.settlementsPerDistrict = 50;
    size.citiesPerRegion = 5;
    size.streetsPerCity = 100;
    size.largeCityStreets = 10;
    for (const auto &[name, kind] : {std::pair{"KLADR.DBF", KladrFile::Regions},
                                     {"STREET.DBF", KladrFile::Streets},
                                     {"DOMA.DBF", KladrFile::Houses}}) {
        lx::bench::TKladrDbfWriter w(home / "new" / name, kind);
        w.SetDate(2026, 12, 1);
        lx::bench::generateKladr(size, kind, [&](const lx::bench::TKladrRecord &r) { w.Add(r); });
        if (kind == KladrFile::Streets)
            w.Add({"99000000000009900", "NEWMARK", "ул", "", ""});
    }
    const auto load = [](const fs::path &folder, const char *set) {
        lx::TIniValues(lx::kMainKey).WriteString("DataAddr", addressDatabase(folder).string());
        const auto r = lx::test::runCommand(
            cli(folder, {"kladr", "import", (folder / set / "KLADR.DBF").string()}));
        if (r.status != 0)
            throw std::runtime_error(std::string("kladr import of the ") + set + " set: " + r.err);
    };
    // The new classifier's signature, from a copy that takes it.
    const fs::path probe = home.parent_path() / "kladr-probe";
    lx::test::makeProgramFolder(probe);
    fs::copy(home / "new", probe / "new", fs::copy_options::recursive);
    g_checkLock = home.parent_path() / "kladr-probe.lock";
    load(probe, "new");
    g_newClassifier = classifier(probe);
    fs::remove_all(probe);
    load(home, "old");
    g_oldClassifier = classifier(home);
}

Violations checkKladr(const fs::path &home, const std::vector<std::string> &)
{
    Violations v =
        checkDatabase(addressDatabase(home), "the address database", "select count(*) from ADDR1");
    if (!v.empty())
        return v;
    const std::string now = classifier(home);
    if (now != g_oldClassifier && now != g_newClassifier)
        v.push_back("the address classifier is neither the old one (" + g_oldClassifier +
                    ") nor the new one (" + g_newClassifier + "): " + now);
    if (!v.empty())
        return v;
    const auto again = runChecked(kladrImport(home));
    if (again.status != 0)
        return {"the next import fails (status " + std::to_string(again.status) +
                "): " + again.out + again.err};
    v = checkDatabase(addressDatabase(home), "the address database after the next import",
                      "select count(*) from ADDR1");
    if (v.empty() && classifier(home) != g_newClassifier)
        v.push_back("the next import leaves " + classifier(home));
    return v;
}

const std::vector<Operation> &operations()
{
    static const std::vector<Operation> ops = {
        {"save", kCertificateRows,
         [](const fs::path &home) { programFolderWithCertificates(home, kCertificates); },
         [](const fs::path &home) {
             return std::vector<std::string>{CRASH_CHILD_PATH, "save", database(home).string(),
                                             kSaveRounds};
         },
         checkSaves},
        {"register_export", kCertificateRows,
         [](const fs::path &home) { programFolderWithCertificates(home, kExported); },
         [](const fs::path &home) {
             return cli(home, {"register", "export", "--closed"});
         },
         checkExport},
        {"register_import", kCertificateRows,
         [](const fs::path &home) {
             programFolderWithCertificates(home, 5);
             lx::RegisterHeader header;
             header.lpuOgrn = lxtest::kOgrn;
             std::string text = lx::RegisterFileHead(header);
             for (int i = 0; i < kImported; ++i) {
                 lx::CertificateRecord r = lxtest::SoundCertificate();
                 r.setText(lx::Col::SURNAME, "Петрова");
                 r.setText(lx::Col::LN_CODE, lxtest::LnNumber(1000 + i));
                 text += lx::RegisterRowBlock(r);
             }
             lxtest::WriteFile(home / "in.xml", text + lx::RegisterFileTail());
         },
         [](const fs::path &home) {
             return cli(home, {"register", "import", (home / "in.xml").string()});
         },
         checkImport},
        {"upgrade_10_to_12", kOldSchemaRows,
         [](const fs::path &home) {
             programFolderWithCertificates(home, 20, 101, 1, 10);
             fs::create_symlink(QVUPDATE_LIBRARY_FILE,
                                home / fs::path(QVUPDATE_LIBRARY_FILE).filename());
             fs::create_directories(home / "Update");
             for (const auto &e : fs::directory_iterator(UPDATE_PACKAGES_DIR))
                 fs::copy_file(e.path(), home / "Update" / e.path().filename());
         },
         [](const fs::path &home) { return cli(home, {"upgrade"}); }, checkUpgrade},
        {"restore_replace", kCertificateRows,
         [](const fs::path &home) {
             programFolderWithCertificates(home, 200);
             const auto made =
                 lx::test::runCommand(cli(home, {"backup", "--out", (home / "copy.fbk").string()}));
             if (made.status != 0)
                 throw std::runtime_error("backup: " + made.err);
         },
         [](const fs::path &home) {
             return cli(home, {"restore", (home / "copy.fbk").string(), "--replace"});
         },
         checkRestore},
        {"kladr_import", kCertificateRows, prepareKladr, kladrImport, checkKladr},
    };
    return ops;
}

// ---- the harness -------------------------------------------------------------------

struct Child
{
    pid_t pid = -1;
};

// Starts argv in a process group of its own with a lock folder of its own,
// its output to log.
Child start(const std::vector<std::string> &argv, const fs::path &log, const fs::path &lock)
{
    fs::create_directories(lock);
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e)
        if (std::string(*e).rfind("FIREBIRD_LOCK=", 0) != 0)
            env.push_back(*e);
    env.push_back("FIREBIRD_LOCK=" + lock.string());
    std::vector<char *> envp;
    for (std::string &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    Child c;
    const int rc = posix_spawn(&c.pid, args[0], &actions, &attr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0)
        throw std::runtime_error("cannot start " + argv[0]);
    return c;
}

// Waits for the child; true when it ended by itself before the moment came.
bool killAt(const Child &c, Clock::duration after, int *status)
{
    const auto deadline = Clock::now() + after;
    while (Clock::now() < deadline) {
        if (waitpid(c.pid, status, WNOHANG) == c.pid)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::kill(-c.pid, SIGKILL);
    while (waitpid(c.pid, status, 0) < 0 && errno == EINTR) {
    }
    return false;
}

void copyFolder(const fs::path &from, const fs::path &to)
{
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
}

class CrashTest : public testing::TestWithParam<Operation>
{
protected:
    lx::test::PrivateRegistry registry;
};

TEST_P(CrashTest, KilledAnywhereLeavesEverythingWhole)
{
    const Operation &op = GetParam();
    // The updater's mail after a failure goes nowhere but here.
    auto key = lx::reg::Key::open("Software\\QUORVANT\\QVUpdate", true);
    key->writeString("SmtpUrl", "smtp://127.0.0.1:1");
    key->writeString("SupportMailbox", "support@localhost");

    lx::test::TempDir dir;
    const fs::path made = dir / "made";
    op.prepare(made);
    g_checkLock = dir / "made.check.lock";
    const std::vector<std::string> before = rows(database(made), op.rowsSql);

    // One whole run: it must succeed and leave what it promises, and its span
    // is where the kills land.
    {
        const fs::path home = dir / "whole";
        copyFolder(made, home);
        const auto t0 = Clock::now();
        int status = 0;
        const Child c = start(op.command(home), dir / "whole.log", dir / "whole.lock");
        while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
        }
        const auto span = Clock::now() - t0;
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << op.name << " did not run to its end:\n"
            << lxtest::ReadFile(dir / "whole.log");
        g_checkLock = dir / "whole.check.lock";
        for (const std::string &v : op.check(home, before))
            ADD_FAILURE() << op.name << " (whole run): " << v;
        fs::remove_all(home);

        std::mt19937 random(seed() ^ static_cast<std::uint32_t>(std::hash<std::string>{}(op.name)));
        std::uniform_int_distribution<long long> moment(
            0, std::chrono::duration_cast<std::chrono::microseconds>(span).count());
        const int kills = killsPerOperation();
        int endedFirst = 0, violated = 0;
        g_validationWarnings = 0;
        for (int i = 0; i < kills; ++i) {
            const fs::path run = dir / ("run" + std::to_string(i));
            copyFolder(made, run);
            const auto at = std::chrono::microseconds(moment(random));
            int childStatus = 0;
            if (killAt(start(op.command(run), dir / "run.log", run / "lock"), at, &childStatus))
                ++endedFirst;
            g_checkLock = run / "check.lock";
            const Violations v = op.check(run, before);
            if (!v.empty()) {
                ++violated;
                for (const std::string &text : v)
                    ADD_FAILURE() << op.name << ", killed after " << at.count() << " us (seed "
                                  << seed() << "): " << text << "\nthe child said:\n"
                                  << lxtest::ReadFile(dir / "run.log");
                fs::rename(run, dir / ("violated" + std::to_string(i)));
            } else {
                fs::remove_all(run);
            }
            // The long form takes a while: a line now and then says how far it is.
            if ((i + 1) % 25 == 0 && i + 1 < kills)
                std::cout << "crash " << op.name << ": " << i + 1 << " kills, " << violated
                          << " with a violated invariant" << std::endl;
        }
        std::cout << "crash " << op.name << ": " << kills << " kills over a run of "
                  << std::chrono::duration_cast<std::chrono::milliseconds>(span).count() << " ms ("
                  << endedFirst << " after its end), " << violated << " with a violated invariant, "
                  << g_validationWarnings << " validations with warnings only; seed " << seed()
                  << std::endl;
    }
}

INSTANTIATE_TEST_SUITE_P(, CrashTest, testing::ValuesIn(operations()),
                         [](const testing::TestParamInfo<Operation> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
