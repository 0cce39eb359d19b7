// The consistency rules in both variants: every rule, every difference
// between the editor's list and the register file's single finding.
#include "certificates/certificate_rules.h"
#include "common/messages.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using lx::Col;
using lx::NumberColumn;
using lxtest::D;

// Messages, as the editor shows them.
const std::string kBadLn = "Неверный номер ЛН !";
// Each message is compared exactly, so every space, line break and quote mark in these constants
// is part of what the rules must produce.
const std::string kBadPrev = "Неверный номер ЛН продолжения!";
const std::string kBadNext = "Неверный номер следующего ЛН !";
const std::string kBirthIssue = "Дата рождения должна быть меньше даты выдачи ЛН";
const std::string kBirthRelease = "Дата рождения должна быть меньше даты освобождения от работы";
const std::string kPrimaryWithPrev =
    "Установлен признак \"первичный\", у ЛН не может быть заполнено поле \"продолжение ЛН №\"";
const std::string kNotPrimaryNoPrev =
    "Не установлен признак \"первичный\", у ЛН должно быть заполнено поле \"продолжение ЛН №\"";
const std::string kMaleReason1 =
    "Код причины нетрудоспособности не может равняться 05 или некорректно указан пол";
const std::string kMaleReason2 =
    "Доп. код причины нетрудоспособности не может равняться 20 или некорректно указан пол";
const std::string kMaleReason3 =
    "Код изм. причины нетрудоспособности не может равняться 05 или некорректно указан пол";
const std::string kMaleRelation1 =
    "Тип родственной связи 1 не может равняться 38 или некорректно указан пол";
const std::string kMaleRelation2 =
    "Тип родственной связи 2 не может равняться 38 или некорректно указан пол";
// The editor's text has two spaces before "или" and the register's text below has one; each
// variant is matched against its own.
const std::string kMalePregnancyEditor = "Признаки \"Поставлена на учет в ранние сроки "
                                         "беременности\" не могут быть указаны  или некорректно "
                                         "указан пол";
const std::string kMalePregnancyRegister = "Признаки \"Поставлена на учет в ранние сроки "
                                           "беременности\" не могут быть указаны или некорректно "
                                           "указан пол";
// The trailing space belongs to the expected text.
const std::string kFemalePregnancy = "Код причины нетрудоспособности должен равняться 05 ";
const std::string kBreachPair = "Причина и дата нарушения режима заполняются одновременно";
const std::string kBreachPeriod =
    "Дата нарушения режима не совпадает с периодом освобождения от работы";
const std::string kSecondJob =
    "Для совместителя необходимо указать № больничного по основному месту работы";
// The editor text carries \r\n breaks; the register text below is the same with them removed and
// nothing put in their place, so two words run together.
const std::string kVoucher08Editor =
    "Для кода причины нетрудоспособности 08 необходимо\r\nзаполнить поля:  \"Дата 1\", \"Дата "
    "2\", \"№ путевки\" \r\nи \"ОГРН санатория или клиники НИИ\"";
const std::string kVoucher08Register =
    "Для кода причины нетрудоспособности 08 необходимозаполнить поля:  \"Дата 1\", \"Дата 2\", "
    "\"№ путевки\" и \"ОГРН санатория или клиники НИИ\"";
const std::string kVoucher17 = "Для доп.кода 17, 18 и 19 необходимо заполнить поля \"Дата 1\","
                               "\"Дата 2\", \"№ путевки\" и \"ОГРН санатория или клиники НИИ\"";
const std::string kDate1Codes = "В случае заполненного поля \"Дата 1\", необходимо указать "
                                "соответствующие коды причин нетрудоспособности";
const std::string kHospitalReturn = "Дата окончания нахождения в стационаре должна быть не "
                                    "позднее даты \"приступить к работы\"";
const std::string kInvalidGroup =
    "Для установленного значения группы инвалидности поле \"Иное\" должно равняться 32 или 33";
const std::string kMseNoReturn = "Для установленного значения поля \"Иное\" не должно быть "
                                 "заполнено поле \"Приступить к работе\"";
// The doubled quote mark belongs to the expected text.
const std::string kMseNeedsNext = "Для установленного значения поля \"Иное\" должно быть "
                                  "заполнено поле \"\"Выдан ЛН (продолжение) №\"";
const std::string kMse35 =
    "Для установленного значения поля \"Иное\" данные МСЭ не должны быть заполнены";
const std::string kMse36 = "Для установленного значения поля \"Иное\" значение поля \"Отметки о "
                           "нарушении режима\"  должны иметь заполнены 24 или 25";
const std::string kMse37 =
    "Для установленного значения поля \"Иное\" значение поля \"Причины нетрудоспособности\": "
    "\"код\" должен равняться 08, \"доп.код\" = 17 и обязательно должны быть заполнены поля \"№ "
    "путевки\", \"Дата1\" и \"Дата2\"";
const std::string kDate1After2 = "\"Дата 1\" не может быть больше \"Дата 2\"";
const std::string kHospitalOrder =
    "Дата приема в стационар не может быть больше Даты выписки из стационара";
const std::string kLine1Order =
    "Строка 1 Дата \"С какого числа\" не может быть больше Даты \"По какое число\"";
const std::string kLine2Order =
    "Строка 2 Дата \"С какого числа\" не может быть больше Даты \"По какое число\"";
const std::string kLine2AfterLine1 =
    "Строка 2 Дата \"С какого числа\" не может быть меньше Строка 1 Дата \"По какое число\"";
const std::string kLine3Order =
    "Строка 3 Дата \"С какого числа\" не может быть больше Даты \"По какое число\"";
// The trailing space belongs to the expected text.
const std::string kLine3AfterLine2 =
    "Строка 3 Дата \"С какого числа\" не может быть меньше Строка 2 Дата \"По какое число\" ";
