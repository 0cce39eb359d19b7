// The institution book: its checks before a save, the address text, the
// signing settings and the one current institution that the session and the
// main window's title follow; the core on a database, then the window
// offscreen opened from the main window.
#include "books_fixture.h"

#include "app/command_line.h"
#include "app/session.h"
#include "app/ui/command_module.h"
#include "app/ui/main_window.h"
#include "app/ui/window_registry.h"
#include "certificates/identifier_checks.h"
#include "common/errors.h"
#include "references/lpu_book.h"
#include "references/ui/book_windows.h"
#include "references/ui/lpu_window.h"
#include "references/ui/reference_editor_panel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QValidator>

namespace lx::test {
namespace {

const char *const kOgrn = "1027700132195"; // check digit right
// Same digits as kOgrn except the last, so its check fails; kBadInn differs from kInn the same
// way.
const char *const kBadOgrn = "1027700132194";
const char *const kInn = "7707083893";
const char *const kBadInn = "7707083894";

// ---------------------------------------------------------------- address text

struct AddressCase
{
    const char *name;
    LpuAddressParts parts;
    const char *text;
};

class LpuAddressTextTest : public ::testing::TestWithParam<AddressCase>
{
};

TEST_P(LpuAddressTextTest, PartsJoinInOrderTrimmedAndEmptyOnesLeftOut)
{
    EXPECT_EQ(LpuAddressText(GetParam().parts), GetParam().text);
}

// Parts go in the order region, district, city, locality, street, house, block, building. For
// example, region "Тверская обл", street "Ленина ул" and house "5" give "Тверская обл, Ленина ул,
// дом 5". NoRegion shows that an empty region still leaves a leading ", ".
INSTANTIATE_TEST_SUITE_P(
    Parts, LpuAddressTextTest,
    ::testing::Values(
        AddressCase{"RegionStreetHouse",
                    {"Тверская обл", "", "", "", "Ленина ул", "5", "", ""},
                    "Тверская обл, Ленина ул, дом 5"},
        AddressCase{"Every",
                    {" Регион ", "Район", "Город", "Пункт", "Улица", "5", "2", "1"},
                    "Регион, Район, Город, Пункт, Улица, дом 5, к. 2, стр. 1"},
        AddressCase{
            "BlanksOnlyLeftOut", {"Регион", "  ", "", "", "", "", "", "3"}, "Регион, стр. 3"},
        AddressCase{"NoRegion", {"", "", "Город", "", "", "7", "", ""}, ", Город, дом 7"},
        AddressCase{"Nothing", {}, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LpuCertificateTexts, OrganisationIsTheTextBetweenOAndTheFollowingOu)
{
    const struct
    {
        const char *subject, *organisation;
    } cases[] = {
        {"CN=Иванов, O=ГБУЗ Больница 1, OU=Регистратура, C=RU", "ГБУЗ Больница 1"},
        {"CN=Иванов, O=Больница, C=RU", "Больница"},
        {"CN=Иванов, OU=Отдел, O=Больница", "Больница"},
        {"CN=Иванов", ""},
    };
    // The organisation ends at the next comma or at the end of the text, whether OU follows or
    // not; it is found even after an OU, and with no O= the result is empty.
    for (const auto &c : cases)
        EXPECT_EQ(LpuOrganisationOf(c.subject), c.organisation) << c.subject;
    // The count is in characters: "Ё" takes two bytes in UTF-8 but counts as one letter.
    EXPECT_EQ(Utf8Left("Ёлки-палки", 4), "Ёлки");
}

// ---------------------------------------------------------------- the core

class LpuBookDb : public BookDb
{
protected:
    // The fixture transaction is committed so the KL_LPU cleanup runs in a committed transaction
    // of its own; tr is then restarted on the emptied table.
    void SetUp() override
    {
        BookDb::SetUp();
        tr->commit();
        Exec("delete from KL_LPU");
        tr->start();
    }
    // The session link is wired to the fixture's fields: currentId reports lpuId, and makeCurrent
    // stores the new ID and name and counts the moves. The book's commit is commitRetaining, so
    // its saves reach other transactions while tr stays open for it.
    std::unique_ptr<TLpuBook> Book(bool lowerTest = false)
    {
        LpuSessionLink link;
        link.currentId = [this] { return lpuId; };
        link.makeCurrent = [this](int id, const std::string &name) {
            lpuId = id;
            lpuName = name;
            ++moves;
        };
        auto b = std::make_unique<TLpuBook>(*tr, messages, std::move(link), lowerTest);
        b->SetCommit([this] { tr->commitRetaining(); });
        b->Open();
        return b;
    }
    void Fill(TLpuBook &b, const std::string &name)
    {
        b.SetFieldText("LPU_NAME", name);
        b.SetFieldText("LPU_OGRN", kOgrn);
    }
    // The row is committed at once in its own transaction; its ID is read back by its unique name.
    std::int64_t AddRow(const std::string &name, int now)
    {
        Exec("insert into KL_LPU (LPU_NAME, LPU_OGRN, NOW_LPU) values ('" + name + "', '" + kOgrn +
             "', " + std::to_string(now) + ")");
        return std::stoll(Scalar("select ID from KL_LPU where LPU_NAME = '" + name + "'"));
    }
    // Reads through a separate transaction, so it shows only what the book has already committed.
    std::string Committed(const std::string &sql) { return Scalar(sql); }

    // The session's current institution as the book sees it; 0 until a test sets it or the book
    // moves the mark.
    int lpuId = 0;
    std::string lpuName;
    int moves = 0;
};

struct CheckCase
{
    const char *name;
    // The book's test mode: per the cases, it lets a bad OGRN and INN through but still checks the
    // REGNUM length.
    bool lowerTest;
    const char *ogrn, *regnum, *inn;
    std::string refusal; // empty: saved
};

class LpuChecks : public LpuBookDb, public ::testing::WithParamInterface<CheckCase>
{
};

// A refusal must throw Error with exactly the expected text, leave the row in editing and leave
// KL_LPU empty in committed data.
TEST_P(LpuChecks, RefusedRowsStayInEditingAndNothingIsSaved)
{
    const CheckCase &c = GetParam();
    auto b = Book(c.lowerTest);
    ASSERT_TRUE(b->Insert());
    b->SetFieldText("LPU_NAME", "Больница");
    b->SetFieldText("LPU_OGRN", c.ogrn);
    b->SetFieldText("REGNUM", c.regnum);
    b->SetFieldText("INN", c.inn);
    if (c.refusal.empty()) {
        EXPECT_NO_THROW(b->Post());
        EXPECT_EQ(Committed("select count(*) from KL_LPU"), "1");
        return;
    }
    try {
        b->Post();
        ADD_FAILURE() << "saved";
    } catch (const Error &e) {
        EXPECT_EQ(std::string(e.what()), c.refusal);
    }
    EXPECT_TRUE(b->Editing());
    EXPECT_EQ(Committed("select count(*) from KL_LPU"), "0");
}

// An empty REGNUM or INN is not checked, and an INN of "0" is skipped too. The expected refusal
// for a bad OGRN is whatever CheckOgrn returns for it.
INSTANTIATE_TEST_SUITE_P(
    Cases, LpuChecks,
    ::testing::Values(
        CheckCase{"Valid", false, kOgrn, "1234567890", kInn, ""},
        CheckCase{"NineDigitRegnum", false, kOgrn, "123456789", kInn, kRegnumShortText},
        CheckCase{"EmptyRegnum", false, kOgrn, "", kInn, ""},
        CheckCase{"InnZeroUnchecked", false, kOgrn, "", "0", ""},
        CheckCase{"EmptyInn", false, kOgrn, "", "", ""},
        CheckCase{"BadInn", false, kOgrn, "", kBadInn, kInnInvalidMessage},
        CheckCase{"BadOgrn", false, kBadOgrn, "", kInn, CheckOgrn(kBadOgrn)},
        CheckCase{"TestModeLetsBadOgrnAndInnThrough", true, kBadOgrn, "", kBadInn, ""},
        CheckCase{"TestModeStillCountsRegnum", true, kBadOgrn, "12345", "", kRegnumShortText}),
    [](const auto &info) { return std::string(info.param.name); });

// The full text "Тверская область, Тверь, Ленина ул, дом 5" is cut to 38 characters. That is 16 +
// 2 + 5 + 2 + 9 + 2 + 2, so it ends in "до".
TEST_F(LpuBookDb, AddressButtonAsksClearsTheIndexAndKeeps38Characters)
{
    auto b = Book();
    ASSERT_TRUE(b->Insert());
    Fill(*b, "Больница");
    b->SetFieldText("A_INDEX", "170000");
    b->SetFieldText("A_REGION", "Тверская область");
    b->SetFieldText("A_STREET", "Ленина ул");
    b->SetFieldText("A_HOME", "5");

    // The queued answer is given to the book's question; No leaves both the address and the index
    // as they were.
    messages.answers.push_back(MsgResult::No);
    EXPECT_FALSE(b->BuildAddressFromParts());
    EXPECT_EQ(b->FieldText("LPU_ADDRESS"), "");
    EXPECT_EQ(b->FieldText("A_INDEX"), "170000");
    EXPECT_EQ(messages.shown.back().text, kLpuAddressQuestion);

    messages.answers.push_back(MsgResult::Yes);
    EXPECT_TRUE(b->BuildAddressFromParts());
    EXPECT_EQ(b->FieldText("LPU_ADDRESS"), "Тверская область, Ленина ул, дом 5");
    EXPECT_EQ(b->FieldText("A_INDEX"), "");

    // 38 characters, not bytes: the Cyrillic text is cut on a letter.
    b->SetFieldText("A_CITY", "Тверь");
    messages.answers.push_back(MsgResult::Yes);
    b->BuildAddressFromParts();
    EXPECT_EQ(b->FieldText("LPU_ADDRESS"), "Тверская область, Тверь, Ленина ул, до");
    b->Post();
    EXPECT_EQ(Committed("select LPU_ADDRESS from KL_LPU"),
              "Тверская область, Тверь, Ленина ул, до");
    // The cleared index is stored as null, not as an empty string.
    EXPECT_EQ(Committed("select coalesce(A_INDEX, 'null') from KL_LPU"), "null");

    // After the structured dialog a leading ", " goes.
    b->Edit();
    b->SetFieldText("LPU_ADDRESS", ", Тверь, Ленина ул");
    // Strips the leading ", " that an empty region leaves, as in the NoRegion case.
    b->TidyKladrAddress();
    EXPECT_EQ(b->FieldText("LPU_ADDRESS"), "Тверь, Ленина ул");
    b->Cancel();
}

TEST_F(LpuBookDb, ProviderAndCertificateChoicesFillTheSigningColumns)
{
    auto b = Book();
    // Each entry gives a provider's name, type and digest type. Setting CSP looks the name up and
    // copies its type and digest type into PROVIDERTYPE and DIGESTTYPE.
    b->SetProviders({{"gost", 1, kGostDigestType}, {"gostprov", 2, kGostDigestType}});
    ASSERT_TRUE(b->Insert());
    Fill(*b, "Больница");
    b->SetFieldText("CSP", "gostprov");
    EXPECT_EQ(b->FieldText("PROVIDERTYPE"), "2");
    EXPECT_EQ(b->FieldText("DIGESTTYPE"), "32798");
    // A name not in the list keeps the list's current provider.
    b->SetFieldText("CSP", "absent");
    EXPECT_EQ(b->FieldText("PROVIDERTYPE"), "2");
    b->SetFieldText("CSP", "gost");
    EXPECT_EQ(b->FieldText("PROVIDERTYPE"), "1");

    LpuCertificateRow row;
    row.organisation = "ГБУЗ Больница";
    row.email = "lpu@example.org";
    row.serial = "01AB";
    // Copies the organisation, email and serial into ECP_NAME, ECP_EMAIL and ECP_ID. PROVIDERTYPE
    // keeps 1 from the last CSP choice, "gost".
    b->ChooseCertificate(row);
    b->Post();
    EXPECT_EQ(Committed("select ECP_NAME || '|' || ECP_EMAIL || '|' || ECP_ID || '|' || "
                        "PROVIDERTYPE || '|' || DIGESTTYPE from KL_LPU"),
              "ГБУЗ Больница|lpu@example.org|01AB|1|32798");
}

TEST_F(LpuBookDb, MovingTheMarkLeavesOneCurrentRowAndTheSessionFollows)
{
    // tr is committed before the rows are added and restarted afterwards, so the book's
    // transaction begins after they are committed.
    tr->commit();
    const std::int64_t first = AddRow("Альфа", 1);
    const std::int64_t second = AddRow("Бета", 0);
    tr->start();
    // Set before the book is built, so currentId reports the first row as the session's current
    // institution.
    lpuId = static_cast<int>(first);
    auto b = Book();
    ASSERT_EQ(b->RowCount(), 2);
    EXPECT_EQ(b->RowId(0), first); // the current one first

    // The current row's mark is not removed by hand.
    b->SetCurrent(0);
    EXPECT_TRUE(b->NowLpuLocked());
    b->Edit();
    b->SetField("NOW_LPU", std::int64_t{0});
    EXPECT_EQ(b->FieldText("NOW_LPU"), "1");
    b->Cancel();

    // Marking the other row and saving leaves it the only marked row and calls makeCurrent with
    // its ID and name. The book then rereads its list with that row first.
    b->SetCurrent(1);
    EXPECT_FALSE(b->NowLpuLocked());
    b->Edit();
    b->SetField("NOW_LPU", std::int64_t{1});
    b->Post();
    EXPECT_EQ(Committed("select count(*) from KL_LPU where NOW_LPU = 1"), "1");
    EXPECT_EQ(Committed("select ID from KL_LPU where NOW_LPU = 1"), std::to_string(second));
    EXPECT_EQ(lpuId, second);
    EXPECT_EQ(lpuName, "Бета");
    // Reread: the new current row first, the old one unmarked.
    EXPECT_EQ(b->RowId(0), second);
    EXPECT_EQ(b->CellText(1, "NOW_LPU"), "0");
    EXPECT_TRUE(b->NowLpuLocked());

    // Deleting the current institution passes the mark and the session on.
    messages.answers.push_back(MsgResult::Yes);
    // The queued Yes confirms the deletion. Deleting the marked row passes the mark to the
    // remaining one, "Альфа", and calls makeCurrent for it.
    EXPECT_TRUE(b->Delete());
    EXPECT_EQ(lpuId, first);
    EXPECT_EQ(lpuName, "Альфа");
    EXPECT_EQ(Committed("select count(*) from KL_LPU where NOW_LPU = 1"), "1");
}

// ---------------------------------------------------------------- the window

class LpuWindow : public ::testing::Test
{
public:
    // The program folder is built once for the suite; each test then calls Start for a fresh
    // session and windows.
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<TempDir>();
        makeProgramFolder(s_folder->path());
    }
    static void TearDownTestSuite() { s_folder.reset(); }

protected:
    // The command line is set before anything else is built, so everything created afterwards sees
    // it. The institution window is opened through the command module's actLPU, as from the main
    // window's menu.
    void Start(std::vector<std::string> commandLine)
    {
        SetCommandLine(std::move(commandLine));
        TDM::Options o;
        o.programFolder = s_folder->path();
        o.messages = &messages;
        dmm = std::make_unique<ui::TDMm>();
        dm = std::make_unique<TDM>(std::move(o));
        ASSERT_TRUE(dm->Connected());
        dmm->AttachSession(dm.get());
        main = std::make_unique<ui::TfrmMainLPU>(*dm, *dmm);
        main->show();
        ui::BindReferenceBooks(*dmm);
        dmm->actLPU->trigger();
        // Pending events run before the current child window is looked up.
        QCoreApplication::processEvents();
        QMdiSubWindow *sub = dmm->CurrentChild();
        window = sub ? qobject_cast<ui::TfrmRefLPU *>(sub->widget()) : nullptr;
        ASSERT_NE(window, nullptr);
        // Messages shown while starting are dropped, so each test checks only its own.
        messages.shown.clear();
    }
    // The open record is cancelled first. Child windows are closed, and their deferred deletions
    // run while the main window still exists. The objects are then destroyed and deletions flushed
    // again. The default command line is restored so no test mode carries over. It may run twice
    // in one test (the command-line test calls it per case), which the null checks allow.
    void TearDown() override
    {
        if (window)
            window->CancelRecord();
        window = nullptr;
        if (main)
            main->CloseAllChildren();
        FlushDeletes();
        main.reset();
        dmm.reset();
        dm.reset();
        FlushDeletes();
        SetCommandLine({"lanerix"});
    }
    void Exec(const std::string &sql)
    {
        fb::Transaction t(dm->BASE());
        t.start();
        fb::executeImmediate(t, sql);
        t.commit();
    }
    void Type(const char *field, const QString &text)
    {
        auto *e = qobject_cast<QLineEdit *>(window->cxDBVG->Editor(QString::fromLatin1(field)));
        ASSERT_NE(e, nullptr) << field;
        e->setText(text);
        // setText alone does not emit textEdited, which Qt reserves for user edits, so it is
        // emitted by hand as if the user had typed.
        Q_EMIT e->textEdited(text);
    }

    static std::unique_ptr<TempDir> s_folder;
    // The address location and window placements the window stores stay out
    // of the user's registry (another test's stale folder would be read back).
    PrivateRegistry registry;
    RecordingMessages messages;
    std::unique_ptr<ui::TDMm> dmm;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<ui::TfrmMainLPU> main;
    ui::TfrmRefLPU *window = nullptr;
};

std::unique_ptr<TempDir> LpuWindow::s_folder;

// Only "-test" as the first parameter enables test mode; upper case, or "-test" in a later place,
// leaves the OGRN check on. Each case runs TearDown itself so that Start can rebuild everything
// with the next command line.
TEST_F(LpuWindow, OnlyLowerCaseTestAsFirstParameterLetsABadOgrnThrough)
{
    const struct
    {
        std::vector<std::string> commandLine;
        bool saved;
    } cases[] = {
        {{"lanerix", "-test"}, true},
        {{"lanerix", "-TEST"}, false},
        {{"lanerix"}, false},
        {{"lanerix", "-DEBUG", "-test"}, false},
    };
    for (const auto &c : cases) {
        const std::string name = c.commandLine.size() > 1 ? c.commandLine[1] : "none";
        Start(c.commandLine);
        window->InsertRecord();
        Type("LPU_NAME", QStringLiteral("Проверка"));
        Type("LPU_OGRN", QString::fromLatin1(kBadOgrn));
        EXPECT_EQ(window->PostRecord(), c.saved) << name;
        EXPECT_EQ(window->Book().Editing(), !c.saved) << name;
        if (!c.saved) {
            ASSERT_FALSE(messages.shown.empty()) << name;
            EXPECT_EQ(messages.shown.back().text, CheckOgrn(kBadOgrn)) << name;
        }
        TearDown();
        messages.shown.clear();
    }
}

TEST_F(LpuWindow, LimitsAndTheMarkMovedFromTheWindowRetitleTheMainWindow)
{
    Start({"lanerix"});
    Exec("delete from KL_LPU");
    Exec(std::string("insert into KL_LPU (LPU_NAME, LPU_OGRN, NOW_LPU) values ('Альфа', '") +
         kOgrn + "', 1)");
    Exec(std::string("insert into KL_LPU (LPU_NAME, LPU_OGRN, NOW_LPU) values ('Бета', '") + kOgrn +
         "', 0)");
    // The rows were inserted after Start, so the session rereads its current institution and the
    // window rereads its list.
    dm->ReadCurrentLpu();
    window->Reopen();
    ASSERT_EQ(window->Book().RowCount(), 2);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Текущее ЛПУ"));
    EXPECT_EQ(window->Book().CellText(0, "LPU_NAME"), "Альфа");

    auto line = [this](const char *f) {
        return qobject_cast<QLineEdit *>(window->cxDBVG->Editor(QString::fromLatin1(f)));
    };
    const struct
    {
        const char *field;
        int max;
    } limits[] = {// What the columns of KL_LPU hold: the editors never cut a stored value.
                  {"LPU_NAME", 250}, {"LPU_ADDRESS", 2500}, {"POST_ADDR", 250}, {"OKONH", 9},
                  {"OKATO", 12},     {"OKOGU", 9},          {"REGNUM", 10}};
    // Each editor's maximum length equals the width of its KL_LPU column.
    for (const auto &l : limits)
        EXPECT_EQ(line(l.field)->maxLength(), l.max) << l.field;
    // The fund's number takes digits only.
    int pos = 0;
    QString letters = QStringLiteral("12a");
    // The validator rejects "12a" as Invalid; pos is only required by QValidator::validate's
    // signature.
    EXPECT_EQ(line("REGNUM")->validator()->validate(letters, pos), QValidator::Invalid);

    auto *mark = qobject_cast<QCheckBox *>(window->cxDBVG->Editor(QStringLiteral("NOW_LPU")));
    ASSERT_NE(mark, nullptr);
    // The mark's checkbox follows NowLpuLocked: it is disabled on the current institution.
    EXPECT_FALSE(mark->isEnabled()); // on the current institution

    window->Book().SetCurrent(1);
    EXPECT_TRUE(mark->isEnabled());
    window->EditRecord();
    mark->setChecked(true);
    // Saving the new mark updates the session's LpuName and the main window's title, which begins
    // with "Lanerix  " and the name (two spaces). It leaves one marked row and rereads the list
    // with "Бета" first, whose checkbox is disabled again.
    ASSERT_TRUE(window->PostRecord());
    EXPECT_EQ(dm->LpuName, "Бета");
    EXPECT_TRUE(main->windowTitle().startsWith(QStringLiteral("Lanerix  Бета версия ")))
        << main->windowTitle().toStdString();
    EXPECT_EQ(ScalarOn(dm->BASE(), "select count(*) from KL_LPU where NOW_LPU = 1"), "1");
    EXPECT_EQ(window->Book().CellText(0, "LPU_NAME"), "Бета");
    EXPECT_FALSE(mark->isEnabled());
}

TEST_F(LpuWindow, AddressButtonsAreDrawnAndAnEmptyClassifierIsExplained)
{
    Start({"lanerix"});
    // A line edit's trailing button shows only its icon: a null icon is an empty spot.
    const struct
    {
        QAction *action;
        const char *field;
    } buttons[] = {{window->actAddress, "LPU_ADDRESS"}, {window->actKladr, "LPU_ADDRESS_KLADR"}};
    for (const auto &b : buttons) {
        SCOPED_TRACE(b.field);
        ASSERT_NE(b.action, nullptr);
        // Each button needs a non-null 16×16 pixmap, real text other than "…", a tooltip, and must
        // be one of its line edit's actions.
        EXPECT_FALSE(b.action->icon().pixmap(16, 16).isNull());
        EXPECT_FALSE(b.action->text().trimmed().isEmpty());
        EXPECT_NE(b.action->text(), QStringLiteral("…"));
        EXPECT_FALSE(b.action->toolTip().isEmpty());
        auto *line =
            qobject_cast<QLineEdit *>(window->cxDBVG->Editor(QString::fromLatin1(b.field)));
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->actions().contains(b.action));
    }

    // A fresh address database has no classifier: the button says so instead of nothing.
    ASSERT_TRUE(dm->AddressDbIsEmpty());
    // The empty address database is asserted first, so the single message can only come from the
    // missing classifier.
    window->actKladr->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, ui::kKladrNotLoaded);
    // rfind with position 0 matches only at the start, so this checks the message begins with that
    // phrase.
    EXPECT_EQ(messages.shown[0].text.rfind("Адресный классификатор не загружен", 0), 0u);
}

} // namespace
} // namespace lx::test
