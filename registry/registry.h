#pragma once
// The per-user registry (HKEY_CURRENT_USER) kept in one text file.
//
// Keys form a tree addressed by backslash paths ("Software\\VaskorRF\\LANERIX");
// key and value names compare without regard to letter case but keep the case
// in which they were first written. Values are strings (REG_SZ) or 32-bit
// integers (REG_DWORD).
//
// The file is "registry.dat" in the user's configuration folder, or the file
// named by the environment variable LANERIX_REGISTRY. Several users of the
// same file may run at once: the program and the updater library in one
// process (each with its own copy of this code) and other processes. They
// coordinate only through the file system: every change is a read-modify-write
// under an exclusive lock on "<file>.lock", and the file is replaced as a
// whole by renaming a fully written temporary file over it, so a reader sees
// either the old or the new content, never a part.

#include "common/errors.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace lx::reg {

// A registry failure: an unreadable or unwritable file, a damaged file or one
// beyond the limits, a key or name beyond the limits.
class RegistryError : public lx::Error
{
public:
    using lx::Error::Error;
};

enum class ValueType { String, Integer };

class Key;
struct Tree;

// One registry file. Objects for the same file may exist side by side; each
// keeps its own cache and re-reads the file when another writer replaced it.
class Registry : public std::enable_shared_from_this<Registry>
{
public:
    // A new object of its own for file (as another copy of the library would
    // have). Most code wants currentUser().
    static std::shared_ptr<Registry> create(const std::filesystem::path &file);
    ~Registry();
    Registry(const Registry &) = delete;
    Registry &operator=(const Registry &) = delete;

    // The registry of the current user: LANERIX_REGISTRY when set, else
    // registry.dat in the user's configuration folder. The environment is
    // consulted on every call; objects are shared per file within this copy
    // of the library.
    static std::shared_ptr<Registry> currentUser();
    static std::filesystem::path currentUserFile();

    const std::filesystem::path &file() const { return m_file; }

    // Opens the key at path; with create, missing keys on the way are created,
    // otherwise a missing key gives nullptr. The empty path is the root.
    // Creating a key deeper than 64 levels or with a name longer than 1024
    // bytes throws RegistryError (see registry_tree.h).
    std::unique_ptr<Key> openKey(const std::string &path, bool create);
    bool keyExists(const std::string &path);
    // Deletes the key with all its subkeys and values. False when it did not
    // exist. The root cannot be deleted.
    bool deleteKey(const std::string &path);

    // Runs fn as one unit: the file is locked for the whole call, all changes
    // made through keys of this object are written once at the end, and none
    // of them is kept when fn throws. Nested calls join the outer one. Do not
    // use another Registry object on the same file inside fn: its lock would
    // wait for this one.
    void transaction(const std::function<void()> &fn);

private:
    friend class Key;
    struct State;

    explicit Registry(std::filesystem::path file);
    std::unique_ptr<Key> openKey(const std::vector<std::string> &path, bool create);
    bool deleteKey(const std::vector<std::string> &path);

    // Runs read under the object's mutex on an up-to-date tree.
    void read(const std::function<void(const Tree &)> &fn);
    // Runs change under the lock on an up-to-date tree and writes the file
    // when change returns true.
    void modify(const std::function<bool(Tree &)> &change);

    void refresh();
    void writeFile();
    void invalidate();

    std::filesystem::path m_file;
    std::recursive_mutex m_mutex;
    std::unique_ptr<State> m_state;
};

// An open key. It names the key by its path: a key deleted meanwhile reads as
// empty, and writing to it creates it again.
class Key
{
public:
    Key(std::shared_ptr<Registry> registry, std::vector<std::string> path);

    // Opens a key of the current user's registry (see Registry::currentUser).
    static std::unique_ptr<Key> open(const std::string &path, bool create = true);

    Registry &registry() const { return *m_registry; }
    // The path as it was opened, components joined with backslashes.
    std::string path() const;
    bool exists() const;

    bool valueExists(const std::string &name) const;
    std::optional<ValueType> valueType(const std::string &name) const;
    // nullopt when the value is missing. A value of the other type never
    // fails: an integer reads as its decimal text, a text as the number it
    // spells when it is a whole decimal DWORD, else as missing.
    std::optional<std::string> readString(const std::string &name) const;
    std::optional<std::int32_t> readInteger(const std::string &name) const;
    void writeString(const std::string &name, const std::string &text);
    void writeInteger(const std::string &name, std::int32_t number);
    // False when the value did not exist.
    bool deleteValue(const std::string &name);

    // Names in the order the values were first written.
    std::vector<std::string> valueNames() const;
    // Names in case-insensitive alphabetical order.
    std::vector<std::string> subkeyNames() const;

    // relPath is relative to this key.
    std::unique_ptr<Key> openSubkey(const std::string &relPath, bool create);
    bool deleteSubkey(const std::string &relPath);

private:
    std::shared_ptr<Registry> m_registry;
    std::vector<std::string> m_path;
};

// Splits a backslash path into its names; empty names (a leading, trailing or
// doubled backslash) are skipped.
std::vector<std::string> splitPath(const std::string &path);

// Case folding used for names: ASCII, Latin-1 and Cyrillic letters fold to
// lower case; other bytes stay as they are.
std::string foldName(const std::string &name);

} // namespace lx::reg
