#pragma once
// The institution (recipient of receipts) and the fund (their signer) for the
// receipt targets, made once per process, and a receipt job set up as the
// program's: the institution's key unlocks, the fund's certificate is the
// installed signer.
#include "certstore/gost_engine.h"
#include "gateway/cms_stream.h"
#include "test_pki.h"

#include <openssl/cms.h>
#include <openssl/err.h>

#include <cstdio>
#include <memory>

namespace lx::fuzz {

struct ReceiptParties
{
    lx::testing::Party institution;
    lx::testing::Party fund;
};

inline const ReceiptParties &receiptParties()
{
    static const ReceiptParties parties = [] {
        lx::crypto::requireGostEngine();
        lx::testing::CertSpec inst;
        inst.subject = {{"CN", "Institution"}};
        lx::testing::CertSpec fund;
        fund.subject = {{"CN", "Fund"}};
        fund.serial = {0x02};
        return ReceiptParties{lx::testing::makeParty(inst, nullptr),
                              lx::testing::makeParty(fund, nullptr)};
    }();
    return parties;
}

// Runs the receipt reader over the bytes of a receipt; the output goes nowhere.
inline void readReceipt(std::FILE *input)
{
    const ReceiptParties &p = receiptParties();
    lx::gateway::ReceiptJob job;
    job.input = input;
    job.unlock = [&](CMS_ContentInfo *env) {
        STACK_OF(CMS_RecipientInfo) *ris = CMS_get0_RecipientInfos(env);
        for (int i = 0; ris && i < sk_CMS_RecipientInfo_num(ris); ++i) {
            CMS_RecipientInfo *ri = sk_CMS_RecipientInfo_value(ris, i);
            if (CMS_RecipientInfo_type(ri) == CMS_RECIPINFO_TRANS &&
                CMS_RecipientInfo_ktri_cert_cmp(ri, p.institution.cert.x509()) == 0 &&
                CMS_decrypt_set1_pkey_and_peer(env, p.institution.key.get(),
                                               p.institution.cert.x509(), nullptr) == 1)
                return true;
        }
        return false;
    };
    job.findSigner = [&](CMS_SignerInfo *si) -> X509 * {
        return CMS_SignerInfo_cert_cmp(si, p.fund.cert.x509()) == 0 ? p.fund.cert.x509() : nullptr;
    };
    job.trust = [](X509 *, CMS_SignerInfo *) { return std::string(); };
    std::FILE *out = nullptr;
    job.openOutput = [&] { return out = std::fopen("/dev/null", "wb"); };
    try {
        lx::gateway::decryptAndVerify(job);
    } catch (const lx::gateway::StreamFailure &) {
    }
    if (out)
        std::fclose(out);
    ERR_clear_error();
}

} // namespace lx::fuzz
