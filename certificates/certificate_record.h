/*
 * Declares the certificate column list once as an X-macro. That list expands into the Col enum,
 * the column count and, in the .cpp, the column table, so all three stay in the same order.
 * CertificateRecord holds one fb::Value per column, indexed by the Col value. Its readers convert
 * between the stored value types and the text, integer and date forms the rules use. The
 * repository builds its SQL and parameter names from the same table, so adding a column to the
 * list carries through to statements and records together.
 */
#pragma once
// The certificate record: one row of BD_HL, every column in the order of the
// insert statement, values as the database layer carries them.
//
// "Filled" follows one rule everywhere: a value is filled when its text form
// is not empty (so an empty text and a null count alike), and a date is set
// when it is later than the zero date 30.12.1899. An unset date reads as day 0
// in comparisons, earlier than every set date.

#include "fbdb/fbdb.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lx {

// Decides how setFromText converts incoming text. Text and Carried are stored as strings, Integer
// and Flag are parsed as 64-bit integers, and Date is parsed by ParseDate.
enum class ColumnKind {
    Text,
    // Accepted text is "yyyy-mm-dd" or "dd.mm.yyyy"; a date that does not exist on the calendar is
    // rejected.
    Date,
    // Any 64-bit integer, with optional surrounding spaces and a leading '+'.
    Integer,
    Flag,    // integer 0 or 1 (PREGN12W_FLAG may also be null)
    Carried, // never read or written by the program; kept as read
};

