#pragma once
// The text of a register file: the header lines, one row block per
// certificate, the closing lines, the file name, and the escaping that keeps
// the file well-formed whatever the values hold. Lines end with CR LF.

#include "certificates/certificate_record.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lx {

// The attributes of the ROWSET line (UTF-8).
struct RegisterHeader
{
    std::string softwareVersion; // the program file's version
    std::string author;          // the logged-in user's doctor name
    std::string phone;           // the institution's PHONE
    std::string email;           // its EMAIL
    std::string lpuOgrn;         // its LPU_OGRN
};

// Element text: "&", "<" and ">" become references; CR is kept as "&#13;"
// (a parser would turn it into LF); characters XML cannot carry at all
// (control characters other than TAB, LF, CR) are left out.
std::string EscapeRegisterText(std::string_view value);
// Attribute value: "&", "<" and "\"" become references, and so do TAB, LF and
// CR (a parser would turn them into blanks).
std::string EscapeRegisterAttribute(std::string_view value);

// Lines 1 to 4: declaration, "<LPU>", the operation, the ROWSET opening tag.
std::string RegisterFileHead(const RegisterHeader &header);
// "<ROW>" ... "</ROW>" for one certificate; only filled columns give elements.
std::string RegisterRowBlock(const CertificateRecord &record);
// "</ROWSET>" and "</LPU>".
std::string RegisterFileTail();

// "L_" + regnum + "_" + yyyy_mm_dd + "_" + counter of at least two digits
// (without ".xml": the BATCHNO stamp). The registration number goes in as the
// text it is stored as, leading zeros and all.
std::string RegisterBatchName(std::string_view regnum, const fb::Date &day, std::int64_t counter);

// True for a certificate number that marks "no number yet".
bool IsUnnumbered(std::string_view lnCode);

} // namespace lx
