// The rules the editor applies to a record while the user types.
#include "certificates/editor_rules.h"
#include "common/messages.h"
#include "tests/support/dates.h"

#include <gtest/gtest.h>

using lx::Col;

namespace {

using lx::test::D;

// Sets only GENDER and, when reason1 is non-empty, REASON1. An empty reason1 leaves REASON1 unset.
lx::CertificateRecord patient(int gender, const std::string &reason1)
{
    lx::CertificateRecord r;
    r.setInt(Col::GENDER, gender);
    if (!reason1.empty())
        r.setText(Col::REASON1, reason1);
    return r;
}

} // namespace

// For each gender, ApplyGenderRules overwrites all four filters. It also decides whether the
// pregnancy boxes are enabled, or are cleared together with PREGN12W_FLAG.
TEST(GenderRules, FilterLinesAndPregnancyFollowTheGender)
{
    struct Case
    {
        const char *name;
        int gender;
        lx::ListFilters expected;
        bool boxesEnabled;
    };
    // In this order, the first filter is the reasons filter and the third is the relations filter.
    // For a man, the reasons filter excludes '05', the second filter excludes '020', relations
    // excludes '38' and the fourth filter is empty. For a woman, only relations is set, to exclude
    // '39'.
    const std::vector<Case> cases = {
        {"male", 0, {"and CODE<>'05'", "and CODE<>'020'", "and CODE<>'38'", ""}, false},
        {"female", 1, {"", "", "and CODE<>'39'", ""}, true},
    };
    for (const Case &c : cases) {
        // Reason "01" is used so that the woman's case does not also trigger the reason-05
        // restriction checked further down.
        lx::CertificateRecord r = patient(c.gender, "01");
        r.setInt(Col::PREGN12W_FLAG, 1);
        // Whatever was filtered before is replaced.
        lx::ListFilters f{"x", "y", "z", "w"};
        const auto result = lx::ApplyGenderRules(r, f);
        EXPECT_EQ(f, c.expected) << c.name;
        EXPECT_EQ(result.pregnancyBoxesEnabled, c.boxesEnabled) << c.name;
        EXPECT_EQ(result.clearPregnancyBoxes, !c.boxesEnabled) << c.name;
        EXPECT_EQ(r.isNull(Col::PREGN12W_FLAG), !c.boxesEnabled) << c.name;
    }
}

// The male reasons filter excludes '05', but the stored reasons are left as they are, so the later
// checks can report them.
TEST(GenderRules, MaleKeepsPregnancyReasonForTheChecksToReport)
{
    lx::CertificateRecord r = patient(0, "05");
    r.setText(Col::REASON2, "017");
    lx::ListFilters f;
    lx::ApplyGenderRules(r, f);
    EXPECT_EQ(r.text(Col::REASON1), "05");
    EXPECT_EQ(r.text(Col::REASON2), "017");
}

// For a woman with reason 05, REASON2 survives only as "020", the one code the additional-reasons
// filter still allows. Any other code reads back as empty, as does an unset REASON2.
TEST(PregnancyRestriction, WomanWithReason05KeepsOnlyPregnancyCodesAndTitles)
{
    struct Case
    {
        std::string reason2;
        std::string reason2After;
    };
    for (const Case &c : std::vector<Case>{{"017", ""}, {"020", "020"}, {"021", ""}, {"", ""}}) {
        lx::CertificateRecord r = patient(1, "05");
        if (!c.reason2.empty())
            r.setText(Col::REASON2, c.reason2);
        r.setText(Col::TREAT1_DOCTOR_ROLE, "АКУШ ГИН");
        r.setText(Col::TREAT2_DOCTOR_ROLE, "ХИРУРГ");
        r.setText(Col::TREAT3_DOCTOR_ROLE, "ФЕЛЬДШЕР");
        r.setText(Col::TREAT1_DOCTOR2_ROLE, "Пред ВК");
        lx::ListFilters f;
        lx::ApplyGenderRules(r, f);
        EXPECT_EQ(r.text(Col::REASON2), c.reason2After) << c.reason2;
        EXPECT_EQ(r.text(Col::TREAT1_DOCTOR_ROLE), "АКУШ ГИН");
        EXPECT_TRUE(r.isNull(Col::TREAT2_DOCTOR_ROLE));
        EXPECT_EQ(r.text(Col::TREAT3_DOCTOR_ROLE), "ФЕЛЬДШЕР");
        EXPECT_EQ(r.text(Col::TREAT1_DOCTOR2_ROLE), "Пред ВК") << "second signer untouched";
        EXPECT_EQ(f.additionalReasons, "and CODE = '020'");
        // This is the fixed list of allowed title codes. The relations filter ends up the same as
        // for any woman.
        EXPECT_EQ(f.doctorTitles, "and CODE in (2001,3009,3010,3036,3074,4005,4006,4007,4009,"
                                  "4010,4011,4012,7103,7301)");
        EXPECT_EQ(f.relations, "and CODE<>'39'");
    }
}

