#pragma once
// The registry held in memory, and its text form in the registry file.
//
// The file is UTF-8 text, one item per line:
//
//   # comment
//   key "Software" "VaskorRF" "LANERIX"
//     sz "BDAlias" = "Main base"
//     dword "LNLeft" = -12
//
// A key line names the key by its path, one quoted name per level; the value
// lines after it belong to that key (values before the first key line belong
// to the root). Inside quotes \\, \", \n, \r, \t and \xHH stand for single
// bytes; the writer escapes control bytes and bytes that are not part of valid
// UTF-8, and writes everything else as it is.

#include "registry/registry.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lx::reg {

struct Value
{
    std::string name;
    ValueType type = ValueType::String;
    std::string text;
    std::int32_t number = 0;
};

struct Node
{
    std::string name;
    std::vector<Value> values;                           // in the order first written
    std::map<std::string, std::unique_ptr<Node>> subkeys; // by folded name

    Value *findValue(const std::string &valueName);
    const Value *findValue(const std::string &valueName) const;
    Node *findSubkey(const std::string &keyName) const;
    // Finds or creates the subkey; created tells which.
    Node &subkey(const std::string &keyName, bool *created = nullptr);
    Value &setValue(const std::string &valueName);
    bool removeValue(const std::string &valueName);
    bool removeSubkey(const std::string &keyName);
};

struct Tree
{
    Node root;
};

Node *findNode(const Tree &tree, const std::vector<std::string> &path);
// Creates every missing key on the path; true when any was created.
bool createNode(Tree &tree, const std::vector<std::string> &path, Node **node);

std::string formatTree(const Tree &tree);
// Throws RegistryError naming source and the line for text that is not a
// registry file.
Tree parseTree(const std::string &text, const std::string &source);

// Quoting of one name or string as the file writes it.
std::string quote(const std::string &bytes);

} // namespace lx::reg
