/*
 * Keeps the registry as a tree of Node objects and turns it into file text and back. Every subkey
 * map and value index is keyed by foldName of the name, while the Node or Value keeps the spelling
 * it was created with. formatTree walks the tree depth first with a TreeWriter, writing each key
 * line followed by that key's value lines. parseTree reads the text line by line and keeps the
 * path of the last key line, so relative key lines and value lines attach to the right node.
 */
#include "registry/registry_tree.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace lx::reg {

// ---- the tree ----

namespace {

void checkName(const std::string &name)
{
    // The message quotes only the first 40 bytes of the name, so a long name does not swamp it.
    if (name.size() > kMaxNameBytes)
        throw RegistryError("Имя в реестре длиннее " + std::to_string(kMaxNameBytes) + " байт: \"" +
                            name.substr(0, 40) + "…\"");
}

} // namespace

Node::~Node()
{
    // Each node's children are moved to this vector before the node is freed, so a node is always
    // destroyed with an empty subkeys map and a long chain of keys is freed in a loop, not by
    // recursion.
    std::vector<std::unique_ptr<Node>> pending;
    auto detachChildren = [&pending](Node &node) {
        for (auto &entry : node.subkeys)
            pending.push_back(std::move(entry.second));
        node.subkeys.clear();
    };
    detachChildren(*this);
    while (!pending.empty()) {
        std::unique_ptr<Node> node = std::move(pending.back());
        pending.pop_back();
        detachChildren(*node);
    } // node goes here, childless
}

Value *Node::findValue(const std::string &valueName)
{
    auto it = valueIndex.find(foldName(valueName));
    // values is a std::list, whose iterators stay valid while other elements are added or erased,
    // so the index can hold them directly.
    return it == valueIndex.end() ? nullptr : &*it->second;
}

const Value *Node::findValue(const std::string &valueName) const
{
    return const_cast<Node *>(this)->findValue(valueName);
}

Node *Node::findSubkey(const std::string &keyName) const
{
    auto it = subkeys.find(foldName(keyName));
    return it == subkeys.end() ? nullptr : it->second.get();
}

Node &Node::subkey(const std::string &keyName, bool *created)
{
    // operator[] inserts an empty slot under the folded name when it is missing, and an empty slot
    // marks a new key. subkey("Forms") then subkey("FORMS") return the same node, still named
    // Forms.
    auto &slot = subkeys[foldName(keyName)];
    if (created)
        *created = !slot;
    if (!slot) {
        slot = std::make_unique<Node>();
        slot->name = keyName;
    }
    return *slot;
}

Value &Node::setValue(const std::string &valueName)
{
    std::string folded = foldName(valueName);
    // An existing value is returned as it is, keeping its name, type and data; only a new name is
    // checked against kMaxNameBytes.
    if (auto it = valueIndex.find(folded); it != valueIndex.end())
        return *it->second;
    checkName(valueName);
    values.push_back(Value{valueName, ValueType::String, {}, 0});
    valueIndex.emplace(std::move(folded), std::prev(values.end()));
    return values.back();
}

bool Node::removeValue(const std::string &valueName)
{
    auto it = valueIndex.find(foldName(valueName));
    if (it == valueIndex.end())
        return false;
    values.erase(it->second);
    valueIndex.erase(it);
    return true;
}

bool Node::removeSubkey(const std::string &keyName)
{
    return subkeys.erase(foldName(keyName)) > 0;
}

Node *findNode(const Tree &tree, const std::vector<std::string> &path)
{
    const Node *node = &tree.root;
    for (const std::string &name : path) {
        node = node->findSubkey(name);
        if (!node)
            return nullptr;
    }
    return const_cast<Node *>(node);
}

bool createNode(Tree &tree, const std::vector<std::string> &path, Node **result)
{
    // All limits are checked before the first key is created, so a rejected path leaves the tree
    // unchanged.
    if (path.size() > kMaxKeyDepth)
        throw RegistryError("Раздел реестра глубже " + std::to_string(kMaxKeyDepth) + " уровней");
    for (const std::string &name : path)
        checkName(name);
    bool any = false;
    Node *node = &tree.root;
    for (const std::string &name : path) {
        bool created = false;
        node = &node->subkey(name, &created);
        // With root/A present, the path {"a", "B"} finds A, then creates B, so the call returns
        // true with result at B.
        any = any || created;
    }
    if (result)
        *result = node;
    return any;
}