// Matching is exact and case-sensitive. A lower-case spelling, a prefix, the empty string and the
// chairman title are all rejected.
TEST(PregnancyRestriction, AllowedTitlesAreExactlyTheListedOnes)
{
    for (const char *t :
         {"ЗАВЕД", "АКУШ ГИН", "ТЕРАП ОБЩ", "ВРАЧ ЗДРА", "ФЕЛЬДШЕР", "АКУШЕРКА", "ЦОВП"})
        EXPECT_TRUE(lx::IsPregnancyTitle(t)) << t;
    for (const char *t : {"", "акуш гин", "АКУШ", "ТЕРАПЕВТ", "Пред ВК"})
        EXPECT_FALSE(lx::IsPregnancyTitle(t)) << t;
}

// ApplyReasonPicked leaves the reasons and relations filters alone. It resets the
// additional-reasons and title filters to "", except for a woman with reason 05, who gets the
// pregnancy constants and has REASON2 "017" cleared. A man with reason 05 gets no restriction.
TEST(ReasonPicked, RemovesTitleAndAdditionalFiltersThenRestrictsForPregnancy)
{
    struct Case
    {
        const char *name;
        int gender;
        std::string reason;
        std::string additional;
        std::string titles;
        bool reason2Cleared;
    };
    const std::vector<Case> cases = {
        {"woman, 05", 1, "05", lx::kFilterOnlyPregnancyAdditional, lx::kFilterPregnancyTitles,
         true},
        {"woman, 01", 1, "01", "", "", false},
        {"man, 05", 0, "05", "", "", false},
    };
    for (const Case &c : cases) {
        lx::CertificateRecord r = patient(c.gender, c.reason);
        r.setText(Col::REASON2, "017");
        // Both the second and the fourth filter start as "old", so each case shows whether they
        // are reset or restricted.
        lx::ListFilters f{"keep", "old", "rel", "old"};
        lx::ApplyReasonPicked(r, f);
        EXPECT_EQ(f.reasons, "keep") << c.name;
        EXPECT_EQ(f.relations, "rel") << c.name;
        EXPECT_EQ(f.additionalReasons, c.additional) << c.name;
        EXPECT_EQ(f.doctorTitles, c.titles) << c.name;
        EXPECT_EQ(r.isNull(Col::REASON2), c.reason2Cleared) << c.name;
    }
}

TEST(CareRule, OnlyCareReasonsKeepTheCareColumns)
{
    // These are the eight columns that describe the two cared-for persons.
    const std::vector<Col> care = {
        Col::SERV1_AGE,           Col::SERV2_AGE,           Col::SERV1_MM,  Col::SERV2_MM,
        Col::SERV1_RELATION_CODE, Col::SERV2_RELATION_CODE, Col::SERV1_FIO, Col::SERV2_FIO};
    // Only "09", "12", "13", "14" and "15" keep the columns and return true. "9" without its
    // leading zero counts as another reason, and the empty case leaves REASON1 unset; both clear
    // all eight columns.
    for (const std::string reason : {"09", "12", "13", "14", "15", "01", "05", "10", "", "9"}) {
        lx::CertificateRecord r = patient(1, reason);
        for (Col c : care)
            r.setText(c, "1");
        const bool careReason =
            reason == "09" || reason == "12" || reason == "13" || reason == "14" || reason == "15";
        EXPECT_EQ(lx::ApplyCareRule(r), careReason) << reason;
        for (Col c : care)
            EXPECT_EQ(r.filled(c), careReason) << reason << " " << lx::ColumnOf(c).name;
    }
}

