#pragma once
// The fund's certificate web service as plain types: the records with their
// required and optional fields, the enumerations (each with its first literal
// "EE"), the document-style XML of a record, the answers read back, and where
// the service lives (installation settings).

#include "fbdb/fbdb.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace lx::soap {

// ---------------------------------------------------------------- enumerations

// The first literal of every enumeration is written and read as "EE".
enum class genderCode { EE, G01, G02 };
enum class reasonCode {
    EE2,
    R01,
    R02,
    R03,
    R04,
    R05,
    R06,
    R07,
    R08,
    R09,
    R10,
    R11,
    R12,
    R13,
    R14,
    R15
};
enum class aReasonCode { EE3, AR017, AR018, AR019, AR020, AR021 };
enum class relCode { EE4, REL38, REL39, REL40, REL41, REL42 };
enum class breachCode { EE5, BC23, BC24, BC25, BC26, BC27, BC28 };
enum class invalidGroupCode { EE6, IG01, IG02, IG03 };
enum class mseRes { EE7, MSE31, MSE32, MSE33, MSE34, MSE35, MSE36, MSE37 };
enum class issuerCode { EE8, I01, I02, I03 };
enum class lnStatus { EE9, OPEN, CLOSE };

// The literals of an enumeration in order, as XML text.
template <class E> const std::vector<std::string_view> &EnumTexts();

template <class E> std::string_view ToXml(E value)
{
    return EnumTexts<E>().at(static_cast<std::size_t>(value));
}
// The literal of that XML text, none for a text the enumeration lacks.
template <class E> std::optional<E> FromXml(std::string_view text)
{
    const auto &texts = EnumTexts<E>();
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (texts[i] == text)
            return static_cast<E>(i);
    return std::nullopt;
}

// ---------------------------------------------------------------- records

// A required field is a plain value, always written; an optional one is
// written only when it has been assigned.
template <class T> using Required = T;
template <class T> using Optional = std::optional<T>;
using Date = fb::Date;

struct signBlock
{
    Optional<std::string> base64cert;
    Optional<std::string> base64sign;
    Required<std::int32_t> codeType = 0;
};

