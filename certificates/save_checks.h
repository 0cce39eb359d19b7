#pragma once
// The checks the certificate editor runs each time a record is saved, before
// and around the consistency rules: reopening a closed certificate, SNILS, the
// pregnancy boxes, the required ("yellow") fields, the SNILS recommendation,
// then the editor variant of the rules. Printing and the online commands run
// the same path. The editor's error mark (which blocks printing) is kept here
// as data; the window shows it and marks the fields named in a failure.

#include "certificates/certificate_record.h"
#include "certificates/certificate_rules.h"

#include <optional>
#include <string>
#include <vector>

namespace lx {

class IMessages;

// A save check failed: the save stops and the record stays in edit mode.
// `fields` names the columns in error (empty when the failure is not tied to
// one field).
class ECertificateFieldError : public ECertificateCheck
{
public:
    ECertificateFieldError(const std::string &text, std::vector<Col> fields)
        : ECertificateCheck(text), m_fields(std::move(fields))
    {}
    const std::vector<Col> &fields() const { return m_fields; }

private:
    std::vector<Col> m_fields;
};

struct SaveCheckInput
{
    CertificateRecord &record; // the edited record; PREGN12W_FLAG and AGE_TO_REP are set here
    std::optional<std::int64_t> storedIsClosed; // IS_CLOSED as stored; nullopt for a new record
    PregnancyBoxes boxes;
    int userRole = -2;     // session UserRole
    bool editing = true;   // the record is being inserted or edited
    bool printing = false; // the check runs for printing: no SNILS recommendation
};

// The columns a record must have before it can be saved, in the order they
// are tested; empty when every required field is there.
std::vector<Col> MissingRequiredFields(const CertificateRecord &record);

// The editor-only checks, in order: AGE_TO_REP, reopening, SNILS, the
// pregnancy mapping (all three only while editing), the required fields and
// the SNILS recommendation. Throws ECertificateFieldError; a failed
// required-field check sets errorMark, the reopening and SNILS checks leave it
// as it was.
void CheckBeforeRules(SaveCheckInput &input, IMessages &messages, bool &errorMark);

// The whole check of a save: CheckBeforeRules, then the mark is cleared and
// CollectCertificateErrors runs; a list with entries sets the mark again. The
// returned list is what the window "Ошибки заполнения ЛН" shows (empty: save).
// An ECertificateCheck from the rules' closing checks leaves the mark clear.
std::vector<std::string> RunSaveChecks(SaveCheckInput &input, const RuleContext &context,
                                       IMessages &messages, bool &errorMark);

} // namespace lx
