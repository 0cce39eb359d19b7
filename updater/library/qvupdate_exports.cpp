// The three exports of the QVUpdate library, and the window support that the
// library's contexts use when the process runs a window system.

#include "common/qt_translations.h"
#include "updater/qvupdate_api.h"
#include "updater/qvupdate_db.h"
#include "updater/ui/update_window.h"

#include <QApplication>
#include <QMessageBox>

#include <memory>
#include <stdexcept>

namespace {

using namespace lx;
using namespace lx::upd;

// Only a QApplication, not a bare QCoreApplication, can show widgets. Every window and dialog path
// checks this first.
bool HasWidgets()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

class QtMessages : public IMessages
{
public:
    // Answers with Qt message boxes. YesNoCancel is shown with only Yes and No buttons.
    MsgResult show(const std::string &text, const std::string &caption, MsgIcon icon,
                   MsgButtons buttons) override
    {
        QString t = QString::fromUtf8(text.c_str());
        // Qt treats a lone '\r' as text, so line breaks are normalized to '\n'.
        t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QMessageBox box;
        box.setWindowTitle(QString::fromUtf8(caption.c_str()));
        box.setText(t);
        switch (icon) {
        case MsgIcon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case MsgIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MsgIcon::None:
            break;
        }
        const bool yesNo = buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel;
        box.setStandardButtons(yesNo ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok);
        const int r = box.exec();
        if (!yesNo)
            return MsgResult::Ok;
        // Any result other than Yes, including closing the box, counts as No.
        return r == QMessageBox::Yes ? MsgResult::Yes : MsgResult::No;
    }
    // This implementation never offers a secret prompt; it always answers nullopt.
    std::optional<std::string> askSecret(const std::string &, const std::string &) override
    {
        return std::nullopt;
    }
};

// Returns null when no widgets are available, so the engine runs without a view.
std::unique_ptr<IUpdateWindow> CreateWindow(UpdateEngine &engine)
{
    if (!HasWidgets())
        return nullptr;
    // The program has loaded them already; the wizard on its own has not.
    LoadQtTranslations(*QCoreApplication::instance());
    return std::make_unique<TfrmUpdate>(engine);
}

IMessages *OwnMessages()
{
    // The instance is static so the pointer handed out stays valid for the life of the process.
    static QtMessages messages;
    if (!HasWidgets())
        return nullptr;
    LoadQtTranslations(*QCoreApplication::instance());
    return &messages;
}

// Registers both callbacks process-wide. It must run before TqvUpdateDB::Create, whose constructor
// reads them.
void InstallWindowSupport()
{
    SetWindowSupport({&CreateWindow, &OwnMessages});
}

} // namespace

QVUPDATE_EXPORT void QVUpdate_GetInterface(qv::IqvUpdateDB **intf)
{
    if (!intf)
        return;
    InstallWindowSupport();
    // The host receives the single reference taken here and must Release it. Host mode is switched
    // on before the interface is handed out.
    TqvUpdateDB *db = TqvUpdateDB::Create();
    db->AddRef();
    db->SetHostMode(true);
    *intf = db;
}

QVUPDATE_EXPORT void QVUpdate_RunStandalone()
{
    // Run on its own, the library brings its own application object.
    std::unique_ptr<QApplication> app;
    if (!QCoreApplication::instance()) {
        // QApplication keeps references to argc and argv, so they are static and outlive the
        // application object.
        static int argc = 1;
        static char name[] = "qvupdate";
        static char *argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
    }
    InstallWindowSupport();
    TqvUpdateDB *db = TqvUpdateDB::Create();
    db->AddRef();
    db->SetHostMode(false);
    try {
        db->Execute();
    } catch (const std::exception &e) {
        OwnMessages()->show(e.what(), kApplicationTitle, MsgIcon::Error, MsgButtons::Ok);
    }
    db->Release();
}

// Lets a host compare interface versions before asking for the interface.
QVUPDATE_EXPORT std::int32_t QVUpdate_GetVersion()
{
    return qv::kInterfaceVersion;
}