// X(member, XML name, type, presence) in the contract's order. The field NAME
// is held in NAME_ ("message" and "NAME" are taken in the original bindings).
#define LX_SOAP_MESSAGE_FIELDS(X)                                                                  \
    X(BATCH_NO, "BATCH_NO", std::string, Required)                                                 \
    X(SURNAME, "SURNAME", std::string, Required)                                                   \
    X(NAME_, "NAME", std::string, Required)                                                        \
    X(PATRONIMIC, "PATRONIMIC", std::string, Optional)                                             \
    X(EMPLOYER, "EMPLOYER", std::string, Optional)                                                 \
    X(EMPL_FLAG, "EMPL_FLAG", std::int32_t, Optional)                                              \
    X(EMPL_REG_NO, "EMPL_REG_NO", std::string, Optional)                                           \
    X(EMPL_SERVICE_FLAG, "EMPL_SERVICE_FLAG", std::int32_t, Optional)                              \
    X(LN_CODE, "LN_CODE", std::string, Optional)                                                   \
    X(PREV_LN_CODE, "PREV_LN_CODE", std::string, Optional)                                         \
    X(PRIMARY_FLAG, "PRIMARY_FLAG", std::int32_t, Optional)                                        \
    X(DUPLICATE_FLAG, "DUPLICATE_FLAG", std::int32_t, Optional)                                    \
    X(LN_DATE, "LN_DATE", Date, Optional)                                                          \
    X(LPU_NAME, "LPU_NAME", std::string, Optional)                                                 \
    X(LPU_ADDRESS, "LPU_ADDRESS", std::string, Optional)                                           \
    X(LPU_ADDRESS_KLADR, "LPU_ADDRESS_KLADR", std::string, Optional)                               \
    X(LPU_ADDR_A1, "LPU_ADDR_A1", std::string, Optional)                                           \
    X(LPU_ADDR_A2, "LPU_ADDR_A2", std::string, Optional)                                           \
    X(LPU_ADDR_A3, "LPU_ADDR_A3", std::string, Optional)                                           \
    X(LPU_ADDR_A4, "LPU_ADDR_A4", std::string, Optional)                                           \
    X(LPU_ADDR_A5, "LPU_ADDR_A5", std::string, Optional)                                           \
    X(LPU_ADDR_HOUSE, "LPU_ADDR_HOUSE", std::string, Optional)                                     \
    X(LPU_ADDR_BUILDING, "LPU_ADDR_BUILDING", std::string, Optional)                               \
    X(LPU_ADDR_FLAT, "LPU_ADDR_FLAT", std::string, Optional)                                       \
    X(LPU_ADDR_POST_INDEX, "LPU_ADDR_POST_INDEX", std::string, Optional)                           \
    X(LPU_OGRN, "LPU_OGRN", std::string, Optional)                                                 \
    X(BIRTHDAY, "BIRTHDAY", Date, Required)                                                        \
    X(GENDER, "GENDER", genderCode, Optional)                                                      \
    X(REASON1, "REASON1", reasonCode, Optional)                                                    \
    X(REASON2, "REASON2", aReasonCode, Optional)                                                   \
    X(REASON3, "REASON3", reasonCode, Optional)                                                    \
    X(PARENT_CODE, "PARENT_CODE", std::string, Optional)                                           \
    X(DATE1, "DATE1", Date, Optional)                                                              \
    X(DATE2, "DATE2", Date, Optional)                                                              \
    X(VOUCHER_FLAG, "VOUCHER_FLAG", std::int32_t, Optional)                                        \
    X(VOUCHER_NO, "VOUCHER_NO", std::string, Optional)                                             \
    X(VOUCHER_OGRN, "VOUCHER_OGRN", std::string, Optional)                                         \
    X(SERV1_AGE, "SERV1_AGE", std::int32_t, Optional)                                              \
    X(SERV1_MM, "SERV1_MM", std::int32_t, Optional)                                                \
    X(SERV1_RELATION_CODE, "SERV1_RELATION_CODE", relCode, Optional)                               \
    X(SERV1_FIO, "SERV1_FIO", std::string, Optional)                                               \
    X(SERV2_AGE, "SERV2_AGE", std::int32_t, Optional)                                              \
    X(SERV2_MM, "SERV2_MM", std::int32_t, Optional)                                                \
    X(SERV2_RELATION_CODE, "SERV2_RELATION_CODE", relCode, Optional)                               \
    X(SERV2_FIO, "SERV2_FIO", std::string, Optional)                                               \
    X(PREGN12W_FLAG, "PREGN12W_FLAG", std::int32_t, Optional)                                      \
    X(HOSPITAL_DT1, "HOSPITAL_DT1", Date, Optional)                                                \
    X(HOSPITAL_DT2, "HOSPITAL_DT2", Date, Optional)                                                \
    X(HOSPITAL_BREACH_CODE, "HOSPITAL_BREACH_CODE", breachCode, Optional)                          \
    X(HOSPITAL_BREACH_DT, "HOSPITAL_BREACH_DT", Date, Optional)                                    \
    X(MSE_DT1, "MSE_DT1", Date, Optional)                                                          \
    X(MSE_DT2, "MSE_DT2", Date, Optional)                                                          \
    X(MSE_DT3, "MSE_DT3", Date, Optional)                                                          \
    X(MSE_INVALID_GROUP, "MSE_INVALID_GROUP", invalidGroupCode, Optional)                          \
    X(MSE_RESULT, "MSE_RESULT", mseRes, Optional)                                                  \
    X(MSE_FLAG, "MSE_FLAG", std::int32_t, Optional)                                                \
    LX_SOAP_TREAT_FIELDS(X, TREAT1)                                                                \
    LX_SOAP_TREAT_FIELDS(X, TREAT2)                                                                \
    LX_SOAP_TREAT_FIELDS(X, TREAT3)                                                                \
    X(TREAT4_DT1, "TREAT4_DT1", Date, Optional)                                                    \
    X(TREAT4_DT2, "TREAT4_DT2", Date, Optional)                                                    \
    X(TREAT4_DOCTOR, "TREAT4_DOCTOR", std::string, Optional)                                       \
    X(TREAT1_ISSUER, "TREAT1_ISSUER", issuerCode, Optional)                                        \
    X(TREAT2_ISSUER, "TREAT2_ISSUER", issuerCode, Optional)                                        \
    X(TREAT3_ISSUER, "TREAT3_ISSUER", issuerCode, Optional)                                        \
    X(TREAT4_ISSUER, "TREAT4_ISSUER", issuerCode, Optional)                                        \
    X(OTHER_STATE_DT, "OTHER_STATE_DT", Date, Optional)                                            \
    X(RETURN_DATE_LPU, "RETURN_DATE_LPU", Date, Optional)                                          \
    X(NEXT_LN_CODE, "NEXT_LN_CODE", std::string, Optional)                                         \
    X(LN_VERSION, "LN_VERSION", std::int32_t, Required)                                            \
    X(LN_TEST, "LN_TEST", std::int32_t, Required)                                                  \
    X(LN_STATUS, "LN_STATUS", lnStatus, Optional)

