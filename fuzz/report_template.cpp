// A report template file as the program loads it from TEMPLATE (the designer,
// the print of a certificate, lanerix-cli report): parsed, and what was read
// written back as the designer saves it.
#include "certificates/report/report_template.h"
#include "common/errors.h"
#include "fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray xml(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    lx::report::ReportTemplate t;
    try {
        t = lx::report::parseTemplate(xml, QStringLiteral("fuzz.fr3"));
    } catch (const lx::Error &) {
        return 0;
    }
    // What the program writes it reads back, whatever it was read from.
    const QByteArray saved = lx::report::templateXml(t);
    const lx::report::ReportTemplate again =
        lx::report::parseTemplate(saved, QStringLiteral("saved"));
    LX_FUZZ_CHECK(lx::report::templateXml(again) == saved);
    return 0;
}
