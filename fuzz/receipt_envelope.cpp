// A receipt as it arrives from the fund: the enveloped message read up to its
// recipients and encrypted content, then decrypted and verified when it is
// for the institution.
#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/receipt_parties.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    (void)lx::fuzz::receiptParties();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // fmemopen refuses an empty buffer; an empty file reads the same way.
    static char empty = 0;
    std::FILE *in =
        size ? fmemopen(const_cast<std::uint8_t *>(data), size, "rb") : fmemopen(&empty, 1, "r");
    if (!in)
        return 0;
    if (!size)
        (void)std::fgetc(in);
    lx::fuzz::readReceipt(in);
    std::fclose(in);
    return 0;
}
