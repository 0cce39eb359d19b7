/*
 * Builds the register file as strings: RegisterFileHead, then one RegisterRowBlock per
 * certificate, then RegisterFileTail, joined by the caller. A row block writes the certificate's
 * columns in a fixed order, one element per line, and leaves out columns whose value or date is
 * empty. Every text goes through one escape routine with a text mode and an attribute mode.
 * RegisterBatchName and IsUnnumbered supply the file name and the number marker used elsewhere.
 */
#include "exchange/register_xml.h"

#include <array>
#include <cstdio>

namespace lx {

namespace {

constexpr std::string_view kEol = "\r\n";
// Compared whole by IsUnnumbered; a number with other characters around it does not match.
constexpr std::string_view kNoNumber = "б/н";

// A control character that XML 1.0 has no place for.
bool forbiddenInXml(unsigned char c)
{
    // Bytes from 0x20 up pass, including every byte of a multi-byte UTF-8 character.
    return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

// The one escaping of both places: text keeps quotes, TAB and LF as they
// are; an attribute keeps ">".
std::string escape(std::string_view value, bool attribute)
{
    std::string out;
    out.reserve(value.size());
    for (char ch : value) {
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            // In attribute mode a>b" becomes a>b&quot;; in text mode it becomes a&gt;b".
            out += attribute ? ">" : "&gt;";
            break;
        case '"':
            out += attribute ? "&quot;" : "\"";
            break;
        case '\t':
            out += attribute ? "&#9;" : "\t";
            break;
        case '\n':
            out += attribute ? "&#10;" : "\n";
            break;
        case '\r':
            // CR is written as a reference in both modes, so it survives parsing as CR.
            out += "&#13;";
            break;
        default:
            // The cast keeps UTF-8 bytes, which are negative as char, out of the control range so
            // they are copied unchanged.
            if (!forbiddenInXml(static_cast<unsigned char>(ch)))
                out += ch;
        }
    }
    return out;
}

std::string isoDate(const fb::Date &d)
{
    // "yyyy-mm-dd" needs 11 bytes with the terminator.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d.year()),
                  static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
    return buf;
}

void element(std::string &out, std::string_view name, std::string_view value)
{
    // An empty value gives no element at all, which also happens when escaping dropped every
    // character.
    if (value.empty())
        return;
    out += '<';
    out += name;
    out += '>';
    out += value;
    out += "</";
    out += name;
    out += '>';
    out += kEol;
}

void textElement(std::string &out, const CertificateRecord &r, Col c)
{
    // The column name is the tag as it stands; only the value is escaped.
    element(out, ColumnOf(c).name, EscapeRegisterText(r.text(c)));
}

void dateElement(std::string &out, const CertificateRecord &r, Col c)
{
    // A missing date writes nothing.
    if (const auto d = r.date(c))
        element(out, ColumnOf(c).name, isoDate(*d));
}

// The age in years when it is above 0, else the age in months.
void ageElement(std::string &out, const CertificateRecord &r, Col years, Col months)
{
    // Years 0 and months 5 writes the months element; a negative year count also falls to months.
    textElement(out, r, r.integer(years) > 0 ? years : months);
}

// Relies on the Col enumeration laying out each treatment as two dates followed by six text
// columns, in that order after DT1.
void treatmentElements(std::string &out, const CertificateRecord &r, Col dt1)
{
    const int first = static_cast<int>(dt1);
    dateElement(out, r, dt1);
    dateElement(out, r, static_cast<Col>(first + 1));
    for (int i = 2; i < 8; ++i)
        textElement(out, r, static_cast<Col>(first + i));
}

} // namespace

std::string EscapeRegisterText(std::string_view value)
{
    return escape(value, false);
}

std::string EscapeRegisterAttribute(std::string_view value)
{
    return escape(value, true);
}

std::string RegisterFileHead(const RegisterHeader &h)
{
    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    out += kEol;
    out += "<LPU>";
    out += kEol;
    out += "<OPERATION>SET</OPERATION>";
    out += kEol;
    // Every attribute value is escaped, since the header fields come from settings and user data.
    out += "<ROWSET version=\"1.0\" software=\"Lanerix Vaskor\" version_software=\"";
    out += EscapeRegisterAttribute(h.softwareVersion);
    out += "\" author=\"" + EscapeRegisterAttribute(h.author);
    out += "\" phone=\"" + EscapeRegisterAttribute(h.phone);
    out += "\" email=\"" + EscapeRegisterAttribute(h.email);
    out += "\" LPU_OGRN=\"" + EscapeRegisterAttribute(h.lpuOgrn) + "\">";
    out += kEol;
    return out;
}

std::string RegisterRowBlock(const CertificateRecord &r)
{
    std::string out;
    out.reserve(2048);
    out += "<ROW>";
    out += kEol;
    out += "<LpuLn>";
    out += kEol;
    for (Col c :
         {Col::SNILS, Col::SURNAME, Col::NAME, Col::PATRONIMIC, Col::EMPLOYER, Col::EMPL_FLAG,
          Col::LN_CODE, Col::PREV_LN_CODE, Col::PRIMARY_FLAG, Col::DUPLICATE_FLAG})
        textElement(out, r, c);
    dateElement(out, r, Col::LN_DATE);
    textElement(out, r, Col::LPU_NAME);
    textElement(out, r, Col::LPU_ADDRESS);
    // The OGRN element appears only for a certificate that already has a real number.
    const std::string lnCode = r.text(Col::LN_CODE);
    if (!lnCode.empty() && !IsUnnumbered(lnCode))
        textElement(out, r, Col::LPU_OGRN);
    dateElement(out, r, Col::BIRTHDAY);
    for (Col c : {Col::GENDER, Col::REASON1, Col::REASON2, Col::REASON3, Col::PARENT_CODE})
        textElement(out, r, c);
    dateElement(out, r, Col::DATE1);
    dateElement(out, r, Col::DATE2);
    textElement(out, r, Col::VOUCHER_NO);
    textElement(out, r, Col::VOUCHER_OGRN);
    ageElement(out, r, Col::SERV1_AGE, Col::SERV1_MM);
    textElement(out, r, Col::SERV1_RELATION_CODE);
    textElement(out, r, Col::SERV1_FIO);
    ageElement(out, r, Col::SERV2_AGE, Col::SERV2_MM);
    textElement(out, r, Col::SERV2_RELATION_CODE);
    textElement(out, r, Col::SERV2_FIO);
    textElement(out, r, Col::PREGN12W_FLAG);
    dateElement(out, r, Col::HOSPITAL_DT1);
    dateElement(out, r, Col::HOSPITAL_DT2);
    textElement(out, r, Col::HOSPITAL_BREACH_CODE);
    dateElement(out, r, Col::HOSPITAL_BREACH_DT);
    dateElement(out, r, Col::MSE_DT1);
    dateElement(out, r, Col::MSE_DT2);
    dateElement(out, r, Col::MSE_DT3);
    textElement(out, r, Col::MSE_INVALID_GROUP);
    textElement(out, r, Col::MSE_RESULT);
    treatmentElements(out, r, Col::TREAT1_DT1);
    treatmentElements(out, r, Col::TREAT2_DT1);
    treatmentElements(out, r, Col::TREAT3_DT1);
    dateElement(out, r, Col::OTHER_STATE_DT);
    dateElement(out, r, Col::RETURN_DATE_LPU);
    textElement(out, r, Col::NEXT_LN_CODE);
    // LN_VERSION is fixed at 1 for every row.
    out += "<LN_VERSION>1</LN_VERSION>";
    out += kEol;
    out += "</LpuLn>";
    out += kEol;
    out += "</ROW>";
    out += kEol;
    return out;
}

std::string RegisterFileTail()
{
    return "</ROWSET>\r\n</LPU>\r\n";
}

std::string RegisterBatchName(std::string_view regnum, const fb::Date &day, std::int64_t counter)
{
    char buf[64];
    // Counter 3 gives "_03", counter 123 gives "_123"; with regnum "0012" the name starts
    // "L_0012_".
    std::snprintf(buf, sizeof buf, "_%04d_%02u_%02u_%02lld", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()),
                  static_cast<long long>(counter));
    return "L_" + std::string(regnum) + buf;
}

bool IsUnnumbered(std::string_view lnCode)
{
    return lnCode == kNoNumber;
}

} // namespace lx
