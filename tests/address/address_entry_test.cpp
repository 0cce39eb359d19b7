// The structured address dialog's behaviour without widgets: lists and their
// empty first rows, the choices cascading down, typing rules, the postcode
// lookups with their question, the composed text and the written fields.
#include "tests/address/address_fixture.h"

#include "address/address_entry.h"
#include "common/errors.h"

#include <gtest/gtest.h>

using namespace addrtest;
using lx::MsgResult;
using lx::address::TAddressEntry;
using lx::address::TAddressFields;
using lx::address::TypedPart;

namespace {

// A record with every field the dialog reads and writes, under the caller's names.
TAddressFields fullRecord(const lx::address::TAddressCodes &c, bool withFlat = true)
{
    TAddressFields r{
        "kodreg",   "kodrai",           "kodtow",   "kodnas",  "koduli",      "gni",
        "a_index",  "a_country",        "a_region", "a_area",  "a_City",      "a_settlement",
        "a_Street", "a_Home",           "a_korp",   "a_build", "LPU_ADDRESS", "LPU_ADDRESS_KLADR",
        "ADDRESs",  "ADDRES_CODE_KLADR"};
    // a_Flat is optional, so a test can leave it out and check that the dialog neither offers a
    // flat nor writes one.
    if (withFlat)
        r.AddField("a_Flat");
    r.SetText("kodreg", c.reg);
    r.SetText("kodrai", c.rai);
    r.SetText("kodtow", c.tow);
    r.SetText("kodnas", c.nas);
    r.SetText("koduli", c.uli);
    return r;
}

// Looks a row up by its shown name in one level's list. A missing row records a non-fatal failure
// and returns -1, which the caller then passes straight on to Choose.
int rowNamed(const TAddressEntry &e, int level, const std::string &name)
{
    const auto &rows = e.List(level);
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].name == name)
            return static_cast<int>(i);
    ADD_FAILURE() << "no row " << name << " at level " << level;
    return -1;
}

// Adds an open dialog to the address fixture. The dialog is held in a member so that it outlives
// the reference that open() returns to the test body.
class AddressEntry : public AddressTest
{
protected:
    // Makes a fresh binding marked connected, builds the dialog on it and opens the record. The
    // defaults name the caller's text and code fields; empty names send the text and code to the
    // ADDRESs pair instead (see ComposedAddress).
    TAddressEntry &open(const TAddressFields &record, const std::string &full = "LPU_ADDRESS",
                        const std::string &kladr = "LPU_ADDRESS_KLADR")
    {
        // This must come before Open. Without it Open throws kNoAddressDbText (see
        // OpeningWithoutAConnectionFails).
        binding().SetConnected(true);
        entry = std::make_unique<TAddressEntry>(*qv);
        entry->Open(record, full, kladr);
        return *entry;
    }
    std::unique_ptr<TAddressEntry> entry;
};

TEST_F(AddressEntry, OpeningSelectsTheRecordsObjectsAndOffersEmptyFirstRows)
{
    TAddressEntry &e = open(fullRecord(kLesnaya));
    // Level 4 shows nothing because the record's settlement code is 000.
    const std::vector<std::string> shown = {"Московская обл", "Балашихинский р-н", "Купавна г", "",
                                            "Лесная ул"};
    for (int level = 1; level <= 5; ++level)
        EXPECT_EQ(e.Shown(level), shown[level - 1]) << "level " << level;
    EXPECT_EQ(e.Codes(), kLesnaya);
    EXPECT_EQ(e.List(1).size(), 2u); // the regions have no empty row
    for (int level = 2; level <= 5; ++level) {
        ASSERT_FALSE(e.List(level).empty());
        EXPECT_EQ(e.List(level)[0].name, "") << "level " << level;
    }
    EXPECT_EQ(e.List(5).size(), 3u); // empty row, Лесная, Садовая (not Полевая of the settlement)
    // The KLADR text is '#' followed by the 17-digit street code: 50, 001, 002, 000, street 0001
    // and actuality 00.
    EXPECT_EQ(e.KladrText(), "#50001002000000100");
    // The caption starts with the fixed text, then has ten characters of load date and the closing
    // "')". The date comes from the database and is only measured, not compared.
    EXPECT_EQ(e.Caption().rfind("Адрес КЛАДР (версия от '", 0), 0u) << e.Caption();
    EXPECT_EQ(e.Caption().size(), std::string("Адрес КЛАДР (версия от '").size() + 10 + 2);
}

