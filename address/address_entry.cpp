/*
 * Keeps the state of a structured address entry without widgets: five cascading place lists with
 * one chosen row each, the five place codes, four typed parts, a postcode and a composed address
 * text. Open reads the caller's record and rebuilds the lists from the top down, picking each
 * level's stored code. Choose, SetPart and LeavePart change that state, may run the postcode
 * lookups, rebuild the address and the code string through ComposeAddress, and then call Changed
 * through notify. Write copies everything into a record, but only after every required field has
 * been found. Close empties the lists.
 */
#include "address/address_entry.h"

#include "address/qv_address.h"
#include "common/errors.h"
#include "common/trimmed.h"

namespace lx::address {

namespace {

const char *const kCaption = "Внимание";

// Code points of UTF-8 text; a malformed byte gives U+FFFD (refused everywhere
// but in the structure).
std::u32string codePoints(const std::string &utf8)
{
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // Counts the continuation bytes from the lead byte's high bits: below 0x80 there are none,
        // 110xxxxx has one, 1110xxxx has two and 11110xxx has three; any other lead byte gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A lead byte that fits no pattern, or a sequence that would run past the end of the text,
        // yields U+FFFD and consumes only that one byte.
        if (extra < 0 || i + extra >= utf8.size() + (extra == 0 ? 1 : 0)) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        // The lead byte's payload mask shrinks as the sequence grows: 0x1F, 0x0F, 0x07. For
        // example, "Ж" is D0 96, so cp is 0xD0 & 0x1F = 0x10, then (0x10 << 6) | 0x16 = 0x416.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(utf8[i + k]);
            ok = ok && (b >> 6) == 2;
            cp = (cp << 6) | (b & 0x3F);
        }
        out += ok ? cp : U'\uFFFD';
        // On a bad continuation byte only the lead byte is consumed, so the following bytes are
        // read again as lead bytes.
        i += ok ? extra + 1 : 1;
    }
    return out;
}

// Digit widths of levels 1-5. They match the defaults of TAddressCodes, so zeroCode(5) is "0000".
const int kZeroWidth[] = {2, 3, 3, 3, 4};

std::string zeroCode(int level)
{
    return std::string(kZeroWidth[level - 1], '0');
}

// The code of a level as the caller's field holds it: its first 4 characters,
// the level's zero code when empty.
std::string fieldCode(const IAddressRecord &r, const char *field, int level)
{
    // Trims, cuts to 4 characters and trims again. For example, " 12  " gives "12", and a blank
    // field gives the level's zero code.
    const std::string code = Trimmed(Trimmed(r.Text(field)).substr(0, 4));
    return code.empty() ? zeroCode(level) : code;
}

template <class Codes> auto &codeOf(Codes &c, int level)
{
    switch (level) {
    case 1:
        return c.reg;
    case 2:
        return c.rai;
    case 3:
        return c.tow;
    case 4:
        return c.nas;
    default:
        return c.uli;
    }
}

} // namespace

bool AcceptsChar(TypedPart part, char32_t c)
{
    // The structure part takes every character. The house and flat parts fall through to the last
    // rule, which also allows "/".
    if (part == TypedPart::Build)
        return true;
    // The Cyrillic letters of the Windows-1251 code page, 192 to 255.
    const bool cyrillic = c >= U'\u0410' && c <= U'\u044F';
    const bool digit = c >= U'0' && c <= U'9';
    if (part == TypedPart::Korpus)
        return digit || cyrillic;
    return digit || cyrillic || c == U'/';
}

bool AcceptsText(TypedPart part, const std::string &utf8)
{
    // A malformed byte becomes U+FFFD, which every part except the structure refuses. Empty text
    // is accepted.
    for (char32_t c : codePoints(utf8))
        if (!AcceptsChar(part, c))
            return false;
    return true;
}

std::string KladrCode(const TAddressCodes &c)
{
    // With all codes at zero this gives "#" followed by 2+3+3+3+4+2 = 17 zeros.
    return "#" + c.reg + c.rai + c.tow + c.nas + c.uli + "00";
}

TAddressEntry::TAddressEntry(TQvAddress &binding) : m_binding(binding) {}

TAddressLookups TAddressEntry::lookups()
{
    // Each call builds a new lookup object over the binding's main read transaction.
    return TAddressLookups(m_binding.DataModule().fibtMainRead());
}

void TAddressEntry::notify()
{
    if (Changed)
        Changed();
}

void TAddressEntry::setCode(int level, const std::string &code)
{
    const std::string t = Trimmed(code);
    // A blank code is stored as the level's zero code, so the codes never hold an empty level.
    codeOf(m_codes, level) = t.empty() ? zeroCode(level) : t;
}

void TAddressEntry::refresh(int level)
{
    // The parameters are the current codes of the levels above.
    m_lists[level - 1] = lookups().List(level, m_codes);
    // A freshly queried list starts with no row chosen.
    m_selected[level - 1] = -1;
}

