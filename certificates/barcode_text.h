#pragma once
// The text encoded in the two-dimensional barcode of the printed certificate:
// a fixed prefix, then 69 columns of the record in a fixed order, each
// introduced by "!", then a closing "!". Readers of the printed form split the
// text on "!" by position, so the order and the count never change.

#include "certificates/certificate_record.h"

#include <array>
#include <string>

namespace lx {

inline constexpr const char *kBarcodePrefix = "!!8!!!05";
inline constexpr std::size_t kBarcodeFieldCount = 69;

// The columns of the barcode, in the order they are written.
const std::array<Col, kBarcodeFieldCount> &BarcodeColumns();

// One column as the barcode writes it: "" for null, dates "yyyy-mm-dd",
// everything else in its text form (integers in decimal).
std::string BarcodeValue(const CertificateRecord &record, Col column);

// The whole barcode text of the record (UTF-8).
std::string BarcodeText(const CertificateRecord &record);

} // namespace lx
