// The editor's checks around the rules: reopening, SNILS, the pregnancy boxes,
// the required fields, the SNILS recommendation and the error mark.
#include "certificates/save_checks.h"
#include "common/messages.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

using lx::Col;
using lxtest::D;

// The whole text that CheckBeforeRules raises for empty required fields; the tests compare full
// messages, so any change to the wording there must be copied here.
const std::string kRequired = "Не заполнены обязательные (желтые) поля";
const std::string kClosed = "ЛН закрыт и не может редактироваться. Обратитесь к администратору";
const std::string kSnilsAdvice = "Рекомендация: заполните поле СНИЛС";

// Records what one call of the checks left behind, so each case can compare the raised text, the
// named fields, the mark and the shown messages together.
struct Outcome
{
    // Set only when an ECertificateFieldError was caught; nullopt means the checks passed.
    std::optional<std::string> raised;
    std::vector<Col> fields;
    // Seeded with the mark passed in and handed on by reference, so it shows whether the checks
    // set it, cleared it or kept it.
    bool mark;
    std::vector<std::string> shown;
};

// Only field errors are caught here, so any other exception reaches the test and fails it. The
// messages are read after the try block, which keeps any text that was shown before a raise.
Outcome runBeforeRules(lx::SaveCheckInput &in, bool markBefore)
{
    lx::RecordingMessages messages;
    Outcome out{std::nullopt, {}, markBefore, {}};
    try {
        lx::CheckBeforeRules(in, messages, out.mark);
    } catch (const lx::ECertificateFieldError &e) {
        out.raised = e.what();
        out.fields = e.fields();
    }
    out.shown = messages.texts();
    return out;
}

TEST(SaveChecks, ReopeningAClosedCertificateNeedsAnAdministrator)
{
    struct Case
    {
        std::optional<std::int64_t> stored;
        std::int64_t now;
        int role;
        bool refused;
    };
    // A stored IS_CLOSED of 1 with the record's now 0 is refused for roles 1 and 2 and allowed for
    // 0 and -2. A record that is still closed (now 1), a stored 0, or no stored value never counts
    // as reopening.
    const Case cases[] = {
        {1, 0, 1, true},  {1, 0, 2, true},  {1, 0, 0, false},           {1, 0, -2, false},
        {1, 1, 1, false}, {0, 0, 1, false}, {std::nullopt, 0, 1, false}};
    for (const Case &c : cases) {
        // Each case runs once with the mark clear and once with it set, which shows that this
        // check neither sets nor clears it.
        for (bool markBefore : {false, true}) {
            lx::CertificateRecord r = lxtest::SoundCertificate();
            r.setInt(Col::IS_CLOSED, c.now);
            // Filled by position: the record, the stored IS_CLOSED, the pregnancy boxes and the
            // user role; the later members keep their defaults.
            lx::SaveCheckInput in{r, c.stored, {}, c.role};
            const Outcome out = runBeforeRules(in, markBefore);
            EXPECT_EQ(out.raised.has_value(), c.refused) << "role " << c.role;
            if (c.refused) {
                EXPECT_EQ(out.raised.value_or(""), kClosed);
                EXPECT_EQ(out.fields, std::vector<Col>{Col::IS_CLOSED});
            }
            EXPECT_EQ(out.mark, markBefore) << "the reopening check leaves the mark";
        }
    }
}

