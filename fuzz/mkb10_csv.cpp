// The ICD-10 classifier import: the bytes of a CSV file are parsed into rows
// or refused with lx::Error.
#include "common/errors.h"
#include "fuzz/support/fuzz_support.h"
#include "references/mkb10/mkb10_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    try {
        const lx::Mkb10File file = lx::ParseMkb10File(lx::fuzz::bytes(data, size));
        for (const lx::Mkb10FileRow &row : file.rows)
            LX_FUZZ_CHECK(row.line >= 1);
    } catch (const lx::Error &) {
    }
    return 0;
}
