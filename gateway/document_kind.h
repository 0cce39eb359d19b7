#pragma once
// The four kinds of files the gateway sends, told apart by the name of the XML
// document's root element, and the output name proposed for a source file.

#include <optional>
#include <string>

namespace lx::gateway {

struct DocumentKind
{
    const char *marker;   // what the root element's name contains
    const char *ext;      // kind extension (EncExt), without dot
    const char *caption;  // shown in eKindDoc
    const char *listType; // the report list's "Тип"
};

// The first kind whose marker the name contains; none when no rule applies.
// "F4AREPORT" is tried before "F4REPORT" so that no future spelling of the Form
// 4a root that happens to contain the Form 4 marker is taken for Form 4.
std::optional<DocumentKind> kindOfRoot(const std::string &rootName);
// The kind whose extension (without dot, any letter case) this is.
std::optional<DocumentKind> kindOfExtension(const std::string &ext);

struct Recognition
{
    std::optional<DocumentKind> kind;
    std::string fileOut; // the proposed output name (unchanged without a kind)
    std::string error;   // the message box text after a failure
};

// Parses the whole file (no network, no external DTD, no entity substitution):
// a file that is not well-formed XML has no kind, with a message saying where
// it breaks. Proposes the output: fileIn with its extension replaced by the
// kind's, unless fileOut contains ".esr".
Recognition RecognizeDocument(const std::string &fileIn, const std::string &fileOut);

// fileIn with its extension replaced by "." + ext.
std::string outputNameFor(const std::string &fileIn, const std::string &ext);

} // namespace lx::gateway
