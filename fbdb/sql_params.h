#pragma once
// Named parameters in SQL text: ":NAME" outside string literals, quoted
// identifiers and comments becomes '?' for the server.

#include <string>
#include <string_view>
#include <vector>

namespace fb {

struct ParsedSql
{
    std::string sql;                // the text with every ":NAME" replaced by '?'
    std::vector<std::string> names; // one per '?', in order, as written (without ':')
};

// Statements that define stored code (CREATE/ALTER/RECREATE ...) are left
// as they are: their ":NAME" are the code's own variables. In EXECUTE BLOCK
// only the header before AS takes parameters. A bare '?' raises fb::Error,
// as it could not be bound by name.
ParsedSql parseNamedParams(std::string_view sql);

} // namespace fb
