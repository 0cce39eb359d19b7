/*
 * Keeps one registry file's tree cached per Registry object and reaches it through read, modify
 * and transaction. read refreshes the cache and runs a reader under the object's mutex. modify
 * wraps a change in transaction, which takes the file lock, refreshes, runs the change and, when
 * the state was marked dirty, writes the whole tree through writeFile. refresh compares the path's
 * stat with that of the descriptor kept open since the last read or write, and parses again only
 * when they differ; a failure part way through calls invalidate so the next call starts from the
 * file. Key holds a shared Registry and a path, and turns each getter or setter into one read or
 * modify call.
 */
#include "registry/registry.h"

#include "platform/platform.h"
#include "registry/registry_tree.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace lx::reg {

namespace {

// Turns an errno value into the system's message text.
std::string errnoText(int err)
{
    return std::error_code(err, std::system_category()).message();
}

// Always throws; the message is what, then the quoted path, a colon and the errno text.
[[noreturn]] void fail(const std::string &what, const fs::path &file, int err)
{
    throw RegistryError(what + " \"" + file.string() + "\": " + errnoText(err));
}

// The exclusive lock on "<file>.lock" for one read-modify-write. flock locks
// belong to the open file, so two copies of this code in one process exclude
// each other as two processes do.
class FileLock
{
public:
    // The folder is created first so the lock file can be made before the registry file exists; a
    // failed create_directories is ignored here and shows up as the open failure below.
    explicit FileLock(const fs::path &file)
    {
        const fs::path lockFile = fs::path(file.string() + ".lock");
        std::error_code ec;
        if (file.has_parent_path())
            fs::create_directories(file.parent_path(), ec);
        // Mode 0600 keeps the lock file to the user; O_CLOEXEC keeps child processes from
        // inheriting the descriptor and with it the lock.
        m_fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0)
            fail("Не удалось открыть файл блокировки реестра", lockFile, errno);
        // Blocks until the lock is granted; an interrupting signal only retries, any other error
        // closes the descriptor and throws.
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                // errno is saved before close, which may overwrite it.
                const int err = errno;
                ::close(m_fd);
                fail("Не удалось заблокировать файл реестра", lockFile, err);
            }
        }
    }
    // Closing the descriptor releases the lock, so the lock lasts exactly as long as the object.
    ~FileLock() { ::close(m_fd); }
    // Copies are deleted: a copy would close the same descriptor twice.
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

private:
    int m_fd = -1;
};

