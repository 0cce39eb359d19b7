// Password-protected archives of update packages, unpacked into the temporary
// package folder: nothing may land outside it.
#include "common/errors.h"
#include "fuzz/support/fuzz_support.h"
#include "updater/package_archive.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const fs::path root = lx::fuzz::scratch();
    const fs::path update = root / "Update";
    const fs::path target = root / "unpacked" / "12.12.2026";
    std::error_code ec;
    fs::remove_all(root / "unpacked", ec);
    fs::create_directories(update);
    lx::fuzz::writeFile(update / "pack.zip", lx::fuzz::bytes(data, size));
    try {
        (void)lx::upd::UnpackArchives(update, target, "tremok");
    } catch (const lx::Error &) {
    }
    for (const auto &entry : fs::directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        LX_FUZZ_CHECK(name == "Update" || name == "unpacked");
    }
    for (const auto &entry : fs::directory_iterator(update))
        LX_FUZZ_CHECK(entry.path().filename() == "pack.zip");
    return 0;
}
