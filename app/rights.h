#pragma once
// What each role may do. Every window and command asks here, so each rule
// lives in exactly one function.
//
// Roles (UserRole): -2 single-user mode, 0 administrator, 1 operator, 2 doctor.
// A role above 2 (none given, or one this program does not know) has no right.
// The register right (UserMayExport) is 1 when the account may build register
// files and send them to the gateway.

namespace lx {

class TDM;

inline constexpr int kRoleSingleUser = -2;
inline constexpr int kRoleAdministrator = 0;
inline constexpr int kRoleOperator = 1;
inline constexpr int kRoleDoctor = 2;
// The session's role after the login of an account that has none: no right at
// all (not the role of whoever was logged in before).
inline constexpr int kRoleNone = 99;

enum class Right {
    EditCertificates,        // insert, change and delete certificates
    ReopenClosedCertificate, // clear "ЛН закрыт"
    EditReferenceBooks,
    OfferOwnDoctorData, // offer to fill doctor fields with the user's staff data
    AdministerProgram,  // "Данные ЛПУ", backup, restore; the service submenus
    EditReportTemplates,
    ExportRegisters, // build and load register files, open the gateway window
    UpdateOlderDatabase,
    NewStaffIsAdministrator, // a new staff record becomes an administrator account
};

bool HasRight(Right right, int role, int mayExport);
bool HasRight(const TDM &dm, Right right);

// A newer database is reported with the long text ending "Обратитесь к
// администратору." for these roles, with the short text otherwise.
bool NewerDatabaseLongMessage(int role);

} // namespace lx