// ---- writing ----

namespace {

// Length of the valid UTF-8 sequence of two or more bytes starting at i, or 0.
std::size_t utf8SequenceAt(const std::string &s, std::size_t i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t len;
    char32_t c;
    // Lead bytes 0xC0, 0xC1 and those above 0xF4 are refused: the first two only begin overlong
    // forms, the rest code points past 0x10FFFF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        c = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        c = b0 & 0x07;
    } else {
        return 0;
    }
    if (i + len > s.size())
        return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (b & 0x3F);
    }
    // Longer overlong forms are caught after decoding: E0 80 80 decodes to 0, below 0x800, and is
    // refused.
    const bool overlong = (len == 3 && c < 0x800) || (len == 4 && c < 0x10000);
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    if (overlong || surrogate || c > 0x10FFFF)
        return 0;
    return len;
}

// Keys up to this depth are written with their full path, which is what a
// person reading the file expects; deeper ones relative to the key before.
constexpr std::size_t kFullPathDepth = 8;

class TreeWriter
{
public:
    std::string out;

    void writeKeys(const Node &root)
    {
        // Depth-first, parents before their subkeys. The stack holds the
        // children still to visit with the depth they are at.
        std::vector<std::pair<const Node *, std::size_t>> todo;
        pushChildren(todo, root, 1);
        while (!todo.empty()) {
            const auto [node, depth] = todo.back();
            todo.pop_back();
            if (++m_keys > kMaxKeys)
                throw RegistryError("В реестре больше " + std::to_string(kMaxKeys) + " разделов");
            // A node popped at depth d follows its parent, still at index d-2 of m_path, so
            // trimming to d-1 entries and appending leaves the chain down to this node.
            m_path.resize(depth - 1);
            m_path.push_back(node);
            writeKeyLine();
            writeValues(*node);
            pushChildren(todo, *node, depth + 1);
        }
    }

    void writeValues(const Node &node)
    {
        for (const Value &v : node.values) {
            if (v.type == ValueType::String) {
                out += "  sz " + quote(v.name) + " = " + quote(v.text) + '\n';
            } else {
                out += "  dword " + quote(v.name) + " = " + std::to_string(v.number) + '\n';
            }
            // The size is checked after each line, so the text is at most one line past the limit
            // when the exception is thrown.
            checkSize();
        }
    }

private:
    static void pushChildren(std::vector<std::pair<const Node *, std::size_t>> &todo,
                             const Node &node, std::size_t depth)
    {
        // Reversed, so that the subkeys come out in their alphabetical order.
        for (auto it = node.subkeys.rbegin(); it != node.subkeys.rend(); ++it)
            todo.emplace_back(it->second.get(), depth);
    }

    void writeKeyLine()
    {
        out += "key";
        std::size_t from = 0;
        if (m_path.size() > kFullPathDepth) {
            // Up from the previous key line's key to the common parent, then down.
            std::size_t common = 0;
            // The shared prefix stops one short of m_path's end, so the key's own name is always
            // written. After the ten-level key A/…/I/J, the sibling A/…/I/K shares nine levels and
            // is written as key 1 "K". A child of J shares ten levels and is written as key 0
            // followed by its name.
            while (common < m_written.size() && common + 1 < m_path.size() &&
                   m_written[common] == m_path[common])
                ++common;
            out += ' ';
            out += std::to_string(m_written.size() - common);
            from = common;
        }
        for (std::size_t i = from; i < m_path.size(); ++i) {
            out += ' ';
            out += quote(m_path[i]->name);
        }
        out += '\n';
        // Recorded for every key line, full or relative, because the parser measures the next
        // relative line from whichever key line came last.
        m_written = m_path;
        checkSize();
    }

