#pragma once
// A small KLADR extract in a real address database: the Moscow region
// (district, city, settlement, streets, houses) and the city of Moscow with
// streets of its own. Each test gets its own copy of one database made per run.

#include "address/address_lookups.h"
#include "address/qv_address.h"
#include "common/messages.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace addrtest {

// Codes of the extract.
inline const lx::address::TAddressCodes kLesnaya{"50", "001", "002", "000", "0001"};
inline const lx::address::TAddressCodes kTverskaya{"77", "000", "000", "000", "0001"};

// Runs the statements on the address database file and commits.
void execOn(const std::filesystem::path &file, const std::vector<std::string> &sql);

class AddressTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A fresh binding on the main key of the private registry, whose
    // "DataAddr" names this test's copy of the extract.
    lx::address::TQvAddress &binding();
    std::filesystem::path dbFile() const { return dir / "ADDRESS.FDB"; }

    lx::test::PrivateRegistry registry;
    lx::test::TempDir dir;
    lx::RecordingMessages messages;
    std::unique_ptr<lx::address::TQvAddress> qv;

private:
    static lx::test::TempDir *s_base;
};

} // namespace addrtest
