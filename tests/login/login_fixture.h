#pragma once
// A running shell with staff accounts added to its database.

#include "app/password_hash.h"
#include "tests/mainwin/shell_fixture.h"

#include <chrono>
#include <optional>

namespace lx::test {

// The database's calendar day, shifted by the given number of days. The login
// compares expiry dates with the database's current_date, so the tests take
// "today" from the same clock (the workstation's may already be past midnight).
inline fb::Date DatabaseDay(fb::Database &db, int shift)
{
    fb::Transaction tr(db);
    tr.start();
    fb::Statement st(tr, "select current_date from rdb$database");
    st.execute();
    st.fetch();
    const fb::Date today = st.date(0).value();
    tr.commit();
    return std::chrono::sys_days(today) + std::chrono::days(shift);
}

struct Account
{
    std::string login;
    std::optional<std::string> stored; // USER_PASSW as stored
    std::optional<int> role;
    int mayExport = 0;
    std::optional<fb::Date> expiry;
    std::string doctor;
};

class LoginFixture : public ShellFixture
{
protected:
    int AddAccount(const Account &a) { return AddAccount(a, dm->BASE(), HasPrnLeft()); }

    // Adds the account to another database.
    static int AddAccount(const Account &a, fb::Database &db, bool hasPrnLeft)
    {
        auto HasPrnLeft = [hasPrnLeft] { return hasPrnLeft; };
        fb::Transaction tr(db);
        tr.start();
        const int id = static_cast<int>(fb::nextGeneratorValue(tr, "GEN_BD_EMPLOYEE_ID"));
        fb::Statement st(tr, "insert into BD_EMPLOYEE (ID, IDENT_NO, SURNAME, FIRSTNAME, "
                             "TREAT1_DOCTOR, USER_LOGIN, USER_PASSW, USER_ROLE, DATE_EXPIRY" +
                                 std::string(HasPrnLeft() ? ", PRNLEFT" : "") +
                                 ") values (:ID, :ID, 'Петрова', 'Анна', :DOCTOR, :LOGIN, :PASSW, "
                                 ":ROLE, :EXPIRY" +
                                 std::string(HasPrnLeft() ? ", :PRNLEFT" : "") + ")");
        st.setInt("ID", id);
        st.setText("DOCTOR", a.doctor);
        st.setText("LOGIN", a.login);
        if (a.stored)
            st.setText("PASSW", *a.stored);
        else
            st.setNull("PASSW");
        if (a.role)
            st.setInt("ROLE", *a.role);
        else
            st.setNull("ROLE");
        if (a.expiry)
            st.setDate("EXPIRY", *a.expiry);
        else
            st.setNull("EXPIRY");
        if (HasPrnLeft())
            st.setInt("PRNLEFT", a.mayExport);
        st.execute();
        tr.commit();
        return id;
    }

    std::optional<std::string> StoredPassword(int id)
    {
        fb::Transaction tr(dm->BASE());
        tr.start();
        fb::Statement st(tr, "select USER_PASSW from BD_EMPLOYEE where ID = :ID");
        st.setInt("ID", id);
        st.execute();
        if (!st.fetch() || st.isNull(0))
            return std::nullopt;
        return st.text(0);
    }

    // Version 10 databases have no register right yet.
    bool HasPrnLeft() const { return DatabaseVersion() >= 11; }
};

} // namespace lx::test