const std::string kVoucherBeforeReturn =
    "Дата 2 окончания путевки должна быть ранее даты выхода на работу";
const std::string kFirstWorkingDay = "Дата выхода на работу не является первым рабочим днем после "
                                     "завершения освобождения от работы";
// Same wording as kLine2Order with a \r\n inside; the editor raises this text, while its listed
// finding uses kLine2Order.
const std::string kLine2RaiseEditor =
    "Строка 2 Дата \"С какого числа\" не может быть больше \r\nДаты \"По какое число\"";
const std::string kLine3RaiseEditor =
    "Строка 3 Дата \"С какого числа\" не может быть больше \r\nДаты \"По какое число\"";
// Editor warning boxes break the line with \r\n; kLine2Register and kLine3Register are the
// register's texts without it.
const std::string kLine2WarnEditor = "Строка 2 Дата \"С какого числа\" должна иметь значение "
                                     "\r\nСтрока 1 Дата \"По какое число\" + 1 календарный день";
const std::string kLine3WarnEditor = "Строка 3 Дата \"С какого числа\" должна иметь значение "
                                     "\r\nСтрока 2 Дата \"По какое число\" + 1 календарный день";
const std::string kLine2Register = "Строка 2 Дата \"С какого числа\" должна иметь значение "
                                   "Строка 1 Дата \"По какое число\" + 1 календарный день";
const std::string kLine3Register = "Строка 3 Дата \"С какого числа\" должна иметь значение "
                                   "Строка 2 Дата \"По какое число\" + 1 календарный день";

// The sound certificate's number 777412154728 is different, so setting this one as LN_CODE creates
// a duplicate only through an entry in MemoryNumbers.
const char *const kOtherNumber = "803852808412"; // valid, kept by another row in the tests
// Differs from kOtherNumber only in its last digit, and the rules reject it as a number.
const char *const kBadNumber = "803852808413";

using Mutate =
    std::function<void(lx::CertificateRecord &, lx::PregnancyBoxes &, lxtest::MemoryNumbers &)>;

// One row of the rule table: a change to the sound certificate and what each variant must report
// after it.
struct RuleCase
{
    const char *name;
    Mutate mutate;
    std::vector<std::string> editor;   // findings without their numbers
    std::vector<std::string> warnings; // editor message boxes
    std::string registerResult;        // "" = passes
};

// Fills all four voucher fields; DATE2 is 2021-02-20, so 2021-02-21 is the earliest return the
// closing check lets pass.
void voucher(lx::CertificateRecord &r)
{
    r.setDate(Col::DATE1, D(2021, 2, 1));
    r.setDate(Col::DATE2, D(2021, 2, 20));
    r.setText(Col::VOUCHER_NO, "123");
    r.setText(Col::VOUCHER_OGRN, "1027700132195");
}

void twoLines(lx::CertificateRecord &r)
{
    r.setDate(Col::TREAT2_DT1, D(2021, 3, 11));
    r.setDate(Col::TREAT2_DT2, D(2021, 3, 20));
    r.setDate(Col::RETURN_DATE_LPU, D(2021, 3, 21));
}

// Adds the "N. " prefix the editor puts on its list, counting from 1: {"a", "b"} becomes {"1. a",
// "2. b"}.
std::vector<std::string> numbered(const std::vector<std::string> &plain)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < plain.size(); ++i)
        out.push_back(std::to_string(i + 1) + ". " + plain[i]);
    return out;
}

