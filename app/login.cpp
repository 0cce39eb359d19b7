#include "app/login.h"

#include "app/ini_values.h"
#include "app/password_hash.h"
#include "app/rights.h"
#include "app/session.h"
#include "common/errors.h"

#include <optional>

namespace lx {

const char *const kLoginSql =
    "select z.* from bd_employee z where z.user_login = :USER_LOGIN and (z.date_expiry is null or "
    "cast((coalesce(z.date_expiry, '01.01.2000')) as date) > current_date)";

const char *const kLoginRefusedText = "Не верный логин /пароль или истек срок их действия";

const char *const kNoRoleText =
    "Учетной записи не назначена роль: права на работу в программе не предоставлены. "
    "Обратитесь к администратору.";

namespace {

struct AccountRow
{
    std::optional<int> id;
    std::optional<int> role;
    std::optional<int> mayExport;
    std::optional<std::string> doctor;
    bool plainText = false;
};

std::optional<int> optInt(const fb::Statement &st, const char *column)
{
    const int i = st.columnIndex(column);
    if (i < 0 || st.isNull(i))
        return std::nullopt;
    return st.int32(i);
}

// The first row of the account whose stored password matches.
std::optional<AccountRow> findAccount(TDM &dm, const std::string &user, const std::string &password)
{
    fb::Statement st(dm.Transact(), kLoginSql);
    st.setText("USER_LOGIN", user);
    st.execute();
    while (st.fetch()) {
        const int pw = st.columnIndex("USER_PASSW");
        if (pw < 0 || st.isNull(pw))
            continue;
        const PasswordMatch m = VerifyPassword(password, st.text(pw));
        if (m == PasswordMatch::No)
            continue;
        AccountRow row;
        row.id = optInt(st, "ID");
        row.role = optInt(st, "USER_ROLE");
        row.mayExport = optInt(st, "PRNLEFT");
        const int doc = st.columnIndex("TREAT1_DOCTOR");
        if (doc >= 0 && !st.isNull(doc))
            row.doctor = st.text(doc);
        row.plainText = m == PasswordMatch::YesPlainText;
        st.close();
        return row;
    }
    return std::nullopt;
}

// Replaces a clear-text password by its hash, in a unit of work of its own so
// the shared transaction is not touched. A failure leaves the old value; the
// next login tries again.
bool rehash(TDM &dm, int id, const std::string &password)
{
    try {
        fb::Transaction tr(dm.BASE());
        tr.start();
        {
            fb::Statement st(tr, "update bd_employee set user_passw = :USER_PASSW where id = :ID");
            st.setText("USER_PASSW", HashPassword(password));
            st.setInt("ID", id);
            st.execute();
        }
        tr.commit();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

LoginOutcome TryLogin(TDM &dm, const std::string &user, const std::string &password)
{
    dm.UserId = 0;
    if (!dm.Connected())
        return {};
    if (!dm.Transact().isActive())
        dm.Transact().start();
    const auto row = dm.Guard([&] { return findAccount(dm, user, password); });
    if (!row)
        return {};
    if (row->id)
        dm.UserId = *row->id;
    LoginOutcome out;
    out.success = dm.UserId != 0;
    if (!out.success)
        return out;
    // Everything the account does not say is no right: nothing of the user
    // before (after start-up that would be single-user mode) may carry over.
    dm.UserRole = row->role.value_or(kRoleNone);
    dm.UserMayExport = row->mayExport.value_or(0);
    dm.UserDoctor = row->doctor.value_or(std::string());
    out.noRole = !row->role;
    if (out.success && row->plainText && row->id)
        out.rehashed = rehash(dm, *row->id, password);
    return out;
}

std::string AliasFieldText(TDM &dm)
{
    return "[" + dm.Settings().ReadString("BDAlias", "") + "], " + dm.BASE().params().database;
}

void ReconnectToChosenDatabase(TDM &dm)
{
    const std::string path = dm.Settings().ReadString("BDPath", "");
    if (path.empty()) {
        // No alias has been made current: the database in use stays, rather
        // than an attempt on an empty name that leaves every login failing.
        if (dm.Connected() && !dm.Transact().isActive())
            dm.Guard([&] { dm.Transact().start(); });
        return;
    }
    dm.Disconnect();
    dm.Guard([&] {
        dm.Connect(path);
        if (!dm.Transact().isActive())
            dm.Transact().start();
        dm.ReadCurrentLpu();
    });
}

void ApplyLoginWindowResult(TDM &dm, bool accepted, const std::string &typedUser)
{
    if (accepted) {
        dm.UserName = typedUser;
        return;
    }
    dm.TryCommit(true);
    dm.Disconnect();
}

ReLoginEnd CheckAfterReLogin(TDM &dm)
{
    if (!dm.Connected())
        return ReLoginEnd::EndProgram;
    try {
        return dm.CheckDatabaseVersion() ? ReLoginEnd::Continue : ReLoginEnd::Exit;
    } catch (const std::exception &e) {
        dm.Messages().show(e.what(), "Lanerix", MsgIcon::Error);
        return ReLoginEnd::Continue;
    }
}

} // namespace lx
