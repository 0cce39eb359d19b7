/*
 * Implements writeFileDurably on POSIX with the fixed temporary name file plus ".tmp". For
 * "settings.ini" that is "settings.ini.tmp" in the same folder, so the final rename stays within
 * one file system.
 */
#include "platform/durable_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lx::platform {

int writeFileDurably(const std::filesystem::path &file, const std::string &bytes, unsigned mode)
{
    const std::string temp = file.string() + ".tmp";
    // A temporary file left by a writer that died is not ours to keep.
    ::unlink(temp.c_str());
    // O_EXCL with O_NOFOLLOW makes open fail rather than write through a link or through a file
    // that reappeared after the unlink.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                          static_cast<mode_t>(mode));
    if (fd < 0)
        return errno;
    int error = 0;
    for (size_t done = 0; error == 0 && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns 0 is counted as EIO, so the loop cannot spin forever.
        if (n <= 0)
            error = n < 0 ? errno : EIO;
        else
            done += static_cast<size_t>(n);
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temp.c_str(), file.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        return error;
    }
    // The rename itself must reach the disk too.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    // The folder's fsync result is ignored. The new file is already in place, so 0 is returned
    // even when this step fails.
    if (const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return 0;
}

} // namespace lx::platform
