#include "exchange/soap_request.h"

#include "common/errors.h"
#include "exchange/register_xml.h"
#include "exchange/soap_contract.h"

namespace lx::soap {

namespace {

class Writer
{
public:
    Writer(std::string &out, const CertificateRecord &r) : m_out(out), m_r(r) {}

    void element(std::string_view name, std::string_view value)
    {
        m_out += "<jns0:";
        m_out += name;
        m_out += '>';
        m_out += value;
        m_out += "</jns0:";
        m_out += name;
        m_out += '>';
    }

    // T: the column's text, escaped; nothing when empty.
    void text(Col c)
    {
        const std::string v = m_r.text(c);
        if (!v.empty())
            element(ColumnOf(c).name, EscapeXml(v));
    }
    // D: "yyyy-mm-dd"; nothing when the column holds no date.
    void date(Col c)
    {
        if (const auto d = m_r.date(c))
            element(ColumnOf(c).name, XmlDate(*d));
    }
    // C: the prefix and the stored code.
    void code(Col c, std::string_view prefix)
    {
        const std::string v = m_r.text(c);
        if (!v.empty())
            element(ColumnOf(c).name, std::string(prefix) + EscapeXml(v));
    }
    // The disability group is stored as a number (0: none); the service's
    // literals carry two digits (IG01).
    void group(Col c)
    {
        const std::int64_t g = m_r.integer(c);
        if (g > 0)
            element(ColumnOf(c).name, std::string(g < 10 ? "IG0" : "IG") + std::to_string(g));
    }
    // The age in years when above 0, else the age in months.
    void age(Col years, Col months) { text(m_r.integer(years) > 0 ? years : months); }
    // The eight fields of one period of treatment.
    void treatment(Col dt1)
    {
        const int first = static_cast<int>(dt1);
        date(dt1);
        date(static_cast<Col>(first + 1));
        for (int i = 2; i < 8; ++i)
            text(static_cast<Col>(first + i));
    }

private:
    std::string &m_out;
    const CertificateRecord &m_r;
};

} // namespace

std::string ComposeRequest(const CertificateRecord &r, std::string_view opName,
                           const ComposeOptions &options)
{
    // The operation names an element: only the three calls of the service.
    if (!SendableOperation(opName))
        throw Error("Неизвестная операция сервиса ЛН: \"" + std::string(opName) + "\"");
    const std::string op = options.debug ? "createLn" : std::string(opName);
    const std::string jns0 = "xmlns:jns0=\"" + EscapeRegisterAttribute(options.namespaceUri) + "\"";
    std::string out;
    out.reserve(4096);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    if (options.debug) {
        out += "<soap-env:Envelope xmlns:soap-env=\"" + std::string(kSoapEnvelopeNs) + "\">";
        out += "<soap-env:Body>";
        out += "<jns0:createLn " + jns0 + "><arg0><jns0:message>";
    } else {
        out += "<soap-env:Envelope xmlns:soap-env=\"" + std::string(kSoapEnvelopeNs) + "\"";
        out += " xmlns:xsi=\"" + std::string(kXsiNs) + "\"";
        out += "\txmlns:wsu=\"" + std::string(kWsuNs) + "\">";
        out += "<soap-env:Body " + jns0 + " wsu:Id=\"" + kBodyId + "\">";
        out += "<jns0:" + op + " " + jns0 + ">";
        out += "<arg0 " + jns0 + ">";
        out += "<jns0:message " + jns0 + ">";
    }

    Writer w(out, r);
    for (Col c : {Col::SURNAME, Col::NAME, Col::PATRONIMIC, Col::EMPLOYER, Col::EMPL_FLAG,
                  Col::PREV_LN_CODE, Col::PRIMARY_FLAG, Col::DUPLICATE_FLAG})
        w.text(c);
    w.date(Col::LN_DATE);
    w.text(Col::LPU_NAME);
    w.text(Col::LPU_ADDRESS);
    // A certificate without a number gets its number from the service.
    if (!IsUnnumbered(r.text(Col::LN_CODE)))
        w.text(Col::LN_CODE);
    w.text(Col::LPU_OGRN);
    w.date(Col::BIRTHDAY);
    switch (r.integer(Col::GENDER)) {
    case 0:
        w.element("GENDER", "G01");
        break;
    case 1:
        w.element("GENDER", "G02");
        break;
    default:
        break;
    }
    w.code(Col::REASON1, "R");
    // The additional cause has its own enumeration in the contract, AR017 to
    // AR021: "R" would give R017, which the service's schema refuses.
    w.code(Col::REASON2, "AR");
    w.code(Col::REASON3, "R");
    w.text(Col::PARENT_CODE);
    w.date(Col::DATE1);
    w.date(Col::DATE2);
    w.text(Col::VOUCHER_NO);
    w.text(Col::VOUCHER_OGRN);
    w.age(Col::SERV1_AGE, Col::SERV1_MM);
    w.code(Col::SERV1_RELATION_CODE, "REL");
    w.text(Col::SERV1_FIO);
    w.age(Col::SERV2_AGE, Col::SERV2_MM);
    w.code(Col::SERV2_RELATION_CODE, "REL");
    w.text(Col::SERV2_FIO);
    if (!r.isNull(Col::PREGN12W_FLAG))
        w.element("PREGN12W_FLAG", r.text(Col::PREGN12W_FLAG));
    w.date(Col::HOSPITAL_DT1);
    w.date(Col::HOSPITAL_DT2);
    w.code(Col::HOSPITAL_BREACH_CODE, "BC");
    w.date(Col::HOSPITAL_BREACH_DT);
    w.date(Col::MSE_DT1);
    w.date(Col::MSE_DT2);
    w.date(Col::MSE_DT3);
    w.group(Col::MSE_INVALID_GROUP);
    w.code(Col::MSE_RESULT, "MSE");
    w.treatment(Col::TREAT1_DT1);
    w.treatment(Col::TREAT2_DT1);
    w.treatment(Col::TREAT3_DT1);
    w.date(Col::OTHER_STATE_DT);
    w.date(Col::RETURN_DATE_LPU);
    w.text(Col::NEXT_LN_CODE);

    if (options.debug) {
        out += "</jns0:message></arg0></jns0:createLn></soap-env:Body></soap-env:Envelope>";
    } else {
        out += "<jns0:LN_VERSION>1</jns0:LN_VERSION><jns0:LN_TEST>1</jns0:LN_TEST>";
        out += "</jns0:message></arg0></jns0:" + op + "></soap-env:Body></soap-env:Envelope>";
    }
    return out;
}

} // namespace lx::soap
