#pragma once
// The staff book: BD_EMPLOYEE rows, at once doctors named on certificates and
// user accounts. The short name printed on certificates is formed on save; a
// password is stored only as the salted hash the login checks; the post's
// short title (TREAT1_DOCTOR_ROLE) is kept by the database from ID_ROLE.

#include "references/reference_book.h"

#include <string>

namespace lx {

ReferenceDecl StaffDecl();

// SURNAME, a blank, the first letter of FIRSTNAME and, when there is one, of
// PATRNAME (no dots), as typed.
std::string StaffShortName(const std::string &surname, const std::string &firstName,
                           const std::string &patrName);
// TREAT1_DOCTOR: the first 14 characters of the short name, upper case.
std::string StaffPrintedName(const std::string &shortName);

// The password a row saved in single-user mode gets (stored hashed).
inline constexpr const char *kSingleUserDefaultPassword = "1";

extern const char *const kAccessChangedText;
// Refuses saving an account that has a login but no role.
extern const char *const kLoginWithoutRoleText;

// Roles that see and edit the access rows (login, password, role).
bool ShowsAccessRows(int userRole);

class TStaffBook : public TReferenceBook
{
public:
    TStaffBook(fb::Transaction &tr, IMessages &messages, int userRole);

    std::vector<std::string> LookupColumns(const std::string &field) const override;
    std::vector<LookupRow> LookupRows(const std::string &field) override;

protected:
    void BeforePost() override;
    void AfterPost() override;
    void UserChangedField(const std::string &name, const fb::Value &before) override;
    fb::Value StoredValue(const std::string &column, const fb::Value &value) const override;

private:
    int m_userRole;
};

} // namespace lx
