// The archive inside a decrypted receipt: the fund's page shown to the user
// and the accepted report written out beside the ".zip", for a Form 4 report
// and for the other kinds.
#include "fuzz/support/fuzz_support.h"
#include "gateway/receipt_view.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const fs::path folder = lx::fuzz::scratch() / "receipt";
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    const fs::path zip = folder / "1234-5678-12345-12-1234567890.zip";
    lx::fuzz::writeFile(zip, lx::fuzz::bytes(data, size));
    (void)lx::gateway::receiptPageText(zip);
    for (const char *type : {"Ф4", "РЕЕСТР"}) {
        try {
            (void)lx::gateway::UnpackReceipt(zip, type);
        } catch (const std::exception &) {
        }
        // Whatever was unpacked stays beside the archive.
        for (const auto &entry : fs::recursive_directory_iterator(lx::fuzz::scratch()))
            LX_FUZZ_CHECK(entry.path().string().rfind(folder.string(), 0) == 0);
    }
    return 0;
}