// X(name, kind, entry limit in characters; 0 = none). Insert order.
#define LX_CERTIFICATE_COLUMNS(X)                                                                  \
    X(ID, Integer, 0)                                                                              \
    X(SURNAME, Text, 28)                                                                           \
    X(NAME, Text, 28)                                                                              \
    X(PATRONIMIC, Text, 28)                                                                        \
    X(EMPLOYER, Text, 29)                                                                          \
    X(EMPL_FLAG, Integer, 0)                                                                       \
    X(LN_CODE, Text, 12)                                                                           \
    X(PREV_LN_CODE, Text, 12)                                                                      \
    X(PRIMARY_FLAG, Flag, 0)                                                                       \
    X(DUPLICATE_FLAG, Flag, 0)                                                                     \
    X(LN_DATE, Date, 0)                                                                            \
    X(LPU_NAME, Text, 38)                                                                          \
    X(LPU_ADDRESS, Text, 38)                                                                       \
    X(LPU_ADDRESS_KLADR, Text, 0)                                                                  \
    X(LPU_ADDR_A1, Text, 0)                                                                        \
    X(LPU_ADDR_A2, Text, 0)                                                                        \
    X(LPU_ADDR_A3, Text, 0)                                                                        \
    X(LPU_ADDR_A4, Text, 0)                                                                        \
    X(LPU_ADDR_A5, Text, 0)                                                                        \
    X(LPU_ADDR_HOUSE, Text, 0)                                                                     \
    X(LPU_ADDR_BUILDING, Text, 0)                                                                  \
    X(LPU_ADDR_FLAT, Text, 0)                                                                      \
    X(LPU_ADDR_POST_INDEX, Text, 0)                                                                \
    X(LPU_OGRN, Text, 15)                                                                          \
    X(BIRTHDAY, Date, 0)                                                                           \
    X(GENDER, Integer, 0)                                                                          \
    X(REASON1, Text, 2)                                                                            \
    X(REASON2, Text, 3)                                                                            \
    X(REASON3, Text, 2)                                                                            \
    X(PARENT_CODE, Text, 0)                                                                        \
    X(DATE1, Date, 0)                                                                              \
    X(DATE2, Date, 0)                                                                              \
    X(VOUCHER_NO, Text, 7)                                                                         \
    X(VOUCHER_OGRN, Text, 15)                                                                      \
    X(SERV1_AGE, Integer, 0)                                                                       \
    X(SERV1_MM, Integer, 0)                                                                        \
    X(SERV1_RELATION_CODE, Text, 2)                                                                \
    X(SERV1_FIO, Text, 39)                                                                         \
    X(SERV1_DAYS, Carried, 0)                                                                      \
    X(SERV2_AGE, Integer, 0)                                                                       \
    X(SERV2_MM, Integer, 0)                                                                        \
    X(SERV2_RELATION_CODE, Text, 2)                                                                \
    X(SERV2_FIO, Text, 39)                                                                         \
    X(SERV2_DAYS, Carried, 0)                                                                      \
    X(PREGN12W_FLAG, Flag, 0)                                                                      \
    X(HOSPITAL_DT1, Date, 0)                                                                       \
    X(HOSPITAL_DT2, Date, 0)                                                                       \
    X(HOSPITAL_BREACH_CODE, Text, 2)                                                               \
    X(HOSPITAL_BREACH_DT, Date, 0)                                                                 \
    X(MSE_DT1, Date, 0)                                                                            \
    X(MSE_DT2, Date, 0)                                                                            \
    X(MSE_DT3, Date, 0)                                                                            \
    X(MSE_INVALID_GROUP, Integer, 0)                                                               \
    X(MSE_INVALID_DAYS, Carried, 0)                                                                \
    X(MSE_RESULT, Text, 2)                                                                         \
    X(TREAT1_DT1, Date, 0)                                                                         \
    X(TREAT1_DT2, Date, 0)                                                                         \
    X(TREAT1_DOCTOR_ROLE, Text, 9)                                                                 \
    X(TREAT1_DOCTOR, Text, 14)                                                                     \
    X(TREAT1_DOC_ID, Text, 0)                                                                      \
    X(TREAT1_DOCTOR2_ROLE, Text, 9)                                                                \
    X(TREAT1_CHAIRMAN_VK, Text, 14)                                                                \
    X(TREAT1_DOC2_ID, Text, 0)                                                                     \
    X(TREAT2_DT1, Date, 0)                                                                         \
    X(TREAT2_DT2, Date, 0)                                                                         \
    X(TREAT2_DOCTOR_ROLE, Text, 9)                                                                 \
    X(TREAT2_DOCTOR, Text, 14)                                                                     \
    X(TREAT2_DOC_ID, Text, 0)                                                                      \
    X(TREAT2_DOCTOR2_ROLE, Text, 9)                                                                \
    X(TREAT2_CHAIRMAN_VK, Text, 14)                                                                \
    X(TREAT2_DOC2_ID, Text, 0)                                                                     \
    X(TREAT3_DT1, Date, 0)                                                                         \
    X(TREAT3_DT2, Date, 0)                                                                         \
    X(TREAT3_DOCTOR_ROLE, Text, 9)                                                                 \
    X(TREAT3_DOCTOR, Text, 14)                                                                     \
    X(TREAT3_DOC_ID, Text, 0)                                                                      \
    X(TREAT3_DOCTOR2_ROLE, Text, 9)                                                                \
    X(TREAT3_CHAIRMAN_VK, Text, 14)                                                                \
    X(TREAT3_DOC2_ID, Text, 0)                                                                     \
    X(OTHER_STATE_DT, Date, 0)                                                                     \
    X(RETURN_DATE_LPU, Date, 0)                                                                    \
    X(NEXT_LN_CODE, Text, 12)                                                                      \
    X(NO_HISTILL, Text, 10)                                                                        \
    X(VERSION, Carried, 0)                                                                         \
    X(BOZ_FLAG, Flag, 0)                                                                           \
    X(ID_EMPL, Integer, 0)                                                                         \
    X(IS_CLOSED, Flag, 0)                                                                          \
    X(CREATE_USER, Text, 0)                                                                        \
    X(CREATE_DATE, Date, 0)                                                                        \
    X(MODIFY_USER, Text, 0)                                                                        \
    X(MODIFY_DATE, Date, 0)                                                                        \
    X(CLOSE_USER, Text, 0)                                                                         \
    X(CLOSE_DATE, Date, 0)                                                                         \
    X(ID_MKB10, Integer, 0)                                                                        \
    X(AGE_TO_REP, Integer, 0)                                                                      \
    X(BATCHNO, Text, 0)                                                                            \
    X(SNILS, Text, 11)

// Each enumerator equals its position in the list, starting at 0 for ID. That value is the index
// into the column table and into a record's values, so the list order is at once the insert order,
// the enum order and the storage order.
enum class Col : int {
// Expands each list entry to its name and a comma, giving one enumerator per column.
#define LX_COL_ENUM(name, kind, limit) name,
    LX_CERTIFICATE_COLUMNS(LX_COL_ENUM)
#undef LX_COL_ENUM
};