// Every case starts from lxtest::SoundCertificate, which passes both variants as the first case
// shows; the cases follow the rule order given in the comments between them.
const RuleCase kCases[] = {
    {"sound", [](auto &, auto &, auto &) {}, {}, {}, ""},
    // 1 - 3
    {"invalid number",
     [](auto &r, auto &, auto &) { r.setText(Col::LN_CODE, kBadNumber); },
     {kBadLn}, {}, kBadLn},
    {"duplicate number",
     [](auto &r, auto &, auto &n) {
         r.setText(Col::LN_CODE, kOtherNumber);
         // The entry says another row, id 7, holds the number in LN_CODE; the register's wording
         // for the same finding starts with an extra word.
         n.rows.push_back({NumberColumn::LnCode, 7, kOtherNumber});
     },
     {std::string("ЛН с номером ") + kOtherNumber + " уже существует!!"}, {},
     std::string("Дублирование ЛН с номером ") + kOtherNumber + " уже существует!!"},
    {"invalid and duplicate number",
     [](auto &r, auto &, auto &n) {
         r.setText(Col::LN_CODE, kBadNumber);
         // The editor lists both findings; the register stops at the invalid number and never
         // looks it up.
         n.rows.push_back({NumberColumn::LnCode, 7, kBadNumber});
     },
     {kBadLn, std::string("ЛН с номером ") + kBadNumber + " уже существует!!"}, {}, kBadLn},
    {"own row is no duplicate",
     [](auto &r, auto &, auto &n) {
         // An entry with id 1 stands for the record's own row, which the lookup passes over.
         n.rows.push_back({NumberColumn::LnCode, 1, r.text(Col::LN_CODE)});
     },
     {}, {}, ""},
    {"number in another column is no duplicate",
     [](auto &r, auto &, auto &n) {
         // The same number held by other rows in PREV_LN_CODE and NEXT_LN_CODE is no duplicate of
         // LN_CODE.
         n.rows.push_back({NumberColumn::PrevLnCode, 7, r.text(Col::LN_CODE)});
         n.rows.push_back({NumberColumn::NextLnCode, 8, r.text(Col::LN_CODE)});
     },
     {}, {}, ""},
    {"invalid continuation number",
     [](auto &r, auto &, auto &) {
         // With PRIMARY_FLAG 0 a filled continuation is what rules 6 and 7 expect, so only the
         // number finding remains.
         r.setInt(Col::PRIMARY_FLAG, 0);
         r.setText(Col::PREV_LN_CODE, kBadNumber);
     },
     {kBadPrev}, {}, kBadPrev},
    {"duplicate continuation number",
     [](auto &r, auto &, auto &n) {
         r.setInt(Col::PRIMARY_FLAG, 0);
         r.setText(Col::PREV_LN_CODE, kOtherNumber);
         n.rows.push_back({NumberColumn::PrevLnCode, 7, kOtherNumber});
     },
     {std::string("ЛН продолжения с номером ") + kOtherNumber + " уже существует!!"}, {},
     std::string("Дублирование ЛН продолжения с номером ") + kOtherNumber + " уже существует!!"},
    {"invalid next number",
     [](auto &r, auto &, auto &) { r.setText(Col::NEXT_LN_CODE, "12345678901O"); },
     {kBadNext}, {}, kBadNext},
    {"duplicate next number",
     [](auto &r, auto &, auto &n) {
         r.setText(Col::NEXT_LN_CODE, kOtherNumber);
         n.rows.push_back({NumberColumn::NextLnCode, 7, kOtherNumber});
     },
     {std::string("следующий ЛН с номером ") + kOtherNumber + " уже существует!!"}, {},
     std::string("Дублирование следующего ЛН с номером ") + kOtherNumber + " уже существует!!"},
    {"register stops at the first number",
     [](auto &r, auto &, auto &) {
         // Both numbers are invalid; the register returns the LN_CODE finding and does not reach
         // NEXT_LN_CODE.
         r.setText(Col::LN_CODE, kBadNumber);
         r.setText(Col::NEXT_LN_CODE, kBadNumber);
     },
     {kBadLn, kBadNext}, {}, kBadLn},
    {"no-number mark everywhere",
     [](auto &r, auto &, auto &) {
         // The no-number mark passes in all three columns, and with PRIMARY_FLAG 0 it also counts
         // as a filled continuation.
         r.setText(Col::LN_CODE, "б/н");
         r.setInt(Col::PRIMARY_FLAG, 0);
         r.setText(Col::PREV_LN_CODE, "б/н");
         r.setText(Col::NEXT_LN_CODE, "б/н");
     },
     {}, {}, ""},
    // 4, 5
    {"issued before birth",
     [](auto &r, auto &, auto &) { r.setDate(Col::LN_DATE, D(1980, 4, 30)); },
     {kBirthIssue}, {}, kBirthIssue},
    {"no issue date",
     [](auto &r, auto &, auto &) { r.setNull(Col::LN_DATE); }, {kBirthIssue}, {}, kBirthIssue},
    {"zero date counts as no date",
     [](auto &r, auto &, auto &) { r.setDate(Col::LN_DATE, D(1899, 12, 30)); },
     {kBirthIssue}, {}, kBirthIssue},
    {"issued on the birthday",
     [](auto &r, auto &, auto &) { r.setDate(Col::LN_DATE, D(1980, 5, 1)); }, {}, {}, ""},
    {"released before birth",
     [](auto &r, auto &, auto &) { r.setDate(Col::TREAT1_DT1, D(1980, 4, 1)); },
     {kBirthRelease}, {}, kBirthRelease},
    {"no release start",
     [](auto &r, auto &, auto &) { r.setNull(Col::TREAT1_DT1); }, {kBirthRelease}, {},
     kBirthRelease},
    {"no birthday, no dates",
     [](auto &r, auto &, auto &) {
         // The cases above show the sound birthday is 1980-05-01, that a date equal to it passes
         // and that 1899-12-30 counts as no date; with the birthday gone too, missing dates raise
         // nothing.
         r.setNull(Col::BIRTHDAY);
         r.setNull(Col::LN_DATE);
         r.setNull(Col::TREAT1_DT1);
     },
     {}, {}, ""},
    // 6, 7
    {"primary with continuation",
     [](auto &r, auto &, auto &) { r.setText(Col::PREV_LN_CODE, kOtherNumber); },
     {kPrimaryWithPrev}, {}, kPrimaryWithPrev},
    {"not primary without continuation",
     [](auto &r, auto &, auto &) { r.setInt(Col::PRIMARY_FLAG, 0); }, {kNotPrimaryNoPrev}, {},
     kNotPrimaryNoPrev},
    {"not primary, empty text is no continuation",
     [](auto &r, auto &, auto &) {
         // A null flag counts as not primary and an empty string as no continuation, so the
         // finding stays.
         r.setNull(Col::PRIMARY_FLAG);
         r.setText(Col::PREV_LN_CODE, "");
     },
     {kNotPrimaryNoPrev}, {}, kNotPrimaryNoPrev},
    // 8
    {"male with reason 05",
     [](auto &r, auto &, auto &) {
         // GENDER 0 is the male case; the sound certificate passes the female rules.
         r.setInt(Col::GENDER, 0);
         r.setText(Col::REASON1, "05");
     },
     {kMaleReason1}, {}, kMaleReason1},
    {"male with reason 05 and relation 38",
     [](auto &r, auto &, auto &) {
         // The editor lists both findings, the register only the first.
         r.setInt(Col::GENDER, 0);
         r.setText(Col::REASON1, "05");
         r.setText(Col::SERV1_RELATION_CODE, "38");
     },
     {kMaleReason1, kMaleRelation1}, {}, kMaleReason1},
    {"male with every female code",
     [](auto &r, auto &b, auto &) {
         // REASON2 "020" is caught by the rule whose message names 20; REASON1 keeps its sound
         // value, so that rule's message is absent and the register returns the additional-code
         // finding.
         r.setInt(Col::GENDER, 0);
         r.setText(Col::REASON2, "020");
         r.setText(Col::REASON3, "05");
         r.setText(Col::SERV2_RELATION_CODE, "38");
         r.setInt(Col::PREGN12W_FLAG, 1);
         b.yes = true;
     },
     {kMaleReason2, kMaleReason3, kMaleRelation2, kMalePregnancyEditor}, {}, kMaleReason2},
    {"male, pregnancy flag stored but boxes clear",
     [](auto &r, auto &, auto &) {
         // The register reads the stored flag, set though 0, and reports it; the editor reads the
         // boxes, which are clear, and reports nothing.
         r.setInt(Col::GENDER, 0);
         r.setInt(Col::PREGN12W_FLAG, 0);
     },
     {}, {}, kMalePregnancyRegister},
    {"male, box ticked but flag null",
     [](auto &r, auto &b, auto &) {
         // The opposite split: a ticked box with a null flag is a finding only for the editor.
         r.setInt(Col::GENDER, 0);
         b.no = true;
     },
     {kMalePregnancyEditor}, {}, ""},
    {"female, pregnancy stated without 05",
     [](auto &r, auto &b, auto &) {
         // Pregnancy stated while the reason keeps its sound value gives the female finding in
         // both variants.
         r.setInt(Col::PREGN12W_FLAG, 1);
         b.yes = true;
     },
     {kFemalePregnancy}, {}, kFemalePregnancy},
    {"female, pregnancy stated with 05",
     [](auto &r, auto &b, auto &) {
         r.setText(Col::REASON1, "05");
         r.setInt(Col::PREGN12W_FLAG, 0);
         b.no = true;
     },
     {}, {}, ""},
    // 9, 10
    {"breach code without date",
     [](auto &r, auto &, auto &) { r.setText(Col::HOSPITAL_BREACH_CODE, "24"); }, {kBreachPair},
     {}, kBreachPair},
    {"breach date without code",
     [](auto &r, auto &, auto &) { r.setDate(Col::HOSPITAL_BREACH_DT, D(2021, 3, 5)); },
     {kBreachPair}, {}, kBreachPair},
    {"breach inside the release",
     [](auto &r, auto &, auto &) {
         r.setText(Col::HOSPITAL_BREACH_CODE, "24");
         r.setDate(Col::HOSPITAL_BREACH_DT, D(2021, 3, 10));
     },
     {}, {}, ""},
    {"breach before the release",
     [](auto &r, auto &, auto &) {
         r.setText(Col::HOSPITAL_BREACH_CODE, "24");
         r.setDate(Col::HOSPITAL_BREACH_DT, D(2021, 2, 28));
     },
     {kBreachPeriod}, {}, kBreachPeriod},
    {"breach after the last line",
     [](auto &r, auto &, auto &) {
         r.setText(Col::HOSPITAL_BREACH_CODE, "24");
         r.setDate(Col::HOSPITAL_BREACH_DT, D(2021, 3, 11));
     },
     {kBreachPeriod}, {}, kBreachPeriod},
    {"breach inside line 2",
     [](auto &r, auto &, auto &) {
         twoLines(r);
         r.setText(Col::HOSPITAL_BREACH_CODE, "24");
         r.setDate(Col::HOSPITAL_BREACH_DT, D(2021, 3, 15));
     },
     {}, {}, ""},
    {"breach with no release end",
     [](auto &r, auto &, auto &) {
         // Without a release end the period is open, and no breach date falls outside it.
         r.setNull(Col::TREAT1_DT2);
         r.setNull(Col::RETURN_DATE_LPU);
         r.setText(Col::HOSPITAL_BREACH_CODE, "24");
         r.setDate(Col::HOSPITAL_BREACH_DT, D(2030, 1, 1));
     },
     {}, {}, ""},
    {"register: a later single finding replaces a pending breach finding",
     [](auto &r, auto &, auto &) {
         // In the register variant the breach-period finding does not end the check: the
         // second-job finding found later is returned instead.
         r.setText(Col::HOSPITAL_BREACH_CODE, "24");
         r.setDate(Col::HOSPITAL_BREACH_DT, D(2021, 3, 11));
         r.setInt(Col::EMPL_FLAG, 2);
     },
     {kBreachPeriod, kSecondJob}, {}, kSecondJob},
    {"register: the last finding of the group",
     [](auto &r, auto &, auto &) {
         // Both findings come from the same group, and the register returns the later one, the
         // hospital order.
         r.setText(Col::HOSPITAL_BREACH_CODE, "24");
         r.setDate(Col::HOSPITAL_BREACH_DT, D(2021, 3, 11));
         r.setDate(Col::HOSPITAL_DT1, D(2021, 3, 5));
         r.setDate(Col::HOSPITAL_DT2, D(2021, 3, 4));
     },
     {kBreachPeriod, kHospitalOrder}, {}, kHospitalOrder},
    // 11
    {"second job without main certificate",
     [](auto &r, auto &, auto &) { r.setInt(Col::EMPL_FLAG, 2); }, {kSecondJob}, {}, kSecondJob},
    {"second job with main certificate",
     [](auto &r, auto &, auto &) {
         r.setInt(Col::EMPL_FLAG, 2);
         // A main certificate number satisfies rule 11; in the next case BOZ_FLAG 1 lets a second
         // job pass without one.
         r.setText(Col::PARENT_CODE, "123");
     },
     {}, {}, ""},
    {"employment service, second job",
     [](auto &r, auto &, auto &) {
         r.setInt(Col::EMPL_FLAG, 2);
         r.setInt(Col::BOZ_FLAG, 1);
     },
     {}, {}, ""},
    // 12 - 14
    {"reason 08 without voucher",
     [](auto &r, auto &, auto &) { r.setText(Col::REASON1, "08"); }, {}, {kVoucher08Editor},
     kVoucher08Register},
    {"changed reason 08 with voucher lacking OGRN",
     [](auto &r, auto &, auto &) {
         // Reason 08 given as the changed reason triggers the same check, and an empty OGRN counts
         // as missing; the editor only shows a warning box, while the register returns the
         // finding.
         r.setText(Col::REASON3, "08");
         voucher(r);
         r.setText(Col::VOUCHER_OGRN, "");
     },
     {}, {kVoucher08Editor}, kVoucher08Register},
    {"reason 08 with voucher",
     [](auto &r, auto &, auto &) {
         r.setText(Col::REASON1, "08");
         voucher(r);
     },
     {}, {}, ""},
    {"additional 018 without voucher number",
     [](auto &r, auto &, auto &) {
         // Unlike reason 08, the voucher check for additional codes is a listed finding in the
         // editor.
         r.setText(Col::REASON2, "018");
         voucher(r);
         r.setNull(Col::VOUCHER_NO);
     },
     {kVoucher17}, {}, kVoucher17},
    {"additional 019 with voucher",
     [](auto &r, auto &, auto &) {
         r.setText(Col::REASON2, "019");
         voucher(r);
     },
     {}, {}, ""},
    {"date 1 without a voucher code",
     [](auto &r, auto &, auto &) { r.setDate(Col::DATE1, D(2021, 2, 1)); }, {kDate1Codes}, {},
     kDate1Codes},
    {"date 1 with a changed reason",
     [](auto &r, auto &, auto &) {
         // DATE1 passes with a changed reason, here 01, or with reason 05 as in the next case;
         // with neither it is a finding.
         r.setDate(Col::DATE1, D(2021, 2, 1));
         r.setText(Col::REASON3, "01");
     },
     {}, {}, ""},
    {"date 1 with reason 05",
     [](auto &r, auto &, auto &) {
         r.setDate(Col::DATE1, D(2021, 2, 1));
         r.setText(Col::REASON1, "05");
     },
     {}, {}, ""},
    // 15, 16
    {"hospital after the return",
     [](auto &r, auto &, auto &) {
         r.setDate(Col::HOSPITAL_DT1, D(2021, 3, 1));
         // Discharge on 2021-03-12 is after the sound return date 2021-03-11, while discharge on
         // 2021-03-11 passes.
         r.setDate(Col::HOSPITAL_DT2, D(2021, 3, 12));
     },
     {kHospitalReturn}, {}, kHospitalReturn},
    {"hospital ends on the return day",
     [](auto &r, auto &, auto &) {
         r.setDate(Col::HOSPITAL_DT1, D(2021, 3, 1));
         r.setDate(Col::HOSPITAL_DT2, D(2021, 3, 11));
     },
     {}, {}, ""},
    {"invalid group with outcome 34",
     [](auto &r, auto &, auto &) {
         // RETURN_DATE_LPU is cleared so that outcome 34's no-return rule adds no finding of its
         // own.
         r.setInt(Col::MSE_INVALID_GROUP, 2);
         r.setText(Col::MSE_RESULT, "34");
         r.setNull(Col::RETURN_DATE_LPU);
     },
     {kInvalidGroup}, {}, kInvalidGroup},
    {"invalid group with outcome 32",
     [](auto &r, auto &, auto &) {
         r.setInt(Col::MSE_INVALID_GROUP, 2);
         r.setText(Col::MSE_RESULT, "32");
     },
     {}, {}, ""},
    {"invalid group before outcome 31",
     [](auto &r, auto &, auto &) {
         // Outcome 31 also requires no return date and a next number, so three findings are
         // listed; the register returns the invalid-group one.
         r.setInt(Col::MSE_INVALID_GROUP, 1);
         r.setText(Col::MSE_RESULT, "31");
     },
     {kInvalidGroup, kMseNoReturn, kMseNeedsNext}, {}, kInvalidGroup},
    // 17
    {"outcome 31 with return and no next number",
     [](auto &r, auto &, auto &) { r.setText(Col::MSE_RESULT, "31"); },
     {kMseNoReturn, kMseNeedsNext}, {}, kMseNeedsNext},
    {"outcome 31 with return and next number",
     [](auto &r, auto &, auto &) {
         // Without a next number both outcome 31 findings are listed and the register returns the
         // second; with one, only the return-date finding is left.
         r.setText(Col::MSE_RESULT, "31");
         r.setText(Col::NEXT_LN_CODE, kOtherNumber);
     },
     {kMseNoReturn}, {}, kMseNoReturn},
    {"outcome 31 done right",
     [](auto &r, auto &, auto &) {
         r.setText(Col::MSE_RESULT, "31");
         r.setText(Col::NEXT_LN_CODE, kOtherNumber);
         r.setNull(Col::RETURN_DATE_LPU);
     },
     {}, {}, ""},
    {"outcome 34 with return",
     [](auto &r, auto &, auto &) { r.setText(Col::MSE_RESULT, "34"); }, {kMseNoReturn}, {},
     kMseNoReturn},
    {"outcome 35 with only the registration date",
     [](auto &r, auto &, auto &) {
         // Outcome 35 fails once any bureau date is filled, here only MSE_DT2; with none it
         // passes.
         r.setText(Col::MSE_RESULT, "35");
         r.setDate(Col::MSE_DT2, D(2021, 3, 5));
     },
     {kMse35}, {}, kMse35},
    {"outcome 35 without bureau dates",
     [](auto &r, auto &, auto &) { r.setText(Col::MSE_RESULT, "35"); }, {}, {}, ""},
    {"outcome 36 with breach 23",
     [](auto &r, auto &, auto &) {
         // For outcome 36 a breach code of 23 fails, while 25 or no breach at all passes.
         r.setText(Col::MSE_RESULT, "36");
         r.setText(Col::HOSPITAL_BREACH_CODE, "23");
         r.setDate(Col::HOSPITAL_BREACH_DT, D(2021, 3, 5));
     },
     {kMse36}, {}, kMse36},
    {"outcome 36 with breach 25",
     [](auto &r, auto &, auto &) {
         r.setText(Col::MSE_RESULT, "36");
         r.setText(Col::HOSPITAL_BREACH_CODE, "25");
         r.setDate(Col::HOSPITAL_BREACH_DT, D(2021, 3, 5));
     },
     {}, {}, ""},
    {"outcome 36 without breach",
     [](auto &r, auto &, auto &) { r.setText(Col::MSE_RESULT, "36"); }, {}, {}, ""},
    {"outcome 37 without voucher",
     [](auto &r, auto &, auto &) { r.setText(Col::MSE_RESULT, "37"); }, {kMse37}, {}, kMse37},
    {"outcome 37 with voucher code 018",
     [](auto &r, auto &, auto &) {
         // Outcome 37 requires REASON2 017 exactly; 018 with a full voucher still fails.
         r.setText(Col::MSE_RESULT, "37");
         r.setText(Col::REASON1, "08");
         r.setText(Col::REASON2, "018");
         voucher(r);
     },
     {kMse37}, {}, kMse37},
    {"outcome 37 done right",
     [](auto &r, auto &, auto &) {
         r.setText(Col::MSE_RESULT, "37");
         r.setText(Col::REASON1, "08");
         r.setText(Col::REASON2, "017");
         voucher(r);
     },
     {}, {}, ""},
    {"outcome 33 has no rule",
     [](auto &r, auto &, auto &) {
         // Outcome 33 with a bureau date is checked by no rule.
         r.setText(Col::MSE_RESULT, "33");
         r.setDate(Col::MSE_DT1, D(2021, 3, 5));
     },
     {}, {}, ""},
    // 18 - 24
    {"date 1 after date 2",
     [](auto &r, auto &, auto &) {
         // DATE1 2021-02-21 is one day after the voucher's DATE2 of 2021-02-20.
         r.setText(Col::REASON1, "08");
         voucher(r);
         r.setDate(Col::DATE1, D(2021, 2, 21));
     },
     {kDate1After2}, {}, kDate1After2},
    {"hospital admission after discharge",
     [](auto &r, auto &, auto &) {
         r.setDate(Col::HOSPITAL_DT1, D(2021, 3, 5));
         r.setDate(Col::HOSPITAL_DT2, D(2021, 3, 4));
     },
     {kHospitalOrder}, {}, kHospitalOrder},
    {"line 1 reversed",
     [](auto &r, auto &, auto &) {
         r.setDate(Col::TREAT1_DT1, D(2021, 3, 11));
         r.setDate(Col::TREAT1_DT2, D(2021, 3, 10));
     },
     {kLine1Order}, {}, kLine1Order},
    {"line 2 before line 1 ends",
     [](auto &r, auto &, auto &) {
         twoLines(r);
         r.setDate(Col::TREAT2_DT1, D(2021, 3, 9));
     },
     {kLine2AfterLine1}, {kLine2WarnEditor}, kLine2AfterLine1},
    {"line 3 before line 2 ends",
     [](auto &r, auto &, auto &) {
         twoLines(r);
         r.setDate(Col::TREAT3_DT1, D(2021, 3, 19));
         r.setDate(Col::TREAT3_DT2, D(2021, 3, 30));
         r.setDate(Col::RETURN_DATE_LPU, D(2021, 3, 31));
     },
     {kLine3AfterLine2}, {kLine3WarnEditor}, kLine3AfterLine2},
    {"two group findings: register keeps the last",
     [](auto &r, auto &, auto &) {
         // Two findings from one group; the register keeps the last, kLine1Order, as in the
         // breach-group case above.
         r.setText(Col::REASON1, "08");
         voucher(r);
         r.setDate(Col::DATE1, D(2021, 2, 21));
         r.setDate(Col::TREAT1_DT1, D(2021, 3, 11));
         r.setDate(Col::TREAT1_DT2, D(2021, 3, 10));
     },
     {kDate1After2, kLine1Order}, {}, kLine1Order},
    // closing checks
    {"return not the first day after release",
     [](auto &r, auto &, auto &) { r.setDate(Col::RETURN_DATE_LPU, D(2021, 3, 12)); }, {},
     {kFirstWorkingDay}, ""},
    {"line 2 two days after line 1",
     [](auto &r, auto &, auto &) {
         twoLines(r);
         r.setDate(Col::TREAT2_DT1, D(2021, 3, 12));
     },
     {}, {kLine2WarnEditor}, kLine2Register},
    {"gaps before lines 2 and 3: line 3 replaces line 2",
     [](auto &r, auto &, auto &) {
         twoLines(r);
         r.setDate(Col::TREAT2_DT1, D(2021, 3, 12));
         r.setDate(Col::TREAT3_DT1, D(2021, 3, 22));
         r.setDate(Col::TREAT3_DT2, D(2021, 3, 30));
         r.setDate(Col::RETURN_DATE_LPU, D(2021, 3, 31));
     },
     {}, {kLine2WarnEditor, kLine3WarnEditor}, kLine3Register},
    {"three lines in a row",
     [](auto &r, auto &, auto &) {
         twoLines(r);
         r.setDate(Col::TREAT3_DT1, D(2021, 3, 21));
         r.setDate(Col::TREAT3_DT2, D(2021, 3, 30));
         r.setDate(Col::RETURN_DATE_LPU, D(2021, 3, 31));
     },
     {}, {}, ""},
    {"warnings in order of the rules",
     [](auto &r, auto &, auto &) {
         // The return 2021-03-15 is four days after the first working day 2021-03-11; the editor
         // shows both warnings in rule order, and the register returns the voucher finding, which
         // comes first.
         r.setText(Col::REASON1, "08");
         r.setDate(Col::RETURN_DATE_LPU, D(2021, 3, 15));
     },
     {}, {kVoucher08Editor, kFirstWorkingDay}, kVoucher08Register},
};

