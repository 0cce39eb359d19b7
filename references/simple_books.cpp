/*
 * Builds the declarations of the six simple books and the rules of the two books that share one
 * table between two lists. Five declarations are plain column lists over one table. The causes and
 * insureds declarations also add a hidden column and a condition bound to a book parameter. Their
 * two book classes set that parameter to 0 in the constructor, so a new book lists the first list.
 * In BeforePost they copy the parameter into the hidden column, so a saved row is filed under the
 * list being shown.
 */
#include "references/simple_books.h"

#include "certificates/identifier_checks.h"
#include "common/errors.h"

namespace lx {

namespace {

// Null or any non-integer value reads as 0, so an unset parameter means list 0.
std::int64_t intOf(const fb::Value &v)
{
    const auto *i = std::get_if<std::int64_t>(&v);
    return i ? *i : 0;
}

// CODE, NAME, NOTE, DATE_EXPIRY; the editors take what the columns hold.
ReferenceDecl classifier(const std::string &table, const std::string &orderBy)
{
    ReferenceDecl d;
    d.table = table;
    d.fields = {
        Field("CODE", "Код").Required(),
        Field("NAME", "Наименование").Required(),
        Field("NOTE", "Описание"),
        Field("DATE_EXPIRY", "Дата окончания действия", FieldKind::Date),
    };
    d.orderBy = orderBy;
    return d;
}

} // namespace

ReferenceDecl CauseDisabilityDecl()
{
    ReferenceDecl d = classifier("KL_CAUSE_DISABILITY", "ORDER BY CODE");
    d.hiddenColumns = {"IS_DOPCODE"};
    // Rows of the other list stay out of the select; the value comes from SetDopCode and takes
    // effect at the next Open.
    d.where = "z.IS_DOPCODE = :IS_DOPCODE";
    return d;
}

ReferenceDecl RelativeLinkDecl()
{
    return classifier("KL_RELATIVE_LINK", "ORDER BY CODE");
}

ReferenceDecl ViolationTreatmentDecl()
{
    return classifier("KL_VIOLATION_TREATMENT", "ORDER BY CODE");
}

ReferenceDecl StatusDisabilityDecl()
{
    return classifier("KL_STATUS_DISABILITY", "order by CODE");
}

ReferenceDecl CodetitleDoctorDecl()
{
    ReferenceDecl d;
    d.table = "KL_CODETITLE_DOCTOR";
    d.fields = {
        Field("CODE", "Код").Required(),
        Field("FULL_NAME", "Полное наименование").Required(),
        Field("SHORT_NAME", "Краткое наименование (не более 9 символов)"),
        Field("NOTE", "Примечания"),
        Field("DATE_EXPIRY", "Дата окончания действия", FieldKind::Date),
    };
    d.orderBy = "ORDER BY CODE";
    return d;
}

ReferenceDecl InsuredsDecl()
{
    ReferenceDecl d;
    d.table = "BD_INSUREDS";
    d.fields = {
        Field("NAME", "Наименование"),
        Field("OGRN", "ОГРН"),
    };
    d.hiddenColumns = {"ID_TYPE_INSURED"};
    // The :id_tpi parameter keeps organisations (0) and sanatoriums (1) apart in one table.
    d.where = "z.ID_TYPE_INSURED = :id_tpi";
    d.orderBy = "order by NAME";
    return d;
}

TCauseDisabilityBook::TCauseDisabilityBook(fb::Transaction &tr, IMessages &messages)
    : TReferenceBook(CauseDisabilityDecl(), tr, messages)
{
    SetDopCode(0);
}

int TCauseDisabilityBook::DopCode() const
{
    return static_cast<int>(intOf(Param("IS_DOPCODE")));
}

void TCauseDisabilityBook::BeforePost()
{
    // Runs before every insert and edit save, so the hidden column is written with the current
    // list even though the editor never shows it.
    SetRuleField("IS_DOPCODE", std::int64_t{DopCode()});
}

TInsuredsBook::TInsuredsBook(fb::Transaction &tr, IMessages &messages)
    : TReferenceBook(InsuredsDecl(), tr, messages)
{
    SetTypeInsured(0);
}

int TInsuredsBook::TypeInsured() const
{
    return static_cast<int>(intOf(Param("id_tpi")));
}

void TInsuredsBook::BeforePost()
{
    const int type = TypeInsured();
    SetRuleField("ID_TYPE_INSURED", std::int64_t{type});
    // Only a type above 0 (sanatoriums) checks OGRN. An empty error text lets the save go on; any
    // other text is thrown as lx::Error, which refuses the save and leaves the row in editing.
    if (type > 0) {
        const std::string error = CheckOgrn(FieldText("OGRN"));
        if (!error.empty())
            throw Error(error);
    }
}

} // namespace lx
