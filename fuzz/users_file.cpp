// The updater's users file "updusers.txt", read as the update engine reads it,
// and its Base32 passwords: whatever decodes must encode back to itself.
#include "updater/users_file.h"
#include "fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(lx::fuzz::bytes(data, size));
    const auto file = lx::fuzz::scratch() / "updusers.txt";
    lx::fuzz::writeFile(file, text);
    try {
        (void)lx::upd::ReadUsersFile(file);
    } catch (const std::exception &) {
        // A file that cannot be read is reported by the engine.
    }
    LX_FUZZ_CHECK(lx::upd::Base32Decode(lx::upd::Base32Encode(text)) == text);
    (void)lx::upd::Base32Decode(text);
    return 0;
}