void TAddressEntry::select(int level, const std::string &code)
{
    const auto &rows = m_lists[level - 1];
    int found = -1;
    // Takes the first row whose trimmed code at this level equals the wanted code.
    for (size_t i = 0; i < rows.size() && found < 0; ++i)
        if (Trimmed(codeOf(rows[i].codes, level)) == code)
            found = static_cast<int>(i);
    m_selected[level - 1] = found;
    // Stores the row's own, untrimmed code. When no row matches, the level falls back to its zero
    // code, and that is what the levels below are queried with.
    setCode(level, found >= 0 ? codeOf(rows[found].codes, level) : std::string());
}

std::string TAddressEntry::Shown(int level) const
{
    const int i = m_selected[level - 1];
    return i >= 0 ? m_lists[level - 1][i].name : std::string();
}

const std::string &TAddressEntry::Part(TypedPart part) const
{
    return m_parts[static_cast<int>(part)];
}

void TAddressEntry::Open(const IAddressRecord &record, const std::string &fullAddressField,
                         const std::string &kladrField)
{
    // Thrown before any state is touched, so a failed Open leaves the previous entry as it was.
    if (!m_binding.IsConnected())
        throw Error(kNoAddressDbText);
    // While this is set, Choose only records a selection and does not reset the levels below.
    m_loading = true;
    m_gni.clear();
    m_fullField = fullAddressField;
    m_kladrField = kladrField;
    m_hasFlat = record.HasField("a_Flat");
    try {
        const char *fields[] = {"kodreg", "kodrai", "kodtow", "kodnas", "koduli"};
        TAddressCodes wanted;
        for (int level = 1; level <= kLevels; ++level)
            codeOf(wanted, level) = fieldCode(record, fields[level - 1], level);
        m_codes = TAddressCodes();
        // The order is required: each level's list is queried with the codes that the select calls
        // of the levels above have just set.
        for (int level = 1; level <= kLevels; ++level) {
            refresh(level);
            select(level, codeOf(wanted, level));
        }
        const std::string date = lookups().LoadDate();
        m_caption = date.empty() ? std::string("Адрес КЛАДР (версия от ')")
                                 : "Адрес КЛАДР (версия от '" + date + "')";
    } catch (...) {
        m_loading = false;
        throw;
    }
    m_index = record.Text("a_index");
    m_parts[0] = record.Text("a_Home");
    m_parts[2] = record.Text("a_build");
    // a_korp holds the building part followed by "," and the structure; read
    // back as it is, confirming again would append the structure once more.
    std::string korp = record.Text("a_korp");
    const std::string build = Trimmed(m_parts[2]);
    // For example, with structure "1", a_korp "2,1" is cut back to "2". The size check keeps the
    // compare position at zero or above.
    if (!build.empty() && korp.size() > build.size() &&
        korp.compare(korp.size() - build.size() - 1, std::string::npos, "," + build) == 0)
        korp.resize(korp.size() - build.size() - 1);
    m_parts[1] = korp;
    m_parts[3] = m_hasFlat ? record.Text("a_Flat") : std::string();
    ComposeAddress();
    m_loading = false;
    notify();
}

void TAddressEntry::Choose(int level, int row)
{
    if (level < 1 || level > kLevels)
        return;
    const auto &rows = m_lists[level - 1];
    // A row outside the list means no row is chosen.
    m_selected[level - 1] = row >= 0 && row < static_cast<int>(rows.size()) ? row : -1;
    if (m_loading)
        return;
    const int chosen = m_selected[level - 1];
    setCode(level, chosen >= 0 ? codeOf(rows[chosen].codes, level) : std::string());
    // Every level below starts over on its empty first row.
    for (int below = level + 1; below <= kLevels; ++below) {
        // The zero code is set before the refresh, so each lower list is queried with the codes of
        // the levels above it. Row 0 is the list's empty first row.
        setCode(below, {});
        refresh(below);
        if (!m_lists[below - 1].empty())
            m_selected[below - 1] = 0;
    }
    // The postcode and every typed part belonged to the previous place, so all of them are
    // cleared.
    m_index.clear();
    for (auto &p : m_parts)
        p.clear();
    LookupIndex(level);
    // The house postcode lookup runs only for a settlement or street choice.
    if (level >= 4)
        LookupHouseIndex();
    ComposeAddress();
    notify();
}

bool TAddressEntry::SetPart(TypedPart part, const std::string &text)
{
    if (!AcceptsText(part, text))
        return false;
    m_parts[static_cast<int>(part)] = text;
    ComposeAddress();
    notify();
    return true;
}

void TAddressEntry::LeavePart(TypedPart part)
{
    if (part == TypedPart::House || part == TypedPart::Korpus) {
        LookupHouseIndex();
        notify();
    }
}

void TAddressEntry::reportLookupError(const std::exception &e)
{
    m_binding.Messages().show(std::string("При определении индекса возникла ошибка:\"") + e.what() +
                                  "\"",
                              kCaption, MsgIcon::Error);
}

