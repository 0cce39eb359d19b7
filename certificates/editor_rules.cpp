/*
 * Applies the certificate editor's field rules to a CertificateRecord in place and returns what
 * the window needs for controls that are not columns. The gender rules reset the ListFilters
 * first. For a female patient with REASON1 "05" they then add the pregnancy restriction, and they
 * end with the care rule; picking REASON1 runs the same pregnancy and care pair again. All
 * release-line helpers go through ReleaseLine, so picking, clearing and filling a doctor share one
 * map from line number to columns. Date checks compare day numbers and return a message, or an
 * empty string when nothing is wrong.
 */
#include "certificates/editor_rules.h"

#include "common/messages.h"

#include <array>

namespace lx {

namespace {

constexpr const char *kCaption = "Внимание";

// Gets text from a Value by storing it in the LPU_NAME column of a scratch record and reading it
// back, so FieldText formats values the same way the record does.
std::string valueText(const fb::Value &v)
{
    CertificateRecord tmp;
    tmp.set(Col::LPU_NAME, v);
    return tmp.text(Col::LPU_NAME);
}

// An empty text is stored as null, never as an empty string.
void setTextOrNull(CertificateRecord &r, Col c, const std::string &text)
{
    if (text.empty())
        r.setNull(c);
    else
        r.setText(c, text);
}

std::string lineText(int line)
{
    return "Строка " + std::to_string(line);
}

} // namespace

// A column missing from the row reads as empty, the same as an empty value.
std::string FieldText(const FieldRow &row, const std::string &column)
{
    const auto it = row.find(column);
    return it == row.end() ? std::string() : valueText(it->second);
}

// Any stored value other than 1 ticks "нет", e.g. 0 gives {false, true}; null leaves both boxes
// unticked.
PregnancyBoxState PregnancyBoxesFrom(const CertificateRecord &r)
{
    if (r.isNull(Col::PREGN12W_FLAG))
        return {};
    const bool yes = r.integer(Col::PREGN12W_FLAG) == 1;
    return {yes, !yes};
}

// Only GENDER 1 counts as female; every other value takes the male branch of ApplyGenderRules.
bool IsFemale(const CertificateRecord &r)
{
    return r.integer(Col::GENDER) == 1;
}

void ApplyInstitutionDefaults(CertificateRecord &r, const FieldRow &lpu)
{
    struct Copy
    {
        Col to;
        const char *from;
    };
    static const std::array<Copy, 12> copies{{
        {Col::LPU_NAME, "LPU_NAME"},
        {Col::LPU_ADDRESS, "LPU_ADDRESS"},
        {Col::LPU_ADDRESS_KLADR, "LPU_ADDRESS_KLADR"},
        {Col::LPU_ADDR_A1, "A_REGION"},
        {Col::LPU_ADDR_A2, "A_AREA"},
        {Col::LPU_ADDR_A3, "A_CITY"},
        {Col::LPU_ADDR_A4, "A_STREET"},
        {Col::LPU_ADDR_A5, "A_SETTLEMENT"},
        {Col::LPU_ADDR_HOUSE, "A_HOME"},
        {Col::LPU_ADDR_BUILDING, "A_BUILD"},
        {Col::LPU_ADDR_POST_INDEX, "A_INDEX"},
        {Col::LPU_OGRN, "LPU_OGRN"},
    }};
    // Each column absent from the institution row is set to null rather than left as it was, so
    // reapplying from another institution keeps no stale address parts.
    for (const Copy &c : copies) {
        const auto it = lpu.find(c.from);
        if (it == lpu.end())
            r.setNull(c.to);
        else
            r.set(c.to, it->second);
    }
}

void ApplyNewRecordDefaults(CertificateRecord &r, const FieldRow &lpu, int userId,
                            const std::string &userName)
{
    ApplyInstitutionDefaults(r, lpu);
    r.setInt(Col::EMPL_FLAG, 1);
    r.setInt(Col::ID_EMPL, userId);
    setTextOrNull(r, Col::CREATE_USER, userName);
}

// Exact, case-sensitive match against the seven titles; an empty title matches none.
bool IsPregnancyTitle(const std::string &title)
{
    static const std::array<const char *, 7> titles{
        "ЗАВЕД", "АКУШ ГИН", "ТЕРАП ОБЩ", "ВРАЧ ЗДРА", "ФЕЛЬДШЕР", "АКУШЕРКА", "ЦОВП"};
    for (const char *t : titles)
        if (title == t)
            return true;
    return false;
}

void ApplyPregnancyRestriction(CertificateRecord &r, ListFilters &filters)
{
    // Any additional reason other than "020" is cleared, keeping only the value the
    // kFilterOnlyPregnancyAdditional filter still offers.
    if (r.text(Col::REASON2) != "020")
        r.setNull(Col::REASON2);
    // Each of the three doctor titles that is not a pregnancy title is cleared, so no line keeps a
    // title the filtered list no longer shows.
    for (Col c : {Col::TREAT1_DOCTOR_ROLE, Col::TREAT2_DOCTOR_ROLE, Col::TREAT3_DOCTOR_ROLE})
        if (!IsPregnancyTitle(r.text(c)))
            r.setNull(c);
    // These overwrite the two filter lines; ApplyReasonPicked clears them before it decides again.
    filters.additionalReasons = kFilterOnlyPregnancyAdditional;
    filters.doctorTitles = kFilterPregnancyTitles;
}

bool IsCareReason(const std::string &reason1)
{
    return reason1 == "09" || reason1 == "12" || reason1 == "13" || reason1 == "14" ||
           reason1 == "15";
}

bool ApplyCareRule(CertificateRecord &r)
{
    // A care reason returns true and touches nothing; otherwise both carers' age, months, relation
    // and name are nulled, and false disables the group.
    if (IsCareReason(r.text(Col::REASON1)))
        return true;
    for (Col c :
         {Col::SERV1_AGE, Col::SERV2_AGE, Col::SERV1_MM, Col::SERV2_MM, Col::SERV1_RELATION_CODE,
          Col::SERV2_RELATION_CODE, Col::SERV1_FIO, Col::SERV2_FIO})
        r.setNull(c);
    return false;
}

GenderRulesResult ApplyGenderRules(CertificateRecord &r, ListFilters &filters)
{
    // Every filter is reset first, so switching from female to male also drops pregnancy filters
    // left by an earlier call, such as kFilterOnlyPregnancyAdditional.
    filters = ListFilters{};
    GenderRulesResult result;
    result.pregnancyBoxesEnabled = IsFemale(r);
    // For a male patient, the pregnancy reason, the pregnancy additional code and
    // kFilterNoMother's relation code are hidden, and any stored pregnancy flag is dropped.
    if (!IsFemale(r)) {
        filters.reasons = kFilterNoPregnancyReason;
        filters.additionalReasons = kFilterNoPregnancyAdditional;
        filters.relations = kFilterNoMother;
        r.setNull(Col::PREGN12W_FLAG);
        result.clearPregnancyBoxes = true;
    } else {
        filters.relations = kFilterNoFather;
        if (r.text(Col::REASON1) == "05")
            ApplyPregnancyRestriction(r, filters);
    }
    // The care rule runs for both genders, after any pregnancy restriction.
    result.careEnabled = ApplyCareRule(r);
    return result;
}

bool ApplyReasonPicked(CertificateRecord &r, ListFilters &filters)
{
    // Only the two filters that the pregnancy restriction sets are cleared; the reason and
    // relation filters from ApplyGenderRules stay.
    filters.doctorTitles.clear();
    filters.additionalReasons.clear();
    if (IsFemale(r) && r.text(Col::REASON1) == "05")
        ApplyPregnancyRestriction(r, filters);
    return ApplyCareRule(r);
}

bool ApplyBozFlag(CertificateRecord &r, bool editing)
{
    // The result is false whenever BOZ_FLAG is 1, even outside editing; only while editing are
    // EMPLOYER and PARENT_CODE nulled and EMPL_FLAG set to 3.
    const bool ticked = r.integer(Col::BOZ_FLAG) == 1;
    if (ticked && editing) {
        r.setNull(Col::EMPLOYER);
        r.setNull(Col::PARENT_CODE);
        r.setInt(Col::EMPL_FLAG, 3);
    }
    return !ticked;
}

void ApplyClosedTicked(CertificateRecord &r, const std::string &userName)
{
    // Records who closed the certificate; unticking leaves CLOSE_USER as it was.
    if (r.integer(Col::IS_CLOSED) == 1)
        setTextOrNull(r, Col::CLOSE_USER, userName);
}

bool ClosedBoxEnabled(std::optional<std::int64_t> storedIsClosed, int userRole)
{
    // A null stored value counts as open, so a new record's box is enabled; a stored 1 leaves it
    // enabled only for userRole 0 or below.
    return storedIsClosed.value_or(0) != 1 || userRole <= 0;
}

bool ElectronicLnEnabled(bool closedTicked, const FieldRow &lpu)
{
    // A missing ECP_EMAIL or ECP_ID column counts as empty, through FieldText.
    return !closedTicked &&
           (!FieldText(lpu, "ECP_EMAIL").empty() || !FieldText(lpu, "ECP_ID").empty());
}

std::string CheckVoucherDates(const CertificateRecord &r)
{
    if (r.dateSet(Col::DATE2) && r.day(Col::DATE2) < r.day(Col::DATE1))
        return "\"Дата 1\" не может быть больше \"Дата 2\"";
    return {};
}

std::string CheckVoucherEndBeforeReturn(const CertificateRecord &r)
{
    // Equal days fail here: DATE2 on day 10 with a return on day 10 raises the message.
    if (r.dateSet(Col::DATE2) && r.dateSet(Col::RETURN_DATE_LPU) &&
        r.day(Col::DATE2) >= r.day(Col::RETURN_DATE_LPU))
        return "Дата 2 окончания путевки должна быть ранее даты выхода на работу";
    return {};
}

std::string CheckHospitalDates(const CertificateRecord &r)
{
    if (r.dateSet(Col::HOSPITAL_DT2) && r.day(Col::HOSPITAL_DT2) < r.day(Col::HOSPITAL_DT1))
        return "Дата приема в стационар не может быть больше \r\nДаты выписки из стационара";
    return {};
}

ReleaseLineColumns ReleaseLine(int line)
{
    switch (line) {
    case 2:
        return {Col::TREAT2_DT1,         Col::TREAT2_DT2,    Col::TREAT2_DOCTOR_ROLE,
                Col::TREAT2_DOCTOR,      Col::TREAT2_DOC_ID, Col::TREAT2_DOCTOR2_ROLE,
                Col::TREAT2_CHAIRMAN_VK, Col::TREAT2_DOC2_ID};
    case 3:
        return {Col::TREAT3_DT1,         Col::TREAT3_DT2,    Col::TREAT3_DOCTOR_ROLE,
                Col::TREAT3_DOCTOR,      Col::TREAT3_DOC_ID, Col::TREAT3_DOCTOR2_ROLE,
                Col::TREAT3_CHAIRMAN_VK, Col::TREAT3_DOC2_ID};
    default:
        return {Col::TREAT1_DT1,         Col::TREAT1_DT2,    Col::TREAT1_DOCTOR_ROLE,
                Col::TREAT1_DOCTOR,      Col::TREAT1_DOC_ID, Col::TREAT1_DOCTOR2_ROLE,
                Col::TREAT1_CHAIRMAN_VK, Col::TREAT1_DOC2_ID};
    }
}

std::string CheckReleaseLine(const CertificateRecord &r, int line)
{
    const ReleaseLineColumns c = ReleaseLine(line);
    if (r.dateSet(c.dt2) && r.day(c.dt2) < r.day(c.dt1))
        return lineText(line) +
               " Дата \"С какого числа\" не может быть больше \r\nДаты \"По какое число\"";
    return {};
}

std::string ReleaseLineStartWarning(const CertificateRecord &r, int line)
{
    if (line < 2 || line > 3)
        return {};
    const ReleaseLineColumns c = ReleaseLine(line);
    const ReleaseLineColumns prev = ReleaseLine(line - 1);
    if (r.dateSet(c.dt1) && r.day(c.dt1) != r.day(prev.dt2) + 1)
        return lineText(line) + " Дата \"С какого числа\" должна иметь значение \r\n" +
               lineText(line - 1) + " Дата \"По какое число\" + 1 календарный день";
    return {};
}

ReturnDateCheck CheckReturnDate(const CertificateRecord &r)
{
    ReturnDateCheck result;
    // An unset return date gives an empty result; the voucher error returns before the warning is
    // considered, so at most one of the two fields is set.
    if (!r.dateSet(Col::RETURN_DATE_LPU))
        return result;
    const int ret = r.day(Col::RETURN_DATE_LPU);
    if (r.dateSet(Col::DATE2) && ret <= r.day(Col::DATE2)) {
        result.error = "Дата 2 окончания путевки должна быть ранее даты выхода на работу";
        return result;
    }
    int lastEnd = 0;
    for (Col c : {Col::TREAT3_DT2, Col::TREAT2_DT2, Col::TREAT1_DT2})
        if (r.dateSet(c)) {
            lastEnd = r.day(c);
            break;
        }
    if (ret != lastEnd + 1)
        result.warning = "Дата выхода на работу не является первым рабочим днем после завершения "
                         "освобождения от работы";
    return result;
}

void ApplyDoctorPicked(CertificateRecord &r, int line, const StaffRow &doctor)
{
    const ReleaseLineColumns c = ReleaseLine(line);
    // Only the title and the number are written; the doctor name column is not touched here.
    setTextOrNull(r, c.doctorRole, doctor.treat1DoctorRole);
    setTextOrNull(r, c.docId, doctor.identNo);
}

void ApplyChairmanPicked(CertificateRecord &r, int line, const StaffRow &chairman)
{
    // The title from the staff row is then replaced by kChairmanTitle, so only doc2Id keeps the
    // staff data.
    const ReleaseLineColumns c = ReleaseLine(line);
    setTextOrNull(r, c.doctor2Role, chairman.treat1DoctorRole);
    setTextOrNull(r, c.doc2Id, chairman.identNo);
    // The second signer signs as chairman of the commission, whatever post
    // the staff record names.
    r.setText(c.doctor2Role, kChairmanTitle);
}

void ApplyDoctorCleared(CertificateRecord &r, int line)
{
    // Only the title is nulled; the identification number in docId stays.
    r.setNull(ReleaseLine(line).doctorRole);
}

void ApplyChairmanCleared(CertificateRecord &r, int line)
{
    // The chairman's title field is the second signer's title.
    r.setNull(ReleaseLine(line).doctor2Role);
}

bool ApplyDoctorFill(CertificateRecord &r, int line, const std::optional<StaffRow> &user,
                     bool mayOffer, IMessages &messages)
{
    // Nothing is offered in single-user mode or when the user has no staff row.
    if (!mayOffer || !user)
        return false;
    const ReleaseLineColumns c = ReleaseLine(line);
    // Only a doctor name that differs from the user's asks first; an empty name or the user's own
    // is overwritten silently. Answering No leaves the record untouched and returns false.
    if (r.filled(c.doctor) && r.text(c.doctor) != user->treat1Doctor) {
        if (messages.show("Заменить введенное значение на Ваши данные?", kCaption,
                          MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
            return false;
    }
    // Name, title and number are written together, so all three come from the same staff row.
    setTextOrNull(r, c.doctor, user->treat1Doctor);
    setTextOrNull(r, c.doctorRole, user->treat1DoctorRole);
    setTextOrNull(r, c.docId, user->identNo);
    return true;
}

} // namespace lx
