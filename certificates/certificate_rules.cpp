/*
 * Evaluates the certificate consistency rules over one record through a single RuleRun, in two
 * modes. The editor mode gathers every finding in order and shows warnings through IMessages; the
 * register mode keeps one finding in result. CollectCertificateErrors and FirstCertificateError
 * each run the context's retaining commit when one is given, then run() for rules 1 to 24, then
 * that variant's closing checks. In the register mode a plain finding throws the private StopRules
 * to end run() at once, while group findings only overwrite result. Closing checks that must stop
 * the operation throw ECertificateCheck in both modes.
 */
#include "certificates/certificate_rules.h"

#include "certificates/identifier_checks.h"
#include "common/messages.h"

#include <charconv>
#include <optional>

namespace lx {

namespace {

// Numbers equal to this marker, like empty ones, skip the number rules entirely.
const char *const kNoNumber = "б/н";
// Caption of every warning box shown by warn.
const char *const kCaption = "Внимание";

// The register variant stops at its first finding (outside the grouped rules).
struct StopRules
{
};

// Parses the whole string as a decimal int. It gives nullopt for empty text, a non-digit start, a
// value out of int range or trailing characters, so "32a" and " 32" both give nullopt.
std::optional<int> numericValue(const std::string &s)
{
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size())
        return std::nullopt;
    return v;
}

// One evaluation of the rules in either variant.
class RuleRun
{
public:
    // Keeps references to the record and the context, so both must outlive the run.
    // registerVariant decides how finding and groupFinding report, and messages may be null.
    RuleRun(const CertificateRecord &r, bool registerVariant, const RuleContext &ctx,
            IMessages *messages, PregnancyBoxes boxes)
        : r(r), reg(registerVariant), ctx(ctx), messages(messages), boxes(boxes)
    {}

