#pragma once
// What the command module needs to know about the open certificate editor:
// the register commands are offered only while it shows its list.

#include <QString>

namespace lx::ui {

// Key of the certificate editor in the window registry.
inline const QString kCertificateEditorKey = QStringLiteral("TfrmHL");

class ICertificateEditorView
{
public:
    virtual ~ICertificateEditorView() = default;
    // True while the editor shows its edit panel instead of its list.
    virtual bool ShowsEditPanel() const = 0;
};

} // namespace lx::ui
