// The SQL script splitter of update packages and database creation: any text
// is split or refused with a parse error. Every INPUT names the script itself,
// so the limits on nested and repeated includes are reached too.
#include "fbdb/sql_script.h"
#include "fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(lx::fuzz::bytes(data, size));
    const fb::IncludeResolver resolver = [&](const std::string &name, const std::string &) {
        return std::optional<fb::ScriptSource>(fb::ScriptSource{name, text});
    };
    try {
        for (const fb::ScriptStatement &s : fb::splitScript(text, resolver, "update.sql")) {
            LX_FUZZ_CHECK(s.line >= 0);
            if (s.kind == fb::ScriptStatement::Kind::Sql)
                (void)fb::isDdlStatement(s.text);
        }
    } catch (const fb::ScriptError &e) {
        LX_FUZZ_CHECK(e.isParseError());
    }
    return 0;
}
