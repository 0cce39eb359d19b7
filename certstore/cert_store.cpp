/*
 * Keeps each store as a folder of certificate files, each linked to a private key by a sibling
 * file with the same stem. open makes the stores' root and the store folder the user's alone,
 * checks them and checks that the folder can be listed before it returns a CertStore. certificates
 * rescans the folder on every call. add and addWithKey both go through store, which finds an
 * existing file by thumbprint, writes the certificate and then the key through a temporary file
 * and a rename, and drops a key of the other form.
 */
#include "certstore/cert_store.h"

#include "certstore/private_key.h"
#include "common/errors.h"
#include "platform/platform.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace lx::certs {

namespace {

bool isCertificateFile(const fs::path &p)
{
    std::string ext = p.extension().string();
    // The extension is lowered first, so "A.CER" and "b.Pem" count as certificate files too.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".cer" || ext == ".crt" || ext == ".der" || ext == ".pem";
}

fs::path linkedKey(const fs::path &certFile)
{
    // ".key" is tried before ".p12", so when both exist the ".key" file is the one linked; an
    // empty path means neither is a regular file.
    for (const char *ext : {".key", ".p12"}) {
        fs::path k = certFile;
        k.replace_extension(ext);
        std::error_code ec;
        if (fs::is_regular_file(k, ec))
            return k;
    }
    return {};
}

// Writes the file readable by the user alone: it is created with that mode, so
// its bytes are never open to others, not even for a moment.
void writeFile(const fs::path &file, const std::string &bytes)
{
    const fs::path tmp = file.string() + ".tmp";
    {
        ::unlink(tmp.c_str());
        // The unlink clears a leftover temp file, and O_EXCL makes the open fail if a file of that
        // name has appeared again, rather than writing into it with its old mode.
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            throw Error("Ошибка создания \"" + tmp.string() + "\".");
        std::size_t done = 0;
        // Short writes resume at done and EINTR retries; any other error or a zero-byte write
        // stops the loop, and the size check below reports it.
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        // The result of close is checked too, and a failed temp file is unlinked so the next
        // attempt starts clean.
        if (::close(fd) != 0 || done != bytes.size()) {
            ::unlink(tmp.c_str());
            throw Error("Ошибка записи в \"" + tmp.string() + "\".");
        }
    }
    std::error_code ec;
    fs::rename(tmp, file, ec);
    // When the rename fails, the temp file is removed and the target keeps its previous contents.
    if (ec) {
        fs::remove(tmp, ec);
        throw Error("Ошибка записи в \"" + file.string() + "\".");
    }
}

std::string readFile(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw Error("Ошибка открытия \"" + file.string() + "\".");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

std::string accessProblem(const fs::path &path)
{
    struct stat st
    {
    };
    if (::stat(path.c_str(), &st) != 0)
        return {};
    char mode[8];
    // Only the permission bits are kept, as four octal digits; a file with st_mode 0100644 gives
    // "0644".
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    // Ownership is checked first, so a path owned by someone else is reported for that even when
    // its mode is tight.
    if (st.st_uid != ::geteuid())
        return "\"" + path.string() + "\" принадлежит другому пользователю.";
    // 077 covers every group and other bit: 0640 fails because of its 040 bit, while 0600 and 0700
    // pass.
    if (st.st_mode & 077)
        return "доступ к \"" + path.string() + "\" есть у других пользователей (права " + mode +
               "), а должен быть только у владельца (chmod " +
               (S_ISDIR(st.st_mode) ? "700" : "600") + ").";
    return {};
}

fs::path storesRoot()
{
    // The variable is used only when it is set and not empty.
    if (const char *dir = std::getenv("LANERIX_CERTSTORE_DIR"); dir && *dir)
        return fs::path(dir);
    return platform::userDataFolder() / "certstore";
}

int storeIndex(const std::string &name)
{
    for (std::size_t i = 0; i < SystemStoreNames.size(); ++i) {
        const std::string s = SystemStoreNames[i];
        // The lengths are compared before the letters, so "trust" gives 2 and "Trusted" gives -1.
        if (s.size() == name.size() &&
            std::equal(s.begin(), s.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            }))
            return static_cast<int>(i);
    }
    return -1;
}

CertStore::CertStore(int index, fs::path folder) : m_index(index), m_folder(std::move(folder)) {}

CertStore CertStore::open(int index)
{
    if (index < 0 || index >= static_cast<int>(SystemStoreNames.size()))
        throw Error("Не удалось открыть хранилище.");
    const fs::path root = storesRoot();
    const fs::path folder = root / SystemStoreNames[index];
    std::error_code ec;
    // create_directories also makes a missing stores root.
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec)
            throw Error("Не удалось открыть хранилище.");
    }
    // Private keys live here: the root and the store are made the user's alone
    // each time, and refused when that cannot be made so.
    for (const fs::path &f : {root, folder}) {
        ::chmod(f.c_str(), 0700);
        // The result of chmod is not checked; accessProblem decides instead, so a folder chmod
        // could not fix, such as one owned by another user, is refused.
        const std::string problem = accessProblem(f);
        if (!problem.empty())
            throw Error("Хранилище сертификатов не открыто: " + problem);
    }
    // Listing the folder once makes open fail here instead of certificates later returning an
    // empty list.
    fs::directory_iterator probe(folder, ec);
    if (ec)
        throw Error("Не удалось открыть хранилище.");
    return CertStore(index, folder);
}

