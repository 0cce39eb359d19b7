#pragma once
// Logging in with an account of the staff table, and the database change
// offered by the login window. Plain C++ over the session: the login window
// and the tests call the same functions.

#include <string>

namespace lx {

class TDM;

// The login statement. The typed user name is a bound parameter; the
// password is checked against the stored hash after the row is read.
extern const char *const kLoginSql;

// The message of a refused login.
extern const char *const kLoginRefusedText;

// Told after the login of an account that has no role.
extern const char *const kNoRoleText;

struct LoginOutcome
{
    bool success = false;
    bool rehashed = false; // a clear-text password was replaced by its hash
    bool noRole = false;   // logged in without a role: no rights (kNoRoleText)
};

// Tries the account. UserId becomes 0 first; on success it and the role, the
// register right and the doctor come from the account's row, nothing from
// the user before: a null role is kRoleNone (no rights), a null register
// right 0, a null doctor empty. A refused login leaves role, register right
// and doctor as they were. Database errors propagate as DbError.
LoginOutcome TryLogin(TDM &dm, const std::string &user, const std::string &password);

// "[" + BDAlias + "], " + the database path of the session.
std::string AliasFieldText(TDM &dm);

// The login window's "БД" steps after the connection dialog: reconnects the
// session to BDPath, starts the transaction and reads the current institution.
// An empty BDPath (no alias made current yet) keeps the database in use.
// Errors propagate; the session may then stay disconnected.
void ReconnectToChosenDatabase(TDM &dm);

// What the program does after the login window of a re-login has closed and
// the session has been brought up to date.
enum class ReLoginEnd {
    Continue,   // go on working as the new user
    EndProgram, // the database is not connected: close the main window
    Exit,       // the version check failed: execute "Выход"
};

// Steps 4 and 5 of a re-login on the session's side: on acceptance the typed
// user name becomes UserName; on cancel the transaction ends with a hard commit
// and the database is disconnected.
void ApplyLoginWindowResult(TDM &dm, bool accepted, const std::string &typedUser);

// The last step: without a database the program ends; otherwise the version
// check runs with the new role. A raised version error is shown and leaves the
// database disconnected (the program goes on).
ReLoginEnd CheckAfterReLogin(TDM &dm);

} // namespace lx
