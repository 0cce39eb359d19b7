// The register file import up to the database: the XML is read (no DTD, size
// and depth limits) and every element of every row is put into a certificate
// record as the import does.
#include "exchange/register_import.h"
#include "certificates/certificate_record.h"
#include "common/errors.h"
#include "fuzz/support/fuzz_support.h"

#include <libxml/parser.h>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    xmlInitParser();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    lx::RegisterFileContent content;
    try {
        content = lx::ReadRegisterContent(std::string(lx::fuzz::bytes(data, size)));
    } catch (const lx::Error &) {
        return 0;
    }
    // A value that does not suit its column ends the import with lx::Error, as
    // the import itself does.
    try {
        for (const auto &row : content.rows) {
            lx::CertificateRecord record;
            for (const auto &[name, text] : row)
                if (const auto col = lx::FindCertificateColumn(name))
                    record.setFromText(*col, text);
        }
    } catch (const lx::Error &) {
    }
    return 0;
}
