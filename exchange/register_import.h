#pragma once
// Loading a register file into BD_HL, without windows. A row whose number no
// stored certificate has becomes a new closed certificate; a stored
// certificate with the same number is replaced in place: it takes the file's
// values for the columns a register file carries and keeps its own for the
// others (ICD-10 code, ages, register stamp, ...). Each row is written inside
// one savepoint, so that a row that is not saved leaves the stored
// certificate as it was. The loaded rows are committed before the end message
// says how many were added and replaced. The file is read with no DTD, no
// entities beyond XML's own, no network, and a size and depth limit.

#include "certificates/certificate_repository.h"
#include "common/messages.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace lx {

struct RegisterImportOptions
{
    int lpuId = 0;   // the current institution
    int userId = -2; // the creating user of the new certificates
    std::string userName;
    // Commits the loaded certificates before the end message is shown. May be
    // empty: the transaction's retaining commit.
    std::function<void()> commit;
};

struct RegisterImportResult
{
    std::size_t loaded = 0;   // certificates stored: added and replaced
    std::size_t added = 0;    // new certificates
    std::size_t replaced = 0; // stored certificates replaced by number
    bool aborted = false;     // "Yes" to the question about an unknown element
};

// "Загрузка завершена" with how many certificates were added and replaced.
std::string ImportDoneMessage(const RegisterImportResult &result);

// Files above this size are refused.
inline constexpr std::size_t kRegisterFileLimit = 64u * 1024u * 1024u;
// Elements nested deeper than this are refused (a register file has 4 levels).
inline constexpr int kRegisterDepthLimit = 32;

// The question for an element without a column (the pieces run together).
std::string UnknownElementQuestion(const std::string &element);

// What a register file holds: the LPU_OGRN of its ROWSET and, per row, the
// elements of its certificate in file order (name, text).
struct RegisterFileContent
{
    std::string lpuOgrn;
    std::vector<std::vector<std::pair<std::string, std::string>>> rows;
};

// Reads the bytes of a register file without touching the database; throws
// lx::Error for bytes that are not a register file.
RegisterFileContent ReadRegisterContent(const std::string &data);

// Throws lx::Error for a file that cannot be loaded (nothing changed), and
// rethrows a failure while storing a row (that row changed nothing; the rows
// before it stay in the transaction for the caller to commit, as do the rows
// of a load stopped at the question). A load that runs to its end commits
// through options.commit and then shows ImportDoneMessage.
RegisterImportResult LoadRegisterFile(CertificateRepository &repo,
                                      const std::filesystem::path &file,
                                      const RegisterImportOptions &options, IMessages &messages);

} // namespace lx