// The eight fields of one period of treatment.
#define LX_SOAP_TREAT_FIELDS(X, P)                                                                 \
    X(P##_DT1, #P "_DT1", Date, Optional)                                                          \
    X(P##_DT2, #P "_DT2", Date, Optional)                                                          \
    X(P##_DOCTOR_ROLE, #P "_DOCTOR_ROLE", std::string, Optional)                                   \
    X(P##_DOCTOR, #P "_DOCTOR", std::string, Optional)                                             \
    X(P##_DOC_ID, #P "_DOC_ID", std::string, Optional)                                             \
    X(P##_DOCTOR2_ROLE, #P "_DOCTOR2_ROLE", std::string, Optional)                                 \
    X(P##_CHAIRMAN_VK, #P "_CHAIRMAN_VK", std::string, Optional)                                   \
    X(P##_DOC2_ID, #P "_DOC2_ID", std::string, Optional)

// The certificate as the contract carries it.
struct message_
{
#define LX_SOAP_MEMBER(member, xml, type, presence) presence<type> member{};
    LX_SOAP_MESSAGE_FIELDS(LX_SOAP_MEMBER)
#undef LX_SOAP_MEMBER
    bool operator==(const message_ &) const = default;
};
// The same fields under the same XML name: the one a request carries.
struct message_2 : message_
{
};

struct error
{
    Required<std::int64_t> errorCode = 0;
    Optional<std::string> errorMessage;
    bool operator==(const error &) const = default;
};

struct constantsDesc
{
    Optional<std::string> desc;
    Optional<std::string> valconst;
};

using Array_Of_signBlock = std::vector<signBlock>;
using Array_Of_constantsDesc = std::vector<constantsDesc>;
using Array_Of_string = std::vector<std::string>;
using Array_Of_message = std::vector<message_>;

struct baseRequest
{
    Optional<Array_Of_signBlock> sblocks;
    Optional<std::string> software;
    Optional<std::string> version;
};

struct request : baseRequest
{
    Optional<message_2> message;
    Optional<std::string> messageEx;
};

struct response : request
{
    Optional<lx::soap::error> error;
};

struct responseLns : baseRequest
{
    Optional<lx::soap::error> error;
    Optional<Array_Of_string> messageEx;
    Optional<Array_Of_message> messages;
};

// ---------------------------------------------------------------- the port type

// Port type VaskorLnV01, operations in their order.
enum class Operation { updateLn, getLns, createLn, closeLn, getConstants };
std::string_view OperationName(Operation op);
// Only the three the program sends: "createLn", "updateLn", "closeLn".
std::optional<Operation> SendableOperation(std::string_view name);

inline constexpr const char *kServiceName = "VaskorLnV01Service";
inline constexpr const char *kPortName = "VaskorLnV01Port";
inline constexpr const char *kEndpointPath = "/LN/VaskorLnV01Service";
inline constexpr const char *kDescriptionPath = "/LN/VaskorLnV01Service?wsdl";

// ---------------------------------------------------------------- XML

// Element text of a value: "&", "<" and ">" become references, CR "&#13;";
// control characters XML cannot carry are left out.
std::string EscapeXml(std::string_view value);
// "yyyy-mm-dd".
std::string XmlDate(const Date &d);

// The record's fields as elements with the prefix (e.g. "jns0:"), in order;
// optional fields only when assigned. Values are UTF-8.
std::string WriteFields(const message_ &m, std::string_view prefix);
std::string WriteFields(const error &e, std::string_view prefix);
std::string WriteFields(const signBlock &s, std::string_view prefix);
// A request's fields; the message is written inside "<prefix message>".
std::string WriteFields(const request &r, std::string_view prefix);

// The document-style body of a call: "<prefix op xmlns:…><arg0>" + fields +
// "</arg0></prefix op>".
std::string WriteCall(Operation op, const request &r, const std::string &namespaceUri);

// What the service answered, read by element names whatever their prefixes.
struct Answer
{
    // The name of the body's first element without its prefix ("createLnResponse",
    // "Fault"); empty when the body is missing or empty.
    std::string element;
    std::optional<response> result; // the "return" element of a response
    // A SOAP fault's faultcode and faultstring.
    std::optional<std::string> faultCode, faultString;
};
// Throws lx::Error when the text is not well-formed XML.
Answer ReadAnswer(std::string_view xml);
// The fields of a "message" element (or any element holding them).
message_ ReadMessage(std::string_view xml);

// The service's refusal: an "error" element holding an "errorCode" anywhere
// inside a "return" element, wherever it stands among the record's fields
// (the response record puts it after "message" and "messageEx"). The texts
// are decoded. None when the answer holds no such element; throws lx::Error
// when the text is not well-formed XML.
struct Refusal
{
    std::string errorCode;
    std::string errorMessage;
};
std::optional<Refusal> FindRefusal(std::string_view xml);

// ---------------------------------------------------------------- settings

// Where the service lives: the host with its scheme (and a port when not the
// default), e.g. "https://ln.vaskor-rf.example", and the service namespace.
// Values "LnServiceHost" and "LnServiceNamespace" under the program's main key.
struct ServiceSettings
{
    std::string host;
    std::string namespaceUri;
    // host + kEndpointPath; throws lx::Error when the host is not http(s).
    std::string endpoint() const;
    std::string description() const;
};
inline constexpr const char *kHostValue = "LnServiceHost";
inline constexpr const char *kNamespaceValue = "LnServiceNamespace";
inline constexpr const char *kDefaultHost = "https://ln.vaskor-rf.example";
inline constexpr const char *kDefaultNamespace = "http://ln.vaskor-rf.example/";
ServiceSettings ReadServiceSettings();
void WriteServiceSettings(const ServiceSettings &settings);

} // namespace lx::soap
