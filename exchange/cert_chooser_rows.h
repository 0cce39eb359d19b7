#pragma once
// What the certificate chooser lists: one row of text cells per certificate of a
// store, the filters, and finding a row's certificate again.

#include "certstore/cert_store.h"
#include "gateway/certificate_reference.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lx::exchange {

enum ChooserColumn {
    ColSubject = 0,      // "Выдан(кому)"
    ColOrganisation = 1, // "Организация"
    ColInn = 2,          // "ИНН"
    ColIssuer = 3,       // "Выдан(кем)"
    ColValidFrom = 4,    // "Действителен с"
    ColValidTo = 5,      // "Действителен по"
    ColSerial = 6,       // "Серийный номер"
    ColAlgorithm = 7,    // "Алгоритм подписи (OID)", outside the visible columns
};
inline constexpr int kVisibleColumns = 7;
extern const std::array<const char *, 8> kChooserHeaders;
extern const std::array<const char *, 8> kChooserTabs;

struct ChooserRow
{
    std::array<std::string, 8> cells;
    // The issuer text remembered for the row's certificate (see issuerMatchText).
    std::string issuerMatch;
};

struct ChooserFilter
{
    bool gostOnly = true; // "Только ГОСТ Р 34.11/34.10-2001"
    bool vaskor = false;  // "Удовлетворяющие требованиям Vaskor"
    int vaskorChoice = 1; // 0: before 01.07.2013, 1: from 01.07.2013
};

ChooserRow chooserRow(const certs::Certificate &cert);
bool passesFilter(const certs::Certificate &cert, const ChooserFilter &filter);

// The rows of a store in store order; empty when the store cannot be opened.
std::vector<ChooserRow> chooserRows(int store, const ChooserFilter &filter);

// The reference a confirmed row gives back.
gateway::CertificateReference rowReference(int store, const ChooserRow &row);

// The first certificate of the store whose issuer contains the row's issuer text
// and whose serial equals the row's serial.
std::optional<certs::StoredCertificate> findRowCertificate(int store, const ChooserRow &row);

// "Есть закрытый ключ." or "Нет закрытого ключа."; empty when no certificate matches.
std::string privateKeyAnswer(int store, const ChooserRow &row);

// Labelled facts for the certificate details dialog.
std::vector<std::pair<std::string, std::string>>
certificateDetails(const certs::StoredCertificate &stored);

} // namespace lx::exchange
