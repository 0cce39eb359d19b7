#pragma once
// The certificate window's online commands ("Новый ЛН", "Коррекция ЛН",
// "Закрытие ЛН" of the hidden "Электронный ЛН" menu): after the window's
// questions and checks, the record is composed, signed and sent under the
// hourglass, and the service's answer is applied to the record in editing.

#include "exchange/soap_send.h"

#include <string>

namespace lx {
class TDM;
}

namespace lx::ui {

class TfrmHL;

// Sends the window's record for op with the service settings of the
// installation and the signature settings of the current institution. Throws
// for what stops the command (signing, transport, an empty answer, a fault);
// the record stays in editing.
void SendCertificateOnline(TfrmHL &window, TDM &dm, const std::string &op,
                           const soap::SendContext &context);

// Makes every certificate window opened from now on send through
// SendCertificateOnline with the settings read at each command.
void BindOnlineSending(TDM &dm);

} // namespace lx::ui
