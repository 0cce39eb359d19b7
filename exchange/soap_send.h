#pragma once
// Sending one certificate to the fund's web service and reading its answer:
// the HTTP POST of the envelope, the reading of a refusal or a success, and
// what the answer changes in the certificate (its number, its closed flag)
// before it is saved. The certificate window and lanerix-cli supply the
// record and the save.

#include "certificates/certificate_record.h"
#include "certificates/editor_rules.h"
#include "exchange/soap_contract.h"
#include "exchange/soap_signature.h"

#include <functional>
#include <string>

namespace lx {
class IMessages;
}

namespace lx::soap {

inline constexpr const char *kNoAnswer = "Отклик удаленного сервиса не получен";

// ---------------------------------------------------------------- transport

struct HttpAnswer
{
    long status = 0;
    std::string body;
};

// POSTs the envelope to the endpoint: "text/xml; charset=utf-8", an empty
// SOAPAction, https peers verified. A SOAP fault comes with status 500 and is
// an answer like any other; no connection, any other HTTP error or an answer
// too large throws lx::Error (a transport failure).
HttpAnswer PostEnvelope(const std::string &endpoint, const std::string &envelope);

// ---------------------------------------------------------------- the answer

enum class AnswerKind {
    Empty,   // nothing came back
    Refused, // an error with its errorCode inside "return"
    Created, // createLnResponse
    Updated, // updateLnResponse
    Closed,  // closeLnResponse
    Other,   // anything else, a SOAP fault among them
};

struct AnswerReading
{
    AnswerKind kind = AnswerKind::Empty;
    std::string lnCode;       // Created: between the LN_CODE tags
    std::string errorCode;    // Refused
    std::string errorMessage; // Refused
};

// Reads the answer: a refusal by its elements (FindRefusal; by the tags' text
// when the answer is not well-formed XML), the successes by the service's
// fixed prefix "ns2"; a missing tag gives an empty text.
AnswerReading ReadServiceAnswer(const std::string &answer);
// "Удаленный сервис вернул ошибку заполнения ЛН.\r\nОшибка № " + code + "\r\n" + message.
std::string RefusalMessage(const AnswerReading &reading);

// What the answer may change in the certificate being sent.
class IAnswerTarget
{
public:
    virtual ~IAnswerTarget() = default;
    virtual void SetLnCode(const std::string &code) = 0;
    virtual void SetClosed() = 0;
    // Saves the record (the window sets its applying flag meanwhile); false
    // when it was not saved (the checks ended in "Исправить").
    virtual bool Save() = 0;
    // Puts the record back into editing; called whatever happened.
    virtual void ResumeEditing() = 0;
};

// What the user is told when an accepted answer could not be saved: the
// fund's number, closed state or data stay in the form only. Empty for an
// answer that accepted nothing.
std::string NotStoredMessage(const AnswerReading &reading);

// RIOAfterExecute and the decoding after it: an empty answer throws kNoAnswer;
// a refusal shows its error box and saves nothing; otherwise the success is
// applied (a createLn answer without LN_CODE keeps the record's number) and
// told, and the record saved, or NotStoredMessage shown when it is not; the
// record goes back into editing in every case. A SOAP fault then throws its
// fault text. Returns the kind of answer.
AnswerKind ApplyAnswer(const std::string &answer, IAnswerTarget &target, IMessages &messages);

// ---------------------------------------------------------------- the whole send

// CSP, PROVIDERTYPE, DIGESTTYPE, ECP_EMAIL and ECP_ID of the institution's row
// (null numbers read as 0).
SigningSettings SigningSettingsOf(const FieldRow &lpu);

struct SendContext
{
    ServiceSettings service;
    SigningSettings signing;
    bool debug = false;
    // The text that went out (for the command line and tests).
    std::string *sentText = nullptr;
};

// Steps 4 and 5 of an online command after the checks: compose, sign, post,
// apply the answer. Failures before the answer throw with nothing changed.
AnswerKind SendCertificate(const CertificateRecord &record, const std::string &op,
                           const SendContext &context, TRequestSigner &signer,
                           IAnswerTarget &target, IMessages &messages);

} // namespace lx::soap
