#pragma once
// The six simple books: causes of incapacity (two lists in one table),
// relation types, regime breach types, incapacity statuses, doctors' posts,
// and organisations and sanatoriums (two lists in one table). Each is a
// declaration of its table; the two shared books add their list parameter
// and the rule that files a new row under the list being shown.

#include "references/reference_book.h"

namespace lx {

// Classifier books with CODE, NAME, NOTE, DATE_EXPIRY.
ReferenceDecl CauseDisabilityDecl();    // KL_CAUSE_DISABILITY, by :IS_DOPCODE
ReferenceDecl RelativeLinkDecl();       // KL_RELATIVE_LINK
ReferenceDecl ViolationTreatmentDecl(); // KL_VIOLATION_TREATMENT
ReferenceDecl StatusDisabilityDecl();   // KL_STATUS_DISABILITY
ReferenceDecl CodetitleDoctorDecl();    // KL_CODETITLE_DOCTOR
ReferenceDecl InsuredsDecl();           // BD_INSUREDS, by :id_tpi

// Causes: IS_DOPCODE 0 lists the causes, 1 the additional causes.
class TCauseDisabilityBook : public TReferenceBook
{
public:
    TCauseDisabilityBook(fb::Transaction &tr, IMessages &messages);
    void SetDopCode(int isDopCode) { SetParam("IS_DOPCODE", std::int64_t{isDopCode}); }
    int DopCode() const;

protected:
    // A new or edited cause lands in the list being shown.
    void BeforePost() override;
};

// Insureds: id_tpi 0 lists organisations (employers), 1 sanatoriums.
class TInsuredsBook : public TReferenceBook
{
public:
    TInsuredsBook(fb::Transaction &tr, IMessages &messages);
    void SetTypeInsured(int idTpi) { SetParam("id_tpi", std::int64_t{idTpi}); }
    int TypeInsured() const;

protected:
    // The row's type follows the list; a sanatorium's OGRN must pass the check.
    void BeforePost() override;
};

} // namespace lx
