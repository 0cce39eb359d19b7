// The certificate editor's pick lists read the books: a row added in a book
// is offered after the editor's next refresh, and a row that expired is no
// longer offered although its book still lists it.
#include "books_fixture.h"

#include "certificates/certificate_editor.h"
#include "references/simple_books.h"

#include <chrono>
#include <functional>

namespace lx::test {
namespace {

// A host that does nothing: commits are ignored, findings are not confirmed and the report kind is
// dropped. The editor can therefore run without a window.
class NoHost : public ICertificateEditorHost
{
public:
    void CommitRetaining() override {}
    bool ConfirmFindings(const std::vector<std::string> &) override { return false; }
    void SetReportKind(int) override {}
};

// Today's date from the system clock cut to whole days, moved by plusDays: Today(1) is tomorrow
// and Today(-1) yesterday.
fb::Date Today(int plusDays)
{
    const auto now = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    return fb::Date{now + std::chrono::days{plusDays}};
}

struct PickCase
{
    const char *name;
    // Builds the book under test on the fixture's transaction; list picks the editor's pick list
    // that should follow that book.
    std::function<std::unique_ptr<TReferenceBook>(fb::Transaction &, IMessages &)> book;
    std::function<TLookupList &(TCertificateEditor &)> list;
    const char *code;
    const char *nameColumn; // the text column of the table
};

// Prints the case's name in test output, since PickCase holds std::function members.
void PrintTo(const PickCase &c, std::ostream *os)
{
    *os << c.name;
}

class PickLists : public BookDb, public ::testing::WithParamInterface<PickCase>
{
};

// Activate refreshes the editor's pick lists. Locate gives a negative result for a code that is
// not offered, and zero or more when it is.
TEST_P(PickLists, FollowTheBookAfterTheEditorsRefresh)
{
    const PickCase &c = GetParam();
    NoHost host;
    TCertificateEditor editor(*tr, host, messages, EditorUser{});
    auto book = c.book(*tr, messages);
    book->Open();
    ASSERT_TRUE(book->Insert());
    book->SetFieldText("CODE", c.code);
    book->SetFieldText(c.nameColumn, "Новая запись");
    ASSERT_TRUE(book->Post());

    editor.Activate();
    EXPECT_GE(c.list(editor).Locate("CODE", c.code), 0) << "not offered after the refresh";

    // Expiring tomorrow: still offered.
    ASSERT_TRUE(book->Edit());
    book->SetField("DATE_EXPIRY", Today(1));
    ASSERT_TRUE(book->Post());
    editor.Activate();
    EXPECT_GE(c.list(editor).Locate("CODE", c.code), 0);

    // Expired yesterday: the book lists it, the pick list does not.
    ASSERT_TRUE(book->Edit());
    book->SetField("DATE_EXPIRY", Today(-1));
    ASSERT_TRUE(book->Post());
    editor.Activate();
    EXPECT_LT(c.list(editor).Locate("CODE", c.code), 0) << "an expired row is still offered";
    // Reopen rereads the book, so the check below sees the stored rows and not only those the book
    // already held.
    book->Reopen();
    bool listed = false;
    for (int r = 0; r < book->RowCount(); ++r)
        listed = listed || book->CellText(r, "CODE") == c.code;
    EXPECT_TRUE(listed);
}

// Turns a book declaration function into a factory for a plain TReferenceBook.
template <class Decl> auto plain(Decl decl)
{
    return [decl](fb::Transaction &tr, IMessages &m) {
        return std::make_unique<TReferenceBook>(decl(), tr, m);
    };
}

// Builds a cause book for the main causes (0) or the additional ones (1) through SetDopCode.
auto causes(int dop)
{
    return [dop](fb::Transaction &tr, IMessages &m) -> std::unique_ptr<TReferenceBook> {
        auto b = std::make_unique<TCauseDisabilityBook>(tr, m);
        b->SetDopCode(dop);
        return b;
    };
}

// The post uses "T91" because the fixture's SetUp removes only posts whose code starts with T.
INSTANTIATE_TEST_SUITE_P(
    Books, PickLists,
    ::testing::Values(
        PickCase{"Causes", causes(0),
                 [](TCertificateEditor &e) -> TLookupList & { return e.Reasons(); }, "91", "NAME"},
        PickCase{"AdditionalCauses", causes(1),
                 [](TCertificateEditor &e) -> TLookupList & { return e.AdditionalReasons(); },
                 "091", "NAME"},
        PickCase{"Relations", plain(RelativeLinkDecl),
                 [](TCertificateEditor &e) -> TLookupList & { return e.Relations(); }, "91",
                 "NAME"},
        PickCase{"Breaches", plain(ViolationTreatmentDecl),
                 [](TCertificateEditor &e) -> TLookupList & { return e.Breaches(); }, "91", "NAME"},
        PickCase{"Outcomes", plain(StatusDisabilityDecl),
                 [](TCertificateEditor &e) -> TLookupList & { return e.Outcomes(); }, "91", "NAME"},
        PickCase{"Posts", plain(CodetitleDoctorDecl),
                 [](TCertificateEditor &e) -> TLookupList & { return e.DoctorTitles(); }, "T91",
                 "FULL_NAME"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(BookDb, InsuredAddedInItsBookIsOfferedAfterTheRefresh)
{
    NoHost host;
    TCertificateEditor editor(*tr, host, messages, EditorUser{});
    // Type 0 rows go to the Employers list and type 1 rows to Sanatoriums; each list must leave
    // out the other type.
    for (const int type : {0, 1}) {
        TInsuredsBook book(*tr, messages);
        book.SetTypeInsured(type);
        book.Open();
        ASSERT_TRUE(book.Insert());
        book.SetFieldText("NAME", type ? "Санаторий Волна" : "ООО Ромашка");
        book.SetFieldText("OGRN", "1027700132195");
        ASSERT_TRUE(book.Post());
    }
    editor.Activate();
    EXPECT_GE(editor.Employers().Locate("NAME", "ООО Ромашка"), 0);
    EXPECT_LT(editor.Employers().Locate("NAME", "Санаторий Волна"), 0);
    EXPECT_GE(editor.Sanatoriums().Locate("OGRN", "1027700132195"), 0);
    EXPECT_LT(editor.Sanatoriums().Locate("NAME", "ООО Ромашка"), 0);
}

} // namespace
} // namespace lx::test
