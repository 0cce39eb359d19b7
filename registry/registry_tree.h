#pragma once
// The registry held in memory, and its text form in the registry file.
//
// The file is UTF-8 text, one item per line (LF, CR LF or CR ends a line):
//
//   # comment
//   key "Software" "VaskorRF" "LANERIX"
//     sz "BDAlias" = "Main base"
//     dword "LNLeft" = -12
//   key 0 "FORMS"
//
// A key line names the key by its path, one quoted name per level; the value
// lines after it belong to that key (values before the first key line belong
// to the root). A key line whose first word is a number n starts n levels
// above the key of the previous key line ("key 0 ..." goes below it): the
// writer uses it for deep keys, so a line never repeats a long path. Inside
// quotes \\, \", \n, \r, \t and \xHH stand for single bytes; the writer escapes
// control bytes and bytes that are not part of valid UTF-8, and writes
// everything else as it is.
//
// A file beyond the limits below is not understood, as a damaged one is.

#include "registry/registry.h"

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace lx::reg {

// Limits on what the file and the program may hold. The program's own keys
// are five levels deep with short names; the limits are far above any real
// use and keep a crafted or runaway file within bounded time and memory.
inline constexpr std::size_t kMaxKeyDepth = 64;
inline constexpr std::size_t kMaxNameBytes = 1024;      // a key or value name
inline constexpr std::size_t kMaxFileBytes = 16u << 20; // the whole file
inline constexpr std::size_t kMaxKeys = 100000;         // keys in the file

struct Value
{
    std::string name;
    ValueType type = ValueType::String;
    std::string text;
    std::int32_t number = 0;
};

struct Node
{
    Node() = default;
    // Deep trees are taken apart level by level, never by recursion.
    ~Node();
    Node(Node &&) = default;
    Node &operator=(Node &&) = default;

    std::string name;
    std::list<Value> values; // in the order first written
    std::unordered_map<std::string, std::list<Value>::iterator> valueIndex; // by folded name
    std::map<std::string, std::unique_ptr<Node>> subkeys;                   // by folded name

    Value *findValue(const std::string &valueName);
    const Value *findValue(const std::string &valueName) const;
    Node *findSubkey(const std::string &keyName) const;
    // Finds or creates the subkey; created tells which.
    Node &subkey(const std::string &keyName, bool *created = nullptr);
    // Finds or creates the value; a new name longer than kMaxNameBytes throws
    // RegistryError.
    Value &setValue(const std::string &valueName);
    bool removeValue(const std::string &valueName);
    bool removeSubkey(const std::string &keyName);
};

struct Tree
{
    Node root;
};

Node *findNode(const Tree &tree, const std::vector<std::string> &path);
// Creates every missing key on the path; true when any was created. A path
// deeper than kMaxKeyDepth or a name longer than kMaxNameBytes throws
// RegistryError and changes nothing.
bool createNode(Tree &tree, const std::vector<std::string> &path, Node **node);

// Throws RegistryError when the text would exceed kMaxFileBytes.
std::string formatTree(const Tree &tree);
// Throws RegistryError naming source and the line for text that is not a
// registry file or is beyond the limits.
Tree parseTree(const std::string &text, const std::string &source);

// Quoting of one name or string as the file writes it.
std::string quote(const std::string &bytes);

} // namespace lx::reg