// Nanoseconds count too, so two writes of equal size within one second still differ when the file
// system keeps finer times.
bool sameTime(const struct timespec &a, const struct timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// write may store fewer bytes than asked; the loop goes on from done until all of text is written,
// e.g. 100000 bytes as 65536 and then 34464.
void writeAll(int fd, const std::string &text, const fs::path &file)
{
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("Не удалось записать файл реестра", file, errno);
        }
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

// What one Registry object knows about its file.
struct Registry::State
{
    // The parsed content; it means something only while loaded is true.
    Tree tree;
    bool loaded = false; // tree mirrors the file identified by heldFd/heldStat
    // The file last read or written, kept open: while it is open its inode
    // cannot be reused, so an equal inode on the path means an unchanged file
    // (writers never change the file in place, they rename a new one over it).
    int heldFd = -1;
    // fstat of heldFd taken when that descriptor was read or written; refresh compares device,
    // inode, size and modification time with it.
    struct stat heldStat
    {
    };
    // While depth is above zero the file lock is held and refresh does nothing.
    int depth = 0;      // transaction nesting
    bool dirty = false; // changes not yet written

    // Closes the kept descriptor, if any; the tree and loaded are left for the caller to set.
    void release()
    {
        if (heldFd >= 0)
            ::close(heldFd);
        heldFd = -1;
    }
};

Registry::Registry(fs::path file) : m_file(std::move(file)), m_state(std::make_unique<State>()) {}

Registry::~Registry()
{
    m_state->release();
}

// The path is made absolute once here, so later changes of the current folder do not move the
// file; new is used because the constructor is private.
std::shared_ptr<Registry> Registry::create(const fs::path &file)
{
    return std::shared_ptr<Registry>(new Registry(fs::absolute(file)));
}

fs::path Registry::currentUserFile()
{
    const char *env = std::getenv("LANERIX_REGISTRY");
    // An unset or empty variable falls back to the default file.
    if (!env || !*env)
        return platform::userConfigFolder() / "registry.dat";
    // A relative name is taken against the folder current when it was first
    // seen: the program and the updater change the current folder later.
    static std::mutex mutex;
    // Keyed by the variable's text, so a changed value is resolved afresh while an unchanged one
    // keeps its first absolute form.
    static std::map<std::string, fs::path> resolved;
    std::lock_guard guard(mutex);
    auto [it, inserted] = resolved.try_emplace(env);
    if (inserted)
        it->second = fs::absolute(env);
    return it->second;
}

// One shared object per file is handed out for as long as any user holds it.
std::shared_ptr<Registry> Registry::currentUser()
{
    static std::mutex mutex;
    static std::map<fs::path, std::weak_ptr<Registry>> open;

    const fs::path file = currentUserFile();
    std::lock_guard guard(mutex);
    // Expired entries are swept on each call so the map does not keep dead objects' files.
    for (auto it = open.begin(); it != open.end();)
        it = it->second.expired() ? open.erase(it) : std::next(it);
    // open[file] inserts an empty weak pointer for a new file; lock then gives null and a fresh
    // object is made below.
    if (auto existing = open[file].lock())
        return existing;
    auto reg = create(file);
    open[file] = reg;
    return reg;
}

// Forgets the cache and the kept descriptor, so the next refresh reads the file in full.
void Registry::invalidate()
{
    m_state->release();
    m_state->tree = Tree{};
    m_state->loaded = false;
}

void Registry::refresh()
{
    State &s = *m_state;
    if (s.depth > 0)
        return; // inside a transaction the lock keeps the tree current

    struct stat st
    {
    };
    // A missing file is an empty registry, not an error.
    if (::stat(m_file.c_str(), &st) != 0) {
        if (errno != ENOENT)
            fail("Не удалось прочитать файл реестра", m_file, errno);
        // An empty tree already loaded for a missing file is left as it is; only a tree not yet
        // loaded or one that mirrored a now vanished file is replaced.
        if (!s.loaded || s.heldFd >= 0) {
            s.release();
            s.tree = Tree{};
            s.loaded = true;
        }
        return;
    }
    // All four must match the kept file's; any difference, such as a new inode after another
    // writer's rename, leads to a full read.
    if (s.loaded && s.heldFd >= 0 && st.st_dev == s.heldStat.st_dev &&
        st.st_ino == s.heldStat.st_ino && st.st_size == s.heldStat.st_size &&
        sameTime(st.st_mtim, s.heldStat.st_mtim))
        return;

    // The fstat of this descriptor, not the earlier stat, is stored, so the kept stat belongs
    // exactly to the content read through it.
    const int fd = ::open(m_file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) { // removed between stat and open
            s.release();
            s.tree = Tree{};
            s.loaded = true;
            return;
        }
        fail("Не удалось открыть файл реестра", m_file, errno);
    }
    struct stat fst
    {
    };
    std::string text;
    if (::fstat(fd, &fst) == 0) {
        char buf[65536];
        while (true) {
            // The size is checked before each read, so reading stops at most one buffer past the
            // limit; the message gives the limit in megabytes (bytes shifted right by 20).
            if (text.size() > kMaxFileBytes) {
                ::close(fd);
                // invalidate drops the old cache too, so a failed read never leaves a stale tree
                // marked loaded.
                invalidate();
                throw RegistryError("Файл реестра \"" + m_file.string() + "\" повреждён: больше " +
                                    std::to_string(kMaxFileBytes >> 20) + " МБ");
            }
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                const int err = errno;
                ::close(fd);
                invalidate();
                fail("Не удалось прочитать файл реестра", m_file, err);
            }
            if (n == 0)
                break;
            text.append(buf, static_cast<std::size_t>(n));
        }
    } else {
        const int err = errno;
        ::close(fd);
        invalidate();
        fail("Не удалось прочитать файл реестра", m_file, err);
    }

    // Parsing into a local tree leaves the cache untouched until the parse succeeds.
    Tree tree;
    try {
        tree = parseTree(text, m_file.string());
    } catch (...) {
        ::close(fd);
        invalidate();
        throw;
    }
    // The previous descriptor is closed only now that the new content is parsed; fd then stays
    // open to pin the inode.
    s.release();
    s.tree = std::move(tree);
    s.heldFd = fd;
    s.heldStat = fst;
    s.loaded = true;
}