    void checkSize() const
    {
        if (out.size() > kMaxFileBytes)
            throw RegistryError("Файл реестра получился бы больше " +
                                std::to_string(kMaxFileBytes >> 20) + " МБ");
    }

    std::vector<const Node *> m_path;    // the key being written, from the top level down
    std::vector<const Node *> m_written; // the key of the previous key line
    std::size_t m_keys = 0;
};

} // namespace

std::string quote(const std::string &bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x80) {
            // A complete, valid multibyte UTF-8 sequence is copied unchanged; a byte of 0x80 or
            // above that starts none falls through and is escaped.
            if (std::size_t len = utf8SequenceAt(bytes, i)) {
                out.append(bytes, i, len);
                i += len;
                continue;
            }
        }
        switch (b) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // Control bytes, DEL and stray high bytes become two uppercase hex digits, so 0x01 is
            // written as \x01 and a lone 0xFF as \xFF.
            if (b < 0x20 || b >= 0x7F) {
                out += "\\x";
                out += hex[b >> 4];
                out += hex[b & 0x0F];
            } else {
                out += static_cast<char>(b);
            }
        }
        ++i;
    }
    out += '"';
    return out;
}

std::string formatTree(const Tree &tree)
{
    TreeWriter w;
    w.out = "# Lanerix per-user registry. UTF-8 text; inside quotes \\\\ \\\" \\n \\r \\t\n"
            "# and \\xHH stand for single bytes.\n";
    // Root values go under a bare key line, which sends the parser back to the root; a root with
    // no values gets no such line.
    if (!tree.root.values.empty()) {
        w.out += "key\n";
        w.writeValues(tree.root);
    }
    w.writeKeys(tree.root);
    return std::move(w.out);
}

// ---- reading ----

namespace {

class LineReader
{
public:
    // The reader keeps references to the line and source, so both must outlive it; parseTree
    // builds one per line after the line string exists.
    LineReader(const std::string &line, const std::string &source, int number)
        : m_line(line), m_source(source), m_number(number)
    {}

    bool atEnd()
    {
        skipBlanks();
        return m_pos >= m_line.size();
    }

    std::string word()
    {
        skipBlanks();
        std::size_t start = m_pos;
        while (m_pos < m_line.size() && std::isalpha(static_cast<unsigned char>(m_line[m_pos])))
            ++m_pos;
        if (start == m_pos)
            fail("ожидается слово");
        return m_line.substr(start, m_pos - start);
    }

    bool nextIsDigit()
    {
        skipBlanks();
        return m_pos < m_line.size() && std::isdigit(static_cast<unsigned char>(m_line[m_pos]));
    }

    void expect(char c)
    {
        skipBlanks();
        if (m_pos >= m_line.size() || m_line[m_pos] != c)
            fail(std::string("ожидается '") + c + "'");
        ++m_pos;
    }

    std::string quoted()
    {
        skipBlanks();
        if (m_pos >= m_line.size() || m_line[m_pos] != '"')
            fail("ожидается текст в кавычках");
        ++m_pos;
        std::string out;
        while (true) {
            if (m_pos >= m_line.size())
                fail("нет закрывающей кавычки");
            char c = m_line[m_pos++];
            if (c == '"')
                return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_pos >= m_line.size())
                fail("незаконченная escape-последовательность");
            char e = m_line[m_pos++];
            switch (e) {
            case '\\':
                out += '\\';
                break;
            case '"':
                out += '"';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'x': {
                // \x takes exactly two hex digits, both confirmed by p reaching the end of the
                // pair, so \x0A gives the single byte 10 and \x4 followed by a quote fails.
                if (m_pos + 2 > m_line.size())
                    fail("неверная последовательность \\x");
                unsigned value = 0;
                auto [p, ec] =
                    std::from_chars(m_line.data() + m_pos, m_line.data() + m_pos + 2, value, 16);
                if (ec != std::errc() || p != m_line.data() + m_pos + 2)
                    fail("неверная последовательность \\x");
                out += static_cast<char>(value);
                m_pos += 2;
                break;
            }
            default:
                fail(std::string("неизвестная последовательность \\") + e);
            }
        }
    }

