// A KLADR dBase file as the classifier import reads it: the table opened from
// the file, every record read, and each code split and each text converted as
// the import does before its insert. A bad record ends the import with
// lx::Error, and so it ends the reading here.
#include "address/kladr_table.h"
#include "address/kladr_import.h"
#include "common/errors.h"
#include "encoding/encoding.h"
#include "fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto file = lx::fuzz::scratch() / "KLADR.DBF";
    lx::fuzz::writeFile(file, lx::fuzz::bytes(data, size));
    try {
        lx::address::TKladrTable table(file);
        (void)table.LastUpdate();
        lx::address::TKladrRawRecord r;
        for (int i = 0; i < table.RecordCount(); ++i) {
            if (!table.Read(i, r))
                continue;
            (void)lx::address::KladrLevel(r.code);
            (void)lx::address::SplitKladrCode(r.code);
            for (const std::string *text : {&r.code, &r.name, &r.socr, &r.index, &r.gninmb}) {
                (void)lx::enc::cp866ToUtf8(*text);
                (void)lx::enc::cp1251ToUtf8(*text);
            }
            (void)lx::address::KladrActuality(r.code);
        }
    } catch (const lx::Error &) {
    }
    return 0;
}
