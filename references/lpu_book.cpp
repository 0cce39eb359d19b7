/*
 * Defines the KL_LPU institution book and the helpers its editor uses: the address text, the GOST
 * provider list and the certificate drop-down rows. The book hooks into the reference book's save
 * and delete cycle. Before a post, CheckBeforeSave refuses a bad OGRN, registration number or INN.
 * After a post or delete, FollowCurrentMark reads the row the database marks NOW_LPU = 1, hands it
 * to the session, and the book reopens so the other rows' changed marks show. Choosing a provider
 * or a certificate writes the hidden signing columns into the row being edited.
 */
#include "references/lpu_book.h"

#include "certificates/identifier_checks.h"
#include "certstore/cert_store.h"
#include "certstore/name_text.h"
#include "common/errors.h"
#include "common/messages.h"
#include "gateway/crypto_providers.h"

#include <cstdio>

namespace lx {

namespace {

std::string trimBlanks(const std::string &s)
{
    // Only spaces are trimmed, not tabs; an all-blank value gives an empty string.
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string dateText(const certs::UtcTime &t)
{
    char buf[16];
    // The sixteen-byte buffer holds the ten-character zero-padded day.month.year text plus its
    // terminator; snprintf truncates rather than overflowing.
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", t.day, t.month, t.year);
    return buf;
}

} // namespace

ReferenceDecl LpuDecl()
{
    const std::string ecp = "Данные электронной подписи";
    ReferenceDecl d;
    d.table = "KL_LPU";
    // NOW_LPU starts at 0, so a new row is never the current institution by default; the name and
    // OGRN are required.
    d.fields = {
        Field("NOW_LPU", "Текущее ЛПУ", FieldKind::Check).Initial(std::int64_t{0}),
        Field("LPU_NAME", "Наименование ЛПУ").Required(),
        Field("LPU_OGRN", "ОГРН").Required(),
        Field("REGNUM", "Рег.номер (Vaskor)").EditorOnly(),
        Field("INN", "ИНН").EditorOnly(),
        Field("KPP", "КПП").EditorOnly(),
        Field("POST_ADDR", "Почтовый адрес").EditorOnly(),
        Field("OKPO", "ОКПО").EditorOnly(),
        Field("OKVED", "ОКВЭД").EditorOnly(),
        Field("OKONH", "ОКОНХ").EditorOnly(),
        Field("OKATO", "ОКАТО").EditorOnly(),
        Field("OKOGU", "ОКОГУ").EditorOnly(),
        Field("PHONE", "Телефон").EditorOnly(),
        Field("EMAIL", "Адрес электронной почты").EditorOnly(),
        Field("LPU_ADDRESS", "Адрес"),
        Field("A_INDEX", "Индекс").EditorOnly(),
        Field("A_REGION", "Регион").EditorOnly(),
        Field("A_AREA", "Район").EditorOnly(),
        Field("A_CITY", "Город").EditorOnly(),
        Field("A_SETTLEMENT", "Населённый пункт").EditorOnly(),
        Field("A_STREET", "Улица").EditorOnly(),
        Field("A_HOME", "Дом").EditorOnly(),
        Field("A_KORP", "Корпус").EditorOnly(),
        Field("A_BUILD", "Строение").EditorOnly(),
        Field("DATE_EXPIRY", "Дата окончания действия", FieldKind::Date),
        Field("LPU_ADDRESS_KLADR", "Адрес КЛАДР"),
        Field("CSP", "Криптопровайдер").EditorOnly().In(ecp),
        Field("ECP_NAME", "Выдан").EditorOnly().In(ecp),
        Field("ECP_ID", "Серийный номер").EditorOnly().In(ecp),
    };
    // Written with the row, without rows of their own.
    d.hiddenColumns = {"A_COUNTRY",    "KODREG",     "KODRAI",    "KODTOW",  "KODNAS", "KODULI",
                       "PROVIDERTYPE", "DIGESTTYPE", "ECP_EMAIL", "KPS_NUM", "DOP_NUM"};
    // The current institution first.
    d.orderBy = "order by NOW_LPU desc, LPU_NAME";
    return d;
}

std::string LpuAddressText(const LpuAddressParts &p)
{
    // The region goes in without a prefix. If it is blank, the first non-empty part still brings
    // its ", ", e.g. a blank region and city "C" give ", C".
    std::string text = trimBlanks(p.region);
    // Pointers into p avoid copying the parts, and the array order fixes the output order: region
    // "R", street "S", home "1" and the rest blank give "R, S, дом 1".
    const std::pair<const char *, const std::string *> rest[] = {
        {", ", &p.area},     {", ", &p.city},    {", ", &p.settlement}, {", ", &p.street},
        {", дом ", &p.home}, {", к. ", &p.korp}, {", стр. ", &p.build},
    };
    for (const auto &[prefix, value] : rest) {
        const std::string v = trimBlanks(*value);
        if (!v.empty())
            text += prefix + v;
    }
    return text;
}

std::vector<LpuProvider> LpuGostProviders()
{
    std::vector<LpuProvider> list;
    for (const gateway::ProviderInfo &p : gateway::gostProviders())
        list.push_back({p.name, p.type, kGostDigestType});
    return list;
}

std::string LpuOrganisationOf(const std::string &subject)
{
    // The first "O=" anywhere in the subject is used.
    const auto o = subject.find("O=");
    if (o == std::string::npos)
        return {};
    const auto start = o + 2;
    const auto ou = subject.find("OU", start);
    // Example "CN=A, O=Org, OU=Dept": o = 6, start = 8, ou = 13, so substr(8, 3) gives "Org",
    // dropping the two characters assumed to be ", " before OU.
    if (ou != std::string::npos && ou >= start + 2)
        return subject.substr(start, ou - 2 - start);
    // With no OU after the value, or OU right at its start, the attribute parser reads O from the
    // tail that begins at "O=".
    return certs::nameAttribute(subject.substr(o), "O");
}

std::vector<LpuCertificateRow> LpuCertificateRows(const std::vector<certs::StoredCertificate> &list)
{
    std::vector<LpuCertificateRow> rows;
    for (const certs::StoredCertificate &s : list) {
        const certs::Certificate &c = s.cert;
        // Null certificates and those not signed with the GOST R 34.10-2001 OID are skipped; the
        // rest keep the input order.
        if (c.isNull() || c.signatureAlgorithmOid() != kGostSignatureOid)
            continue;
        const std::string subject = c.subjectX500();
        const std::string issuer = c.issuerX500();
        LpuCertificateRow r;
        // The simple display name: the common name, else the organisation.
        r.subject = certs::nameAttribute(subject, "CN");
        if (r.subject.empty())
            r.subject = certs::nameAttribute(subject, "O");
        r.organisation = LpuOrganisationOf(subject);
        r.issuer = certs::nameAttribute(issuer, "CN");
        if (r.issuer.empty())
            r.issuer = certs::nameAttribute(issuer, "O");
        r.validFrom = dateText(c.notBefore());
        r.validTo = dateText(c.notAfter());
        r.serial = c.serialHex();
        r.email = c.email();
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<LpuCertificateRow> LpuMyStoreCertificates()
{
    // Opens the "My" store again on every call, so the list reflects the store as it is now.
    return LpuCertificateRows(certs::CertStore::open(certs::kStoreMy).certificates());
}

TLpuBook::TLpuBook(fb::Transaction &tr, IMessages &messages, LpuSessionLink session, bool lowerTest)
    : TReferenceBook(LpuDecl(), tr, messages), m_session(std::move(session)), m_lowerTest(lowerTest)
{}

void TLpuBook::CheckBeforeSave() const
{
    // In test mode the OGRN and INN checks are skipped, but the registration number length is
    // still checked.
    if (!m_lowerTest) {
        const std::string error = CheckOgrn(FieldText("LPU_OGRN"));
        if (!error.empty())
            throw Error(error);
    }
    const std::string regnum = FieldText("REGNUM");
    // Utf8Length counts characters, so ten Cyrillic letters pass even though they take twenty
    // bytes.
    if (!regnum.empty() && Utf8Length(regnum) < 10)
        throw Error(kRegnumShortText);
    const std::string inn = FieldText("INN");
    // This is a string comparison: an empty INN or exactly "0" is not checked, while an INN such
    // as "7701" or "00" is.
    if (inn > "0" && !m_lowerTest && !CheckInn(inn))
        throw Error(kInnInvalidMessage);
}

void TLpuBook::BeforePost()
{
    CheckBeforeSave();
}

bool TLpuBook::FollowCurrentMark()
{
    // Takes one row carrying the current mark.
    fb::Statement st(Transaction(), "select first 1 ID, LPU_NAME from KL_LPU where NOW_LPU = 1");
    st.execute();
    if (!st.fetch())
        return false;
    // ID and name are read before the statement is closed.
    const int id = static_cast<int>(st.int64("ID"));
    const std::string name = ValueText(st.value(1));
    st.close();
    // With no currentId callback, the session's current ID counts as 0.
    const int before = m_session.currentId ? m_session.currentId() : 0;
    // An unchanged current row returns false without setting m_reopen, so AfterPost does not
    // reopen.
    if (id == before)
        return false;
    if (m_session.makeCurrent)
        m_session.makeCurrent(id, name);
    // The other rows' marks changed in the database.
    m_reopen = true;
    return true;
}

void TLpuBook::AfterPost()
{
    // The database keeps exactly one row marked (it clears the others when a
    // row is marked); the session follows that row.
    FollowCurrentMark();
    // The flag is cleared before Reopen so that a later post does not reopen a second time.
    if (m_reopen) {
        m_reopen = false;
        Reopen();
    }
    // Called after every post, whether or not the current institution changed.
    if (CurrentMoved)
        CurrentMoved();
}

void TLpuBook::AfterDelete()
{
    // Deleting the current institution passes the mark on in the database.
    FollowCurrentMark();
    // A delete always reopens, so the flag from FollowCurrentMark is dropped here.
    m_reopen = false;
    Reopen();
    if (CurrentMoved)
        CurrentMoved();
}

bool TLpuBook::NowLpuLocked() const
{
    // With no current row, or while inserting, the mark is never locked.
    if (Current() < 0 || State() == ReferenceState::Insert)
        return false;
    // A null or non-integer NOW_LPU cell gives nullptr, which counts as not locked.
    const auto *mark = std::get_if<std::int64_t>(&Cell(Current(), "NOW_LPU"));
    // Locked only when the row is marked and is also the session's current institution.
    return mark && *mark > 0 && m_session.currentId && RowId(Current()) == m_session.currentId();
}

void TLpuBook::UserChangedField(const std::string &name, const fb::Value &before)
{
    if (name == "NOW_LPU" && NowLpuLocked()) {
        // The mark is moved from another row, never just removed.
        SetRuleField(name, before);
        return;
    }
    if (name == "CSP")
        ChooseProvider(FieldText("CSP"));
}

bool TLpuBook::BuildAddressFromParts()
{
    if (!Editing())
        return false;
    // Any answer other than Yes leaves the row untouched.
    if (Messages().show(kLpuAddressQuestion, "Внимание", MsgIcon::Question, MsgButtons::YesNo) !=
        MsgResult::Yes)
        return false;
    SetRuleField("A_INDEX", fb::Value{});
    const LpuAddressParts parts{
        FieldText("A_REGION"), FieldText("A_AREA"), FieldText("A_CITY"), FieldText("A_SETTLEMENT"),
        FieldText("A_STREET"), FieldText("A_HOME"), FieldText("A_KORP"), FieldText("A_BUILD")};
    // Cut by characters, not bytes, to kLpuAddressLength (38); empty text is stored as null.
    const std::string text = Utf8Left(LpuAddressText(parts), kLpuAddressLength);
    SetRuleField("LPU_ADDRESS", text.empty() ? fb::Value{} : fb::Value(text));
    return true;
}

void TLpuBook::TidyKladrAddress()
{
    if (!Editing())
        return;
    std::string text = FieldText("LPU_ADDRESS");
    // rfind at position 0 is a prefix test; e.g. ", R, S" becomes "R, S" and anything else is left
    // as it is.
    if (text.rfind(", ", 0) != 0)
        return;
    text = Utf8Left(text.substr(2), kLpuKladrAddressLength);
    SetRuleField("LPU_ADDRESS", text.empty() ? fb::Value{} : fb::Value(text));
}

void TLpuBook::SetProviders(std::vector<LpuProvider> providers)
{
    m_providers = std::move(providers);
    // The first provider becomes current; -1 marks an empty list.
    m_currentProvider = m_providers.empty() ? -1 : 0;
}

void TLpuBook::ChooseProvider(const std::string &name)
{
    if (!Editing())
        return;
    // When the name is already current, no search is made.
    const bool onIt = m_currentProvider >= 0 &&
                      m_providers[static_cast<std::size_t>(m_currentProvider)].name == name;
    // When names repeat, the last match wins; a name not found keeps the previous provider.
    if (!onIt)
        for (std::size_t i = 0; i < m_providers.size(); ++i)
            if (m_providers[i].name == name)
                m_currentProvider = static_cast<int>(i);
    // With no provider ever chosen, PROVIDERTYPE and DIGESTTYPE are left unchanged.
    if (m_currentProvider < 0)
        return;
    const LpuProvider &p = m_providers[static_cast<std::size_t>(m_currentProvider)];
    SetRuleField("PROVIDERTYPE", std::int64_t{p.providerType});
    SetRuleField("DIGESTTYPE", std::int64_t{p.digestType});
}

void TLpuBook::ChooseCertificate(const LpuCertificateRow &row)
{
    if (!Editing())
        return;
    // Empty strings are stored as null rather than as empty text.
    auto text = [](const std::string &s) { return s.empty() ? fb::Value{} : fb::Value(s); };
    SetRuleField("ECP_NAME", text(row.organisation));
    SetRuleField("ECP_EMAIL", text(row.email));
    SetRuleField("ECP_ID", text(row.serial));
}

} // namespace lx