// With editing on and BOZ_FLAG 1, EMPLOYER and PARENT_CODE are nulled, EMPL_FLAG becomes 3, and
// the call returns false.
TEST(DependentFields, BozFlagClearsEmployerAndMarksTheJobKind)
{
    lx::CertificateRecord r;
    r.setText(Col::EMPLOYER, "ООО Ромашка");
    r.setText(Col::PARENT_CODE, "123");
    r.setInt(Col::EMPL_FLAG, 2);
    r.setInt(Col::BOZ_FLAG, 1);
    EXPECT_FALSE(lx::ApplyBozFlag(r, true));
    EXPECT_TRUE(r.isNull(Col::EMPLOYER));
    EXPECT_TRUE(r.isNull(Col::PARENT_CODE));
    EXPECT_EQ(r.integer(Col::EMPL_FLAG), 3);

    r.setText(Col::EMPLOYER, "ООО Ромашка");
    r.setInt(Col::BOZ_FLAG, 0);
    // With BOZ_FLAG 0 while editing, the employer stays and the call returns true. This is the
    // only true result in this test.
    EXPECT_TRUE(lx::ApplyBozFlag(r, true));
    EXPECT_EQ(r.text(Col::EMPLOYER), "ООО Ромашка");

    // Outside editing nothing is written.
    r.setInt(Col::BOZ_FLAG, 1);
    EXPECT_FALSE(lx::ApplyBozFlag(r, false));
    EXPECT_EQ(r.text(Col::EMPLOYER), "ООО Ромашка");
}

// The closed box is disabled only when the stored value is 1 and the role is 1 or 2. A null or 0
// stored value, or role -2 or 0, leaves it enabled.
TEST(DependentFields, ClosedBoxAndElectronicState)
{
    struct Closed
    {
        std::optional<std::int64_t> stored;
        int role;
        bool enabled;
    };
    for (const Closed &c : std::vector<Closed>{{std::nullopt, 1, true},
                                               {0, 2, true},
                                               {1, -2, true},
                                               {1, 0, true},
                                               {1, 1, false},
                                               {1, 2, false}})
        EXPECT_EQ(lx::ClosedBoxEnabled(c.stored, c.role), c.enabled)
            << "stored " << c.stored.value_or(-1) << " role " << c.role;

    // An empty ECP_EMAIL text and a null ECP_ID count as absent, the same as a row without those
    // keys.
    lx::FieldRow none, email{{"ECP_EMAIL", std::string("a@b")}}, id{{"ECP_ID", std::string("7")}},
        empty{{"ECP_EMAIL", std::string()}, {"ECP_ID", fb::Value{}}};
    EXPECT_FALSE(lx::ElectronicLnEnabled(false, none));
    EXPECT_FALSE(lx::ElectronicLnEnabled(false, empty));
    EXPECT_TRUE(lx::ElectronicLnEnabled(false, email));
    EXPECT_TRUE(lx::ElectronicLnEnabled(false, id));
    // A true first argument disables the electronic state even when an e-mail is present.
    EXPECT_FALSE(lx::ElectronicLnEnabled(true, email));

    lx::CertificateRecord r;
    r.setInt(Col::IS_CLOSED, 1);
    // Ticking the closed box records the given user name in CLOSE_USER.
    lx::ApplyClosedTicked(r, "Петров");
    EXPECT_EQ(r.text(Col::CLOSE_USER), "Петров");
}

