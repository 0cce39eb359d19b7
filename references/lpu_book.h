#pragma once
// The institution book: KL_LPU rows, one of them the current institution
// (NOW_LPU = 1) whose ID and name the session carries. The checks before a
// save, the address text built from its parts, the signing settings (GOST
// provider and the certificate from the "My" store) and the session
// following the database's current mark after every save and delete.

#include "references/reference_book.h"

#include <functional>
#include <string>
#include <vector>

namespace lx::certs {
struct StoredCertificate;
}

namespace lx {

ReferenceDecl LpuDecl();

inline constexpr const char *kRegnumShortText =
    "Количество знаков  в поле \"Рег.номер (Vaskor)\" должно быть не менее 10.";
inline constexpr const char *kLpuAddressQuestion =
    "Сформировать на основании выбранных из КЛАДР данных?";
inline constexpr const char *kNowLpuLockedHint =
    "Для смены текущего ЛПУ, зайдите в нужную запись и установите признак \"Текущее ЛПУ\"";
// The address as printed on certificates.
inline constexpr std::size_t kLpuAddressLength = 38;
// What is kept of the structured dialog's address.
inline constexpr std::size_t kLpuKladrAddressLength = 200;
// GOST R 34.11-94 hash, the digest type every listed provider gets.
inline constexpr int kGostDigestType = 32798;

struct LpuAddressParts
{
    std::string region, area, city, settlement, street, home, korp, build;
};
// The parts trimmed of blanks, the empty ones left out: region, ", " area,
// city, settlement, street, ", дом " home, ", к. " korp, ", стр. " build.
std::string LpuAddressText(const LpuAddressParts &parts);

// A GOST provider of the pick list.
struct LpuProvider
{
    std::string name;
    int providerType = 0;
    int digestType = kGostDigestType;
};
// The installed providers that offer all three GOST algorithms.
std::vector<LpuProvider> LpuGostProviders();

// A row of the certificate drop-down.
struct LpuCertificateRow
{
    std::string subject;      // "Выдан(кому)"
    std::string organisation; // "Организация"
    std::string issuer;       // "Выдан(кем)"
    std::string validFrom;    // dd.mm.yyyy
    std::string validTo;
    std::string serial; // upper-case hexadecimal, most significant byte first
    std::string email;
};
// The signature algorithm of the certificates offered (GOST R 34.10-2001).
inline constexpr const char *kGostSignatureOid = "1.2.643.2.2.3";
// The organisation in a subject's X.500 text: after the first "O=" up to the
// ", " before the first "OU" that follows; the whole value when no "OU" follows.
std::string LpuOrganisationOf(const std::string &subjectX500);
// The GOST-signed certificates among those given, in their order.
std::vector<LpuCertificateRow>
LpuCertificateRows(const std::vector<certs::StoredCertificate> &list);
// The certificates of the current user's "My" store, as the drop-down lists them.
std::vector<LpuCertificateRow> LpuMyStoreCertificates();

// The session values the book reads and changes.
struct LpuSessionLink
{
    std::function<int()> currentId;
    // LpuId := id, LpuName := name, and the main window's title follows.
    std::function<void(int id, const std::string &name)> makeCurrent;
};

class TLpuBook : public TReferenceBook
{
public:
    // lowerTest: the program was started with "-test" as its first parameter,
    // which lets a malformed OGRN or INN through.
    TLpuBook(fb::Transaction &tr, IMessages &messages, LpuSessionLink session, bool lowerTest);

    // The checks before a save; raises lx::Error with the refusal's text.
    void CheckBeforeSave() const;

    // The address button: asks, clears A_INDEX and sets LPU_ADDRESS to the
    // first 38 characters of the parts' text. False when the user says No or
    // no row is edited.
    bool BuildAddressFromParts();
    // After the structured address dialog: a leading ", " is dropped and the
    // address cut to 200 characters.
    void TidyKladrAddress();

    // The current institution's NOW_LPU is not unset by hand: the mark moves
    // by setting it on another row.
    bool NowLpuLocked() const;

    void SetProviders(std::vector<LpuProvider> providers);
    const std::vector<LpuProvider> &Providers() const { return m_providers; }
    // Copies the chosen provider's type and digest type into the row; a name
    // not in the list keeps the list's current provider.
    void ChooseProvider(const std::string &name);
    int CurrentProvider() const { return m_currentProvider; }

    // ECP_NAME, ECP_EMAIL and ECP_ID from a row of the certificate drop-down.
    void ChooseCertificate(const LpuCertificateRow &row);

    // Makes the session follow the row the database marks current; true when
    // the current institution changed.
    bool FollowCurrentMark();

    // Told when the session's current institution changed (the window updates
    // the NOW_LPU editor).
    std::function<void()> CurrentMoved;

protected:
    void BeforePost() override;
    void AfterPost() override;
    void AfterDelete() override;
    void UserChangedField(const std::string &name, const fb::Value &before) override;

private:
    LpuSessionLink m_session;
    bool m_lowerTest;
    bool m_reopen = false;
    std::vector<LpuProvider> m_providers;
    int m_currentProvider = -1;
};

} // namespace lx
