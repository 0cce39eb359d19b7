#pragma once
// A certificate database shared by the tests of one suite (made once, emptied
// of certificates before each test), with an institution and staff, and the
// editor core on it with a recording host.

#include "certificates/certificate_editor.h"
#include "certificates/certificate_repository.h"
#include "common/messages.h"
#include "tests/support/dates.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace lx::test {

// A twelve-digit number whose check digit passes the number check.
std::string ValidLnNumber(std::int64_t serial);

// A record that passes every save check without a finding or warning.
CertificateRecord CleanCertificate(const std::string &lnCode);

class RecordingHost : public ICertificateEditorHost
{
public:
    void CommitRetaining() override
    {
        ++commits;
        if (tr)
            tr->commitRetaining();
    }
    bool ConfirmFindings(const std::vector<std::string> &findings) override
    {
        shownFindings.push_back(findings);
        if (ignoreAnswers.empty())
            return false;
        const bool ignore = ignoreAnswers.front();
        ignoreAnswers.pop_front();
        return ignore;
    }
    void SetReportKind(int kind) override { reportKinds.push_back(kind); }

    fb::Transaction *tr = nullptr;
    int commits = 0;
    std::deque<bool> ignoreAnswers; // true = "Игнорировать"
    std::vector<std::vector<std::string>> shownFindings;
    std::vector<int> reportKinds;
};

class EditorDb : public ::testing::Test
{
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;

    // Runs SQL in a transaction of its own and commits.
    void Exec(const std::string &sql);
    // Stores n certificates numbered "N000000000001".. in a transaction of its own.
    std::vector<std::int64_t> StoreCertificates(int n);
    std::int64_t Store(CertificateRecord record);
    // Staff: returns the new ID.
    std::int64_t AddStaff(const std::string &doctor, const std::string &titleCode, bool chief,
                          const std::string &identNo);
    std::int64_t CountRows(const std::string &where = "");

    // The editor on the session-like transaction.
    void MakeEditor(EditorUser user);
    EditorUser Doctor(std::int64_t staffId) const;

    static fb::ConnectParams s_params;
    static std::unique_ptr<TempDir> s_dir;
    static int s_lpuId;

    fb::Database db;
    std::unique_ptr<fb::Transaction> tr;
    RecordingHost host;
    RecordingMessages messages;
    std::unique_ptr<TCertificateEditor> editor;
};

} // namespace lx::test