TEST_F(AddressEntry, CaptionWithoutTheLoadDateProcedure)
{
    // With the date procedure gone, the open still succeeds and the caption keeps its frame with
    // nothing inside.
    execOn(dbFile(), {"drop procedure GET_ADDRESS_DATE"});
    EXPECT_EQ(open(fullRecord(kLesnaya)).Caption(), "Адрес КЛАДР (версия от ')");
}

TEST_F(AddressEntry, UnknownCodeLeavesTheLevelUnchosen)
{
    // City 009 has no row under district 001, so level 3 stays unchosen and the codes below it
    // read as zeros.
    TAddressEntry &e = open(fullRecord({"50", "001", "009", "000", "0001"}));
    EXPECT_EQ(e.Shown(3), "");
    // The street list then holds the district's streets (none), not the city's.
    EXPECT_EQ(e.Codes().tow, "000");
    EXPECT_EQ(e.Codes().uli, "0000");
}

TEST_F(AddressEntry, ChoosingARegionClearsTheLevelsBelowAndTheTypedParts)
{
    // The index and every typed part are filled first, so the test can see each of them cleared or
    // replaced by the region change.
    TAddressFields r = fullRecord(kLesnaya);
    r.SetText("a_index", "142452");
    r.SetText("a_Home", "3");
    r.SetText("a_korp", "2");
    r.SetText("a_build", "1");
    r.SetText("a_Flat", "7");
    TAddressEntry &e = open(r);
    e.Choose(1, rowNamed(e, 1, "Москва г"));

    // Moscow's code is 77, thirteen zeros for the district, city, settlement and street levels,
    // and actuality 00.
    EXPECT_EQ(e.KladrText(), "#77" + std::string(13, '0') + "00");
    for (int level = 2; level <= 5; ++level)
        EXPECT_EQ(e.Selected(level), 0) << "level " << level;
    for (TypedPart p : {TypedPart::House, TypedPart::Korpus, TypedPart::Build, TypedPart::Flat})
        EXPECT_EQ(e.Part(p), "");
    // The region's own postcode and tax office.
    EXPECT_EQ(e.Index(), "101000");
    EXPECT_EQ(e.Gni(), "7700");
    EXPECT_EQ(e.List(5).size(), 2u); // Moscow's street list: the empty row and Тверская
}

TEST_F(AddressEntry, ChoosingAnEmptyRowMeansNoObjectAtThatLevel)
{
    TAddressEntry &e = open(fullRecord(kLesnaya));
    // Row 0 is the empty first row of the city list.
    e.Choose(3, 0);
    EXPECT_EQ(e.Codes(), (lx::address::TAddressCodes{"50", "001", "000", "000", "0000"}));
    // The district's postcode, found by going up from the empty city.
    EXPECT_EQ(e.Index(), "143900");
    EXPECT_EQ(e.Shown(3), "");
    // With no city, every code below the district is zero too: 50 001 000 000 0000, then 00.
    EXPECT_EQ(e.KladrText(), "#50001000000000000");
}

TEST_F(AddressEntry, StreetChoiceLooksUpTheStreetsPostcode)
{
    // Opened at the city with no street chosen, so the first Choose is what sets the index.
    TAddressEntry &e = open(fullRecord({"50", "001", "002", "000", "0000"}));
    e.Choose(5, rowNamed(e, 5, "Лесная ул"));
    // Лесная has its own postcode in the extract.
    EXPECT_EQ(e.Index(), "142452");
    // Садовая has none of its own: the city's.
    e.Choose(5, rowNamed(e, 5, "Садовая ул"));
    EXPECT_EQ(e.Index(), "142450");
    // The tax office falls back the same way, to Купавна's 5031, since neither street row carries
    // one.
    EXPECT_EQ(e.Gni(), "5031");
}

