/*
 * Decodes a receipt page's bytes into text for the read-only viewer, and refuses every resource
 * the page names.
 */
#include "gateway/ui/receipt_browser.h"

#include "encoding/encoding.h"
#include "gateway/receipt_view.h"

#include <QStringDecoder>

namespace lx::gateway::ui {

TReceiptBrowser::TReceiptBrowser(QWidget *parent) : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("WebBrowser1"));
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

void TReceiptBrowser::ShowHtml(const std::string &bytes)
{
    if (bytes.empty()) {
        clear();
        return;
    }
    const QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QString text;
    if (pageIsUtf8(bytes)) {
        text = QString::fromUtf8(data);
    } else if (data.contains("charset")) {
        QStringDecoder decoder = QStringDecoder::decoderForHtml(data);
        text = decoder.isValid() ? decoder.decode(data) : QString::fromUtf8(data);
    } else {
        // No code page named: UTF-8 when the bytes are, else the fund's Windows-1251.
        QStringDecoder utf8(QStringDecoder::Utf8);
        text = utf8.decode(data);
        if (utf8.hasError())
            text = QString::fromStdString(enc::cp1251ToUtf8(bytes));
    }
    setHtml(text);
}

// Returning an empty value for every image, style sheet or other resource means nothing the page
// references is ever loaded.
QVariant TReceiptBrowser::loadResource(int, const QUrl &)
{
    return {};
}

} // namespace lx::gateway::ui
