#pragma once
// Building a register file from a selection of certificates, without windows:
// the checks, the day's counter, the register rules per certificate (findings
// come back to the caller), the file written under a temporary name, the
// BATCHNO stamp of the certificates written committed, and then the file
// renamed into place. The selection is read a chunk at a time and the file
// written as it goes, so a selection of any size holds one chunk of records.

#include "certificates/certificate_repository.h"
#include "common/messages.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace lx {

// A certificate left out of the file.
struct RegisterFinding
{
    std::int64_t id = 0;
    std::string lnCode;
    std::string text; // the rule's text
};

struct RegisterExportOptions
{
    std::filesystem::path outputFolder; // the program folder's "OUTPUT"
    int lpuId = 0;                      // the current institution
    std::string author;                 // the session's UserDoctor
    std::string softwareVersion;        // the program file's version
    fb::Date today{};                   // the file's day (and the counter's)
    // The session's retaining commit, run by the register rules. May be empty.
    std::function<void()> commitRetaining;
    // Told of each certificate the rules leave out, as it is met (the window
    // shows its error box there). May be empty.
    std::function<void(const RegisterFinding &)> onFinding;
    // Commits the stamp (the session's retaining commit) before the file is
    // put in place. May be empty: the file is put in place and the stamp left
    // in the transaction for the caller to commit.
    std::function<void()> commitStamp;
};

// "ЛН № ... заполнен некорректно." with the rule's text, as the window shows it.
std::string RegisterFindingMessage(const RegisterFinding &finding);

struct RegisterExportResult
{
    std::filesystem::path file; // empty when no file was written
    std::string batchNo;        // the stamp (file name without ".xml")
    std::vector<std::int64_t> writtenIds;
    std::vector<RegisterFinding> findings;
    std::vector<std::int64_t> notClosed; // skipped: not closed
    std::vector<std::int64_t> missing;   // IDs with no certificate
    bool cancelled = false;              // "No" to the question about open certificates
};

// Today's date on this machine's clock (the day of a new register file).
fb::Date LocalToday();

// The text of the question about certificates that are not closed.
const std::string &NotClosedQuestion();

// Why an export that was not cancelled wrote no file, for the user: no closed
// certificate in the selection, or none of them passed the checks. Empty when
// a file was written or the user cancelled.
std::string NothingExportedMessage(const RegisterExportResult &result);

// Builds the register file of the given certificates, in the order given.
// Throws lx::Error for the two checks (registration number, empty selection);
// an exception from a rule or the database ends the build with no file and no
// stamp, except a rename that fails after the stamp is committed: its part
// file stays for the next export. A leftover part file of a killed export is
// put in place when its batch is stamped and removed otherwise.
RegisterExportResult BuildRegisterFile(CertificateRepository &repo,
                                       const std::vector<std::int64_t> &ids,
                                       const RegisterExportOptions &options, IMessages &messages);

} // namespace lx