// A null flag enables neither box. A value of 1 enables only the first box, and a value of 0
// enables only the second, so null and 0 give different states.
TEST(DependentFields, PregnancyBoxesFollowTheFlag)
{
    lx::CertificateRecord r;
    EXPECT_EQ(lx::PregnancyBoxesFrom(r), (lx::PregnancyBoxState{false, false}));
    r.setInt(Col::PREGN12W_FLAG, 1);
    EXPECT_EQ(lx::PregnancyBoxesFrom(r), (lx::PregnancyBoxState{true, false}));
    r.setInt(Col::PREGN12W_FLAG, 0);
    EXPECT_EQ(lx::PregnancyBoxesFrom(r), (lx::PregnancyBoxState{false, true}));
}

// The institution row's A_* address columns map to LPU_ADDR_A1..A5, HOUSE, BUILDING and
// POST_INDEX. The name, address, KLADR code and OGRN are copied by name.
TEST(NewRecord, DefaultsComeFromTheCurrentInstitutionAndTheUser)
{
    const lx::FieldRow lpu{{"LPU_NAME", std::string("ГБУЗ Поликлиника")},
                           {"LPU_ADDRESS", std::string("ул. Щорса, 7")},
                           {"LPU_ADDRESS_KLADR", std::string("7700000000000")},
                           {"A_REGION", std::string("77")},
                           {"A_AREA", std::string("000")},
                           {"A_CITY", std::string("001")},
                           {"A_STREET", std::string("0042")},
                           {"A_SETTLEMENT", std::string("000")},
                           {"A_HOME", std::string("7")},
                           {"A_BUILD", std::string("2")},
                           {"A_INDEX", std::string("101000")},
                           {"LPU_OGRN", std::string("1027700132195")},
                           {"A_KORP", std::string("not copied")}};
    lx::CertificateRecord r;
    r.setText(Col::LPU_ADDR_FLAT, "5");
    // 17 becomes ID_EMPL and the name becomes CREATE_USER, while EMPL_FLAG is set to 1. The
    // integer columns read back as decimal text.
    lx::ApplyNewRecordDefaults(r, lpu, 17, "Иванов");
    // A_KORP has no target column in this list. LPU_ADDR_FLAT keeps its earlier "5" because the
    // row has no flat.
    const std::vector<std::pair<Col, std::string>> expected = {
        {Col::LPU_NAME, "ГБУЗ Поликлиника"},
        {Col::LPU_ADDRESS, "ул. Щорса, 7"},
        {Col::LPU_ADDRESS_KLADR, "7700000000000"},
        {Col::LPU_ADDR_A1, "77"},
        {Col::LPU_ADDR_A2, "000"},
        {Col::LPU_ADDR_A3, "001"},
        {Col::LPU_ADDR_A4, "0042"},
        {Col::LPU_ADDR_A5, "000"},
        {Col::LPU_ADDR_HOUSE, "7"},
        {Col::LPU_ADDR_BUILDING, "2"},
        {Col::LPU_ADDR_POST_INDEX, "101000"},
        {Col::LPU_OGRN, "1027700132195"},
        {Col::EMPL_FLAG, "1"},
        {Col::ID_EMPL, "17"},
        {Col::CREATE_USER, "Иванов"},
        {Col::LPU_ADDR_FLAT, "5"}};
    for (const auto &[col, text] : expected)
        EXPECT_EQ(r.text(col), text) << lx::ColumnOf(col).name;
}

