// Both sides do: sign and encrypt a 50 MB file for the fund, then decrypt it with
// the fund's key and verify the signature. Lanerix streams it in one pass each
// way; `openssl cms` runs sign, encrypt, decrypt and verify as four commands.
// At the end the ratio of the mean times is printed.
#include "bench/support/run_benchmarks.h"
#include "certstore/cert_store.h"
#include "common/messages.h"
#include "gateway/certificate_lookup.h"
#include "gateway/crypto_operations.h"
#include "test_pki.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace fs = std::filesystem;
using namespace lx;
using namespace lx::testing;

namespace {

// Exactly 50 MiB. The constructor writes it as fifty copies of one 1 MiB block, and both
// benchmarks report their throughput against this size.
constexpr std::size_t kFileSize = 50u * 1024 * 1024;

// Fixture built once through world(). It holds a temp dir with a CA, an institution that signs and
// the fund that receives, their PEM files for the openssl commands, the same parties in the
// certificate stores, and the 50 MiB input.
struct World
{
    TempDir dir;
    Party ca, inst, fund;
    gateway::CertificateReference priv, pub;

    World()
    {
        // Set with overwrite on and before any CertStore::open call below, so an outside value of
        // the variable is replaced by the temp dir's stores folder.
        setenv("LANERIX_CERTSTORE_DIR", (dir / "stores").c_str(), 1);
        CertSpec caSpec;
        caSpec.subject = {{"CN", "Тестовый УЦ"}};
        caSpec.ca = true;
        // The CA gets no issuer. The institution and the fund are both issued by it, with serials
        // 0x21 and 0x22 so their two certificates differ.
        ca = makeParty(caSpec, nullptr);
        CertSpec instSpec;
        instSpec.subject = {{"CN", "Учреждение"}};
        instSpec.serial = {0x21};
        inst = makeParty(instSpec, &ca);
        CertSpec fundSpec;
        fundSpec.subject = {{"CN", "Фонд"}};
        fundSpec.serial = {0x22};
        fund = makeParty(fundSpec, &ca);
        certs::CertStore::open(certs::kStoreRoot).add(ca.cert);
        // PEM copies of the keys and certificates are written for the openssl commands, which name
        // them relative to the temp dir.
        writeFile(dir / "inst.key", pemKey(inst.key.get()));
        writeFile(dir / "fund.key", pemKey(fund.key.get()));
        writeFile(dir / "inst.pem", pem(inst.cert));
        writeFile(dir / "fund.pem", pem(fund.cert));
        writeFile(dir / "ca.pem", pem(ca.cert));
        // The institution's certificate goes into the My store together with its private key, as
        // the signer.
        certs::CertStore::open(certs::kStoreMy).add(inst.cert, dir / "inst.key");
        // The fund's key is at hand too, so that the file can be read back here.
        certs::CertStore::open(certs::kStoreAddressBook).add(fund.cert, dir / "fund.key");
        // Each reference is read from its certificate and then pointed at the store where that
        // certificate was added above: priv names the signer and pub names the recipient.
        priv = gateway::ReadCertificateIdentity(inst.cert);
        priv.store = certs::kStoreMy;
        pub = gateway::ReadCertificateIdentity(fund.cert);
        pub.store = certs::kStoreAddressBook;
        // The same input for both sides, written once.
        std::FILE *f = std::fopen((dir / "register.xml").c_str(), "wb");
        // One random 1 MiB block is repeated. Because kFileSize is a whole multiple of the block,
        // the loop makes exactly 50 writes.
        const std::string block = randomBytes(1 << 20);
        for (std::size_t done = 0; done < kFileSize; done += block.size())
            std::fwrite(block.data(), 1, block.size(), f);
        std::fclose(f);
    }
};

// A function-local static, so the fixture is built during the first benchmark's call, before its
// timed loop, and both benchmarks share it.
World &world()
{
    static World w;
    return w;
}

// Totals of the hand-timed seconds for each side and the number of runs they cover. main divides
// one by the other to get the means.
double g_lanerixSeconds = 0, g_opensslSeconds = 0;
int g_lanerixRuns = 0, g_opensslRuns = 0;

void BM_Lanerix(benchmark::State &state)
{
    World &w = world();
    RecordingMessages messages(RecordingMessages::Mode::Lenient);
    std::string last;
    // The callback keeps the latest message text, which is added to the exception when a step
    // fails.
    gateway::TCryptoOperations ops(messages, [&](const std::string &t) { last = t; });
    const gateway::SignEncryptRequest req{(w.dir / "register.xml").string(),
                                          (w.dir / "register.p7e").string(),
                                          "gost",
                                          1,
                                          w.priv,
                                          w.pub};
    // Only the two gateway calls fall inside the steady_clock window. The fixture and the request
    // above are not counted.
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!ops.SignAndEncryptFile(req))
            throw std::runtime_error("sign-and-encrypt failed: " + last);
        // Reads back the file just written. This needs the fund's key, which the fixture put in
        // the address book.
        if (!ops.DecryptAndVerifyReceipt(req.fileOut))
            throw std::runtime_error("decrypt-and-verify failed: " + last);
        g_lanerixSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++g_lanerixRuns;
    }
    // Reports throughput as the number of iterations times 50 MiB.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFileSize);
}

void BM_OpensslCms(benchmark::State &state)
{
    World &w = world();
    // Each command reads the file the previous one wrote, so the order is fixed. The o- prefix
    // keeps these files apart from the register.p7e the other benchmark writes.
    const char *steps[] = {
        "cms -sign -binary -nodetach -noattr -md md_gost94 -signer inst.pem -inkey inst.key "
        "-in register.xml -outform DER -out o-signed.der",
        "cms -encrypt -binary -gost89 -in o-signed.der -outform DER -out o-register.p7e fund.pem",
        "cms -decrypt -inform DER -in o-register.p7e -recip fund.pem -inkey fund.key -out "
        "o-inner.der",
        "cms -verify -binary -inform DER -in o-inner.der -CAfile ca.pem -out o-register.out",
    };
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const char *step : steps) {
            std::string errors;
            // Runs in the temp dir so the relative names resolve. A non-zero exit stops the run
            // with the failing command and its captured error text.
            if (runOpenssl(step, w.dir.path(), &errors) != 0)
                throw std::runtime_error(std::string("openssl failed: ") + step + "\n" + errors);
        }
        g_opensslSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++g_opensslRuns;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFileSize);
}

// Two fixed iterations per benchmark. The means in main cover exactly the runs counted in the
// globals.
BENCHMARK(BM_Lanerix)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_OpensslCms)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (!lx::bench::runBenchmarks(argc, argv))
        return 1;
    // Both counts must be non-zero, because a filter can leave one side unrun and a mean over zero
    // runs would divide by zero. For example, 2 runs totalling 9.0 s give a mean of 4.5 s.
    if (g_lanerixRuns && g_opensslRuns) {
        const double lanerix = g_lanerixSeconds / g_lanerixRuns;
        const double openssl = g_opensslSeconds / g_opensslRuns;
        std::printf("50 MB sign+encrypt then decrypt+verify: lanerix %.2f s, openssl cms %.2f s, "
                    "ratio lanerix/openssl %.2f\n",
                    lanerix, openssl, lanerix / openssl);
    }
    return 0;
}