    // Rules 1 to 24.
    void run()
    {
        // Rules 1 to 3, one per number column. In the editor an invalid number is reported and the
        // duplicate lookup still runs; the register variant stops at the first of the two.
        numberRule(Col::LN_CODE, NumberColumn::LnCode, "Неверный номер ЛН !", "ЛН с номером ",
                   "Дублирование ЛН с номером ");
        numberRule(Col::PREV_LN_CODE, NumberColumn::PrevLnCode, "Неверный номер ЛН продолжения!",
                   "ЛН продолжения с номером ", "Дублирование ЛН продолжения с номером ");
        numberRule(Col::NEXT_LN_CODE, NumberColumn::NextLnCode, "Неверный номер следующего ЛН !",
                   "следующий ЛН с номером ", "Дублирование следующего ЛН с номером ");

        // 4, 5: an unset date reads as day 0, so a missing issue or release
        // date with a set birthday fails as well.
        if (day(Col::LN_DATE) < day(Col::BIRTHDAY))
            finding("Дата рождения должна быть меньше даты выдачи ЛН");
        if (day(Col::TREAT1_DT1) < day(Col::BIRTHDAY))
            finding("Дата рождения должна быть меньше даты освобождения от работы");

        // 6, 7
        if (r.integer(Col::PRIMARY_FLAG) > 0 && r.filled(Col::PREV_LN_CODE))
            finding("Установлен признак \"первичный\", у ЛН не может быть заполнено поле "
                    "\"продолжение ЛН №\"");
        // Together with rule 6 this demands that exactly one of two things holds: the primary flag
        // is above 0, or the continuation number is filled.
        if (r.integer(Col::PRIMARY_FLAG) < 1 && !r.filled(Col::PREV_LN_CODE))
            finding("Не установлен признак \"первичный\", у ЛН должно быть заполнено поле "
                    "\"продолжение ЛН №\"");

        genderRule(); // 8

        // 9
        if (r.filled(Col::HOSPITAL_BREACH_CODE) != r.dateSet(Col::HOSPITAL_BREACH_DT))
            finding("Причина и дата нарушения режима заполняются одновременно");

        // 10
        if (r.dateSet(Col::HOSPITAL_BREACH_DT)) {
            // Rule 10 traced: with release from day 10, last release end 20 and a breach on 25,
            // the check fails because the end comes before the breach. With no end set,
            // lastReleaseEnd gives 0 and only a breach before the start fails.
            const int breach = day(Col::HOSPITAL_BREACH_DT);
            bool fails = day(Col::TREAT1_DT1) > breach;
            if (!fails) {
                const int end = lastReleaseEnd();
                fails = end > 0 && end < breach;
            }
            if (fails)
                groupFinding(
                    "Дата нарушения режима не совпадает с периодом освобождения от работы");
        }

        // 11
        if (r.integer(Col::BOZ_FLAG) < 1 && r.integer(Col::EMPL_FLAG) == 2 &&
            !r.filled(Col::PARENT_CODE))
            finding("Для совместителя необходимо указать № больничного по основному месту работы");

        // 12
        if ((text(Col::REASON1) == "08" || text(Col::REASON3) == "08") && !voucherComplete()) {
            // In the register variant an incomplete voucher is a stopping finding. The editor only
            // shows a warning and does not count it among the findings.
            if (reg)
                finding("Для кода причины нетрудоспособности 08 необходимозаполнить поля:  \"Дата "
                        "1\", \"Дата 2\", \"№ путевки\" и \"ОГРН санатория или клиники НИИ\"");
            else
                warn("Для кода причины нетрудоспособности 08 необходимо\r\nзаполнить поля:  "
                     "\"Дата 1\", \"Дата 2\", \"№ путевки\" \r\nи \"ОГРН санатория или клиники "
                     "НИИ\"");
        }

        // 13
        if (isVoucherAdditional(text(Col::REASON2)) && !voucherComplete())
            finding("Для доп.кода 17, 18 и 19 необходимо заполнить поля \"Дата 1\",\"Дата 2\", "
                    "\"№ путевки\" и \"ОГРН санатория или клиники НИИ\"");

        // 14
        if (r.dateSet(Col::DATE1) && text(Col::REASON1) != "05" && text(Col::REASON1) != "08" &&
            !isVoucherAdditional(text(Col::REASON2)) && !r.filled(Col::REASON3))
            finding("В случае заполненного поля \"Дата 1\", необходимо указать соответствующие "
                    "коды причин нетрудоспособности");

        // 15
        if (r.dateSet(Col::HOSPITAL_DT2) && r.dateSet(Col::RETURN_DATE_LPU) &&
            day(Col::RETURN_DATE_LPU) < day(Col::HOSPITAL_DT2))
            finding("Дата окончания нахождения в стационаре должна быть не позднее даты "
                    "\"приступить к работы\"");

        // 16
        if (r.integer(Col::MSE_INVALID_GROUP) > 0 && r.filled(Col::MSE_RESULT)) {
            // Text that does not parse gives nullopt, which differs from both 32 and 33, so it
            // fails as well.
            const auto v = numericValue(text(Col::MSE_RESULT));
            if (v != 32 && v != 33)
                finding("Для установленного значения группы инвалидности поле \"Иное\" должно "
                        "равняться 32 или 33");
        }

        mseResultRule(); // 17

        // 18 - 24
        if (r.dateSet(Col::DATE2) && day(Col::DATE1) > day(Col::DATE2))
            groupFinding("\"Дата 1\" не может быть больше \"Дата 2\"");
        // Each order check runs only when the later date is set. An unset earlier date reads as 0
        // and so never fails.
        if (r.dateSet(Col::HOSPITAL_DT2) && day(Col::HOSPITAL_DT1) > day(Col::HOSPITAL_DT2))
            groupFinding("Дата приема в стационар не может быть больше Даты выписки из стационара");
        if (r.dateSet(Col::TREAT1_DT2) && day(Col::TREAT1_DT1) > day(Col::TREAT1_DT2))
            groupFinding("Строка 1 Дата \"С какого числа\" не может быть больше Даты \"По какое "
                         "число\"");
        if (r.dateSet(Col::TREAT2_DT2) && day(Col::TREAT2_DT1) > day(Col::TREAT2_DT2))
            groupFinding("Строка 2 Дата \"С какого числа\" не может быть больше Даты \"По какое "
                         "число\"");
        // Checks 22 and 24 compare across lines: a line's start must not come before the previous
        // line's end. An unset previous end reads as 0 and passes.
        if (r.dateSet(Col::TREAT2_DT1) && day(Col::TREAT1_DT2) > day(Col::TREAT2_DT1))
            groupFinding("Строка 2 Дата \"С какого числа\" не может быть меньше Строка 1 Дата "
                         "\"По какое число\"");
        if (r.dateSet(Col::TREAT3_DT2) && day(Col::TREAT3_DT1) > day(Col::TREAT3_DT2))
            groupFinding("Строка 3 Дата \"С какого числа\" не может быть больше Даты \"По какое "
                         "число\"");
        if (r.dateSet(Col::TREAT3_DT1) && day(Col::TREAT2_DT2) > day(Col::TREAT3_DT1))
            groupFinding("Строка 3 Дата \"С какого числа\" не может быть меньше Строка 2 Дата "
                         "\"По какое число\" ");
    }

