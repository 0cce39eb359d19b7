/*
 * Builds receipt bytes for tests: zipArchive packs (name, bytes) pairs into a ZIP with libzip, and
 * fundReceipt has openssl cms sign content with the fund's key and then encrypt the signed DER for
 * the institution's certificate. Both work through files in workDir and throw std::runtime_error
 * on any failure; zipArchive deletes its archive afterwards, while fundReceipt leaves its files
 * there.
 */
#include "tests/gateway/fund_receipts.h"

#include <zip.h>

#include <stdexcept>

namespace fs = std::filesystem;

namespace lx::test {

std::string zipArchive(const std::vector<std::pair<std::string, std::string>> &entries,
                       const fs::path &workDir)
{
    const fs::path file = workDir / "made.zip";
    fs::remove(file);
    int err = 0;
    zip_t *z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        throw std::runtime_error("zip_open");
    for (const auto &[name, bytes] : entries) {
        // libzip reads this buffer only when zip_close writes the archive, so each entry's string
        // must outlive that call; a repeated name replaces the earlier entry.
        zip_source_t *src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        if (!src || zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0)
            throw std::runtime_error("zip_file_add " + name);
    }
    if (zip_close(z) != 0)
        throw std::runtime_error("zip_close");
    std::string bytes = testing::readFile(file);
    fs::remove(file);
    return bytes;
}

std::string fundReceipt(const std::string &content, const testing::Party &fund,
                        const testing::Party &institution, const fs::path &workDir)
{
    testing::writeFile(workDir / "fund.pem", testing::pem(fund.cert));
    testing::writeFile(workDir / "fund.key", testing::pemKey(fund.key.get()));
    testing::writeFile(workDir / "inst.pem", testing::pem(institution.cert));
    testing::writeFile(workDir / "content.bin", content);
    std::string errors;
    // Signing runs first so the encrypted file wraps the signed DER; errors gathers openssl's
    // output for the exception text.
    if (testing::runOpenssl("cms -sign -binary -nodetach -md md_gost94 -signer fund.pem "
                            "-inkey fund.key -in content.bin -outform DER -out signed.der",
                            workDir, &errors) != 0 ||
        testing::runOpenssl("cms -encrypt -binary -gost89 -in signed.der -outform DER "
                            "-out receipt.p7e inst.pem",
                            workDir, &errors) != 0)
        throw std::runtime_error("openssl cms: " + errors);
    return testing::readFile(workDir / "receipt.p7e");
}

} // namespace lx::test
