/*
 * Loads a parsed classifier into KL_MKB10 within one transaction. BuildMkb10Rows checks that IDs
 * are unique and that parents exist. It then works out each row's depth and level (class, block or
 * code), numbers the classes and gives every row its parent, class number and block.
 * KeepReferencedIds renumbers rows so that IDs stored in BD_HL keep pointing at a row with the
 * same code. ImportMkb10 replaces the whole table, advances the key generator, and commits only if
 * no new dangling reference appeared while it worked.
 */
#include "references/mkb10/mkb10_import.h"

#include "common/errors.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

namespace lx {

namespace {

std::size_t charCount(std::string_view utf8)
{
    // Counts the bytes that are not UTF-8 continuation bytes, that is, the characters.
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char ch) {
        return (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    }));
}

std::string at(int line)
{
    return "Строка " + std::to_string(line) + ": ";
}

enum class Level { Class, Block, Code };

} // namespace

std::vector<Mkb10Row> BuildMkb10Rows(const std::vector<Mkb10FileRow> &file)
{
    // Maps each file ID to its position in the file.
    std::unordered_map<std::int64_t, std::size_t> index;
    for (std::size_t i = 0; i < file.size(); ++i) {
        const auto [it, added] = index.emplace(file[i].id, i);
        // A duplicate ID is refused, and the error names both lines.
        if (!added)
            throw Error(at(file[i].line) + "идентификатор " + std::to_string(file[i].id) +
                        " уже встречался в строке " + std::to_string(file[it->second].line) + ".");
    }
    for (const Mkb10FileRow &r : file)
        if (r.parent && !index.count(*r.parent))
            throw Error(at(r.line) + "родительская запись с идентификатором " +
                        std::to_string(*r.parent) + " не найдена в файле.");

    // Depth of every row (0: class); a walk longer than the file is a loop.
    std::vector<int> depth(file.size(), -1);
    // Rows of the walk whose depth is not yet known.
    std::vector<std::size_t> path;
    for (std::size_t i = 0; i < file.size(); ++i) {
        path.clear();
        std::size_t j = i;
        // The walk stops at a row whose depth is known or at a row with no parent. For A → B → A,
        // the path grows to 3 entries in a file of 2, which is a loop.
        while (depth[j] < 0 && file[j].parent) {
            path.push_back(j);
            if (path.size() > file.size())
                throw Error(at(file[i].line) + "записи ссылаются друг на друга по кругу.");
            j = index.at(*file[j].parent);
        }
        // Example: C a root, B under C, A under B. For i = A, path = [A, B] and j = C gets depth
        // 0, so B gets 1 and A gets 2.
        if (depth[j] < 0)
            depth[j] = 0;
        // path runs from row i up to the row just below j.
        for (std::size_t n = 0; n < path.size(); ++n)
            depth[path[path.size() - 1 - n]] = depth[j] + static_cast<int>(n) + 1;
    }

    std::vector<Level> level(file.size());
    for (std::size_t i = 0; i < file.size(); ++i) {
        const std::string &code = file[i].code;
        // Depth 0 is a class and depth 1 is always a block. Deeper rows are blocks when their code
        // is empty or contains '-', and codes otherwise.
        if (depth[i] == 0)
            level[i] = Level::Class;
        else if (depth[i] == 1 || code.empty() || code.find('-') != std::string::npos)
            level[i] = Level::Block;
        else
            level[i] = Level::Code;
    }

    std::unordered_map<std::int64_t, int> classNo;
    int classes = 0;
    // Classes are numbered 1, 2, … in file order.
    for (std::size_t i = 0; i < file.size(); ++i)
        if (level[i] == Level::Class)
            classNo[file[i].id] = ++classes;

    std::vector<Mkb10Row> rows;
    rows.reserve(file.size());
    for (std::size_t i = 0; i < file.size(); ++i) {
        const Mkb10FileRow &f = file[i];
        Mkb10Row r;
        r.id = f.id;
        r.name = f.name;
        r.line = f.line;
        // The class above, and the innermost block above a code.
        std::size_t cls = i;
        std::optional<std::size_t> block;
        // Walks up to the root; the first block met going up is the innermost. The walk ends
        // because loops were refused above.
        while (file[cls].parent) {
            cls = index.at(*file[cls].parent);
            if (!block && level[cls] == Level::Block)
                block = cls;
        }
        r.noClass = classNo.at(file[cls].id);
        switch (level[i]) {
        case Level::Class:
            // A class's parent is 0, the top.
            r.parent = 0;
            break;
        case Level::Block:
            // A block's parent is its class, even when it sits under another block.
            r.parent = file[cls].id;
            r.noBlock = f.code;
            if (charCount(r.noBlock) > 20)
                throw Error(at(f.line) + "обозначение блока «" + f.code + "» длиннее 20 символов.");
            break;
        case Level::Code:
            // A code's parent is the innermost block above it, else its class; codes above it are
            // skipped.
            r.parent = block ? file[*block].id : file[cls].id;
            r.noBlock = block ? file[*block].code : std::string();
            r.code = f.code;
            if (charCount(r.code) > 10)
                throw Error(at(f.line) + "код «" + f.code + "» длиннее 10 символов.");
            break;
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

void KeepReferencedIds(std::vector<Mkb10Row> &rows, const std::vector<Mkb10Reference> &refs)
{
    // When codes repeat, the first row with that code is the one found.
    std::unordered_map<std::string, std::size_t> byCode;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].code.empty())
            byCode.emplace(rows[i].code, i);

    // Every referenced ID is reserved, including those that point at no row.
    std::set<std::int64_t> reserved;
    for (const Mkb10Reference &ref : refs)
        reserved.insert(ref.id);

    // The ID each file row ends with, by the file's ID (copies come later).
    std::vector<std::optional<std::int64_t>> finalId(rows.size());
    std::vector<Mkb10Row> copies;
    std::vector<std::string> missing;
    for (const Mkb10Reference &ref : refs) {
        if (!ref.exists)
            continue; // nothing to keep: those certificates point at no row already
        // A reference with an empty code cannot be matched and counts as missing.
        const auto it = ref.code.empty() ? byCode.end() : byCode.find(ref.code);
        if (it == byCode.end()) {
            missing.push_back((ref.code.empty() ? "«" + ref.name + "»" : ref.code) + " (ID " +
                              std::to_string(ref.id) + ")");
            continue;
        }
        // The first reference to a code gives that row its ID. Later ones get copies: refs 7 and 9
        // both with code X give X's row ID 7 and add a copy with ID 9.
        if (!finalId[it->second]) {
            finalId[it->second] = ref.id;
        } else {
            Mkb10Row copy = rows[it->second];
            copy.id = ref.id;
            copies.push_back(std::move(copy));
        }
    }
    // Missing references throw before any row is changed, so rows stay as they were.
    if (!missing.empty()) {
        std::string list;
        // At most ten are listed, then the count of the rest.
        for (std::size_t i = 0; i < missing.size() && i < 10; ++i)
            list += (i ? ", " : "") + missing[i];
        if (missing.size() > 10)
            list += " и ещё " + std::to_string(missing.size() - 10);
        throw Error("В файле нет записей, на которые ссылаются листки нетрудоспособности: " + list +
                    ". Классификатор не изменён.");
    }

    // top starts at the highest reserved or file ID. A row whose file ID is reserved by another
    // reference takes a fresh one: with reserved {5} and file IDs 1–8, row 5 becomes 9.
    std::int64_t top = reserved.empty() ? 0 : *reserved.rbegin();
    for (const Mkb10Row &r : rows)
        top = std::max(top, r.id);
    std::unordered_map<std::int64_t, std::int64_t> moved; // the file's ID -> final ID
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!finalId[i])
            finalId[i] = reserved.count(rows[i].id) ? ++top : rows[i].id;
        // Maps each file ID to its final ID, for remapping parents below.
        moved[rows[i].id] = *finalId[i];
    }
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].id = *finalId[i];
    // Copies still hold parents as file IDs, so they are appended before the remap.
    for (Mkb10Row &c : copies)
        rows.push_back(std::move(c));
    for (Mkb10Row &r : rows)
        if (r.parent != 0)
            r.parent = moved.at(r.parent);
}