void TAddressEntry::LookupIndex(int level)
{
    if (!m_binding.IsConnected())
        return;
    try {
        const TIndexAnswer a = lookups().IndexOf(level, m_codes);
        m_index = a.pindex;
        m_gni = a.gni;
    } catch (const std::exception &e) {
        reportLookupError(e);
    }
}

void TAddressEntry::LookupHouseIndex()
{
    if (!m_binding.IsConnected())
        return;
    // Blank codes of levels 2-5 become zero codes. The region code is left as it is.
    for (int level = 2; level <= kLevels; ++level)
        if (Trimmed(codeOf(m_codes, level)).empty())
            codeOf(m_codes, level) = zeroCode(level);
    const std::string &house = m_parts[0];
    // Without a house, or without a region code (empty or "00"), nothing is looked up.
    if (Trimmed(house).empty() || m_codes.reg.empty() || m_codes.reg == "00")
        return;
    // The house text is used untrimmed. For example, house "12", building part " 2" and structure
    // "1" give "12к2стр1".
    std::string dom = house;
    if (const std::string k = Trimmed(m_parts[1]); !k.empty())
        dom += "к" + k;
    if (const std::string s = Trimmed(m_parts[2]); !s.empty())
        dom += "стр" + s;
    std::string found;
    try {
        found = lookups().HouseIndex(m_codes, dom);
    } catch (const std::exception &e) {
        reportLookupError(e);
        return;
    }
    // "-1" means the lookup returned no row. An empty or unchanged postcode also leaves m_index
    // alone.
    if (found == "-1" || found.empty() || found == m_index)
        return;
    // An empty postcode is filled silently; an existing one is replaced only after the user
    // answers Yes.
    if (m_index.empty() ||
        m_binding.Messages().show("Введённый почтовый индекс не соответствует данному "
                                  "адресу.\r\nИзменить индекс?",
                                  kCaption, MsgIcon::Question, MsgButtons::YesNo) == MsgResult::Yes)
        m_index = found;
}

void TAddressEntry::ComposeAddress()
{
    m_kladr = KladrCode(m_codes);
    // A blank text gives an empty piece; otherwise the trimmed text gets its prefix.
    auto part = [](const char *prefix, const std::string &text) {
        const std::string t = Trimmed(text);
        return t.empty() ? std::string() : prefix + t;
    };
    const std::string house = part(", дом ", m_parts[0]);
    const std::string korpus = part(", к. ", m_parts[1]);
    const std::string build = part(", стр. ", m_parts[2]);
    const std::string flat = part(", кв. ", m_parts[3]);
    std::string places;
    for (int level = 1; level <= kLevels; ++level)
        places += part(", ", Shown(level));
    // When the caller names its own full-address field, the text holds no country and no postcode.
    if (!m_fullField.empty())
        m_address = places + house + korpus + build + flat;
    else
        m_address = "Россия" + part(", ", m_index) + places + house + korpus + build + flat;
}

void TAddressEntry::Write(IAddressRecord &record) const
{
    // Without a caller field name, the fixed names "ADDRES_CODE_KLADR" and "ADDRESs" are used.
    const std::string kladrField =
        m_fullField.empty() ? std::string("ADDRES_CODE_KLADR") : m_kladrField;
    const std::string fullField = m_fullField.empty() ? std::string("ADDRESs") : m_fullField;
    // a_korp stores the building part, then "," and the structure. This is the form that Open
    // strips back.
    const std::vector<std::pair<std::string, std::string>> values = {
        {"kodreg", m_codes.reg},
        {"kodrai", m_codes.rai},
        {"kodtow", m_codes.tow},
        {"kodnas", m_codes.nas},
        {"koduli", m_codes.uli},
        {"a_index", m_index},
        {"a_country", "Россия"},
        {"a_region", Shown(1)},
        {"a_area", Shown(2)},
        {"a_City", Shown(3)},
        {"a_settlement", Shown(4)},
        {"a_Street", Shown(5)},
        {"a_Home", m_parts[0]},
        {"a_korp", Trimmed(m_parts[1]) +
                       (Trimmed(m_parts[2]).empty() ? std::string() : "," + Trimmed(m_parts[2]))},
        {"a_build", m_parts[2]},
        {kladrField, m_kladr},
        {fullField, m_address},
    };
    // A record without one of these fields is refused before anything is written.
    for (const auto &[name, value] : values)
        if (!record.HasField(name))
            throw Error("Поле '" + name + "' не найдено");
    // Edit runs only after every required field has been found, so a refused record is left
    // untouched.
    record.Edit();
    for (const auto &[name, value] : values)
        record.SetText(name, value);
    // gni and a_Flat are written only when the record has them.
    if (record.HasField("gni"))
        record.SetText("gni", m_gni);
    if (record.HasField("a_Flat"))
        record.SetText("a_Flat", m_parts[3]);
}

void TAddressEntry::Close()
{
    // Codes, parts, postcode and texts are kept; only the lists and the selections are emptied.
    for (auto &l : m_lists)
        l.clear();
    m_selected.fill(-1);
}

} // namespace lx::address
