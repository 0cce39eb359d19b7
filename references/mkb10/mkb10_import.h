#pragma once
// Loading a classifier file into KL_MKB10. The file's tree (classes, blocks,
// possibly blocks within blocks, categories and their subcategories) is laid
// out as the three levels the program shows: a class has PARENT 0, every
// block hangs under its class, every code under the innermost block above it.
// The rows replace the table in one transaction. A row that a certificate
// refers to keeps its ID: the file's row with the same code takes it. A file
// without such a code is refused and nothing changes.

#include "fbdb/fbdb.h"
#include "references/mkb10/mkb10_file.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lx {

// A row of KL_MKB10.
struct Mkb10Row
{
    std::int64_t id = 0;
    std::int64_t parent = 0;
    std::string name;
    int noClass = 0;
    std::string noBlock; // "" stored as null
    std::string code;    // "" stored as null
    int line = 0;        // the file's line it comes from
    bool operator==(const Mkb10Row &) const = default;
};

// Lays the file's rows out as the three levels; IDs are the file's. Classes
// are numbered in the order of the file. Throws lx::Error naming the line for
// a parent missing from the file, a loop of parents, a repeated identifier, or
// a code or block label too long for the table.
std::vector<Mkb10Row> BuildMkb10Rows(const std::vector<Mkb10FileRow> &file);

// A row that certificates refer to, as the table holds it now.
struct Mkb10Reference
{
    std::int64_t id = 0;
    bool exists = false; // false: the certificates already point at no row
    std::string code;
    std::string name;
};

// Gives every referenced ID to the row with the same code (a copy of it when
// two referenced IDs share one code), moves rows whose own ID is referenced by
// another code to new IDs above every ID in use, and follows the moves in the
// parent links. Throws lx::Error listing the referenced rows the file has no
// code for.
void KeepReferencedIds(std::vector<Mkb10Row> &rows, const std::vector<Mkb10Reference> &refs);

struct Mkb10ImportResult
{
    std::size_t classes = 0, blocks = 0, codes = 0;
    std::size_t keptReferences = 0; // referenced IDs carried over
};

// Replaces the rows of KL_MKB10 by the file's in one transaction of db,
// committed at the end; on any failure it is rolled back and the table is as
// it was.
Mkb10ImportResult ImportMkb10(fb::Database &db, const Mkb10File &file);

} // namespace lx