namespace {

std::vector<Mkb10Reference> readReferences(fb::Transaction &tr)
{
    // The left join leaves m.ID null for a referenced ID with no row; order by 1 puts duplicates
    // of an ID next to each other.
    fb::Statement st(tr, "select distinct h.ID_MKB10, m.ID, m.CODE, m.NAME from BD_HL h\n"
                         "left join KL_MKB10 m on m.ID = h.ID_MKB10\n"
                         "where h.ID_MKB10 is not null order by 1");
    st.execute();
    std::vector<Mkb10Reference> refs;
    while (st.fetch()) {
        Mkb10Reference r;
        r.id = st.int64(0);
        r.exists = !st.isNull(1);
        r.code = st.text(2);
        r.name = st.text(3);
        // Several rows of one ID (a table without its key) count once.
        if (refs.empty() || refs.back().id != r.id)
            refs.push_back(std::move(r));
    }
    return refs;
}

// IDs that certificates refer to and that have no row.
std::set<std::int64_t> danglingReferences(fb::Transaction &tr)
{
    fb::Statement st(tr, "select distinct h.ID_MKB10 from BD_HL h where h.ID_MKB10 is not null\n"
                         "and not exists (select 1 from KL_MKB10 m where m.ID = h.ID_MKB10)");
    st.execute();
    std::set<std::int64_t> ids;
    while (st.fetch())
        ids.insert(st.int64(0));
    return ids;
}

} // namespace

