#pragma once
// Writes zip archives for tests, their files encrypted with the traditional
// zip method.

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <string>
#include <vector>

namespace lx::test {

struct ZipEntry
{
    std::string name;
    std::string data; // a name ending in "/" is a folder
};

// Writes an archive whose files are encrypted with the traditional zip method.
inline void MakeZip(const std::filesystem::path &file, const std::vector<ZipEntry> &entries,
                    const char *password)
{
    int err = 0;
    zip_t *z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto &e : entries) {
        if (!e.name.empty() && e.name.back() == '/') {
            ASSERT_GE(zip_dir_add(z, e.name.c_str(), ZIP_FL_ENC_UTF_8), 0);
            continue;
        }
        zip_source_t *src = zip_source_buffer(z, e.data.data(), e.data.size(), 0);
        ASSERT_NE(src, nullptr);
        const zip_int64_t idx = zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(idx, 0) << zip_strerror(z);
        if (password) {
            ASSERT_EQ(zip_file_set_encryption(z, static_cast<zip_uint64_t>(idx), ZIP_EM_TRAD_PKWARE,
                                              password),
                      0)
                << zip_strerror(z);
        }
    }
    ASSERT_EQ(zip_close(z), 0);
}

} // namespace lx::test
