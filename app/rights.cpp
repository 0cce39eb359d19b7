/*
 * Decides each Right from the numeric role and the export flag in one switch, comparing roles as
 * ordered numbers: single-user (-2) and administrator (0) pass every "<=" test. The TDM overload
 * reads the session's role and flag.
 */
#include "app/rights.h"

#include "app/session.h"

namespace lx {

bool HasRight(Right right, int role, int mayExport)
{
    // Roles above the doctor's are no roles of this program: nothing.
    if (role > kRoleDoctor)
        return false;
    switch (right) {
    case Right::EditCertificates:
        return role != kRoleOperator;
    case Right::ReopenClosedCertificate:
        return role == kRoleSingleUser || role == kRoleAdministrator;
    case Right::EditReferenceBooks:
        return role <= kRoleOperator;
    case Right::OfferOwnDoctorData:
        return role != kRoleSingleUser;
    case Right::AdministerProgram:
        return role <= 0;
    case Right::EditReportTemplates:
        return role == kRoleAdministrator;
    case Right::ExportRegisters:
        // The export flag alone grants registers to any role up to doctor; single-user mode has
        // them without the flag.
        return mayExport > 0 || role == kRoleSingleUser;
    case Right::UpdateOlderDatabase:
        return role <= 0;
    case Right::NewStaffIsAdministrator:
        return role == kRoleSingleUser;
    }
    return false;
}

bool HasRight(const TDM &dm, Right right)
{
    return HasRight(right, dm.UserRole, dm.UserMayExport);
}

bool NewerDatabaseLongMessage(int role)
{
    // Operators and doctors (roles 1 and 2, and any higher value) get the long text.
    return role > 0;
}

} // namespace lx