void Registry::writeFile()
{
    State &s = *m_state;
    const fs::path temp = fs::path(m_file.string() + ".tmp");
    const std::string text = formatTree(s.tree);

    // The lock is held, so no other writer uses the temporary name; a file
    // left there by a writer that died is simply overwritten.
    const int fd =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        fail("Не удалось создать временный файл реестра", temp, errno);
    try {
        writeAll(fd, text, temp);
        // Flushing before the rename keeps a crash from leaving the file's name on a file whose
        // data never reached the disk.
        if (::fsync(fd) != 0)
            fail("Не удалось записать файл реестра", temp, errno);
        if (::rename(temp.c_str(), m_file.c_str()) != 0)
            fail("Не удалось заменить файл реестра", m_file, errno);
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        // On any failure the temporary file is removed and the cache is left for the caller to
        // drop.
        throw;
    }
    // Make the rename itself durable.
    const fs::path folder = m_file.has_parent_path() ? m_file.parent_path() : fs::path(".");
    // A failure to open or sync the folder is ignored; the new content is already in place.
    if (int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }

    struct stat st
    {
    };
    // fd now refers to the renamed file, so its fstat matches what refresh will find on the path
    // and the written tree needs no new read.
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        invalidate(); // the file is written; it will simply be read again
        return;
    }
    s.release();
    s.heldFd = fd;
    s.heldStat = st;
    s.loaded = true;
}

void Registry::transaction(const std::function<void()> &fn)
{
    std::lock_guard guard(m_mutex);
    State &s = *m_state;
    // A nested call runs under the outer lock; depth is restored on both exits and nothing is
    // written until the outermost call ends.
    if (s.depth > 0) {
        ++s.depth;
        try {
            fn();
        } catch (...) {
            --s.depth;
            throw;
        }
        --s.depth;
        return;
    }

    // The lock comes before refresh, so fn changes the latest file and no other writer can replace
    // it before writeFile.
    FileLock lock(m_file);
    refresh();
    s.depth = 1;
    // dirty is reset so that only this unit's changes decide whether the file is written.
    s.dirty = false;
    try {
        fn();
    } catch (...) {
        s.depth = 0;
        // A unit that changed nothing keeps its cache, which still matches the file.
        if (s.dirty)
            invalidate(); // forget the changes of the failed unit
        s.dirty = false;
        throw;
    }
    s.depth = 0;
    // dirty is cleared before writing, so a failed write does not carry the flag into the next
    // unit.
    if (s.dirty) {
        s.dirty = false;
        try {
            writeFile();
        } catch (...) {
            // After a failed write the changes in memory are dropped and the next call reads the
            // file again.
            invalidate();
            throw;
        }
    }
}

// Takes only the object's mutex, not the file lock: because files are replaced whole by rename, a
// reader sees a complete file without waiting for writers.
void Registry::read(const std::function<void(const Tree &)> &fn)
{
    std::lock_guard guard(m_mutex);
    refresh();
    fn(m_state->tree);
}

