#include "certstore/cert_store.h"

#include "certstore/private_key.h"
#include "common/errors.h"
#include "platform/platform.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace lx::certs {

namespace {

bool isCertificateFile(const fs::path &p)
{
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".cer" || ext == ".crt" || ext == ".der" || ext == ".pem";
}

fs::path linkedKey(const fs::path &certFile)
{
    for (const char *ext : {".key", ".p12"}) {
        fs::path k = certFile;
        k.replace_extension(ext);
        std::error_code ec;
        if (fs::is_regular_file(k, ec))
            return k;
    }
    return {};
}

void writeFile(const fs::path &file, const std::string &bytes, fs::perms perms)
{
    const fs::path tmp = file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out)
            throw Error("Ошибка создания \"" + tmp.string() + "\".");
        std::error_code ec;
        fs::permissions(tmp, perms, ec);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            throw Error("Ошибка записи в \"" + tmp.string() + "\".");
    }
    std::error_code ec;
    fs::rename(tmp, file, ec);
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

fs::path storesRoot()
{
    if (const char *dir = std::getenv("LANERIX_CERTSTORE_DIR"); dir && *dir)
        return fs::path(dir);
    return platform::userDataFolder() / "certstore";
}

int storeIndex(const std::string &name)
{
    for (std::size_t i = 0; i < SystemStoreNames.size(); ++i) {
        const std::string s = SystemStoreNames[i];
        if (s.size() == name.size()
            && std::equal(s.begin(), s.end(), name.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a))
                          == std::tolower(static_cast<unsigned char>(b));
               }))
            return static_cast<int>(i);
    }
    return -1;
}

CertStore::CertStore(int index, fs::path folder)
    : m_index(index)
    , m_folder(std::move(folder))
{
}

CertStore CertStore::open(int index)
{
    if (index < 0 || index >= static_cast<int>(SystemStoreNames.size()))
        throw Error("Не удалось открыть хранилище.");
    const fs::path folder = storesRoot() / SystemStoreNames[index];
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec)
            throw Error("Не удалось открыть хранилище.");
        fs::permissions(folder, fs::perms::owner_all, ec);
    }
    fs::directory_iterator probe(folder, ec);
    if (ec)
        throw Error("Не удалось открыть хранилище.");
    return CertStore(index, folder);
}

std::vector<StoredCertificate> CertStore::certificates() const
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && isCertificateFile(it->path()))
            files.push_back(it->path());
    }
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

StoredCertificate CertStore::add(const Certificate &cert,
                                 const std::optional<fs::path> &keyFile)
{
    if (cert.isNull())
        throw Error("Файл не содержит сертификата.");
    std::string keyBytes;
    std::string keyExt;
    if (keyFile) {
        keyBytes = readFile(*keyFile);
        keyExt = checkKeyForCertificate(keyBytes, cert);
    }
    const std::string thumb = cert.thumbprint();
    fs::path target;
    for (const auto &c : certificates())
        if (c.cert.thumbprint() == thumb)
            target = c.file;
    if (target.empty())
        target = m_folder / (thumb + ".cer");
    writeFile(target, cert.der(), fs::perms::owner_read | fs::perms::owner_write);
    if (keyFile) {
        std::error_code ec;
        for (const char *ext : {".key", ".p12"}) {
            fs::path old = target;
            old.replace_extension(ext);
            fs::remove(old, ec);
        }
        fs::path key = target;
        key.replace_extension(keyExt);
        writeFile(key, keyBytes, fs::perms::owner_read | fs::perms::owner_write);
    }
    return {cert, target, linkedKey(target)};
}

} // namespace lx::certs