// Each check returns "" when the dates are acceptable and a message otherwise. A check with a
// missing date gives no message.
TEST(DateChecks, SingleControlMessages)
{
    struct Case
    {
        const char *name;
        std::vector<std::pair<Col, fb::Date>> dates;
        // A std::function lets plain check functions and lambdas that bind a line number share one
        // table.
        std::function<std::string(const lx::CertificateRecord &)> check;
        std::string message;
    };
    const std::string line2 =
        "Строка 2 Дата \"С какого числа\" не может быть больше \r\nДаты \"По какое число\"";
    // Equal voucher dates pass. A voucher ending on the return date fails, while ending a day
    // earlier passes.
    const std::vector<Case> cases = {
        {"voucher reversed",
         {{Col::DATE1, D(2021, 3, 5)}, {Col::DATE2, D(2021, 3, 4)}},
         lx::CheckVoucherDates,
         "\"Дата 1\" не может быть больше \"Дата 2\""},
        {"voucher same day",
         {{Col::DATE1, D(2021, 3, 5)}, {Col::DATE2, D(2021, 3, 5)}},
         lx::CheckVoucherDates,
         ""},
        {"voucher end missing", {{Col::DATE1, D(2021, 3, 5)}}, lx::CheckVoucherDates, ""},
        {"voucher ends on return",
         {{Col::DATE2, D(2021, 3, 5)}, {Col::RETURN_DATE_LPU, D(2021, 3, 5)}},
         lx::CheckVoucherEndBeforeReturn,
         "Дата 2 окончания путевки должна быть ранее даты выхода на работу"},
        {"voucher ends before return",
         {{Col::DATE2, D(2021, 3, 4)}, {Col::RETURN_DATE_LPU, D(2021, 3, 5)}},
         lx::CheckVoucherEndBeforeReturn,
         ""},
        {"hospital reversed",
         {{Col::HOSPITAL_DT1, D(2021, 3, 5)}, {Col::HOSPITAL_DT2, D(2021, 3, 1)}},
         lx::CheckHospitalDates,
         "Дата приема в стационар не может быть больше \r\nДаты выписки из стационара"},
        {"line 2 reversed",
         {{Col::TREAT2_DT1, D(2021, 3, 5)}, {Col::TREAT2_DT2, D(2021, 3, 1)}},
         [](const lx::CertificateRecord &r) { return lx::CheckReleaseLine(r, 2); },
         line2},
        {"line 1 fine",
         {{Col::TREAT1_DT1, D(2021, 3, 1)}, {Col::TREAT1_DT2, D(2021, 3, 1)}},
         [](const lx::CertificateRecord &r) { return lx::CheckReleaseLine(r, 1); },
         ""},
        {"line 3 starts two days late",
         {{Col::TREAT2_DT2, D(2021, 3, 10)}, {Col::TREAT3_DT1, D(2021, 3, 12)}},
         [](const lx::CertificateRecord &r) { return lx::ReleaseLineStartWarning(r, 3); },
         "Строка 3 Дата \"С какого числа\" должна иметь значение \r\nСтрока 2 Дата \"По какое "
         "число\" + 1 календарный день"},
        {"line 2 starts next day",
         {{Col::TREAT1_DT2, D(2021, 2, 28)}, {Col::TREAT2_DT1, D(2021, 3, 1)}},
         [](const lx::CertificateRecord &r) { return lx::ReleaseLineStartWarning(r, 2); },
         ""},
    };
    for (const Case &c : cases) {
        lx::CertificateRecord r;
        for (const auto &[col, d] : c.dates)
            r.setDate(col, d);
        EXPECT_EQ(c.check(r), c.message) << c.name;
    }
}

TEST(DateChecks, ReturnDateRaisesOrWarns)
{
    lx::CertificateRecord r;
    r.setDate(Col::TREAT1_DT1, D(2021, 3, 1));
    r.setDate(Col::TREAT1_DT2, D(2021, 3, 10));
    r.setDate(Col::TREAT2_DT1, D(2021, 3, 11));
    r.setDate(Col::TREAT2_DT2, D(2021, 3, 20));
    r.setDate(Col::RETURN_DATE_LPU, D(2021, 3, 21));
    EXPECT_EQ(lx::CheckReturnDate(r).error, "");
    EXPECT_EQ(lx::CheckReturnDate(r).warning, "");

    r.setDate(Col::RETURN_DATE_LPU, D(2021, 3, 11)); // the day after line 1, not line 2
    EXPECT_EQ(lx::CheckReturnDate(r).warning,
              "Дата выхода на работу не является первым рабочим днем после завершения "
              "освобождения от работы");

    // DATE2 now equals the return date, so the error repeats the message from
    // CheckVoucherEndBeforeReturn.
    r.setDate(Col::DATE2, D(2021, 3, 11));
    EXPECT_EQ(lx::CheckReturnDate(r).error,
              "Дата 2 окончания путевки должна быть ранее даты выхода на работу");
}