    std::int32_t integer()
    {
        skipBlanks();
        const char *first = m_line.data() + m_pos;
        const char *last = m_line.data() + m_line.size();
        long long value = 0;
        auto [p, ec] = std::from_chars(first, last, value, 10);
        if (ec != std::errc() || p == first)
            fail("ожидается число");
        // A DWORD may be written unsigned as well as signed.
        if (value < -2147483648LL || value > 4294967295LL)
            fail("число вне диапазона DWORD");
        m_pos += static_cast<std::size_t>(p - first);
        // Values from 2147483648 to 4294967295 wrap through uint32_t to negatives: 4294967295
        // becomes -1 and 2147483648 becomes INT32_MIN.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }

    [[noreturn]] void fail(const std::string &what) const
    {
        throw RegistryError("Файл реестра \"" + m_source + "\" повреждён (строка " +
                            std::to_string(m_number) + "): " + what);
    }

private:
    void skipBlanks()
    {
        while (m_pos < m_line.size() && (m_line[m_pos] == ' ' || m_line[m_pos] == '\t'))
            ++m_pos;
    }

    const std::string &m_line;
    const std::string &m_source;
    int m_number;
    std::size_t m_pos = 0;
};

} // namespace

Tree parseTree(const std::string &text, const std::string &source)
{
    Tree tree;
    // The key of the last key line, from the root down.
    std::vector<Node *> path{&tree.root};
    std::size_t keys = 0;
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        // A line ends at LF, CR LF or a lone CR.
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // The extra step past an LF that follows a CR keeps CR LF from counting as two lines,
        // which would throw off the line numbers in errors.
        if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
        ++number;

        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        LineReader r(line, source, number);

        const std::string kind = r.word();
        if (kind == "key") {
            if (r.atEnd() || !r.nextIsDigit()) {
                // A key line without a number starts from the root, so a bare key line selects the
                // root itself.
                path.resize(1);
            } else {
                const std::int32_t up = r.integer();
                // up must leave the root on the path: with root/A/B (size 3), key 1 "C" trims to
                // root/A and gives root/A/C, while key 3 is refused.
                if (up < 0 || static_cast<std::size_t>(up) >= path.size())
                    r.fail("нет раздела на столько уровней выше");
                path.resize(path.size() - static_cast<std::size_t>(up));
            }
            while (!r.atEnd()) {
                std::string name = r.quoted();
                // A name with a backslash could not be reached through splitPath, and an empty one
                // would be dropped by it.
                if (name.empty() || name.find('\\') != std::string::npos)
                    r.fail("имя раздела пусто или содержит обратную косую черту");
                if (name.size() > kMaxNameBytes)
                    r.fail("имя раздела длиннее " + std::to_string(kMaxNameBytes) + " байт");
                // Checked before the push: a path of 65 entries already holds 64 levels below the
                // root.
                if (path.size() > kMaxKeyDepth)
                    r.fail("раздел глубже " + std::to_string(kMaxKeyDepth) + " уровней");
                bool created = false;
                path.push_back(&path.back()->subkey(name, &created));
                // Only newly created keys count, so repeating a key line for an existing key does
                // not use up kMaxKeys.
                if (created && ++keys > kMaxKeys)
                    r.fail("больше " + std::to_string(kMaxKeys) + " разделов");
            }
        } else if (kind == "sz" || kind == "dword") {
            std::string name = r.quoted();
            if (name.size() > kMaxNameBytes)
                r.fail("имя значения длиннее " + std::to_string(kMaxNameBytes) + " байт");
            r.expect('=');
            // A value line repeated under one key reuses the value found by folded name; the later
            // line's type and data win, while its position stays that of the first.
            Value &v = path.back()->setValue(name);
            if (kind == "sz") {
                v.type = ValueType::String;
                v.text = r.quoted();
                v.number = 0;
            } else {
                v.type = ValueType::Integer;
                v.number = r.integer();
                v.text.clear();
            }
            if (!r.atEnd())
                r.fail("лишний текст после значения");
        } else {
            r.fail("неизвестный элемент \"" + kind + "\"");
        }
    }
    return tree;
}

} // namespace lx::reg
