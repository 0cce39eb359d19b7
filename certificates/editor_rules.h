#pragma once
// What the certificate editor does to a record while the user types: the
// defaults of a new record, the gender rules with the filter lines of the
// code lists, the pregnancy restriction, the care rule, the other dependent
// fields, the date checks of single controls, the doctor fill and the
// companion columns of the staff pickers. Plain functions over the record;
// the window only binds them to its controls.

#include "certificates/certificate_record.h"

#include <map>
#include <optional>
#include <string>

namespace lx {

class IMessages;

// A row read by column name (upper case), e.g. the current institution.
using FieldRow = std::map<std::string, fb::Value>;
std::string FieldText(const FieldRow &row, const std::string &column);

// The filter lines of the code lists that follow the patient's gender and
// the reason. An empty line changes nothing.
struct ListFilters
{
    std::string reasons;           // KL_CAUSE_DISABILITY, IS_DOPCODE = 0
    std::string additionalReasons; // KL_CAUSE_DISABILITY, IS_DOPCODE = 1
    std::string relations;         // KL_RELATIVE_LINK
    std::string doctorTitles;      // KL_CODETITLE_DOCTOR

    bool operator==(const ListFilters &) const = default;
};

// The filter lines themselves.
inline constexpr const char *kFilterNoPregnancyReason = "and CODE<>'05'";
inline constexpr const char *kFilterNoPregnancyAdditional = "and CODE<>'020'";
inline constexpr const char *kFilterNoMother = "and CODE<>'38'";
inline constexpr const char *kFilterNoFather = "and CODE<>'39'";
inline constexpr const char *kFilterOnlyPregnancyAdditional = "and CODE = '020'";
inline constexpr const char *kFilterPregnancyTitles =
    "and CODE in (2001,3009,3010,3036,3074,4005,4006,4007,4009,4010,4011,4012,7103,7301)";
inline constexpr const char *kFilterChiefs = "and IS_CHIEF = 1";

// The pregnancy boxes "да" and "нет" of the edit panel.
struct PregnancyBoxState
{
    bool yes = false;
    bool no = false;
    bool operator==(const PregnancyBoxState &) const = default;
};
// 1 ticks "да", 0 ticks "нет", null clears both.
PregnancyBoxState PregnancyBoxesFrom(const CertificateRecord &record);

// What the rules leave the controls that are not columns.
struct GenderRulesResult
{
    bool pregnancyBoxesEnabled = false; // only for a female patient
    bool clearPregnancyBoxes = false;   // a male patient has none
    bool careEnabled = false;           // the group "По уходу"
};

bool IsFemale(const CertificateRecord &record);

// The institution columns of a record from the current institution (KL_LPU).
void ApplyInstitutionDefaults(CertificateRecord &record, const FieldRow &lpu);
// A new record: the institution's columns, EMPL_FLAG 1, ID_EMPL and CREATE_USER.
void ApplyNewRecordDefaults(CertificateRecord &record, const FieldRow &lpu, int userId,
                            const std::string &userName);

// On a change of "Пол" while editing and on entering edit mode.
GenderRulesResult ApplyGenderRules(CertificateRecord &record, ListFilters &filters);
// Female patient with REASON1 "05": keeps only the codes and titles that go
// with pregnancy leave.
void ApplyPregnancyRestriction(CertificateRecord &record, ListFilters &filters);
// Closing the REASON1 picker while editing; returns whether "По уходу" is enabled.
bool ApplyReasonPicked(CertificateRecord &record, ListFilters &filters);
// "По уходу" is only for the reasons of care; elsewhere its columns are cleared.
bool ApplyCareRule(CertificateRecord &record);
bool IsCareReason(const std::string &reason1);
// The titles a pregnancy certificate may carry.
bool IsPregnancyTitle(const std::string &title);

// BOZ_FLAG ticked while editing: no employer; returns whether the employer
// controls are enabled.
bool ApplyBozFlag(CertificateRecord &record, bool editing);
// "ЛН закрыт" ticked while editing.
void ApplyClosedTicked(CertificateRecord &record, const std::string &userName);

// "ЛН закрыт" may be changed unless the stored record is closed and the user
// is neither an administrator nor in single-user mode.
bool ClosedBoxEnabled(std::optional<std::int64_t> storedIsClosed, int userRole);
inline constexpr const char *kClosedBoxHint =
    "Открытие закрытого ЛН доступно только администратору";

// "Электронный ЛН": enabled when the certificate is not closed and the
// institution has ECP_EMAIL or ECP_ID.
bool ElectronicLnEnabled(bool closedTicked, const FieldRow &lpu);

// The date checks of single controls. Each returns the message to raise, or "".
std::string CheckVoucherDates(const CertificateRecord &record); // "Дата 1"/"Дата 2" changed
std::string CheckVoucherEndBeforeReturn(const CertificateRecord &record); // "Дата 2" closed
std::string CheckHospitalDates(const CertificateRecord &record);          // a hospital date changed
std::string CheckReleaseLine(const CertificateRecord &record, int line);  // line 1..3 closed
// The warning after closing the start of line 2 or 3 ("" when none).
std::string ReleaseLineStartWarning(const CertificateRecord &record, int line);
// "Приступить к работе с" closed: raise (error) or warn.
struct ReturnDateCheck
{
    std::string error;
    std::string warning;
};
ReturnDateCheck CheckReturnDate(const CertificateRecord &record);

// A staff row as the doctor pickers offer it.
struct StaffRow
{
    std::int64_t id = 0;
    std::string identNo;
    std::string treat1Doctor;
    std::string treat1DoctorRole;
    bool isChief = false;
};

// The columns of release line n (1..3).
struct ReleaseLineColumns
{
    Col dt1, dt2, doctorRole, doctor, docId, doctor2Role, chairman, doc2Id;
};
ReleaseLineColumns ReleaseLine(int line);

// A doctor taken from the picker fills the title and the identification number.
void ApplyDoctorPicked(CertificateRecord &record, int line, const StaffRow &doctor);
// A chairman fills the second title ("Пред ВК") and the second number.
void ApplyChairmanPicked(CertificateRecord &record, int line, const StaffRow &chairman);
inline constexpr const char *kChairmanTitle = "Пред ВК";
// Emptying a doctor field empties its title; a chairman field its title too.
void ApplyDoctorCleared(CertificateRecord &record, int line);
void ApplyChairmanCleared(CertificateRecord &record, int line);

// Closing the end date of release line n: offers the logged-in user's own
// staff data. user is the user's row in the doctor list (nullopt when the
// user is not a doctor there); mayOffer is false in single-user mode.
// Returns true when the record was filled.
bool ApplyDoctorFill(CertificateRecord &record, int line, const std::optional<StaffRow> &user,
                     bool mayOffer, IMessages &messages);

} // namespace lx