std::vector<StoredCertificate> CertStore::certificates() const
{
    std::vector<fs::path> files;
    std::error_code ec;
    // A listing error ends the scan, and the files found before it are kept.
    for (fs::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && isCertificateFile(it->path()))
            files.push_back(it->path());
    }
    // The paths are sorted, which sets the store order that certificates promises.
    std::sort(files.begin(), files.end());
    std::vector<StoredCertificate> out;
    for (const auto &f : files) {
        try {
            out.push_back({Certificate::fromFile(f), f, linkedKey(f)});
        } catch (const Error &) {
            // A stray file that holds no certificate is not part of the store.
        }
    }
    return out;
}

StoredCertificate CertStore::add(const Certificate &cert, const std::optional<fs::path> &keyFile)
{
    if (!keyFile)
        return store(cert, nullptr);
    std::string keyBytes = readFile(*keyFile);
    StoredCertificate stored = store(cert, &keyBytes);
    // The key bytes are wiped once store has copied them to disk.
    wipeSecret(keyBytes);
    return stored;
}

StoredCertificate CertStore::addWithKey(const Certificate &cert, const std::string &keyBytes)
{
    return store(cert, &keyBytes);
}

StoredCertificate CertStore::store(const Certificate &cert, const std::string *key)
{
    if (cert.isNull())
        throw Error("Файл не содержит сертификата.");
    // The result is used below as the key file's extension and compared with ".key" and ".p12";
    // with no key it stays empty.
    const std::string keyExt = key ? checkKeyForCertificate(*key, cert) : std::string();
    const std::string thumb = cert.thumbprint();
    fs::path target;
    // The certificate is matched by thumbprint, and the last match in file order wins; an existing
    // "x.pem" is rewritten in place, but with DER bytes.
    for (const auto &c : certificates())
        if (c.cert.thumbprint() == thumb)
            target = c.file;
    // A new certificate is named after its thumbprint, 40 uppercase hex digits followed by ".cer".
    if (target.empty())
        target = m_folder / (thumb + ".cer");
    writeFile(target, cert.der());
    if (key) {
        // The new key is in place before a key of the other form is let go.
        fs::path keyPath = target;
        keyPath.replace_extension(keyExt);
        writeFile(keyPath, *key);
        std::error_code ec;
        // After a ".p12" is written, a stale ".key" sibling is removed; otherwise linkedKey, which
        // prefers ".key", would keep linking the old key. Errors from remove are ignored.
        for (const char *ext : {".key", ".p12"}) {
            if (keyExt == ext)
                continue;
            fs::path old = target;
            old.replace_extension(ext);
            fs::remove(old, ec);
        }
    }
    // The key link is looked up again on disk, so it reflects the file just written.
    return {cert, target, linkedKey(target)};
}

} // namespace lx::certs