// ReleaseLine(line) gives each line's column set. Picking a doctor writes the staff title and the
// "00017" identifier into that line's doctor columns and leaves the chairman role null.
TEST(StaffPickers, DoctorAndChairmanFillTheirCompanionColumns)
{
    const lx::StaffRow staff{5, "00017", "Петров П.П.", "ХИРУРГ", true};
    for (int line = 1; line <= 3; ++line) {
        const auto c = lx::ReleaseLine(line);
        lx::CertificateRecord r;
        lx::ApplyDoctorPicked(r, line, staff);
        EXPECT_EQ(r.text(c.doctorRole), "ХИРУРГ");
        EXPECT_EQ(r.text(c.docId), "00017");
        EXPECT_TRUE(r.isNull(c.doctor2Role));

        // The chairman role is always written as "Пред ВК", whatever title the staff row carries.
        lx::ApplyChairmanPicked(r, line, staff);
        EXPECT_EQ(r.text(c.doctor2Role), "Пред ВК") << "whatever the staff title";
        EXPECT_EQ(r.text(c.doc2Id), "00017");

        // Clearing the doctor leaves the chairman's role in place, and clearing the chairman nulls
        // only that role.
        lx::ApplyDoctorCleared(r, line);
        EXPECT_TRUE(r.isNull(c.doctorRole));
        EXPECT_EQ(r.text(c.doctor2Role), "Пред ВК");
        lx::ApplyChairmanCleared(r, line);
        EXPECT_TRUE(r.isNull(c.doctor2Role));
    }
}

// ApplyDoctorFill returns whether it copied the user's name, title and identifier into the line.
// It asks first only when the field already holds a different name, and a No answer leaves the
// field as entered.
TEST(DoctorFill, AsksBeforeReplacingAnotherDoctorAndNeverInSingleUserMode)
{
    const lx::StaffRow me{7, "00042", "Сидоров С.С.", "ТЕРАП ОБЩ", false};
    const auto line2 = lx::ReleaseLine(2);
    struct Case
    {
        const char *name;
        std::string entered;
        bool mayOffer;
        std::optional<lx::StaffRow> user;
        std::deque<lx::MsgResult> answers;
        bool filled;
        std::size_t questions;
    };
    const std::vector<Case> cases = {
        {"empty field fills without asking", "", true, me, {}, true, 0},
        {"same doctor fills without asking", "Сидоров С.С.", true, me, {}, true, 0},
        {"other doctor, yes", "Петров П.П.", true, me, {lx::MsgResult::Yes}, true, 1},
        {"other doctor, no", "Петров П.П.", true, me, {lx::MsgResult::No}, false, 1},
        {"single-user mode", "", false, me, {}, false, 0},
        {"user not among the doctors", "", true, std::nullopt, {}, false, 0},
    };
    for (const Case &c : cases) {
        lx::CertificateRecord r;
        if (!c.entered.empty())
            r.setText(line2.doctor, c.entered);
        lx::RecordingMessages m;
        // The scripted answers are taken in order by each question the call shows. The shown list
        // records the text and caption of each question.
        m.answers = c.answers;
        EXPECT_EQ(lx::ApplyDoctorFill(r, 2, c.user, c.mayOffer, m), c.filled) << c.name;
        // The assertion stops the case before shown[0] is read when no question was recorded.
        ASSERT_EQ(m.shown.size(), c.questions) << c.name;
        if (c.questions) {
            EXPECT_EQ(m.shown[0].text, "Заменить введенное значение на Ваши данные?");
            EXPECT_EQ(m.shown[0].caption, "Внимание");
        }
        if (c.filled) {
            EXPECT_EQ(r.text(line2.doctor), "Сидоров С.С.") << c.name;
            EXPECT_EQ(r.text(line2.doctorRole), "ТЕРАП ОБЩ") << c.name;
            EXPECT_EQ(r.text(line2.docId), "00042") << c.name;
        } else {
            EXPECT_EQ(r.text(line2.doctor), c.entered) << c.name;
            EXPECT_TRUE(r.isNull(line2.docId)) << c.name;
        }
        // Other lines are never touched.
        EXPECT_TRUE(r.isNull(lx::ReleaseLine(1).doctor)) << c.name;
    }
}
