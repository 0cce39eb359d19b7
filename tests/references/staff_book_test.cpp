// The staff book core: the short name, passwords stored as the login's hash,
// the single-user account, the access notice, the list without the built-in
// administrator, and the post title the database keeps.
#include "books_fixture.h"

#include "app/password_hash.h"
#include "common/errors.h"
#include "references/staff_book.h"

namespace lx::test {
namespace {

using Staff = BookDb;

struct ShortNameCase
{
    const char *name;
    const char *surname, *first, *patr;
    const char *shortName; // whole, as typed
    const char *printed;   // TREAT1_DOCTOR
};

// gtest calls this to show a failing parameter, so a failure is reported under the case's ASCII
// name rather than the whole struct.
void PrintTo(const ShortNameCase &c, std::ostream *os)
{
    *os << c.name;
}

class StaffShortName_ : public ::testing::TestWithParam<ShortNameCase>
{
};

// The printed name is built from the short name the first call returns, so a wrong short name
// usually fails both expectations.
TEST_P(StaffShortName_, FormsTheNamePrintedOnCertificates)
{
    const auto &c = GetParam();
    const std::string shortName = StaffShortName(c.surname, c.first, c.patr);
    EXPECT_EQ(shortName, c.shortName);
    EXPECT_EQ(StaffPrintedName(shortName), c.printed);
}

// Beyond the truncation case, an empty patronymic leaves a single initial, and lower-case parts
// stay as typed in the short name but are upper-cased in the printed form ("Ли яю" becomes "ЛИ
// ЯЮ"); the last lambda turns each case's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Staff, StaffShortName_,
    ::testing::Values(
        // 12 letters + blank + 2 initials = 15: the patronymic's initial is lost.
        ShortNameCase{"LongSurname", "Преображенск", "Анна", "Петровна", "Преображенск АП",
                      "ПРЕОБРАЖЕНСК А"},
        ShortNameCase{"NoPatronymic", "Иванов", "Пётр", "", "Иванов П", "ИВАНОВ П"},
        ShortNameCase{"Short", "Ли", "ян", "ю", "Ли яю", "ЛИ ЯЮ"}),
    [](const auto &info) { return std::string(info.param.name); });

// Helpers over BookDb that open the staff book on the fixture's transaction and read back what it
// wrote; the tests tell rows apart only by surname.
class StaffBookDb : public BookDb
{
protected:
    // Each test picks the book's role here: 0 in most of them, -1 next to 0 in the role check, and
    // -2 in the single-user test. The book shares the fixture's transaction and records its
    // notices in messages.
    std::unique_ptr<TStaffBook> Book(int role)
    {
        auto b = std::make_unique<TStaffBook>(*tr, messages, role);
        b->Open();
        return b;
    }
    // IDENT_NO is the same for every row and the names are fixed, so the surname is the only thing
    // that tells rows apart, and every Stored lookup depends on it.
    void Fill(TReferenceBook &b, const std::string &surname)
    {
        b.SetFieldText("IDENT_NO", "17");
        b.SetFieldText("SURNAME", surname);
        b.SetFieldText("FIRSTNAME", "Анна");
        b.SetFieldText("PATRNAME", "Петровна");
    }
    // The column argument may be any select expression, as callers pass "count(*)" or a
    // concatenation. commitRetaining first commits what the book has posted, so the query reads
    // saved data while the book's transaction stays open.
    std::string Stored(const std::string &column, const std::string &surname)
    {
        tr->commitRetaining();
        return Scalar("select " + column + " from BD_EMPLOYEE where SURNAME = '" + surname + "'");
    }
};

TEST_F(StaffBookDb, ListNeverShowsTheBuiltInAdministrator)
{
    // The built-in administrator, the only row with a negative ID, must exist; without it the
    // empty list below would prove nothing.
    ASSERT_EQ(Scalar("select count(*) from BD_EMPLOYEE where ID < 0"), "1");
    auto b = Book(0);
    EXPECT_EQ(b->RowCount(), 0);
    ASSERT_TRUE(b->Insert());
    Fill(*b, "Петрова");
    ASSERT_TRUE(b->Post());
    // Reopen re-reads the list from the database, so the count comes from stored rows and not from
    // the book's buffer.
    b->Reopen();
    ASSERT_EQ(b->RowCount(), 1);
    // "Петрова" "Анна" "Петровна" gives the short name "Петрова АП", which is stored upper-cased
    // in this column.
    EXPECT_EQ(b->CellText(0, "TREAT1_DOCTOR"), "ПЕТРОВА АП");
}

TEST_F(StaffBookDb, PasswordIsStoredAsTheLoginsHashAndEmptyMeansUnchanged)
{
    auto b = Book(0);
    ASSERT_TRUE(b->Insert());
    Fill(*b, "Петрова");
    b->SetFieldText("USER_LOGIN", "petrova");
    b->SetFieldText("USER_PASSW", "Весна-2026");
    b->SetField("USER_ROLE", std::int64_t{2});
    ASSERT_TRUE(b->Post());
    // The stored text must look like a hash and must verify against the plain password, so what
    // was saved is neither the plain text nor some other value.
    const std::string stored = Stored("USER_PASSW", "Петрова");
    EXPECT_TRUE(IsPasswordHash(stored)) << stored;
    EXPECT_EQ(VerifyPassword("Весна-2026", stored), PasswordMatch::Yes);
    // The book never reads the hash back.
    EXPECT_EQ(b->FieldText("USER_PASSW"), "");

    // An edit shows the password field empty again. Posting it empty along with a change to
    // another field must leave the stored hash exactly as it was.
    ASSERT_TRUE(b->Edit());
    EXPECT_EQ(b->FieldText("USER_PASSW"), "");
    b->SetFieldText("USER_PASSW", "");
    b->SetFieldText("PATRNAME", "Павловна");
    ASSERT_TRUE(b->Post());
    EXPECT_EQ(Stored("USER_PASSW", "Петрова"), stored);

    // A non-empty password replaces the hash: the new text verifies and the old one no longer
    // does.
    ASSERT_TRUE(b->Edit());
    b->SetFieldText("USER_PASSW", "Лето-2027");
    ASSERT_TRUE(b->Post());
    const std::string changed = Stored("USER_PASSW", "Петрова");
    EXPECT_EQ(VerifyPassword("Лето-2027", changed), PasswordMatch::Yes);
    EXPECT_EQ(VerifyPassword("Весна-2026", changed), PasswordMatch::No);
}

TEST_F(StaffBookDb, RowAddedInSingleUserModeIsThatModesAdministrator)
{
    // In the -2 mode the book fills in the account itself: the login is the surname with initials,
    // the role is 0, and the password is kSingleUserDefaultPassword.
    auto b = Book(-2);
    ASSERT_TRUE(b->Insert());
    Fill(*b, "Преображенская");
    ASSERT_TRUE(b->Post());
    EXPECT_EQ(Stored("USER_LOGIN", "Преображенская"), "Преображенская АП");
    EXPECT_EQ(Stored("USER_ROLE", "Преображенская"), "0");
    EXPECT_EQ(VerifyPassword(kSingleUserDefaultPassword, Stored("USER_PASSW", "Преображенская")),
              PasswordMatch::Yes);

    // An existing account keeps its login, password and role when edited there.
    Exec("update BD_EMPLOYEE set USER_LOGIN = 'anna', USER_ROLE = 2 where SURNAME = "
         "'Преображенская'");
    // Reopen so the book sees the login and role written directly to the database; editing only
    // IDENT_NO must not reset them to the single-user defaults.
    b->Reopen();
    ASSERT_TRUE(b->Edit());
    b->SetFieldText("IDENT_NO", "18");
    ASSERT_TRUE(b->Post());
    EXPECT_EQ(Stored("USER_LOGIN || '|' || USER_ROLE", "Преображенская"), "anna|2");
}

// An account with a login needs a role: without one it would log in with no
// rights. Whoever sees the access rows is told and the row stays in editing;
// a row without a login needs none.
TEST_F(StaffBookDb, LoginWithoutARoleIsRefused)
{
    // login is the text typed, role says whether USER_ROLE is set to 1, and saved is whether Post
    // must succeed and write the row.
    struct
    {
        const char *name;
        const char *login;
        bool role;
        bool saved;
    } cases[] = {
        {"Логинова", "login1", false, false},
        {"Ролева", "login2", true, true},
        {"Безлогина", "", false, true},
    };
    // The same cases run in roles 0 and -1. The suffix makes the surnames of the two passes
    // differ, so each surname's count below is exactly 0 or 1.
    for (int userRole : {0, -1}) {
        auto b = Book(userRole);
        const std::string suffix = userRole == 0 ? "а" : "ая";
        for (const auto &c : cases) {
            const std::string name = c.name + suffix;
            ASSERT_TRUE(b->Insert()) << name;
            Fill(*b, name);
            b->SetFieldText("USER_LOGIN", c.login);
            if (c.role)
                b->SetField("USER_ROLE", std::int64_t{1});
            if (c.saved) {
                EXPECT_TRUE(b->Post()) << name;
            } else {
                // A refused Post throws lx::Error with the fixed text; if it returns instead, the
                // case fails.
                try {
                    b->Post();
                    ADD_FAILURE() << name << ": saved without a role";
                } catch (const lx::Error &e) {
                    EXPECT_STREQ(e.what(), kLoginWithoutRoleText);
                }
                // After the refusal the row is still in editing. Cancel drops it so the next
                // Insert starts from a clean state.
                EXPECT_TRUE(b->Editing()) << name;
                b->Cancel();
            }
            // A count of 0 for a refused row shows that nothing reached the database.
            EXPECT_EQ(Stored("count(*)", name), c.saved ? "1" : "0") << name;
        }
        // Taking the role off an existing account is refused the same way.
        const std::string withRole = std::string("Ролева") + suffix;
        // The row is found through its ID read from the database, so the test does not depend on
        // the order of rows in the book.
        b->Reopen();
        const int row = b->FindRow(
            std::stoll(Scalar("select ID from BD_EMPLOYEE where SURNAME = '" + withRole + "'")));
        ASSERT_GE(row, 0);
        b->SetCurrent(row);
        ASSERT_TRUE(b->Edit());
        // An empty fb::Value makes the role null, which is the same refused state as never setting
        // it.
        b->SetField("USER_ROLE", fb::Value{});
        EXPECT_THROW(b->Post(), lx::Error);
        b->Cancel();
        // After Cancel the stored role is still 1, so the refused Post changed nothing.
        EXPECT_EQ(Stored("USER_ROLE", withRole), "1");
    }
}

TEST_F(StaffBookDb, ChangingRoleOrRegisterRightTellsTheUserToLogInAgain)
{
    // Exactly two notices are expected: one for setting USER_ROLE and one for the first change of
    // PRNLEFT. Setting IDENT_NO, or setting PRNLEFT again to the same value, adds none.
    auto b = Book(0);
    ASSERT_TRUE(b->Insert());
    Fill(*b, "Петрова");
    b->SetFieldText("IDENT_NO", "20"); // no notice
    b->SetField("USER_ROLE", std::int64_t{1});
    b->SetField("PRNLEFT", std::int64_t{1});
    b->SetField("PRNLEFT", std::int64_t{1}); // unchanged: no notice
    ASSERT_EQ(messages.shown.size(), 2u);
    for (const auto &m : messages.shown) {
        EXPECT_EQ(m.text, kAccessChangedText);
        EXPECT_EQ(m.caption, "Внимание");
    }
}

TEST_F(StaffBookDb, PostTitleFollowsThePostWhoeverWritesTheRow)
{
    // AddPost returns the new post's ID; the tests below expect its second text to be the title
    // copied into TREAT1_DOCTOR_ROLE.
    const std::int64_t therapist = AddPost(db, "T1", "ТЕРАП", "Врач-терапевт");
    const std::int64_t surgeon = AddPost(db, "T2", "ХИРУРГ", "Врач-хирург");
    // A writer other than the book, with a title of its own.
    Exec("insert into BD_EMPLOYEE (IDENT_NO, SURNAME, FIRSTNAME, ID_ROLE, TREAT1_DOCTOR_ROLE) "
         "values (1, 'Сидоров', 'Иван', " +
         std::to_string(therapist) + ", 'ЧУЖОЕ')");
    // coalesce turns a null title into the text 'null', so a null can be told from an empty
    // string.
    const std::string title = "select coalesce(TREAT1_DOCTOR_ROLE, 'null') from BD_EMPLOYEE "
                              "where SURNAME = 'Сидоров'";
    // The row's own title 'ЧУЖОЕ' is replaced by the post's "ТЕРАП", so the database sets the
    // title whoever writes the row.
    EXPECT_EQ(Scalar(title), "ТЕРАП");

    // The book changes the post.
    auto b = Book(0);
    ASSERT_EQ(b->RowCount(), 1);
    ASSERT_TRUE(b->Edit());
    // The new post must be among the lookup's choices before it is set by ID.
    const auto posts = b->LookupRows("ID_ROLE");
    ASSERT_TRUE(
        std::any_of(posts.begin(), posts.end(), [&](const auto &p) { return p.value == surgeon; }));
    b->SetField("ID_ROLE", surgeon);
    ASSERT_TRUE(b->Post());
    // Right after Post the book's buffer already holds the new title and the post's full name,
    // without a Reopen.
    EXPECT_EQ(b->CellText(0, "TREAT1_DOCTOR_ROLE"), "ХИРУРГ");
    EXPECT_EQ(b->CellText(0, "ROLE_NAME"), "Врач-хирург");
    tr->commitRetaining();
    EXPECT_EQ(Scalar(title), "ХИРУРГ");

    // The post's short title is corrected; then the row loses its post.
    Exec("update KL_CODETITLE_DOCTOR set SHORT_NAME = 'ХИР' where ID = " + std::to_string(surgeon));
    EXPECT_EQ(Scalar(title), "ХИР");
    Exec("update BD_EMPLOYEE set ID_ROLE = null where SURNAME = 'Сидоров'");
    EXPECT_EQ(Scalar(title), "null");
}

TEST_F(StaffBookDb, ScriptBringsOldRowsInStepAndRunsTwice)
{
    const std::int64_t post = AddPost(db, "T3", "НЕВРОЛ", "Врач-невролог");
    Exec("insert into BD_EMPLOYEE (IDENT_NO, SURNAME, FIRSTNAME, ID_ROLE) values (2, 'Орлова', "
         "'Ольга', " +
         std::to_string(post) + ")");
    // A row as an older program left it: the trigger is switched off meanwhile.
    Exec("alter trigger BD_EMPLOYEE_BIU inactive");
    Exec("update BD_EMPLOYEE set TREAT1_DOCTOR_ROLE = 'СТАРОЕ' where SURNAME = 'Орлова'");
    Exec("alter trigger BD_EMPLOYEE_BIU active");
    // The script runs twice: the first run must bring the row back to its post's title, and the
    // second must neither fail nor change the result.
    ApplyStaffScript(db);
    ApplyStaffScript(db);
    EXPECT_EQ(Scalar("select TREAT1_DOCTOR_ROLE from BD_EMPLOYEE where SURNAME = 'Орлова'"),
              "НЕВРОЛ");
}

} // namespace
} // namespace lx::test
