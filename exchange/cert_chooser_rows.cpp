/*
 * Builds the certificate chooser's rows and finds a chosen row's certificate again. chooserRows
 * opens a store, keeps each certificate that passesFilter accepts, and turns it into text cells
 * with chooserRow. A confirmed row becomes a gateway reference through rowReference, and
 * findRowCertificate looks the certificate up again by the row's issuer text and serial.
 * privateKeyAnswer and certificateDetails work on that found certificate. An lx::Error from the
 * store gives an empty result instead of an exception.
 */
#include "exchange/cert_chooser_rows.h"

#include "certstore/name_text.h"
#include "common/errors.h"
#include "gateway/certificate_lookup.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace lx::exchange {

const std::array<const char *, 8> kChooserHeaders = {
    "Выдан(кому)",    "Организация",           "ИНН",
    "Выдан(кем)",     "Действителен с",        "Действителен по",
    "Серийный номер", "Алгоритм подписи (OID)"};

const std::array<const char *, 8> kChooserTabs = {"Личные",
                                                  "Доверенные корневые центры сертификации",
                                                  "Доверительные отношения в предприятии",
                                                  "Промежуточные центры сертификации",
                                                  "Сторонние корневые центры центры сертификации",
                                                  "Довереннные издатели",
                                                  "Доверенные лица",
                                                  "Другие пользователи"};

ChooserRow chooserRow(const certs::Certificate &cert)
{
    ChooserRow row;
    const std::string subject = cert.subjectX500();
    const std::string issuer = cert.issuerX500();
    row.cells[ColSubject] = certs::nameAttribute(subject, "CN");
    // The cell is OU and O joined by one space, so when both are missing it holds a single space.
    row.cells[ColOrganisation] =
        certs::nameAttribute(subject, "OU") + " " + certs::nameAttribute(subject, "O");
    // This attribute is looked up by its dotted number, so it is read from the OID form of the
    // subject, not from the X.500 text.
    row.cells[ColInn] = certs::nameAttribute(cert.subjectOidForm(), "1.2.643.3.131.1.1");
    // The issuer cell takes the first non-empty of CN, OU and O; when all three are empty it stays
    // empty.
    for (const char *key : {"CN", "OU", "O"}) {
        row.cells[ColIssuer] = certs::nameAttribute(issuer, key);
        if (!row.cells[ColIssuer].empty())
            break;
    }
    row.cells[ColValidFrom] = certs::formatUtc(cert.notBefore());
    row.cells[ColValidTo] = certs::formatUtc(cert.notAfter());
    row.cells[ColSerial] = cert.serialHex();
    row.cells[ColAlgorithm] = cert.signatureAlgorithmOid();
    // rowReference prefers this remembered issuer text over the issuer cell.
    row.issuerMatch = gateway::issuerMatchText(cert);
    return row;
}

bool passesFilter(const certs::Certificate &cert, const ChooserFilter &filter)
{
    // With gostOnly set, a certificate passes only if its signature algorithm OID equals this
    // exact value.
    if (filter.gostOnly && cert.signatureAlgorithmOid() != "1.2.643.2.2.3")
        return false;
    // vaskorChoice 0 needs only one attribute in the subject. Any other value needs all three OIDs
    // present in both the subject and the issuer.
    if (filter.vaskor) {
        if (filter.vaskorChoice == 0)
            return cert.subjectHas("1.2.643.3.141.1.1");
        for (const char *oid : {"1.2.643.3.131.1.1", "2.5.4.3", "2.5.4.10"})
            if (!cert.subjectHas(oid) || !cert.issuerHas(oid))
                return false;
    }
    return true;
}

std::vector<ChooserRow> chooserRows(int store, const ChooserFilter &filter)
{
    std::vector<ChooserRow> rows;
    // An lx::Error while opening or listing the store clears the rows, so a partial list is never
    // returned; other exceptions propagate.
    try {
        for (const auto &c : certs::CertStore::open(store).certificates())
            if (passesFilter(c.cert, filter))
                rows.push_back(chooserRow(c.cert));
    } catch (const Error &) {
        rows.clear();
    }
    return rows;
}

gateway::CertificateReference rowReference(int store, const ChooserRow &row)
{
    gateway::CertificateReference r;
    r.store = store;
    r.subject = row.cells[ColSubject];
    r.organisation = row.cells[ColOrganisation];
    r.issuer = row.issuerMatch.empty() ? row.cells[ColIssuer] : row.issuerMatch;
    r.serial = row.cells[ColSerial];
    return r;
}

std::optional<certs::StoredCertificate> findRowCertificate(int store, const ChooserRow &row)
{
    try {
        // The search uses the issuer text that rowReference picks, together with the serial cell.
        return gateway::FindCertificate(certs::CertStore::open(store),
                                        rowReference(store, row).issuer, row.cells[ColSerial]);
    } catch (const Error &) {
        return std::nullopt;
    }
}

std::string privateKeyAnswer(int store, const ChooserRow &row)
{
    const auto found = findRowCertificate(store, row);
    if (!found)
        return {};
    // An empty answer means no certificate matched, which keeps it apart from both key answers.
    return found->hasPrivateKey() ? "Есть закрытый ключ." : "Нет закрытого ключа.";
}

std::vector<std::pair<std::string, std::string>>
certificateDetails(const certs::StoredCertificate &stored)
{
    const auto &c = stored.cert;
    std::string publicKey;
    // The key type is OpenSSL's long name for its NID, or the NID's number when it has no name;
    // the text is empty when the certificate has no public key.
    if (EVP_PKEY *key = X509_get0_pubkey(c.x509())) {
        const int nid = EVP_PKEY_get_base_id(key);
        const char *name = OBJ_nid2ln(nid);
        publicKey = name ? name : std::to_string(nid);
    }
    return {
        {"Кому выдан", c.subjectX500()},
        {"Кем выдан", c.issuerX500()},
        {"Действителен с", certs::formatUtc(c.notBefore()) + " UTC"},
        {"Действителен по", certs::formatUtc(c.notAfter()) + " UTC"},
        {"Серийный номер", c.serialHex()},
        {"Алгоритм подписи (OID)", c.signatureAlgorithmOid()},
        {"Открытый ключ", publicKey},
        {"Адрес электронной почты", c.email()},
        {"Отпечаток (SHA-1)", c.thumbprint()},
        {"Закрытый ключ", stored.hasPrivateKey() ? "есть" : "нет"},
    };
}

} // namespace lx::exchange