// change reports whether it altered the tree; returning false spares a write for a change that
// does nothing, as the setters below do.
void Registry::modify(const std::function<bool(Tree &)> &change)
{
    transaction([&] {
        if (change(m_state->tree))
            m_state->dirty = true;
    });
}

// With create the missing keys are made in one transaction; without it the key is only looked up.
// shared_from_this needs the object to be owned by a shared_ptr, as create and currentUser
// arrange.
std::unique_ptr<Key> Registry::openKey(const std::vector<std::string> &path, bool create)
{
    if (create) {
        modify([&](Tree &tree) { return createNode(tree, path, nullptr); });
    } else {
        bool found = false;
        read([&](const Tree &tree) { found = findNode(tree, path) != nullptr; });
        if (!found)
            return nullptr;
    }
    return std::make_unique<Key>(shared_from_this(), path);
}

std::unique_ptr<Key> Registry::openKey(const std::string &path, bool create)
{
    return openKey(splitPath(path), create);
}

bool Registry::keyExists(const std::string &path)
{
    bool found = false;
    const auto names = splitPath(path);
    read([&](const Tree &tree) { found = findNode(tree, names) != nullptr; });
    return found;
}

bool Registry::deleteKey(const std::vector<std::string> &path)
{
    // An empty path names the root.
    if (path.empty())
        throw RegistryError("Корневой раздел реестра нельзя удалить");
    bool existed = false;
    modify([&](Tree &tree) {
        // The key is removed from its parent's subkeys; a missing parent or key leaves the tree
        // unchanged and returns false, so nothing is written.
        std::vector<std::string> parentPath(path.begin(), path.end() - 1);
        Node *parent = findNode(tree, parentPath);
        existed = parent && parent->removeSubkey(path.back());
        return existed;
    });
    return existed;
}

bool Registry::deleteKey(const std::string &path)
{
    return deleteKey(splitPath(path));
}

// ---- Key ----

Key::Key(std::shared_ptr<Registry> registry, std::vector<std::string> path)
    : m_registry(std::move(registry)), m_path(std::move(path))
{}

std::unique_ptr<Key> Key::open(const std::string &path, bool create)
{
    return Registry::currentUser()->openKey(path, create);
}

// E.g. {"Software", "App"} gives "Software\App"; the empty path gives an empty string.
std::string Key::path() const
{
    std::string out;
    for (const auto &name : m_path) {
        if (!out.empty())
            out += '\\';
        out += name;
    }
    return out;
}

bool Key::exists() const
{
    bool found = false;
    m_registry->read([&](const Tree &tree) { found = findNode(tree, m_path) != nullptr; });
    return found;
}

// nullopt both for a missing key and for a missing value.
std::optional<ValueType> Key::valueType(const std::string &name) const
{
    std::optional<ValueType> type;
    m_registry->read([&](const Tree &tree) {
        if (const Node *node = findNode(tree, m_path))
            if (const Value *v = node->findValue(name))
                type = v->type;
    });
    return type;
}

bool Key::valueExists(const std::string &name) const
{
    return valueType(name).has_value();
}

