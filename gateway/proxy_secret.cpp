#include "gateway/proxy_secret.h"

#include "common/errors.h"
#include "registry/registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace lx::gateway {

namespace {

// Beside the registry file, so that whoever points the registry elsewhere (a
// test, a second profile) takes the secret along.
fs::path secretFile()
{
    return reg::Registry::currentUserFile().parent_path() / "gateway-proxy.secret";
}

} // namespace

std::optional<std::string> ProxySecretFile::read()
{
    const fs::path file = secretFile();
    struct stat st
    {
    };
    // A file others may read is not trusted to be ours alone; it is ignored.
    if (::stat(file.c_str(), &st) != 0 || (st.st_mode & 077) != 0 || st.st_uid != ::getuid())
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void ProxySecretFile::write(const std::string &password)
{
    const fs::path file = secretFile();
    std::error_code ec;
    if (password.empty()) {
        fs::remove(file, ec);
        return;
    }
    fs::create_directories(file.parent_path(), ec);
    const fs::path temp = file.string() + ".tmp";
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw Error("Не удалось сохранить пароль прокси-сервера: " +
                    std::string(std::strerror(errno)));
    const bool ok =
        ::write(fd, password.data(), password.size()) == static_cast<ssize_t>(password.size()) &&
        ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(temp.c_str(), file.c_str()) != 0) {
        ::unlink(temp.c_str());
        throw Error("Не удалось сохранить пароль прокси-сервера.");
    }
}

} // namespace lx::gateway
