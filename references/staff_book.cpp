/*
 * Declares the staff table and its save rules: the printed short name, the single-user
 * administrator account, the login-needs-role check and password hashing. StaffDecl joins the
 * posts table for the grid's role name and leaves out rows with negative keys. On each save,
 * BeforePost fills the rule fields before the book binds the values, and StoredValue then replaces
 * the typed password with its hash. AfterPost commits and reopens the list so the database-kept
 * columns and the name order show. The ID_ROLE lookup reads its rows from the doctor titles list
 * each time it is asked.
 */
#include "references/staff_book.h"

#include "app/password_hash.h"
#include "app/rights.h"
#include "certificates/editor_lists.h"
#include "common/errors.h"
#include "common/messages.h"
#include "encoding/encoding.h"

namespace lx {

namespace {

// Cuts by code points, so a two-byte Cyrillic letter is never split.
std::string firstLetter(const std::string &s)
{
    return Utf8Left(s, 1);
}

} // namespace

const char *const kAccessChangedText =
    "Изменены параметры доступа к системе.\r\nПользователю необходимо перезайти в систему";

const char *const kLoginWithoutRoleText =
    "Не указана роль пользователя. Учетной записи с именем пользователя нужна роль.";

bool ShowsAccessRows(int userRole)
{
    // Role 0 is the Администратор choice of USER_ROLE; -1 is let through as well.
    return userRole == 0 || userRole == -1;
}

ReferenceDecl StaffDecl()
{
    const std::string access = "Доступ к системе";
    ReferenceDecl d;
    d.table = "BD_EMPLOYEE";
    d.fields = {
        Field("IDENT_NO", "Идент. №", FieldKind::Integer).Required(),
        Field("SURNAME", "Фамилия").Required(),
        Field("FIRSTNAME", "Имя").Required(),
        Field("PATRNAME", "Отчество"),
        Field("TREAT1_DOCTOR", "ФИО").GridOnly(),
        Field("ID_ROLE", "Код должности", FieldKind::Lookup).ShownAs("ROLE_NAME"),
        Field("IS_CHIEF", "Председатель ВК", FieldKind::Check).Initial(std::int64_t{0}),
        Field("DATE_EXPIRY", "Дата окончания действия", FieldKind::Date),
        Field("USER_LOGIN", "Имя пользователя").EditorOnly().In(access),
        Field("USER_PASSW", "Пароль", FieldKind::Password).EditorOnly().In(access),
        Field("USER_ROLE", "Роль", FieldKind::Choice)
            .EditorOnly()
            .In(access)
            .Choices({{0, "Администратор"}, {1, "Оператор"}, {2, "Врач"}}),
        Field("PRNLEFT", "Права на реестры ЛН", FieldKind::Check)
            .EditorOnly()
            .In(access)
            .Initial(std::int64_t{0}),
    };
    // TREAT1_DOCTOR_ROLE is only read here. ROLE_NAME is what the grid shows in place of ID_ROLE,
    // through ShownAs.
    d.extraSelect = ", z.TREAT1_DOCTOR_ROLE, p.FULL_NAME as ROLE_NAME";
    d.joins = "left join KL_CODETITLE_DOCTOR p on p.ID = z.ID_ROLE";
    // Negative keys belong to the built-in administrator of single-user mode.
    d.where = "z.ID >= 0";
    d.orderBy = "order by SURNAME, FIRSTNAME, PATRNAME";
    return d;
}

std::string StaffShortName(const std::string &surname, const std::string &firstName,
                           const std::string &patrName)
{
    // For example, "Иванов", "Пётр", "Сергеевич" gives "Иванов ПС". Without a patronymic it gives
    // "Иванов П".
    std::string s = surname + " " + firstLetter(firstName);
    if (!patrName.empty())
        s += firstLetter(patrName);
    return s;
}

std::string StaffPrintedName(const std::string &shortName)
{
    // Cut to 14 characters first, then upper-cased. For example, "Константинопольский АБ" becomes
    // "КОНСТАНТИНОПОЛ".
    return enc::upperUtf8(Utf8Left(shortName, 14));
}

TStaffBook::TStaffBook(fb::Transaction &tr, IMessages &messages, int userRole)
    : TReferenceBook(StaffDecl(), tr, messages), m_userRole(userRole)
{}

std::vector<std::string> TStaffBook::LookupColumns(const std::string &field) const
{
    if (field != "ID_ROLE")
        return {};
    return {"Код", "Краткое", "Полное наименование"};
}

std::vector<TReferenceBook::LookupRow> TStaffBook::LookupRows(const std::string &field)
{
    if (field != "ID_ROLE")
        return {};
    // The posts that have not expired, as the session lists them.
    TLookupList posts = MakeDoctorTitlesList();
    posts.Open(Transaction());
    std::vector<LookupRow> rows;
    for (int r = 0; r < posts.RowCount(); ++r) {
        const auto *id = std::get_if<std::int64_t>(&posts.Value(r, "ID"));
        // A row whose ID is not an integer cannot be chosen, so it is skipped.
        if (!id)
            continue;
        // The texts follow the order of LookupColumns: code, short title, full name.
        rows.push_back(
            {*id,
             {posts.Text(r, "CODE"), posts.Text(r, "SHORT_NAME"), posts.Text(r, "FULL_NAME")}});
    }
    return rows;
}

void TStaffBook::BeforePost()
{
    const std::string shortName =
        StaffShortName(FieldText("SURNAME"), FieldText("FIRSTNAME"), FieldText("PATRNAME"));
    // Goes through SetRuleField so the window shows the formed name while the row is still in
    // editing.
    SetRuleField("TREAT1_DOCTOR", StaffPrintedName(shortName));
    // A row added in single-user mode is that mode's administrator account.
    if (State() == ReferenceState::Insert &&
        HasRight(Right::NewStaffIsAdministrator, m_userRole, 0)) {
        SetRuleField("USER_LOGIN", shortName);
        // Set as plain text here; StoredValue hashes it when the row is bound.
        SetRuleField("USER_PASSW", std::string(kSingleUserDefaultPassword));
        SetRuleField("USER_ROLE", std::int64_t{0});
    }
    // A login without a role would log in with no rights at all; whoever sees
    // the access rows can give it one.
    if (ShowsAccessRows(m_userRole) && !FieldText("USER_LOGIN").empty() &&
        std::holds_alternative<std::monostate>(Field("USER_ROLE")))
        throw Error(kLoginWithoutRoleText);
}

fb::Value TStaffBook::StoredValue(const std::string &column, const fb::Value &value) const
{
    // The typed password never reaches the table: only its salted hash does.
    if (column == "USER_PASSW") {
        const auto *typed = std::get_if<std::string>(&value);
        // An empty or non-text password binds null rather than a hash of empty text.
        return typed && !typed->empty() ? fb::Value(HashPassword(*typed)) : fb::Value{};
    }
    return value;
}

void TStaffBook::AfterPost()
{
    Commit();
    // The computed columns and the order by name.
    Reopen();
}

void TStaffBook::UserChangedField(const std::string &name, const fb::Value &)
{
    // Only role and register-rights changes raise the notice. It appears on each such change,
    // without comparing against the earlier value.
    if (name == "USER_ROLE" || name == "PRNLEFT")
        Messages().show(kAccessChangedText, "Внимание", MsgIcon::Information);
}

} // namespace lx