Mkb10ImportResult ImportMkb10(fb::Database &db, const Mkb10File &file)
{
    // Rows are built before the transaction, so file errors throw before the database is touched.
    std::vector<Mkb10Row> rows = BuildMkb10Rows(file.rows);
    Mkb10ImportResult result;
    // Counted before copies are added: parent 0 is a class and an empty code is a block.
    for (const Mkb10Row &r : rows) {
        if (r.parent == 0)
            ++result.classes;
        else if (r.code.empty())
            ++result.blocks;
        else
            ++result.codes;
    }

    fb::Transaction tr(db); // rolled back by its destructor unless committed
    tr.start();
    const std::vector<Mkb10Reference> refs = readReferences(tr);
    // Dangling references found now are tolerated; only ones that appear later stop the import.
    const std::set<std::int64_t> danglingBefore = danglingReferences(tr);
    KeepReferencedIds(rows, refs);
    for (const Mkb10Reference &ref : refs)
        result.keptReferences += ref.exists;

    fb::executeImmediate(tr, "delete from KL_MKB10");
    fb::Statement insert(tr, "insert into KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)\n"
                             "values (:ID, :PARENT, :NAME, :NO_CLASS, :NO_BLOCK, :CODE)");
    std::int64_t top = 0;
    for (const Mkb10Row &r : rows) {
        insert.setInt("ID", r.id);
        insert.setInt("PARENT", r.parent);
        insert.setText("NAME", r.name);
        insert.setInt("NO_CLASS", r.noClass);
        if (r.noBlock.empty())
            insert.setNull("NO_BLOCK");
        else
            insert.setText("NO_BLOCK", r.noBlock);
        if (r.code.empty())
            insert.setNull("CODE");
        else
            insert.setText("CODE", r.code);
        // A database error is reported with the file line of the row; copies carry the line of
        // their source row.
        try {
            insert.execute();
        } catch (const fb::Error &e) {
            throw Error("Строка " + std::to_string(r.line) + ": запись не сохранена: " + e.what());
        }
        top = std::max(top, r.id);
    }
    // New rows added later by the database take keys above the loaded ones.
    const std::int64_t current = fb::nextGeneratorValue(tr, "GEN_KL_MKB10_ID", 0);
    if (top > current)
        fb::nextGeneratorValue(tr, "GEN_KL_MKB10_ID", static_cast<int>(top - current));

    // A certificate stored by another user meanwhile may refer to a row the
    // file does not have.
    for (std::int64_t id : danglingReferences(tr))
        if (!danglingBefore.count(id))
            throw Error("Во время загрузки сохранён листок нетрудоспособности с кодом МКБ-10, "
                        "которого нет в файле (ID " +
                        std::to_string(id) + "). Классификатор не изменён; повторите загрузку.");
    // Commits only after every row is inserted and the recheck has passed.
    tr.commit();
    return result;
}

} // namespace lx
