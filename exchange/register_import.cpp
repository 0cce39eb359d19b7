#include "exchange/register_import.h"

#include "certificates/editor_rules.h"
#include "common/errors.h"
#include "exchange/register_db.h"
#include "exchange/register_xml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <array>
#include <fstream>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace lx {

namespace fs = std::filesystem;

namespace {

const char *const kCaption = "Внимание";

struct DocFree
{
    void operator()(xmlDoc *d) const { xmlFreeDoc(d); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

std::string nodeName(const xmlNode *n)
{
    return reinterpret_cast<const char *>(n->name);
}

std::string nodeText(const xmlNode *n)
{
    xmlChar *c = xmlNodeGetContent(n);
    std::string s = c ? reinterpret_cast<const char *>(c) : "";
    xmlFree(c);
    return s;
}

const xmlNode *firstElement(const xmlNode *n)
{
    for (const xmlNode *c = n ? n->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            return c;
    return nullptr;
}

const xmlNode *nextElement(const xmlNode *n)
{
    for (const xmlNode *c = n->next; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            return c;
    return nullptr;
}

int depthOf(const xmlNode *n, int limit)
{
    int deepest = 0;
    for (const xmlNode *c = firstElement(n); c; c = nextElement(c)) {
        if (limit <= 0)
            return 1;
        deepest = std::max(deepest, 1 + depthOf(c, limit - 1));
        if (deepest > limit)
            break;
    }
    return deepest;
}

std::string readLimited(const fs::path &file)
{
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec)
        throw Error("Не удалось открыть файл " + file.string() + ": " + ec.message());
    if (size > kRegisterFileLimit)
        throw Error("Файл " + file.string() + " больше " +
                    std::to_string(kRegisterFileLimit / (1024 * 1024)) +
                    " МБ и не может быть реестром ЛН. Операция прервана.");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw Error("Не удалось открыть файл " + file.string());
    std::string data(static_cast<std::size_t>(size), '\0');
    in.read(data.data(), static_cast<std::streamsize>(data.size()));
    // The file may have grown since; what was read is all that counts.
    data.resize(static_cast<std::size_t>(in.gcount()));
    return data;
}

bool blank(const std::string &s)
{
    return s.find_first_not_of(" \t\r\n") == std::string::npos;
}

DocPtr parse(const std::string &data)
{
    if (blank(data))
        throw Error("Данных не найдено. Проверьте файл");
    // No DTD loading, no entity substitution, no network; libxml2's own
    // limits on names, text and nesting stay on (no XML_PARSE_HUGE).
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    DocPtr doc(xmlReadMemory(data.data(), static_cast<int>(data.size()), "register.xml", nullptr,
                             options));
    if (!doc) {
        const xmlError *e = xmlGetLastError();
        std::string why = e && e->message ? e->message : "";
        while (!why.empty() && (why.back() == '\n' || why.back() == '\r'))
            why.pop_back();
        throw Error("Файл не является корректным XML" + (why.empty() ? "" : ": " + why) +
                    ". Операция прервана.");
    }
    // A register file carries no DTD; one that does could point anywhere or
    // declare entities, so it is not read at all.
    if (doc->intSubset || doc->extSubset)
        throw Error("Файл содержит объявление DTD и не может быть реестром ЛН. Операция прервана.");
    return doc;
}

// The rows of ROWSET, each with its first child element; throws for a file
// of another shape before anything is changed.
std::vector<const xmlNode *> rowFields(const xmlNode *rowset)
{
    std::vector<const xmlNode *> rows;
    for (const xmlNode *row = firstElement(rowset); row; row = nextElement(row)) {
        const xmlNode *fields = firstElement(row);
        if (!fields)
            throw Error("В файле есть строка реестра без данных ЛН (элемент " + nodeName(row) +
                        " пуст). Операция прервана.");
        rows.push_back(fields);
    }
    return rows;
}

class Savepoint
{
public:
    explicit Savepoint(fb::Transaction &tr) : m_tr(tr)
    {
        fb::executeImmediate(m_tr, "SAVEPOINT LX_REGISTER_ROW");
    }
    ~Savepoint()
    {
        if (!m_done) {
            try {
                fb::executeImmediate(m_tr, "ROLLBACK TO SAVEPOINT LX_REGISTER_ROW");
                fb::executeImmediate(m_tr, "RELEASE SAVEPOINT LX_REGISTER_ROW");
            } catch (...) {
                // The caller's error is the one to report.
            }
        }
    }
    void release()
    {
        fb::executeImmediate(m_tr, "RELEASE SAVEPOINT LX_REGISTER_ROW");
        m_done = true;
    }

private:
    fb::Transaction &m_tr;
    bool m_done = false;
};

// The columns a register file carries, as the export writes them
// (RegisterRowBlock). The export leaves empty values out, so on a replaced
// certificate an absent element of these stands for an empty value. The two
// ages of a person cared for come one at a time and are seen to apart.
constexpr Col kRegisterColumns[] = {
    Col::SNILS,
    Col::SURNAME,
    Col::NAME,
    Col::PATRONIMIC,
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
    Col::SERV1_RELATION_CODE,
    Col::SERV1_FIO,
    Col::SERV2_RELATION_CODE,
    Col::SERV2_FIO,
    Col::PREGN12W_FLAG,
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

// A file's row: the columns it names, with their texts, in file order.
using RowValues = std::vector<std::pair<Col, std::string>>;

// The stored certificate with the file's row laid over it: the file's values
// where it has them, empty for the other columns it carries, and the stored
// values for every column it does not carry.
void layOver(CertificateRecord &stored, const RowValues &values)
{
    std::array<bool, kCertificateColumnCount> present{};
    for (const auto &[col, text] : values)
        present[static_cast<std::size_t>(col)] = true;
    const auto has = [&present](Col c) { return present[static_cast<std::size_t>(c)]; };
    for (Col c : kRegisterColumns)
        if (!has(c))
            stored.setNull(c);
    // The export writes the age in years when it is above 0, else the age in
    // months: without the years the file says they are not above 0, and with
    // them it cannot carry the months.
    for (const auto &[years, months] :
         {std::pair{Col::SERV1_AGE, Col::SERV1_MM}, std::pair{Col::SERV2_AGE, Col::SERV2_MM}}) {
        if (!has(years) && stored.integer(years) > 0)
            stored.setNull(years);
        if (!has(years) && !has(months))
            stored.setNull(months);
    }
    for (const auto &[col, text] : values)
        stored.setFromText(col, text);
}

} // namespace

std::string ImportDoneMessage(const RegisterImportResult &result)
{
    return "Загрузка завершена\r\nДобавлено ЛН: " + std::to_string(result.added) +
           "\r\nЗаменено ЛН: " + std::to_string(result.replaced);
}

std::string UnknownElementQuestion(const std::string &element)
{
    return "Поле" + element + "в БД не найдено. Прервать загрузку?";
}

RegisterFileContent ReadRegisterContent(const std::string &data)
{
    const DocPtr doc = parse(data);
    const xmlNode *root = xmlDocGetRootElement(doc.get());
    if (!root)
        throw Error("Данных не найдено. Проверьте файл");
    if (depthOf(root, kRegisterDepthLimit) >= kRegisterDepthLimit)
        throw Error("Элементы файла вложены глубже " + std::to_string(kRegisterDepthLimit) +
                    " уровней: это не реестр ЛН. Операция прервана.");

    const xmlNode *rowset = nullptr;
    for (const xmlNode *c = firstElement(root); c && !rowset; c = nextElement(c))
        if (nodeName(c) == "ROWSET")
            rowset = c;
    if (!rowset)
        throw Error("В файле нет элемента ROWSET. Операция прервана.");

    RegisterFileContent content;
    if (xmlChar *a = xmlGetProp(rowset, BAD_CAST "LPU_OGRN")) {
        content.lpuOgrn = reinterpret_cast<const char *>(a);
        xmlFree(a);
    }
    for (const xmlNode *fields : rowFields(rowset)) {
        auto &row = content.rows.emplace_back();
        for (const xmlNode *e = firstElement(fields); e; e = nextElement(e))
            row.emplace_back(nodeName(e), nodeText(e));
    }
    return content;
}

RegisterImportResult LoadRegisterFile(CertificateRepository &repo, const fs::path &file,
                                      const RegisterImportOptions &options, IMessages &messages)
{
    const RegisterFileContent content = ReadRegisterContent(readLimited(file));
    fb::Transaction &tr = repo.transaction();
    const FieldRow lpu = ReadLpuRow(tr, options.lpuId);
    const std::string ours = FieldText(lpu, "LPU_OGRN");
    if (content.lpuOgrn != ours)
        throw Error("Не совпадают ОГРН. У Вашего ЛПУ " + ours + " в файле " + content.lpuOgrn +
                    ". Операция прервана.");

    RegisterImportResult result;
    for (const auto &fields : content.rows) {
        RowValues values;
        for (const auto &[name, text] : fields) {
            const auto col = FindCertificateColumn(name);
            if (!col) {
                if (name == "LN_VERSION")
                    continue;
                if (messages.show(UnknownElementQuestion(name), kCaption, MsgIcon::Question,
                                  MsgButtons::YesNo) == MsgResult::Yes) {
                    result.aborted = true;
                    return result;
                }
                continue;
            }
            // The database gives the key.
            if (*col == Col::ID)
                continue;
            values.emplace_back(*col, text);
        }
        CertificateRecord record;
        ApplyNewRecordDefaults(record, lpu, options.userId, options.userName);
        for (const auto &[col, text] : values)
            record.setFromText(col, text);

        // An empty or "б/н" number names no certificate in particular.
        const std::string lnCode = record.text(Col::LN_CODE);
        const std::vector<std::int64_t> stored = !lnCode.empty() && !IsUnnumbered(lnCode)
                                                     ? CertificateIdsByNumber(tr, lnCode)
                                                     : std::vector<std::int64_t>{};
        // The first stored certificate of the number is replaced in place and
        // keeps what the file does not carry; others of that number go.
        std::optional<CertificateRecord> current =
            stored.empty() ? std::nullopt : repo.Refresh(stored.front());
        const bool replacing = current.has_value();
        // The age for the reports follows the dates, as at every save; a
        // replaced certificate whose dates the file leaves as they were keeps
        // its own.
        bool datesChanged = true;
        if (replacing) {
            const CertificateRecord before = *current;
            layOver(*current, values);
            datesChanged = current->value(Col::LN_DATE) != before.value(Col::LN_DATE) ||
                           current->value(Col::BIRTHDAY) != before.value(Col::BIRTHDAY);
            if (options.userName.empty())
                current->setNull(Col::MODIFY_USER);
            else
                current->setText(Col::MODIFY_USER, options.userName);
            record = std::move(*current);
        }
        record.setInt(Col::IS_CLOSED, 1);
        if (datesChanged)
            record.updateAgeToRep();

        Savepoint row(tr);
        if (replacing) {
            for (std::size_t i = 1; i < stored.size(); ++i)
                repo.Delete(stored[i]);
            repo.Update(record, stored.front());
            ++result.replaced;
        } else {
            record.setInt(Col::ID, repo.NewId());
            repo.Insert(record);
            ++result.added;
        }
        row.release();
        ++result.loaded;
    }
    // Committed before it is told: the user (or another workstation) may act
    // on "Загрузка завершена" at once.
    if (options.commit)
        options.commit();
    else
        tr.commitRetaining();
    messages.show(ImportDoneMessage(result), kCaption, MsgIcon::Information);
    return result;
}

} // namespace lx