    // Closing checks 25 - 27 of the editor.
    void editorClosingChecks(bool editing)
    {
        if (r.dateSet(Col::RETURN_DATE_LPU)) {
            const int ret = day(Col::RETURN_DATE_LPU);
            if (r.dateSet(Col::DATE2) && ret <= day(Col::DATE2))
                throw ECertificateCheck(
                    "Дата 2 окончания путевки должна быть ранее даты выхода на работу");
            if (ret != lastReleaseEnd() + 1)
                warn("Дата выхода на работу не является первым рабочим днем после завершения "
                     "освобождения от работы");
        }
        // Outside insert or edit only the return-date checks apply.
        if (!editing)
            return;
        if (r.dateSet(Col::TREAT2_DT2) && day(Col::TREAT2_DT1) > day(Col::TREAT2_DT2))
            throw ECertificateCheck("Строка 2 Дата \"С какого числа\" не может быть больше "
                                    "\r\nДаты \"По какое число\"");
        if (r.dateSet(Col::TREAT2_DT1) && day(Col::TREAT2_DT1) != day(Col::TREAT1_DT2) + 1)
            warn("Строка 2 Дата \"С какого числа\" должна иметь значение \r\nСтрока 1 Дата \"По "
                 "какое число\" + 1 календарный день");
        if (r.dateSet(Col::TREAT3_DT2) && day(Col::TREAT3_DT1) > day(Col::TREAT3_DT2))
            throw ECertificateCheck("Строка 3 Дата \"С какого числа\" не может быть больше "
                                    "\r\nДаты \"По какое число\"");
        if (r.dateSet(Col::TREAT3_DT1) && day(Col::TREAT3_DT1) != day(Col::TREAT2_DT2) + 1)
            warn("Строка 3 Дата \"С какого числа\" должна иметь значение \r\nСтрока 2 Дата \"По "
                 "какое число\" + 1 календарный день");
    }

    // Closing checks 25 - 27 of the register variant (only when nothing is pending).
    void registerClosingChecks()
    {
        // Does the same as the editor's closing checks, except that the continuity checks set
        // result instead of warning and the return date is not compared with the last release end.
        if (r.dateSet(Col::RETURN_DATE_LPU) && r.dateSet(Col::DATE2) &&
            day(Col::RETURN_DATE_LPU) <= day(Col::DATE2))
            throw ECertificateCheck(
                "Дата 2 окончания путевки должна быть ранее даты выхода на работу");
        if (r.dateSet(Col::TREAT2_DT1) && day(Col::TREAT2_DT1) != day(Col::TREAT1_DT2) + 1)
            result = "Строка 2 Дата \"С какого числа\" должна иметь значение Строка 1 Дата \"По "
                     "какое число\" + 1 календарный день";
        if (r.dateSet(Col::TREAT3_DT1) && day(Col::TREAT3_DT1) != day(Col::TREAT2_DT2) + 1)
            result = "Строка 3 Дата \"С какого числа\" должна иметь значение Строка 2 Дата \"По "
                     "какое число\" + 1 календарный день";
    }

    // Editor findings are stored here unnumbered; CollectCertificateErrors adds the numbers.
    std::vector<std::string> found; // editor: every finding, in order
    std::string result;             // register: the finding to return

private:
    // An unset date gives 0 here (see rules 4 and 5), and the comparisons below rely on that.
    int day(Col c) const { return r.day(c); }
    std::string text(Col c) const { return r.text(c); }