// One row of the column table, built from the same list as Col.
struct ColumnInfo
{
    // The column name stringized from the list. The repository uses it as the SQL column name, as
    // the parameter name after ':', and for lookups by name.
    const char *name;
    ColumnKind kind;
    // Copied from the list's third field; 0 means no limit.
    int entryLimit;
};

// Expands to 0 followed by one "+1" per list entry, so it always matches the number of enumerators
// in Col.
inline constexpr std::size_t kCertificateColumnCount = 0
#define LX_COL_COUNT(name, kind, limit) +1
    LX_CERTIFICATE_COLUMNS(LX_COL_COUNT)
#undef LX_COL_COUNT
    ;

// The column table, in insert order.
const std::array<ColumnInfo, kCertificateColumnCount> &CertificateColumns();
// Returns the table entry at the enum's value; the value must be one of the listed columns, since
// the index is not range-checked.
const ColumnInfo &ColumnOf(Col c);
// Finds a column by its name, without regard to case.
std::optional<Col> FindCertificateColumn(std::string_view name);

// Days since the zero date 30.12.1899 (the day number of the dates the rules
// compare); 0 for no date and for dates not later than the zero date.
int DayNumber(const std::optional<fb::Date> &d);
// "dd.mm.yyyy", as dates are shown.
std::string FormatDate(const fb::Date &d);
// Accepts "yyyy-mm-dd" (register files) and "dd.mm.yyyy" (typed).
std::optional<fb::Date> ParseDate(std::string_view text);

// Holds one row as a fixed array of values and has no link to the database. The repository fills
// it from a select and binds it into insert and update statements column by column.
class CertificateRecord
{
public:
    // Each slot starts as a value-initialized fb::Value.
    CertificateRecord() = default;

    // The reference points into this record and stays valid as long as the record does.
    const fb::Value &value(Col c) const { return m_values[index(c)]; }
    // Stores whatever alternative is given, without checking it against the column's kind.
    void set(Col c, fb::Value v) { m_values[index(c)] = std::move(v); }
    // The monostate alternative is what isNull reports and what filled treats as empty.
    void setNull(Col c) { m_values[index(c)] = std::monostate{}; }
    void setText(Col c, std::string v) { m_values[index(c)] = std::move(v); }
    void setInt(Col c, std::int64_t v) { m_values[index(c)] = v; }
    void setDate(Col c, const fb::Date &d) { m_values[index(c)] = d; }
    // Assigns text converted by the column's kind (register file import). An
    // empty text gives null. Throws lx::Error when the text does not convert.
    void setFromText(Col c, std::string_view text);

    // True only for monostate; an empty string is not null, although it is not filled.
    bool isNull(Col c) const;
    // Text form: "" for null; integers in decimal; dates as "dd.mm.yyyy".
    std::string text(Col c) const;
    // False for null and for an empty string, true for every other value. Integer 0 and any stored
    // date count as filled, so dates are tested with dateSet instead.
    bool filled(Col c) const;
    // Integer value; 0 for null or a text that is not a number.
    std::int64_t integer(Col c) const;
    // Returns a Date as stored, the date part of a Timestamp, or a string parsed by ParseDate.
    // Null, integers and doubles give no date.
    std::optional<fb::Date> date(Col c) const;
    // 0 when there is no date or the date is not later than 30.12.1899.
    int day(Col c) const { return DayNumber(date(c)); }
    // Example: 30.12.1899 has day number 0 and is not set, while 31.12.1899 has day 1 and is set.
    bool dateSet(Col c) const { return day(c) > 0; }

    // 1 when PREGN12W_FLAG is not null (0 included), else 0.
    int ispregn() const;

    // AGE_TO_REP: year of LN_DATE minus year of BIRTHDAY when both are set.
    std::optional<int> computedAgeToRep() const;
    // Sets AGE_TO_REP from the two dates when both are set; else leaves it.
    void updateAgeToRep();

    // Compares the value arrays slot by slot. Two values are equal only when they hold the same
    // alternative with equal contents, so integer 5 and text "5" differ. UpdateChanged uses this
    // to pick the columns to write.
    bool operator==(const CertificateRecord &) const = default;

private:
    // Relies on the Col value being one of the listed columns; nothing checks the range.
    static std::size_t index(Col c) { return static_cast<std::size_t>(c); }
    // One slot per column, in list order.
    std::array<fb::Value, kCertificateColumnCount> m_values{};
};

} // namespace lx
