// Entries of the database alias list ("[name]=location"): any stored text is
// taken apart, and an entry made from a name and a location without the
// delimiting characters gives them back.
#include "dbadmin/alias_list.h"
#include "fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string entry(lx::fuzz::bytes(data, size));
    (void)lx::dbadmin::AliasName(entry);
    (void)lx::dbadmin::AliasLocation(entry);
    (void)lx::dbadmin::HasDatabaseExtension(entry);

    const std::size_t half = size / 2;
    const std::string name = entry.substr(0, half);
    const std::string location = entry.substr(half);
    if (!lx::dbadmin::HasForbiddenAliasCharacters(name) &&
        !lx::dbadmin::HasForbiddenAliasCharacters(location)) {
        const std::string made = lx::dbadmin::MakeAliasEntry(name, location);
        LX_FUZZ_CHECK(lx::dbadmin::AliasName(made) == name);
        LX_FUZZ_CHECK(lx::dbadmin::AliasLocation(made) == location);
    }
    return 0;
}
