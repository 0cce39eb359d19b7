#include "gateway/document_kind.h"

#include <libxml/xmlreader.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <memory>

namespace lx::gateway {

namespace {

constexpr std::array<DocumentKind, 4> kKinds = {{
    {"F4AREPORT", "e4a", "Форма 4а", "Ф4А"},
    {"F4REPORT", "ef4", "Форма 4", "Ф4"},
    {"ROWSET", "esl", "Реестр пособий", "РП"},
    {"LPU", "eln", "Реестр листков нетрудоспособности", "РЛН"},
}};

struct ReaderFree
{
    void operator()(xmlTextReaderPtr r) const { xmlFreeTextReader(r); }
};

// Keeps the first well-formedness error for the message instead of libxml2's
// own printing. Lesser errors (an entity a DTD that is never loaded would
// declare) leave the document readable.
void firstError(void *context, xmlErrorPtr error)
{
    auto *text = static_cast<std::string *>(context);
    if (!text->empty() || !error || error->level != XML_ERR_FATAL)
        return;
    std::string message = error->message ? error->message : "";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    *text = "строка " + std::to_string(error->line) + ": " + message;
}

} // namespace

std::optional<DocumentKind> kindOfRoot(const std::string &rootName)
{
    for (const auto &k : kKinds)
        if (rootName.find(k.marker) != std::string::npos)
            return k;
    return std::nullopt;
}

std::optional<DocumentKind> kindOfExtension(const std::string &ext)
{
    std::string e = ext;
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const auto &k : kKinds)
        if (e == k.ext)
            return k;
    return std::nullopt;
}

std::string outputNameFor(const std::string &fileIn, const std::string &ext)
{
    std::filesystem::path p(fileIn);
    p.replace_extension("." + ext);
    return p.string();
}

Recognition RecognizeDocument(const std::string &fileIn, const std::string &fileOut)
{
    Recognition r;
    r.fileOut = fileOut;
    // A damaged file must never be signed and sent, so the whole file is read,
    // not just its root. Nothing is fetched: no network, no external DTD, and
    // entities are not substituted.
    std::unique_ptr<xmlTextReader, ReaderFree> reader(xmlReaderForFile(
        fileIn.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!reader) {
        r.error = "Ошибка открытия файла: Не удалось открыть файл \"" + fileIn + "\".";
        return r;
    }
    std::string error;
    xmlTextReaderSetStructuredErrorHandler(reader.get(), firstError, &error);
    std::string root;
    int rc = 0;
    while ((rc = xmlTextReaderRead(reader.get())) == 1) {
        if (root.empty() && xmlTextReaderNodeType(reader.get()) == XML_READER_TYPE_ELEMENT) {
            const xmlChar *name = xmlTextReaderConstName(reader.get());
            root = name ? reinterpret_cast<const char *>(name) : "";
        }
    }
    if (rc != 0 || !error.empty() || root.empty()) {
        r.error = "Ошибка открытия файла: Файл \"" + fileIn +
                  "\" поврежден или не является XML-документом" +
                  (error.empty() ? std::string(".") : " (" + error + ").");
        return r;
    }
    r.kind = kindOfRoot(root);
    if (!r.kind) {
        r.error = "Ошибка открытия файла: XML-файл содержит неизвестные данные. Невозможно "
                  "определить вид документа";
        return r;
    }
    if (fileOut.find(".esr") == std::string::npos)
        r.fileOut = outputNameFor(fileIn, r.kind->ext);
    return r;
}

} // namespace lx::gateway
