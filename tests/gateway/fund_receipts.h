#pragma once
// Receipts made as the fund makes them, for the fake gateway: a ZIP archive
// (the receipt page and the signed copy of the report) signed by the fund and
// encrypted for the institution by `openssl cms` with the GOST engine.

#include "test_pki.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace lx::test {

// A ZIP archive of (name, bytes) entries, made in workDir.
std::string zipArchive(const std::vector<std::pair<std::string, std::string>> &entries,
                       const std::filesystem::path &workDir);

// The receipt file's bytes: content signed by fund, encrypted for institution.
std::string fundReceipt(const std::string &content, const testing::Party &fund,
                        const testing::Party &institution, const std::filesystem::path &workDir);

} // namespace lx::test
