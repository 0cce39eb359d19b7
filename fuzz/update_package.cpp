// Update packages (".upd", Windows-1251 text): the header read for the update
// list and the operations parsed before a run, with section files looked up
// in the update folder.
#include "updater/update_package.h"
#include "common/errors.h"
#include "fuzz/support/fuzz_support.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const fs::path folder = lx::fuzz::scratch() / "Update";
    if (!fs::exists(folder)) {
        fs::create_directories(folder);
        lx::fuzz::writeFile(folder / "step.sql", "CREATE TABLE T (A INTEGER);\n");
    }
    const fs::path package = folder / "pack.upd";
    lx::fuzz::writeFile(package, lx::fuzz::bytes(data, size));
    try {
        (void)lx::upd::ReadPackageHeaderFile(package);
    } catch (const lx::Error &) {
    }
    try {
        (void)lx::upd::ParseOperationsFile(package, folder, [](const std::string &) {});
    } catch (const lx::Error &) {
    }
    return 0;
}