// Parameterized over the RuleCase rows of kCases.
class Rules : public testing::TestWithParam<RuleCase>
{
};

TEST_P(Rules, EditorListsEveryFindingNumbered)
{
    const RuleCase &c = GetParam();
    lx::CertificateRecord r = lxtest::SoundCertificate();
    lx::PregnancyBoxes boxes;
    lxtest::MemoryNumbers numbers;
    // mutate may change the record, tick the boxes and add rows to the in-memory number store.
    c.mutate(r, boxes, numbers);
    lx::RecordingMessages messages;
    // The lookups go to the in-memory store, and no commit step is passed.
    const lx::RuleContext ctx{numbers, {}};
    // Runs the editor variant with editing set; its list is compared after numbering, and its
    // warning boxes separately.
    EXPECT_EQ(lx::CollectCertificateErrors(r, boxes, true, ctx, messages), numbered(c.editor));
    EXPECT_EQ(messages.texts(), c.warnings);
    // Every box shown must use this caption and the information icon.
    for (const auto &shown : messages.shown) {
        EXPECT_EQ(shown.caption, "Внимание");
        EXPECT_EQ(shown.icon, lx::MsgIcon::Information);
    }
}

TEST_P(Rules, RegisterReturnsOneFinding)
{
    const RuleCase &c = GetParam();
    lx::CertificateRecord r = lxtest::SoundCertificate();
    lx::PregnancyBoxes boxes;
    lxtest::MemoryNumbers numbers;
    c.mutate(r, boxes, numbers);
    const lx::RuleContext ctx{numbers, {}};
    // The register variant takes neither boxes nor messages and returns one text, "" when the
    // record passes.
    EXPECT_EQ(lx::FirstCertificateError(r, ctx), c.registerResult);
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_':
// "own row is no duplicate" runs as own_row_is_no_duplicate.
INSTANTIATE_TEST_SUITE_P(Table, Rules, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RuleCase> &info) {
                             std::string name;
                             for (const char *p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// The register variant does not look an invalid number up; the editor does.
TEST(RulesLookups, InvalidNumberIsLookedUpOnlyByTheEditor)
{
    lx::CertificateRecord r = lxtest::SoundCertificate();
    r.setText(Col::LN_CODE, kBadNumber);
    lxtest::MemoryNumbers editorNumbers, registerNumbers;
    lx::RecordingMessages messages;
    lx::CollectCertificateErrors(r, {}, true, {editorNumbers, {}}, messages);
    lx::FirstCertificateError(r, {registerNumbers, {}});
    // The editor looks the invalid number up once, while the register, having rejected it, makes
    // no lookup.
    EXPECT_EQ(editorNumbers.lookups, 1);
    EXPECT_EQ(registerNumbers.lookups, 0);
}

TEST(RulesLookups, EachFilledNumberIsLookedUpInItsOwnColumnWithTheRowsId)
{
    // Records each call and answers false, so no duplicate stops the run and every filled number
    // gets asked about.
    struct Recorder : lx::INumberLookup
    {
        std::vector<std::tuple<NumberColumn, std::int64_t, std::string>> calls;
        bool NumberInUseElsewhere(NumberColumn c, std::int64_t id, const std::string &n) override
        {
            calls.emplace_back(c, id, n);
            return false;
        }
    } recorder;
    lx::CertificateRecord r = lxtest::SoundCertificate();
    r.setInt(Col::ID, 42);
    // Not primary, so the filled PREV_LN_CODE satisfies rules 6 and 7 and the record yields "".
    r.setInt(Col::PRIMARY_FLAG, 0);
    r.setText(Col::PREV_LN_CODE, kOtherNumber);
    r.setText(Col::NEXT_LN_CODE, "485253888535");
    EXPECT_EQ(lx::FirstCertificateError(r, {recorder, {}}), "");
    // One call per column in LN, PREV, NEXT order, each with the record's ID 42; the first carries
    // the sound LN_CODE.
    const decltype(recorder.calls) expected{{NumberColumn::LnCode, 42, "777412154728"},
                                            {NumberColumn::PrevLnCode, 42, kOtherNumber},
                                            {NumberColumn::NextLnCode, 42, "485253888535"}};
    EXPECT_EQ(recorder.calls, expected);
}

TEST(RulesCommit, BothVariantsCommitBeforeTheFirstLookup)
{
    for (bool registerVariant : {false, true}) {
        lxtest::MemoryNumbers numbers;
        // The commit step and MemoryNumbers log to the same events list, which lets their order be
        // checked.
        const lx::RuleContext ctx{numbers, [&] { numbers.events.push_back("commit"); }};
        lx::RecordingMessages messages;
        const lx::CertificateRecord r = lxtest::SoundCertificate();
        if (registerVariant)
            lx::FirstCertificateError(r, ctx);
        else
            lx::CollectCertificateErrors(r, {}, true, ctx, messages);
        // Exactly one commit, then exactly one lookup, in both variants.
        const std::vector<std::string> expected{"commit", "lookup"};
        EXPECT_EQ(numbers.events, expected) << (registerVariant ? "register" : "editor");
    }
}

TEST(RulesNumbering, EntriesAreNumberedFromOne)
{
    // Three findings whose order follows the rules: issue date (rule 4), missing continuation
    // (rule 7), then second job (rule 11), numbered 1 to 3.
    lx::CertificateRecord r = lxtest::SoundCertificate();
    r.setInt(Col::PRIMARY_FLAG, 0);
    r.setInt(Col::EMPL_FLAG, 2);
    r.setNull(Col::LN_DATE);
    lxtest::MemoryNumbers numbers;
    lx::RecordingMessages messages;
    const std::vector<std::string> expected{"1. " + kBirthIssue, "2. " + kNotPrimaryNoPrev,
                                            "3. " + kSecondJob};
    EXPECT_EQ(lx::CollectCertificateErrors(r, {}, true, {numbers, {}}, messages), expected);
}

// One row of the closing-check table: which variant raises, with what text, and what the register
// returns when it does not raise.
struct ClosingCase
{
    const char *name;
    std::function<void(lx::CertificateRecord &)> mutate;
    // Passed to the editor variant only; the register variant takes no such flag.
    bool editing;
    std::optional<std::string> editorRaises;   // nullopt: the editor does not raise
    std::optional<std::string> registerRaises; // nullopt: the register does not raise
    std::string registerFinding;               // its result when it does not raise
};

class ClosingChecks : public testing::TestWithParam<ClosingCase>
{
};

// Each variant runs in its own try block, so one of them raising does not skip the other;
// ASSERT_TRUE in a catch ends the test when no raise was expected.
TEST_P(ClosingChecks, RaiseAsTheVariantSays)
{
    const ClosingCase &c = GetParam();
    lx::CertificateRecord r = lxtest::SoundCertificate();
    c.mutate(r);
    lxtest::MemoryNumbers numbers;
    lx::RecordingMessages messages;
    try {
        lx::CollectCertificateErrors(r, {}, c.editing, {numbers, {}}, messages);
        EXPECT_FALSE(c.editorRaises) << "the editor did not raise";
    } catch (const lx::ECertificateCheck &e) {
        ASSERT_TRUE(c.editorRaises) << e.what();
        EXPECT_EQ(e.what(), *c.editorRaises);
    }
    try {
        EXPECT_EQ(lx::FirstCertificateError(r, {numbers, {}}), c.registerFinding);
        EXPECT_FALSE(c.registerRaises) << "the register variant did not raise";
    } catch (const lx::ECertificateCheck &e) {
        ASSERT_TRUE(c.registerRaises) << e.what();
        EXPECT_EQ(e.what(), *c.registerRaises);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClosingChecks,
    testing::Values(ClosingCase{"return on the voucher's last day",
                                [](auto &r) {
                                    r.setText(Col::REASON1, "08");
                                    voucher(r);
                                    // A return on the voucher's last day, 2021-02-20, raises in
                                    // both variants; the next case, a day later, raises in
                                    // neither.
                                    r.setDate(Col::RETURN_DATE_LPU, D(2021, 2, 20));
                                },
                                true, kVoucherBeforeReturn, kVoucherBeforeReturn, ""},
                    ClosingCase{"return the day after the voucher",
                                [](auto &r) {
                                    r.setText(Col::REASON1, "08");
                                    voucher(r);
                                    r.setDate(Col::RETURN_DATE_LPU, D(2021, 2, 21));
                                },
                                true, std::nullopt, std::nullopt, ""},
                    ClosingCase{"pending finding: the register returns it instead",
                                [](auto &r) {
                                    r.setText(Col::REASON1, "08");
                                    voucher(r);
                                    r.setDate(Col::RETURN_DATE_LPU, D(2021, 2, 20));
                                    r.setDate(Col::TREAT1_DT1, D(2021, 3, 11));
                                },
                                true, kVoucherBeforeReturn, std::nullopt, kLine1Order},
                    ClosingCase{"line 2 reversed while editing",
                                [](auto &r) {
                                    twoLines(r);
                                    r.setDate(Col::TREAT2_DT2, D(2021, 3, 9));
                                    r.setDate(Col::RETURN_DATE_LPU, D(2021, 3, 10));
                                },
                                true, kLine2RaiseEditor, std::nullopt, kLine2Order},
                    ClosingCase{"line 3 reversed while editing",
                                [](auto &r) {
                                    twoLines(r);
                                    r.setDate(Col::TREAT3_DT1, D(2021, 3, 21));
                                    r.setDate(Col::TREAT3_DT2, D(2021, 3, 20));
                                },
                                true, kLine3RaiseEditor, std::nullopt, kLine3Order}),
    [](const testing::TestParamInfo<ClosingCase> &info) {
        std::string name;
        for (const char *p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// Reversed lines are findings in both variants; the editor's list still
// comes back when it does not raise.
TEST(ClosingChecksList, ReversedLine2OutsideEditingIsListed)
{
    lx::CertificateRecord r = lxtest::SoundCertificate();
    twoLines(r);
    r.setDate(Col::TREAT2_DT2, D(2021, 3, 9));
    r.setDate(Col::RETURN_DATE_LPU, D(2021, 3, 10));
    lxtest::MemoryNumbers numbers;
    lx::RecordingMessages messages;
    // With editing false the editor does not raise, returns the reversed line as its only finding
    // and shows no box.
    EXPECT_EQ(lx::CollectCertificateErrors(r, {}, false, {numbers, {}}, messages),
              numbered({kLine2Order}));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(lx::FirstCertificateError(r, {numbers, {}}), kLine2Order);
}

TEST(ClosingChecksList, ReversedLine3OutsideEditingIsListed)
{
    lx::CertificateRecord r = lxtest::SoundCertificate();
    twoLines(r);
    r.setDate(Col::TREAT3_DT1, D(2021, 3, 21));
    r.setDate(Col::TREAT3_DT2, D(2021, 3, 20));
    lxtest::MemoryNumbers numbers;
    lx::RecordingMessages messages;
    EXPECT_EQ(lx::CollectCertificateErrors(r, {}, false, {numbers, {}}, messages),
              numbered({kLine3Order}));
    // The register variant returns the same finding, in the same wording.
    EXPECT_EQ(lx::FirstCertificateError(r, {numbers, {}}), kLine3Order);
}

} // namespace