TEST(SaveChecks, SnilsIsCheckedWhenGreaterThanZeroAsText)
{
    struct Case
    {
        const char *snils;
        std::optional<std::string> raised;
    };
    // "11223344596" differs from the sound value only in its last digit and is refused. "0" and
    // "-1" are not checked at all, while "00000000000", though numerically zero, is checked and
    // refused.
    const Case cases[] = {{"11223344596", "Не коррекнтый СНИЛС"},
                          {"112-233-445 95", "Количество цифр в СНИЛС должно равняться 11!"},
                          {"00000000000", "СНИЛС не может состоять из одних нулей!"},
                          {"0", std::nullopt},
                          {"-1", std::nullopt},
                          {"11223344595", std::nullopt}};
    for (const Case &c : cases) {
        for (bool markBefore : {false, true}) {
            lx::CertificateRecord r = lxtest::SoundCertificate();
            r.setText(Col::SNILS, c.snils);
            // A stored 1 against the sound record's IS_CLOSED of 1 is not a reopening, so only the
            // SNILS check can raise here.
            lx::SaveCheckInput in{r, 1, {}, 1};
            const Outcome out = runBeforeRules(in, markBefore);
            EXPECT_EQ(out.raised, c.raised) << c.snils;
            if (c.raised) {
                EXPECT_EQ(out.fields, std::vector<Col>{Col::SNILS});
            }
            EXPECT_EQ(out.mark, markBefore) << "the SNILS check leaves the mark";
        }
    }
}

TEST(SaveChecks, PregnancyBoxesMapToTheFlag)
{
    struct Case
    {
        lx::PregnancyBoxes boxes;
        fb::Value flag;
    };
    // With neither box ticked the flag is null, the first box alone gives 1 and the second alone
    // gives 0; the flag seeded with 5 shows that it is overwritten in every case.
    const Case cases[] = {{{false, false}, std::monostate{}},
                          {{true, false}, std::int64_t{1}},
                          {{false, true}, std::int64_t{0}}};
    for (const Case &c : cases) {
        lx::CertificateRecord r = lxtest::SoundCertificate();
        r.setInt(Col::PREGN12W_FLAG, 5);
        lx::SaveCheckInput in{r, 1, c.boxes, -2};
        // The outcome is ignored; the flag is written into r through in and read back from r.
        runBeforeRules(in, false);
        EXPECT_EQ(r.value(Col::PREGN12W_FLAG), c.flag);
    }
}

TEST(SaveChecks, OutsideEditingOnlyTheRequiredFieldsAndAdviceRun)
{
    // Each case once while editing and once outside it (a save of a record in
    // browse state, as the window's close and the exchange commands do).
    struct Case
    {
        const char *name;
        std::function<void(lx::CertificateRecord &, lx::SaveCheckInput &)> set;
        std::optional<std::string> raisedEditing, raisedBrowsing;
        // Together with the expectation below, this means no case changes the record while
        // browsing.
        bool changedEditing; // the record is changed by the checks while editing
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"nothing to do", [](auto &, auto &) {}, std::nullopt, std::nullopt, false, {}},
        {"reopening a closed one",
         [](auto &r, auto &in) {
             r.setInt(Col::IS_CLOSED, 0);
             in.storedIsClosed = 1;
             in.userRole = 1;
         },
         kClosed,
         std::nullopt,
         false,
         {}},
        {"bad SNILS",
         [](auto &r, auto &) { r.setText(Col::SNILS, "11223344596"); },
         "Не коррекнтый СНИЛС",
         std::nullopt,
         false,
         {}},
        {"pregnancy boxes",
         [](auto &r, auto &in) {
             r.setInt(Col::PREGN12W_FLAG, 5);
             in.boxes = {true, false};
         },
         std::nullopt,
         std::nullopt,
         true,
         {}},
        {"age to report",
         [](auto &r, auto &) { r.setInt(Col::AGE_TO_REP, 3); },
         std::nullopt,
         std::nullopt,
         true,
         {}},
        {"required field",
         [](auto &r, auto &) { r.setNull(Col::SURNAME); },
         kRequired,
         kRequired,
         false,
         {}},
        {"SNILS advice",
         [](auto &r, auto &) { r.setNull(Col::SNILS); },
         std::nullopt,
         std::nullopt,
         false,
         {kSnilsAdvice}},
    };
    for (const Case &c : cases) {
        for (bool editing : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (editing ? ", editing" : ", browsing"));
            lx::CertificateRecord r = lxtest::SoundCertificate();
            // 41 matches what the recompute gives for the sound dates, so a recompute changes
            // nothing unless a case has altered it. The "age to report" case sets 3, and editing
            // puts 41 back, so the record differs.
            r.setInt(Col::AGE_TO_REP, 41); // as the editor computes it from the dates
            // The fifth member is the editing flag; false stands for a save in browse state.
            lx::SaveCheckInput in{r, 1, {}, -2, editing};
            c.set(r, in);
            // Copied after the case has applied its changes, so only what the checks themselves
            // change is compared.
            const lx::CertificateRecord before = r;
            const Outcome out = runBeforeRules(in, false);
            EXPECT_EQ(out.raised, editing ? c.raisedEditing : c.raisedBrowsing);
            // A record that changes while browsing also fails this expectation, not only a missing
            // change while editing.
            EXPECT_EQ(r != before, editing && c.changedEditing);
            EXPECT_EQ(out.shown, c.shown);
        }
    }
}

