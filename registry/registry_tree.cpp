#include "registry/registry_tree.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace lx::reg {

// ---- the tree ----

Value *Node::findValue(const std::string &valueName)
{
    const std::string folded = foldName(valueName);
    for (Value &v : values)
        if (foldName(v.name) == folded)
            return &v;
    return nullptr;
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
    if (Value *v = findValue(valueName))
        return *v;
    values.push_back(Value{valueName, ValueType::String, {}, 0});
    return values.back();
}

bool Node::removeValue(const std::string &valueName)
{
    const std::string folded = foldName(valueName);
    auto it = std::find_if(values.begin(), values.end(),
                           [&](const Value &v) { return foldName(v.name) == folded; });
    if (it == values.end())
        return false;
    values.erase(it);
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
    bool any = false;
    Node *node = &tree.root;
    for (const std::string &name : path) {
        bool created = false;
        node = &node->subkey(name, &created);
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
    const bool overlong = (len == 3 && c < 0x800) || (len == 4 && c < 0x10000);
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    if (overlong || surrogate || c > 0x10FFFF)
        return 0;
    return len;
}

void writeKeyLine(std::string &out, const std::vector<const Node *> &path)
{
    out += "key";
    for (const Node *n : path) {
        out += ' ';
        out += quote(n->name);
    }
    out += '\n';
}

void writeValues(std::string &out, const Node &node)
{
    for (const Value &v : node.values) {
        if (v.type == ValueType::String) {
            out += "  sz " + quote(v.name) + " = " + quote(v.text) + '\n';
        } else {
            out += "  dword " + quote(v.name) + " = " + std::to_string(v.number) + '\n';
        }
    }
}

void writeNode(std::string &out, std::vector<const Node *> &path, const Node &node)
{
    for (const auto &entry : node.subkeys) {
        const Node &child = *entry.second;
        path.push_back(&child);
        writeKeyLine(out, path);
        writeValues(out, child);
        writeNode(out, path, child);
        path.pop_back();
    }
}

} // namespace

std::string quote(const std::string &bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x80) {
            if (std::size_t len = utf8SequenceAt(bytes, i)) {
                out.append(bytes, i, len);
                i += len;
                continue;
            }
        }
        switch (b) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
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
    std::string out =
        "# Lanerix per-user registry. UTF-8 text; inside quotes \\\\ \\\" \\n \\r \\t\n"
        "# and \\xHH stand for single bytes.\n";
    if (!tree.root.values.empty()) {
        out += "key\n";
        writeValues(out, tree.root);
    }
    std::vector<const Node *> path;
    writeNode(out, path, tree.root);
    return out;
}

// ---- reading ----

namespace {

class LineReader
{
public:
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
            case '\\': out += '\\'; break;
            case '"': out += '"'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'x': {
                if (m_pos + 2 > m_line.size())
                    fail("неверная последовательность \\x");
                unsigned value = 0;
                auto [p, ec] = std::from_chars(m_line.data() + m_pos, m_line.data() + m_pos + 2,
                                               value, 16);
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
    Node *current = &tree.root;
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();

        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        LineReader r(line, source, number);

        const std::string kind = r.word();
        if (kind == "key") {
            std::vector<std::string> path;
            while (!r.atEnd()) {
                std::string name = r.quoted();
                if (name.empty() || name.find('\\') != std::string::npos)
                    r.fail("имя раздела пусто или содержит обратную косую черту");
                path.push_back(std::move(name));
            }
            createNode(tree, path, &current);
        } else if (kind == "sz" || kind == "dword") {
            std::string name = r.quoted();
            r.expect('=');
            Value &v = current->setValue(name);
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