    // A finding that ends the register variant at once.
    void finding(std::string msg)
    {
        // The editor never stops: every finding is collected and the rules go on.
        if (!reg) {
            found.push_back(std::move(msg));
            return;
        }
        result = std::move(msg);
        // StopRules carries nothing because the message is already in result. Only
        // FirstCertificateError catches it.
        throw StopRules{};
    }

    // A finding of rules 10, 17 and 18 - 24: the register variant goes on and
    // keeps the last one.
    void groupFinding(std::string msg)
    {
        // Overwrites, so of several group findings the register variant returns the last one met.
        if (reg)
            result = std::move(msg);
        else
            found.push_back(std::move(msg));
    }

    void warn(const std::string &msg)
    {
        // The register variant passes no messages, so nothing is shown from this path for it.
        if (messages)
            messages->show(msg, kCaption, MsgIcon::Information);
    }

    void numberRule(Col col, NumberColumn which, const char *invalid, const char *editorDuplicate,
                    const char *registerDuplicate)
    {
        // Empty numbers and the no-number marker are exempt from both the format check and the
        // uniqueness check.
        const std::string number = text(col);
        if (number.empty() || number == kNoNumber)
            return;
        if (!CheckLnNumber(number).empty())
            finding(invalid); // the register variant stops here, before the lookup
        // Passing the record's own ID lets the lookup ignore the certificate itself. The message
        // is the variant's prefix, then the number, then a fixed suffix.
        if (ctx.numbers.NumberInUseElsewhere(which, r.integer(Col::ID), number))
            finding((reg ? registerDuplicate : editorDuplicate) + number + " уже существует!!");
    }

    bool earlyPregnancyStated() const
    {
        // The register variant counts any non-null PREGN12W_FLAG value. The editor reads its two
        // unbound boxes, and either box ticked counts.
        return reg ? !r.isNull(Col::PREGN12W_FLAG) : (boxes.yes || boxes.no);
    }

    void genderRule()
    {
        // With GENDER 0 each pregnancy-related code or flag is a finding, and the register variant
        // stops at the first. Otherwise a stated early pregnancy demands reason 05.
        if (r.integer(Col::GENDER) == 0) {
            if (text(Col::REASON1) == "05")
                finding("Код причины нетрудоспособности не может равняться 05 или некорректно "
                        "указан пол");
            if (text(Col::REASON2) == "020")
                finding("Доп. код причины нетрудоспособности не может равняться 20 или "
                        "некорректно указан пол");
            if (text(Col::REASON3) == "05")
                finding("Код изм. причины нетрудоспособности не может равняться 05 или "
                        "некорректно указан пол");
            if (text(Col::SERV1_RELATION_CODE) == "38")
                finding("Тип родственной связи 1 не может равняться 38 или некорректно указан пол");
            if (text(Col::SERV2_RELATION_CODE) == "38")
                finding("Тип родственной связи 2 не может равняться 38 или некорректно указан пол");
            if (earlyPregnancyStated())
                finding(reg ? "Признаки \"Поставлена на учет в ранние сроки беременности\" не "
                              "могут быть указаны или некорректно указан пол"
                            : "Признаки \"Поставлена на учет в ранние сроки беременности\" не "
                              "могут быть указаны  или некорректно указан пол");
        } else if (earlyPregnancyStated() && text(Col::REASON1) != "05") {
            finding("Код причины нетрудоспособности должен равняться 05 ");
        }
    }