TEST(SaveChecks, EditingRecomputesAgeToRep)
{
    lx::CertificateRecord r = lxtest::SoundCertificate();
    r.setDate(Col::BIRTHDAY, D(1980, 12, 31));
    // A birthday on 31 December 1980 still gives 41 on 1 January 2021, so the value follows the
    // difference of years, not the full years of age.
    r.setDate(Col::LN_DATE, D(2021, 1, 1));
    r.setDate(Col::TREAT1_DT1, D(2021, 1, 1));
    // No stored IS_CLOSED, so the reopening check cannot refuse.
    lx::SaveCheckInput in{r, std::nullopt, {}, -2};
    runBeforeRules(in, false);
    EXPECT_EQ(r.integer(Col::AGE_TO_REP), 41);
}

TEST(SaveChecks, RequiredFieldsSetTheMarkAndNameTheFields)
{
    struct Case
    {
        const char *name;
        std::function<void(lx::CertificateRecord &)> mutate;
        std::vector<Col> missing;
    };
    const Case cases[] = {
        {"complete", [](auto &) {}, {}},
        {"issue date", [](auto &r) { r.setNull(Col::LN_DATE); }, {Col::LN_DATE}},
        {"zero issue date",
         [](auto &r) { r.setDate(Col::LN_DATE, D(1899, 12, 30)); },
         {Col::LN_DATE}},
        {"OGRN", [](auto &r) { r.setText(Col::LPU_OGRN, ""); }, {Col::LPU_OGRN}},
        {"surname", [](auto &r) { r.setNull(Col::SURNAME); }, {Col::SURNAME}},
        {"name", [](auto &r) { r.setText(Col::NAME, ""); }, {Col::NAME}},
        {"birthday", [](auto &r) { r.setNull(Col::BIRTHDAY); }, {Col::BIRTHDAY}},
        {"reason", [](auto &r) { r.setNull(Col::REASON1); }, {Col::REASON1}},
        {"employer", [](auto &r) { r.setNull(Col::EMPLOYER); }, {Col::EMPLOYER}},
        {"employer, flag empty",
         [](auto &r) {
             // A null BOZ_FLAG does not waive the employer; only the value 1 in the next case
             // does.
             r.setNull(Col::EMPLOYER);
             r.setNull(Col::BOZ_FLAG);
         },
         {Col::EMPLOYER}},
        {"no employer for the employment service",
         [](auto &r) {
             r.setNull(Col::EMPLOYER);
             r.setInt(Col::BOZ_FLAG, 1);
         },
         {}},
        {"several",
         [](auto &r) {
             r.setNull(Col::SURNAME);
             r.setNull(Col::REASON1);
         },
         {Col::SURNAME, Col::REASON1}},
    };
    for (const Case &c : cases) {
        lx::CertificateRecord r = lxtest::SoundCertificate();
        c.mutate(r);
        lx::SaveCheckInput in{r, 1, {}, -2};
        const Outcome out = runBeforeRules(in, false);
        EXPECT_EQ(out.fields, c.missing) << c.name;
        if (c.missing.empty()) {
            EXPECT_FALSE(out.raised) << c.name;
            EXPECT_FALSE(out.mark) << c.name;
        } else {
            EXPECT_EQ(out.raised, kRequired) << c.name;
            EXPECT_TRUE(out.mark) << c.name;
        }
    }
}