namespace {

// A value stored with the other type is read as the same setting would be
// read by a person: a number as its decimal text, a text that is a whole
// decimal DWORD as that number. Any other text is no number: the reader's
// default applies, as for a missing value.
std::optional<std::int32_t> integerOfText(const std::string &text)
{
    // Accepts the range of both a signed and an unsigned DWORD and keeps its 32-bit pattern:
    // "4294967295" and "-1" both give -1, "4294967296" gives nullopt. A leading "+" or space,
    // trailing text or an empty text fail.
    long long value = 0;
    const char *first = text.data();
    const char *last = first + text.size();
    auto [p, ec] = std::from_chars(first, last, value, 10);
    if (ec != std::errc() || p != last || p == first)
        return std::nullopt;
    if (value < -2147483648LL || value > 4294967295LL)
        return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

} // namespace

std::optional<std::string> Key::readString(const std::string &name) const
{
    std::optional<std::string> result;
    m_registry->read([&](const Tree &tree) {
        const Node *node = findNode(tree, m_path);
        const Value *v = node ? node->findValue(name) : nullptr;
        if (!v)
            return;
        // An integer reads as its signed decimal text, so a DWORD 4294967295 stored as -1 reads
        // back as "-1".
        result = v->type == ValueType::String ? v->text : std::to_string(v->number);
    });
    return result;
}

std::optional<std::int32_t> Key::readInteger(const std::string &name) const
{
    std::optional<std::int32_t> result;
    m_registry->read([&](const Tree &tree) {
        const Node *node = findNode(tree, m_path);
        const Value *v = node ? node->findValue(name) : nullptr;
        if (!v)
            return;
        result = v->type == ValueType::Integer ? std::optional(v->number) : integerOfText(v->text);
    });
    return result;
}

// createNode makes the key's path again if it was deleted meanwhile; writing the same string again
// returns false, so the file is not rewritten.
void Key::writeString(const std::string &name, const std::string &text)
{
    m_registry->modify([&](Tree &tree) {
        Node *node = nullptr;
        createNode(tree, m_path, &node);
        if (const Value *old = node->findValue(name);
            old && old->type == ValueType::String && old->text == text)
            return false;
        Value &v = node->setValue(name);
        v.type = ValueType::String;
        v.text = text;
        // The number is zeroed so the value keeps no trace of an earlier integer.
        v.number = 0;
        return true;
    });
}

void Key::writeInteger(const std::string &name, std::int32_t number)
{
    m_registry->modify([&](Tree &tree) {
        Node *node = nullptr;
        createNode(tree, m_path, &node);
        if (const Value *old = node->findValue(name);
            old && old->type == ValueType::Integer && old->number == number)
            return false;
        Value &v = node->setValue(name);
        v.type = ValueType::Integer;
        v.number = number;
        // The text is cleared so the value keeps no trace of an earlier string.
        v.text.clear();
        return true;
    });
}

bool Key::deleteValue(const std::string &name)
{
    bool existed = false;
    m_registry->modify([&](Tree &tree) {
        Node *node = findNode(tree, m_path);
        // A missing key or value changes nothing, so no write follows.
        existed = node && node->removeValue(name);
        return existed;
    });
    return existed;
}

std::vector<std::string> Key::valueNames() const
{
    std::vector<std::string> names;
    m_registry->read([&](const Tree &tree) {
        if (const Node *node = findNode(tree, m_path))
            for (const Value &v : node->values)
                names.push_back(v.name);
    });
    return names;
}

std::vector<std::string> Key::subkeyNames() const
{
    std::vector<std::string> names;
    m_registry->read([&](const Tree &tree) {
        if (const Node *node = findNode(tree, m_path))
            for (const auto &entry : node->subkeys)
                names.push_back(entry.second->name);
    });
    return names;
}

// relPath is split and appended to this key's path, so an empty relPath opens the same key and
// extra backslashes are ignored.
std::unique_ptr<Key> Key::openSubkey(const std::string &relPath, bool create)
{
    std::vector<std::string> path = m_path;
    for (auto &name : splitPath(relPath))
        path.push_back(std::move(name));
    return m_registry->openKey(path, create);
}

bool Key::deleteSubkey(const std::string &relPath)
{
    const auto rel = splitPath(relPath);
    // An empty relative path would name this key itself, which is refused here.
    if (rel.empty())
        throw RegistryError("Не указано имя удаляемого раздела реестра");
    std::vector<std::string> path = m_path;
    path.insert(path.end(), rel.begin(), rel.end());
    return m_registry->deleteKey(path);
}

} // namespace lx::reg
