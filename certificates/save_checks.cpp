/*
 * Checks a certificate record before it is saved. CheckBeforeRules applies the edit-time rules and
 * the required-field check, throwing ECertificateFieldError with the offending columns.
 * RunSaveChecks then adds CollectCertificateErrors and returns its findings. errorMark is set when
 * required fields are missing or when findings come back.
 */
#include "certificates/save_checks.h"

#include "certificates/identifier_checks.h"
#include "common/messages.h"

namespace lx {

std::vector<Col> MissingRequiredFields(const CertificateRecord &r)
{
    std::vector<Col> missing;
    // Dates and text are tested with different record predicates, dateSet and filled.
    const auto needDate = [&](Col c) {
        if (!r.dateSet(c))
            missing.push_back(c);
    };
    const auto needText = [&](Col c) {
        if (!r.filled(c))
            missing.push_back(c);
    };
    needDate(Col::LN_DATE);
    needText(Col::LPU_OGRN);
    needText(Col::SURNAME);
    needText(Col::NAME);
    needDate(Col::BIRTHDAY);
    needText(Col::REASON1);
    // Somebody registered with the employment service has no employer.
    if (r.integer(Col::BOZ_FLAG) < 1)
        needText(Col::EMPLOYER);
    // The missing columns come back in the fixed order in which they are tested.
    return missing;
}

void CheckBeforeRules(SaveCheckInput &in, IMessages &messages, bool &errorMark)
{
    CertificateRecord &r = in.record;
    if (in.editing) {
        // The edit-only steps start by updating the age through updateAgeToRep.
        r.updateAgeToRep();

        // Reopening a certificate stored as closed (stored 1, now 0) is refused for any role above
        // 0; a missing stored value counts as not closed.
        if (in.storedIsClosed.value_or(0) == 1 && r.integer(Col::IS_CLOSED) == 0 && in.userRole > 0)
            throw ECertificateFieldError(
                "ЛН закрыт и не может редактироваться. Обратитесь к администратору",
                {Col::IS_CLOSED});

        // Compared as text, the way the value has always been tested.
        const std::string snils = r.text(Col::SNILS);
        // Only a text value sorting after "0" is checked, so a bare "0" is skipped.
        if (snils > "0") {
            const std::string error = CheckSnils(snils);
            if (!error.empty())
                throw ECertificateFieldError(error, {Col::SNILS});
        }

        // The yes box wins over the no box; with neither set, the flag becomes null.
        if (in.boxes.yes)
            r.setInt(Col::PREGN12W_FLAG, 1);
        else if (in.boxes.no)
            r.setInt(Col::PREGN12W_FLAG, 0);
        else
            r.setNull(Col::PREGN12W_FLAG);
    }

    std::vector<Col> missing = MissingRequiredFields(r);
    if (!missing.empty()) {
        errorMark = true;
        throw ECertificateFieldError("Не заполнены обязательные (желтые) поля", std::move(missing));
    }

    // A missing SNILS only brings a hint, and none at all when printing.
    if (!in.printing && !r.filled(Col::SNILS))
        messages.show("Рекомендация: заполните поле СНИЛС", "Внимание", MsgIcon::Information);
}

std::vector<std::string> RunSaveChecks(SaveCheckInput &in, const RuleContext &context,
                                       IMessages &messages, bool &errorMark)
{
    CheckBeforeRules(in, messages, errorMark);
    // Reset once the pre-checks pass, so only the collected findings decide the mark.
    errorMark = false;
    std::vector<std::string> findings =
        CollectCertificateErrors(in.record, in.boxes, in.editing, context, messages);
    if (!findings.empty())
        errorMark = true;
    return findings;
}

} // namespace lx
