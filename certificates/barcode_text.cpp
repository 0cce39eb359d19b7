/*
 * Builds the text carried by the certificate barcode: kBarcodePrefix, then each column of
 * BarcodeColumns in that fixed order preceded by '!', and a closing '!'. BarcodeValue gives a null
 * column as empty, a date column as year-month-day and any other column as its record text.
 */
#include "certificates/barcode_text.h"

#include <cstdio>

namespace lx {

const std::array<Col, kBarcodeFieldCount> &BarcodeColumns()
{
    // The order of this list is the order of fields in the barcode text; moving or adding an entry
    // shifts every field after it.
    static const std::array<Col, kBarcodeFieldCount> columns{
        Col::EMPLOYER,
        Col::EMPL_FLAG,
        Col::LN_CODE,
        Col::PREV_LN_CODE,
        Col::PRIMARY_FLAG,
        Col::DUPLICATE_FLAG,
        Col::LN_DATE,
        Col::LPU_NAME,
        Col::LPU_ADDRESS,
        Col::LPU_OGRN,

        Col::SURNAME,
        Col::NAME,
        Col::PATRONIMIC,
        Col::BIRTHDAY,
        Col::GENDER,

        Col::REASON1,
        Col::REASON2,
        Col::REASON3,
        Col::PARENT_CODE,
        Col::DATE1,
        Col::DATE2,
        Col::VOUCHER_NO,
        Col::VOUCHER_OGRN,

        Col::SERV1_AGE,
        Col::SERV1_MM,
        Col::SERV1_RELATION_CODE,
        Col::SERV1_FIO,
        Col::SERV2_AGE,
        Col::SERV2_MM,
        Col::SERV2_RELATION_CODE,
        Col::SERV2_FIO,

        Col::PREGN12W_FLAG,
        Col::BOZ_FLAG,

        Col::HOSPITAL_DT1,
        Col::HOSPITAL_DT2,
        Col::HOSPITAL_BREACH_CODE,
        Col::HOSPITAL_BREACH_DT,

        Col::MSE_DT1,
        Col::MSE_DT2,
        Col::MSE_DT3,
        Col::MSE_INVALID_GROUP,
        Col::MSE_RESULT,

        Col::TREAT1_DT1,
        Col::TREAT1_DT2,
        Col::TREAT1_DOCTOR_ROLE,
        Col::TREAT1_DOCTOR,
        Col::TREAT1_DOC_ID,
        Col::TREAT1_DOCTOR2_ROLE,
        Col::TREAT1_CHAIRMAN_VK,
        Col::TREAT1_DOC2_ID,
        Col::TREAT2_DT1,
        Col::TREAT2_DT2,
        Col::TREAT2_DOCTOR_ROLE,
        Col::TREAT2_DOCTOR,
        Col::TREAT2_DOC_ID,
        Col::TREAT2_DOCTOR2_ROLE,
        Col::TREAT2_CHAIRMAN_VK,
        Col::TREAT2_DOC2_ID,
        Col::TREAT3_DT1,
        Col::TREAT3_DT2,
        Col::TREAT3_DOCTOR_ROLE,
        Col::TREAT3_DOCTOR,
        Col::TREAT3_DOC_ID,
        Col::TREAT3_DOCTOR2_ROLE,
        Col::TREAT3_CHAIRMAN_VK,
        Col::TREAT3_DOC2_ID,

        Col::OTHER_STATE_DT,
        Col::RETURN_DATE_LPU,
        Col::NEXT_LN_CODE,
    };
    return columns;
}

std::string BarcodeValue(const CertificateRecord &record, Col column)
{
    // A null column gives an empty field, so two separators stand side by side.
    if (record.isNull(column))
        return {};
    if (ColumnOf(column).kind == ColumnKind::Date) {
        // Zero-padded to a four-digit year and a two-digit month and day: year 5, month 3, day 7
        // becomes 0005-03-07. A date column whose date comes back empty falls through to its text.
        if (const auto d = record.date(column)) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d->year()),
                          static_cast<unsigned>(d->month()), static_cast<unsigned>(d->day()));
            return buf;
        }
    }
    return record.text(column);
}

std::string BarcodeText(const CertificateRecord &record)
{
    std::string text = kBarcodePrefix;
    for (Col c : BarcodeColumns()) {
        text += '!';
        text += BarcodeValue(record, c);
    }
    // The closing separator means n columns yield n + 1 exclamation marks; with every column null,
    // the text is the prefix followed by only those marks.
    text += '!';
    return text;
}

} // namespace lx
