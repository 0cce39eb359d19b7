// The fund service's answer to a certificate sent online, read as the send
// does: the answer applied to the certificate (refusal, new number, closed
// flag, a fault), then the whole answer decoded by element names.
#include "common/errors.h"
#include "common/messages.h"
#include "exchange/soap_send.h"
#include "fuzz/support/fuzz_support.h"

#include <libxml/parser.h>

namespace {

// Counts what the answer does to the certificate.
struct Target : lx::soap::IAnswerTarget
{
    int saves = 0, resumes = 0;
    void SetLnCode(const std::string &) override {}
    void SetClosed() override {}
    bool Save() override
    {
        ++saves;
        return true;
    }
    void ResumeEditing() override { ++resumes; }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    xmlInitParser();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string answer(lx::fuzz::bytes(data, size));
    const lx::soap::AnswerReading reading = lx::soap::ReadServiceAnswer(answer);
    Target target;
    lx::RecordingMessages messages(lx::RecordingMessages::Mode::Lenient);
    try {
        lx::soap::ApplyAnswer(answer, target, messages);
    } catch (const lx::Error &) {
    }
    // However the answer ends, the certificate goes back into editing once,
    // and a refusal or no answer saves nothing.
    LX_FUZZ_CHECK(target.resumes == 1);
    const bool saves = reading.kind != lx::soap::AnswerKind::Empty &&
                       reading.kind != lx::soap::AnswerKind::Refused;
    LX_FUZZ_CHECK(target.saves == (saves ? 1 : 0));
    try {
        (void)lx::soap::ReadAnswer(answer);
        (void)lx::soap::ReadMessage(answer);
    } catch (const lx::Error &) {
    }
    return 0;
}
