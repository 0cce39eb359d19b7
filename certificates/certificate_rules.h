#pragma once
// The consistency rules a certificate passes before it is saved in the editor
// (CollectCertificateErrors: every finding, numbered, some checks only warn)
// and before it is written into a register file (FirstCertificateError: the
// first finding as one text). Both read the record's current values, unsaved
// edits included.

#include "certificates/certificate_record.h"
#include "common/errors.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lx {

class IMessages;

// A check that stops the operation: the editor keeps the record in edit mode,
// the register export abandons the whole file. Carries the user's text.
class ECertificateCheck : public Error
{
public:
    using Error::Error;
};

// The three certificate-number columns whose values must be unique.
enum class NumberColumn { LnCode, PrevLnCode, NextLnCode };

// Answers whether another certificate (one whose ID differs from id) already
// carries the number in the same column.
class INumberLookup
{
public:
    virtual ~INumberLookup() = default;
    virtual bool NumberInUseElsewhere(NumberColumn column, std::int64_t id,
                                      const std::string &number) = 0;
};

// The editor's two pregnancy boxes "да" and "нет", not bound to a column.
struct PregnancyBoxes
{
    bool yes = false;
    bool no = false;
};

// What the rules need from the session.
struct RuleContext
{
    INumberLookup &numbers;
    // The retaining commit of the session transaction (TDM::TryCommit with
    // hard = false), so the lookups see every committed row. May be empty.
    std::function<void()> commitRetaining;
};

// Editor variant. Findings come back numbered "1. ", "2. ", ...; warnings are
// shown through messages as they are met. The closing checks throw
// ECertificateCheck. `editing` is true while the record is inserted or edited
// (the line 2 and line 3 closing checks run only then).
std::vector<std::string> CollectCertificateErrors(const CertificateRecord &record,
                                                  const PregnancyBoxes &boxes, bool editing,
                                                  const RuleContext &context, IMessages &messages);

// Register variant: empty when the certificate passes, else the one finding.
// Throws ECertificateCheck when the return date is not after the voucher's
// end: that ends the whole register file.
std::string FirstCertificateError(const CertificateRecord &record, const RuleContext &context);

} // namespace lx