    void mseResultRule()
    {
        if (!r.filled(Col::MSE_RESULT))
            return;
        const char *mustNotReturn = "Для установленного значения поля \"Иное\" не должно быть "
                                    "заполнено поле \"Приступить к работе\"";
        // Results that do not parse map to -1 and fall to default, so they draw no finding here.
        switch (numericValue(text(Col::MSE_RESULT)).value_or(-1)) {
        case 31:
            if (r.dateSet(Col::RETURN_DATE_LPU))
                groupFinding(mustNotReturn);
            if (!r.filled(Col::NEXT_LN_CODE))
                groupFinding("Для установленного значения поля \"Иное\" должно быть заполнено "
                             "поле \"\"Выдан ЛН (продолжение) №\"");
            break;
        case 34:
            if (r.dateSet(Col::RETURN_DATE_LPU))
                groupFinding(mustNotReturn);
            break;
        case 35:
            if (r.dateSet(Col::MSE_DT1) || r.dateSet(Col::MSE_DT2) || r.dateSet(Col::MSE_DT3))
                groupFinding("Для установленного значения поля \"Иное\" данные МСЭ не должны "
                             "быть заполнены");
            break;
        case 36:
            if (r.filled(Col::HOSPITAL_BREACH_CODE)) {
                // A breach code that does not parse is nullopt and so fails the test for 24 or 25.
                const auto v = numericValue(text(Col::HOSPITAL_BREACH_CODE));
                if (v != 24 && v != 25)
                    groupFinding(
                        "Для установленного значения поля \"Иное\" значение поля "
                        "\"Отметки о нарушении режима\"  должны иметь заполнены 24 или 25");
            }
            break;
        case 37:
            // Code 37 needs all five conditions at once; missing any one gives the single finding.
            if (!(text(Col::REASON1) == "08" && text(Col::REASON2) == "017" &&
                  r.filled(Col::VOUCHER_NO) && r.dateSet(Col::DATE1) && r.dateSet(Col::DATE2)))
                groupFinding("Для установленного значения поля \"Иное\" значение поля \"Причины "
                             "нетрудоспособности\": \"код\" должен равняться 08, \"доп.код\" = 17 "
                             "и обязательно должны быть заполнены поля \"№ путевки\", \"Дата1\" и "
                             "\"Дата2\"");
            break;
        default:
            break;
        }
    }

    static bool isVoucherAdditional(const std::string &reason2)
    {
        // Compared as three-digit strings, so "17" without the leading zero does not match.
        return reason2 == "017" || reason2 == "018" || reason2 == "019";
    }

    bool voucherComplete() const
    {
        // All four voucher fields must be set; rules 12 and 13 fail when any one is missing.
        return r.dateSet(Col::DATE1) && r.dateSet(Col::DATE2) && r.filled(Col::VOUCHER_NO) &&
               r.filled(Col::VOUCHER_OGRN);
    }

    // End of the last release line: line 3, else 2, else 1; 0 when none is set.
    int lastReleaseEnd() const
    {
        for (Col c : {Col::TREAT3_DT2, Col::TREAT2_DT2, Col::TREAT1_DT2})
            if (r.dateSet(c))
                return day(c);
        return 0;
    }

    const CertificateRecord &r;
    bool reg;
    const RuleContext &ctx;
    IMessages *messages;
    PregnancyBoxes boxes;
};

} // namespace

// Runs the retaining commit first so the duplicate lookups see every committed row. An
// ECertificateCheck thrown by the closing checks propagates, and the collected findings are then
// not returned.
std::vector<std::string> CollectCertificateErrors(const CertificateRecord &record,
                                                  const PregnancyBoxes &boxes, bool editing,
                                                  const RuleContext &context, IMessages &messages)
{
    if (context.commitRetaining)
        context.commitRetaining();
    RuleRun run(record, false, context, &messages, boxes);
    run.run();
    run.editorClosingChecks(editing);
    std::vector<std::string> numbered;
    numbered.reserve(run.found.size());
    // Numbering starts at 1: findings A and B come back as "1. A" and "2. B".
    for (std::size_t i = 0; i < run.found.size(); ++i)
        numbered.push_back(std::to_string(i + 1) + ". " + run.found[i]);
    return numbered;
}

std::string FirstCertificateError(const CertificateRecord &record, const RuleContext &context)
{
    if (context.commitRetaining)
        context.commitRetaining();
    // No messages and empty boxes: the register variant reads pregnancy from the column and shows
    // nothing.
    RuleRun run(record, true, context, nullptr, {});
    try {
        run.run();
    } catch (const StopRules &) {
        return run.result;
    }
    // A group finding left by run() is returned without running the closing checks.
    if (!run.result.empty())
        return run.result;
    // May throw ECertificateCheck. Otherwise result holds a continuity finding or stays empty.
    run.registerClosingChecks();
    return run.result;
}

} // namespace lx
