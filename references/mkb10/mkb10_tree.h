#pragma once
// The ICD-10 classifier as the tree window shows it: classes, the blocks under
// them and the codes under the blocks, read from KL_MKB10 by one union query.
// Codes that the classifier window leaves out of the tree (codes withdrawn
// from use) are still offered by the certificate editor's pick list.

#include "fbdb/fbdb.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lx {

struct Mkb10TreeRow
{
    std::int64_t id = 0;
    std::int64_t parent = 0;
    std::string name;
    std::optional<std::int64_t> noClass;
    std::string noBlock;
    std::string code;
};

// Texts a code must not contain anywhere to appear in the tree.
const std::vector<std::string_view> &Mkb10TreeExclusions();

// The select of qryklMKB10: the three levels, ordered by class, block and code.
std::string Mkb10TreeSql();

// Runs the tree select in tr.
std::vector<Mkb10TreeRow> ReadMkb10Tree(fb::Transaction &tr);

} // namespace lx