TEST(SaveChecks, SnilsAdviceUnlessPrinting)
{
    for (bool printing : {false, true}) {
        lx::CertificateRecord r = lxtest::SoundCertificate();
        r.setNull(Col::SNILS);
        // The sixth member marks a save for printing, which suppresses the SNILS advice.
        lx::SaveCheckInput in{r, 1, {}, -2, true, printing};
        const Outcome out = runBeforeRules(in, false);
        EXPECT_FALSE(out.raised);
        EXPECT_EQ(out.shown,
                  printing ? std::vector<std::string>{} : std::vector<std::string>{kSnilsAdvice});
    }
}

TEST(SaveChecks, RequiredFieldsComeBeforeTheAdvice)
{
    lx::CertificateRecord r = lxtest::SoundCertificate();
    r.setNull(Col::SNILS);
    r.setNull(Col::NAME);
    lx::SaveCheckInput in{r, 1, {}, -2};
    const Outcome out = runBeforeRules(in, false);
    // A raise for required fields ends the checks before the advice, so nothing is shown.
    EXPECT_EQ(out.raised, kRequired);
    EXPECT_TRUE(out.shown.empty());
}

TEST(SaveChecks, MarkFollowsTheRules)
{
    lxtest::MemoryNumbers numbers;
    // The lookup counts its calls in lookups, which the last block uses to prove that the rules
    // did not run.
    const lx::RuleContext ctx{numbers, {}};
    lx::RecordingMessages messages;

    // A clean record clears a mark left from before.
    {
        lx::CertificateRecord r = lxtest::SoundCertificate();
        lx::SaveCheckInput in{r, 1, {}, -2};
        bool mark = true;
        // RunSaveChecks runs the checks before the rules and then the rules, returning the
        // findings and setting the mark only when there are findings.
        EXPECT_TRUE(lx::RunSaveChecks(in, ctx, messages, mark).empty());
        EXPECT_FALSE(mark);
    }
    // Findings set it; the pregnancy boxes reach the rules.
    {
        lx::CertificateRecord r = lxtest::SoundCertificate();
        lx::SaveCheckInput in{r, 1, {true, false}, -2};
        bool mark = false;
        const auto found = lx::RunSaveChecks(in, ctx, messages, mark);
        // With the first box ticked, the sound reason code yields this one finding.
        EXPECT_EQ(found, std::vector<std::string>{
                             "1. Код причины нетрудоспособности должен равняться 05 "});
        EXPECT_TRUE(mark);
        EXPECT_EQ(r.integer(Col::PREGN12W_FLAG), 1);
    }
    // A closing check that raises leaves it clear.
    {
        lx::CertificateRecord r = lxtest::SoundCertificate();
        // The raise comes from the rules rather than from the field checks, since the exception is
        // ECertificateCheck; the mark ends up clear even though it started set.
        r.setText(Col::REASON1, "08");
        r.setDate(Col::DATE1, D(2021, 2, 1));
        r.setDate(Col::DATE2, D(2021, 3, 11));
        lx::SaveCheckInput in{r, 1, {}, -2};
        bool mark = true;
        EXPECT_THROW(lx::RunSaveChecks(in, ctx, messages, mark), lx::ECertificateCheck);
        EXPECT_FALSE(mark);
    }
    // A failed required field keeps it set and the rules never run.
    {
        lx::CertificateRecord r = lxtest::SoundCertificate();
        r.setNull(Col::SURNAME);
        lx::SaveCheckInput in{r, 1, {}, -2};
        bool mark = false;
        // Lookups are counted before the call, so an equal count afterwards means the rules asked
        // for no number.
        const int before = numbers.lookups;
        EXPECT_THROW(lx::RunSaveChecks(in, ctx, messages, mark), lx::ECertificateFieldError);
        // The required-field failure sets the mark before raising, and the raise keeps the rules
        // from clearing it.
        EXPECT_TRUE(mark);
        EXPECT_EQ(numbers.lookups, before);
    }
}

} // namespace
