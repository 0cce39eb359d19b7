#include "exchange/ui/soap_commands.h"

#include "app/command_line.h"
#include "app/session.h"
#include "certificates/ui/certificate_window.h"
#include "exchange/ui/wait_cursor.h"

#include <QObject>

namespace lx::ui {

namespace {

// The window's signer: its store is read at the first signing and kept for
// the window's life.
class TWindowSigner : public QObject
{
public:
    TWindowSigner(QObject *window, IMessages &messages, bool debug)
        : QObject(window), signer(messages, debug)
    {
        setObjectName(QStringLiteral("onlineSigner"));
    }
    soap::TRequestSigner signer;
};

// The answer lands in the record being edited; the applying flag keeps the
// window on its form while the record is saved and reopened.
class TEditorTarget : public soap::IAnswerTarget
{
public:
    explicit TEditorTarget(TCertificateEditor &editor) : m_editor(editor) {}
    void SetLnCode(const std::string &code) override
    {
        m_editor.SetField(Col::LN_CODE, fb::Value{code});
    }
    void SetClosed() override { m_editor.SetField(Col::IS_CLOSED, fb::Value{std::int64_t{1}}); }
    bool Save() override
    {
        m_editor.SetApplying(true);
        return m_editor.Post();
    }
    void ResumeEditing() override
    {
        m_editor.SetApplying(true);
        if (!m_editor.Editing())
            m_editor.Edit();
        m_editor.SetApplying(false);
    }

private:
    TCertificateEditor &m_editor;
};

} // namespace

void SendCertificateOnline(TfrmHL &window, TDM &dm, const std::string &op,
                           const soap::SendContext &context)
{
    auto *signer = window.findChild<TWindowSigner *>(QStringLiteral("onlineSigner"),
                                                     Qt::FindDirectChildrenOnly);
    if (!signer)
        signer = new TWindowSigner(&window, dm.Messages(), context.debug);
    TWaitCursor wait;
    TNormalCursorMessages messages(dm.Messages());
    TEditorTarget target(window.Editor());
    soap::SendCertificate(window.Editor().Record(), op, context, signer->signer, target, messages);
}

void BindOnlineSending(TDM &dm)
{
    TfrmHL::OnlineSender() = [&dm](TfrmHL &window, const std::string &op) {
        soap::SendContext context;
        context.service = soap::ReadServiceSettings();
        context.signing = soap::SigningSettingsOf(window.Editor().CurrentLpu());
        context.debug = DebugSwitch();
        SendCertificateOnline(window, dm, op, context);
    };
}

} // namespace lx::ui