// One AcceptsText check: the part, the text typed into it and whether it is accepted.
struct TypingCase
{
    const char *name;
    TypedPart part;
    const char *text;
    bool accepted;
};

class AddressTyping : public ::testing::TestWithParam<TypingCase>
{
};

TEST_P(AddressTyping, PartAcceptsOnlyItsCharacters)
{
    EXPECT_EQ(lx::address::AcceptsText(GetParam().part, GetParam().text), GetParam().accepted);
}

// By these cases, House takes digits, '/' and Cyrillic letters but refuses Latin letters, blanks,
// dashes and ё. Korpus refuses '/', Flat refuses Latin letters, and Build takes anything.
INSTANTIATE_TEST_SUITE_P(
    Parts, AddressTyping,
    ::testing::Values(TypingCase{"HouseWithSlash", TypedPart::House, "5/1", true},
                      TypingCase{"HouseCyrillic", TypedPart::House, "12АБВяЯ", true},
                      TypingCase{"HouseLatinLetter", TypedPart::House, "5a", false},
                      TypingCase{"HouseBlank", TypedPart::House, "5 1", false},
                      TypingCase{"HouseYo", TypedPart::House, "5ё", false},
                      TypingCase{"HouseDash", TypedPart::House, "5-1", false},
                      TypingCase{"KorpusDigitsAndCyrillic", TypedPart::Korpus, "2А", true},
                      TypingCase{"KorpusSlash", TypedPart::Korpus, "2/1", false},
                      TypingCase{"FlatWithSlash", TypedPart::Flat, "7/2", true},
                      TypingCase{"FlatLatin", TypedPart::Flat, "7b", false},
                      TypingCase{"BuildAnything", TypedPart::Build, "1-a B", true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(AddressEntry, RefusedTypingChangesNothing)
{
    TAddressEntry &e = open(fullRecord(kLesnaya));
    // ASSERT, because the later checks rely on the house holding 5/1.
    ASSERT_TRUE(e.SetPart(TypedPart::House, "5/1"));
    // 5/1b is refused because of the Latin b, and the part keeps 5/1.
    EXPECT_FALSE(e.SetPart(TypedPart::House, "5/1b"));
    EXPECT_EQ(e.Part(TypedPart::House), "5/1");
    // With the caller's fields, the text starts with ", " and has neither country nor index.
    EXPECT_EQ(e.AddressText(),
              ", Московская обл, Балашихинский р-н, Купавна г, Лесная ул, дом 5/1");
}

TEST_F(AddressEntry, BuildingPartAndStructureAreStoredTogetherInKorp)
{
    TAddressFields r = fullRecord(kLesnaya);
    TAddressEntry &e = open(r);
    e.SetPart(TypedPart::House, "12");
    e.SetPart(TypedPart::Korpus, "2");
    e.SetPart(TypedPart::Build, "1");
    e.Write(r);
    // a_korp holds the korpus and the structure joined by a comma, while a_build also keeps the
    // structure alone.
    EXPECT_EQ(r.Text("a_korp"), "2,1");
    EXPECT_EQ(r.Text("a_build"), "1");
    EXPECT_EQ(r.Text("a_Home"), "12");
    // All fields are written within one edit of the record.
    EXPECT_EQ(r.editCalls, 1);

    // Opened and confirmed again, the structure is not appended a second time.
    e.Open(r, "LPU_ADDRESS", "LPU_ADDRESS_KLADR");
    EXPECT_EQ(e.Part(TypedPart::Korpus), "2");
    e.Write(r);
    EXPECT_EQ(r.Text("a_korp"), "2,1");
}

struct ComposeCase
{
    const char *name;
    const char *fullField, *kladrField;                       // as the caller gives them
    std::vector<std::pair<const char *, const char *>> typed; // the record's parts
    const char *text;
    const char *textField, *codeField; // where the text and the code are written
    const char *otherTextField;        // stays empty
};

// The dialog fixture with a parameter, so each case opens its own dialog.
class ComposedAddress : public AddressEntry, public ::testing::WithParamInterface<ComposeCase>
{
};

TEST_P(ComposedAddress, TextAndCodeGoToTheirFields)
{
    const ComposeCase &c = GetParam();
    // Тверская's chain has empty district, city and settlement levels, which is why a_area stays
    // empty.
    TAddressFields r = fullRecord(kTverskaya);
    // The index is set so that the case without caller fields shows it after the country.
    r.SetText("a_index", "101000");
    for (const auto &[field, value] : c.typed)
        r.SetText(field, value);
    TAddressEntry &e = open(r, c.fullField, c.kladrField);
    EXPECT_EQ(e.AddressText(), c.text);
    e.Write(r);
    EXPECT_EQ(r.Text(c.textField), c.text);
    // Тверская's code is 77, nine zeros, street 0001 and actuality 00, whichever field receives
    // it.
    EXPECT_EQ(r.Text(c.codeField), "#77000000000000100");
    EXPECT_EQ(r.Text(c.otherTextField), "");
    EXPECT_EQ(r.Text("a_country"), "Россия");
    EXPECT_EQ(r.Text("a_region"), "Москва г");
    EXPECT_EQ(r.Text("a_Street"), "Тверская ул");
    EXPECT_EQ(r.Text("a_area"), "");
}

// a_korp appears as "к.", a_build as "стр." and a_Flat as "кв.". A part left unset adds nothing to
// the text.
INSTANTIATE_TEST_SUITE_P(
    Callers, ComposedAddress,
    ::testing::Values(
        // Without the caller's field names: country and index first.
        ComposeCase{"NoCallerFields",
                    "",
                    "",
                    {{"a_Home", "1"}, {"a_korp", "2"}, {"a_Flat", "3"}},
                    "Россия, 101000, Москва г, Тверская ул, дом 1, к. 2, кв. 3",
                    "ADDRESs",
                    "ADDRES_CODE_KLADR",
                    "LPU_ADDRESS"},
        // With them: the text starts with ", " and has neither country nor index.
        ComposeCase{"CallerFields",
                    "LPU_ADDRESS",
                    "LPU_ADDRESS_KLADR",
                    {{"a_Home", "1"}, {"a_build", "4"}},
                    ", Москва г, Тверская ул, дом 1, стр. 4",
                    "LPU_ADDRESS",
                    "LPU_ADDRESS_KLADR",
                    "ADDRESs"}),
    [](const auto &info) { return std::string(info.param.name); });

// shownIndex is the record's index before the lookup, house is the typed house, and expectedIndex
// is the index after leaving the house field.
struct HouseIndexCase
{
    const char *name;
    const char *shownIndex;
    const char *house;
    std::vector<MsgResult> answers; // the question is asked once per answer
    const char *expectedIndex;
};

class HouseIndex : public AddressEntry, public ::testing::WithParamInterface<HouseIndexCase>
{
};

TEST_P(HouseIndex, DifferentPostcodeIsTakenOnlyAfterYes)
{
    const HouseIndexCase &c = GetParam();
    TAddressFields r = fullRecord(kLesnaya);
    r.SetText("a_index", c.shownIndex);
    TAddressEntry &e = open(r);
    // The answers are queued before leaving the house field, because that is where the lookup and
    // the question happen.
    for (MsgResult a : c.answers)
        messages.answers.push_back(a);
    e.SetPart(TypedPart::House, c.house);
    e.LeavePart(TypedPart::House);
    EXPECT_EQ(e.Index(), c.expectedIndex);
    // The question is asked exactly once per queued answer. No question is asked when the index
    // was empty, already equal, or the house was not found.
    ASSERT_EQ(messages.shown.size(), c.answers.size());
    for (const auto &m : messages.shown) {
        EXPECT_EQ(m.text, "Введённый почтовый индекс не соответствует данному адресу.\r\n"
                          "Изменить индекс?");
        EXPECT_EQ(m.caption, "Внимание");
        EXPECT_EQ(m.buttons, lx::MsgButtons::YesNo);
    }
}

// House 3 is in Лесная's list "1,3,5/1,12к2стр1" with 142455. House 8 falls in Ч(2-30), the even
// range, with 142456. House 7 is in neither, so the shown index stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, HouseIndex,
    ::testing::Values(HouseIndexCase{"EmptyIndexTakesItSilently", "", "3", {}, "142455"},
                      HouseIndexCase{
                          "DifferentIndexYes", "142452", "3", {MsgResult::Yes}, "142455"},
                      HouseIndexCase{"DifferentIndexNo", "142452", "3", {MsgResult::No}, "142452"},
                      HouseIndexCase{"SameIndexNoQuestion", "142455", "3", {}, "142455"},
                      HouseIndexCase{"EvenRange", "142452", "8", {MsgResult::Yes}, "142456"},
                      HouseIndexCase{"UnknownHouse", "142452", "7", {}, "142452"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(AddressEntry, HouseLookupSendsBuildingPartAndStructure)
{
    TAddressFields r = fullRecord(kLesnaya);
    TAddressEntry &e = open(r);
    e.SetPart(TypedPart::House, "12");
    e.LeavePart(TypedPart::House);
    EXPECT_EQ(e.Index(), "142456"); // "12" alone falls in the even range
    e.SetPart(TypedPart::Korpus, "2");
    e.SetPart(TypedPart::Build, "1");
    // The index is 142456 at this point, so the new 142455 brings a question, answered Yes.
    messages.answers.push_back(MsgResult::Yes);
    e.LeavePart(TypedPart::Korpus);
    EXPECT_EQ(e.Index(), "142455"); // 12к2стр1 is listed by itself
}

TEST_F(AddressEntry, LookupFailureIsReportedAndKeepsTheIndex)
{
    // Without the lookup procedure, every postcode lookup fails.
    execOn(dbFile(), {"drop procedure GET_INDEX_CX"});
    TAddressFields r = fullRecord(kLesnaya);
    r.SetText("a_index", "142452");
    TAddressEntry &e = open(r);
    // The lookup is called directly. Its failure must leave 142452 in place and show one error
    // message.
    e.LookupIndex(5);
    EXPECT_EQ(e.Index(), "142452");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text.rfind("При определении индекса возникла ошибка:\"", 0), 0u)
        << messages.shown[0].text;
    // The message carries the error text between the quotes, so it is longer than the empty frame.
    EXPECT_GT(messages.shown[0].text.size(),
              std::string("При определении индекса возникла ошибка:\"\"").size());
    EXPECT_EQ(messages.shown[0].icon, lx::MsgIcon::Error);
}

TEST_F(AddressEntry, OptionalFieldsAreWrittenOnlyWhenTheRecordHasThem)
{
    // The record is built without a_Flat.
    TAddressFields r = fullRecord(kLesnaya, false);
    TAddressEntry &e = open(r);
    EXPECT_FALSE(e.HasFlat());
    e.Choose(5, rowNamed(e, 5, "Лесная ул"));
    e.Write(r);
    EXPECT_FALSE(r.HasField("a_Flat"));
    // gni is written even without a flat. Лесная has no tax office of its own, so Купавна's 5031
    // is used.
    EXPECT_EQ(r.Text("gni"), "5031");
}

TEST_F(AddressEntry, RecordMissingAWrittenFieldIsRefusedBeforeAnyWrite)
{
    // Only two fields exist. Write finds the others missing before editing, so the record is never
    // put into edit and kodreg stays empty.
    TAddressFields r{"kodreg", "a_index"};
    TAddressEntry &e = open(r);
    EXPECT_THROW(e.Write(r), lx::Error);
    EXPECT_EQ(r.editCalls, 0);
    EXPECT_EQ(r.Text("kodreg"), "");
}

TEST_F(AddressEntry, OpeningWithoutAConnectionFails)
{
    // Unlike open(), this leaves the binding unconnected.
    binding();
    TAddressEntry e(*qv);
    try {
        e.Open(fullRecord(kLesnaya), "", "");
        FAIL() << "opened without a connection";
    } catch (const lx::Error &err) {
        EXPECT_STREQ(err.what(), lx::address::kNoAddressDbText);
    }
}

} // namespace
