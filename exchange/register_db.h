#pragma once
// The few statements of the register files outside BD_HL: the institution's
// row and the day's register counter.

#include "certificates/editor_rules.h"
#include "fbdb/fbdb.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lx {

// ID of the current institution (NOW_LPU = 1); 0 when there is none.
int CurrentLpuId(fb::Transaction &tr);
// Every column of the institution's row; empty when the row is missing.
FieldRow ReadLpuRow(fb::Transaction &tr, int lpuId);
// Takes the next register number of the day for this build, whichever
// workstation exports: the one counter row (REGISTER_COUNTER) is raised in a
// short transaction of its own on tr's database and committed at once, so
// two builds never take the same number. The number is above the last one
// the row gave out for the day and above every number of the day that tr
// sees stamped (GET_LAST_REESTR, null reads as 0).
std::int64_t NextRegisterNumber(fb::Transaction &tr, const fb::Date &day);
// IDs of the certificates with this number, by ID (register file import).
std::vector<std::int64_t> CertificateIdsByNumber(fb::Transaction &tr, const std::string &lnCode);
// Hands a number back when its build wrote nothing, so that the next build
// takes it again; a later number taken meanwhile keeps the row as it is.
void ReturnRegisterNumber(fb::Transaction &tr, const fb::Date &day, std::int64_t number);
// IDs of the closed certificates, by ID; with a day closed (CLOSE_DATE)
// within from..to when they are given.
std::vector<std::int64_t> ClosedCertificateIds(fb::Transaction &tr, std::optional<fb::Date> from,
                                               std::optional<fb::Date> to);

} // namespace lx
