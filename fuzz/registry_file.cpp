// The emulated registry file: any text is read or refused with RegistryError,
// and what is read is written back so that it reads back the same.
#include "fuzz/support/fuzz_support.h"
#include "registry/registry.h"
#include "registry/registry_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    lx::reg::Tree tree;
    try {
        tree = lx::reg::parseTree(std::string(lx::fuzz::bytes(data, size)), "registry.dat");
    } catch (const lx::reg::RegistryError &) {
        return 0;
    }
    std::string text;
    try {
        text = lx::reg::formatTree(tree);
    } catch (const lx::reg::RegistryError &) {
        return 0; // beyond the file size limit
    }
    const lx::reg::Tree again = lx::reg::parseTree(text, "registry.dat");
    LX_FUZZ_CHECK(lx::reg::formatTree(again) == text);
    return 0;
}
