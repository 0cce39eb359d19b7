// The gateway's pages: the answer to an upload (an identifier or an error
// message) and the state page, read in upper case, shown in its code page and
// kept in Windows-1251 as the ".err" file.
#include "encoding/encoding.h"
#include "fuzz/support/fuzz_support.h"
#include "gateway/gateway_transport.h"
#include "gateway/receipt_view.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string page(lx::fuzz::bytes(data, size));
    const lx::gateway::UploadAnswer answer = lx::gateway::ParseUploadAnswer(page);
    if (answer.kind == lx::gateway::UploadAnswer::Identifier)
        (void)lx::gateway::isWholeIdentifier(answer.text);
    else if (answer.kind == lx::gateway::UploadAnswer::Unknown)
        LX_FUZZ_CHECK(answer.text.empty());
    (void)lx::enc::upperUtf8(page);
    (void)lx::gateway::pageIsUtf8(page);
    (void)lx::enc::utf8ToCp1251(page);
    return 0;
}
