// The book core on a database: the list read in batches, saving, deleting,
// read-only books, and the rules of the two shared simple books.
#include "books_fixture.h"

#include "certificates/identifier_checks.h"
#include "common/errors.h"
#include "references/simple_books.h"

#include <set>

namespace lx::test {
namespace {

using Books = BookDb;

std::unique_ptr<TReferenceBook> RelationsBook(fb::Transaction &tr, IMessages &m)
{
    return std::make_unique<TReferenceBook>(RelativeLinkDecl(), tr, m);
}

// The inner block closes the statement before the book reads through the same transaction. 230
// rows are inserted and Open reads only the first kBatch of them; the first row expected is the
// lowest name, "Организация 1000".
TEST_F(Books, ListIsReadInBatchesAndAnInsertedRowIsNotListedTwice)
{
    {
        fb::Statement st(*tr, "insert into BD_INSUREDS (NAME, ID_TYPE_INSURED) values (:N, 0)");
        for (int i = 0; i < 230; ++i) {
            st.setText("N", "Организация " + std::to_string(1000 + i));
            st.execute();
        }
    }
    TInsuredsBook book(*tr, messages);
    book.Open();
    EXPECT_EQ(book.RowCount(), static_cast<int>(TReferenceBook::kBatch));
    EXPECT_TRUE(book.CanFetchMore());
    EXPECT_EQ(book.CellText(0, "NAME"), "Организация 1000");

    // A row added while the cursor is still open is shown once.
    ASSERT_TRUE(book.Insert());
    book.SetFieldText("NAME", "Организация 1999");
    ASSERT_TRUE(book.Post());
    // "Организация 1999" sorts after every inserted name, so the still open cursor could return it
    // again. FetchAll must not list it twice: 230 + 1 rows with 231 distinct IDs.
    book.FetchAll();
    EXPECT_FALSE(book.CanFetchMore());
    EXPECT_EQ(book.RowCount(), 231);
    std::set<std::int64_t> ids;
    for (int r = 0; r < book.RowCount(); ++r)
        ids.insert(book.RowId(r));
    EXPECT_EQ(ids.size(), 231u);
}

TEST_F(Books, SavedRowGetsItsKeyFromTheDatabaseAndEmptyTextIsNull)
{
    auto book = RelationsBook(*tr, messages);
    // Counts the book's commits; each successful Post must cause exactly one.
    book->SetCommit([this] { ++commits; });
    book->Open();
    ASSERT_TRUE(book->Insert());
    EXPECT_TRUE(book->Editing());
    book->SetFieldText("CODE", "38");
    book->SetFieldText("NAME", "мать");
    book->SetFieldText("NOTE", "");
    book->SetFieldText("DATE_EXPIRY", "31.12.2030");
    ASSERT_TRUE(book->Post());
    EXPECT_FALSE(book->Editing());
    EXPECT_EQ(commits, 1);

    const int row = book->Current();
    ASSERT_GE(row, 0);
    // The ID comes from the database on insert and must be positive.
    EXPECT_GT(book->RowId(row), 0);
    EXPECT_EQ(book->CellText(row, "DATE_EXPIRY"), "31.12.2030");
    // Scalar reads in a separate transaction, so the book's changes are committed first;
    // commitRetaining keeps tr open for the book.
    tr->commitRetaining();
    EXPECT_EQ(Scalar("select iif(NOTE is null, 'null', NOTE) from KL_RELATIVE_LINK where CODE = "
                     "'38'"),
              "null");

    // Emptying a column that had text stores null too.
    ASSERT_TRUE(book->Edit());
    book->SetFieldText("NAME", "мать (опекун)");
    // Emptying a date that held a value stores null as well, as with the empty NOTE above.
    book->SetFieldText("DATE_EXPIRY", "");
    ASSERT_TRUE(book->Post());
    tr->commitRetaining();
    EXPECT_EQ(Scalar("select NAME || iif(DATE_EXPIRY is null, '|null', '|date') from "
                     "KL_RELATIVE_LINK where CODE = '38'"),
              "мать (опекун)|null");
}

TEST_F(Books, RefusedSaveLeavesTheRowInEditing)
{
    Exec("insert into KL_RELATIVE_LINK (CODE, NAME) values ('39', 'отец')");
    auto book = RelationsBook(*tr, messages);
    book->Open();
    ASSERT_TRUE(book->Insert());
    book->SetFieldText("CODE", "39"); // taken
    book->SetFieldText("NAME", "ещё отец");
    // The taken code is refused by the database with fb::Error. The row stays in Insert with the
    // typed values, so a new code saves on the next Post.
    EXPECT_THROW(book->Post(), fb::Error);
    EXPECT_EQ(book->State(), ReferenceState::Insert);
    EXPECT_EQ(book->FieldText("NAME"), "ещё отец");
    book->SetFieldText("CODE", "40");
    EXPECT_TRUE(book->Post());

    ASSERT_TRUE(book->Edit());
    // An impossible date is refused when set, before any save.
    EXPECT_THROW(book->SetFieldText("DATE_EXPIRY", "31.02.2030"), Error);
}

TEST_F(Books, EditOfARowDeletedMeanwhileIsNotReportedAsSaved)
{
    Exec("insert into KL_RELATIVE_LINK (CODE, NAME) values ('38', 'мать')");
    auto book = RelationsBook(*tr, messages);
    book->SetCommit([this] { ++commits; });
    book->Open();
    ASSERT_TRUE(book->Edit());
    book->SetFieldText("NAME", "мать (опекун)");
    // The row is removed in a committed transaction of its own, while the book is still editing
    // it.
    Exec("delete from KL_RELATIVE_LINK"); // another user
    try {
        book->Post();
        ADD_FAILURE() << "reported as saved";
    } catch (const Error &e) {
        // The save must fail with kRowGoneText rather than report success; the row stays in Edit
        // with its values and nothing is committed.
        EXPECT_STREQ(e.what(), kRowGoneText);
    }
    EXPECT_EQ(book->State(), ReferenceState::Edit);
    EXPECT_EQ(book->FieldText("NAME"), "мать (опекун)");
    EXPECT_EQ(commits, 0);
}

TEST_F(Books, DeleteAsksAndNoKeepsTheRow)
{
    Exec("insert into KL_RELATIVE_LINK (CODE, NAME) values ('38', 'мать')");
    auto book = RelationsBook(*tr, messages);
    book->Open();
    ASSERT_EQ(book->RowCount(), 1);
    // The answers are used in order: No keeps the row on the first Delete, and Yes removes it on
    // the second. The same question is asked both times.
    messages.answers = {MsgResult::No, MsgResult::Yes};
    EXPECT_FALSE(book->Delete());
    EXPECT_EQ(book->RowCount(), 1);
    EXPECT_TRUE(book->Delete());
    EXPECT_EQ(book->RowCount(), 0);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text, "Удалить запись?");
    EXPECT_EQ(messages.shown[0].caption, "Внимание");
    EXPECT_EQ(messages.shown[0].buttons, MsgButtons::YesNo);
    tr->commitRetaining();
    EXPECT_EQ(Scalar("select count(*) from KL_RELATIVE_LINK"), "0");
}

TEST_F(Books, ReadOnlyBookChangesNothing)
{
    Exec("insert into KL_RELATIVE_LINK (CODE, NAME) values ('38', 'мать')");
    auto book = RelationsBook(*tr, messages);
    book->Open();
    book->SetReadOnly(true);
    EXPECT_FALSE(book->CanModify());
    EXPECT_FALSE(book->Insert());
    EXPECT_FALSE(book->Edit());
    EXPECT_FALSE(book->Delete());
    // SetField outside editing must neither start an edit nor let a later Post save anything.
    book->SetField("NAME", std::string("отец"));
    EXPECT_FALSE(book->Post());
    EXPECT_FALSE(book->Editing());
    tr->commitRetaining();
    EXPECT_EQ(Scalar("select NAME from KL_RELATIVE_LINK"), "мать");
}

TEST_F(Books, CauseLandsInTheListBeingShown)
{
    TCauseDisabilityBook book(*tr, messages);
    // One book object serves both lists: SetDopCode and Open switch the list before each insert,
    // and IS_DOPCODE is stored from the list shown.
    for (const int dop : {0, 1}) {
        book.SetDopCode(dop);
        book.Open();
        ASSERT_TRUE(book.Insert());
        book.SetFieldText("CODE", dop ? "017" : "01");
        book.SetFieldText("NAME", dop ? "лечение в клинике" : "заболевание");
        ASSERT_TRUE(book.Post());
    }
    tr->commitRetaining();
    EXPECT_EQ(Scalar("select IS_DOPCODE from KL_CAUSE_DISABILITY where CODE = '017'"), "1");
    EXPECT_EQ(Scalar("select IS_DOPCODE from KL_CAUSE_DISABILITY where CODE = '01'"), "0");

    // Each list shows its own causes only.
    book.SetDopCode(1);
    book.Open();
    ASSERT_EQ(book.RowCount(), 1);
    EXPECT_EQ(book.CellText(0, "CODE"), "017");
}

struct OgrnCase
{
    const char *name;
    int type;
    const char *ogrn;
    bool saved;
};

void PrintTo(const OgrnCase &c, std::ostream *os)
{
    *os << c.name;
}

class InsuredOgrn : public BookDb, public ::testing::WithParamInterface<OgrnCase>
{
};

// Only type 1 (sanatoriums) is checked. A malformed or empty OGRN is refused there with
// CheckOgrn's text for it, while type 0 saves anything, including an empty OGRN.
TEST_P(InsuredOgrn, OnlySanatoriumsAreChecked)
{
    const OgrnCase &c = GetParam();
    TInsuredsBook book(*tr, messages);
    book.SetTypeInsured(c.type);
    book.Open();
    ASSERT_TRUE(book.Insert());
    book.SetFieldText("NAME", "Здравница");
    book.SetFieldText("OGRN", c.ogrn);
    if (c.saved) {
        EXPECT_TRUE(book.Post());
        tr->commitRetaining();
        EXPECT_EQ(Scalar("select ID_TYPE_INSURED from BD_INSUREDS where NAME = 'Здравница'"),
                  std::to_string(c.type));
    } else {
        try {
            book.Post();
            ADD_FAILURE() << "saved";
        } catch (const Error &e) {
            EXPECT_EQ(e.what(), CheckOgrn(c.ogrn));
        }
        EXPECT_EQ(book.State(), ReferenceState::Insert);
        tr->commitRetaining();
        EXPECT_EQ(Scalar("select count(*) from BD_INSUREDS"), "0");
    }
}

INSTANTIATE_TEST_SUITE_P(Books, InsuredOgrn,
                         ::testing::Values(OgrnCase{"OrganisationMalformed", 0, "12345", true},
                                           OgrnCase{"OrganisationEmpty", 0, "", true},
                                           OgrnCase{"SanatoriumMalformed", 1, "1027700132194",
                                                    false},
                                           OgrnCase{"SanatoriumEmpty", 1, "", false},
                                           OgrnCase{"SanatoriumValid", 1, "1027700132195", true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace lx::test
