// A receipt after decryption: the input is the plain text of the enveloped
// message (the fund's signed message, or anything else), encrypted here for
// the institution so that the reader decrypts it and reads what is inside.
#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/receipt_parties.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    (void)lx::fuzz::receiptParties();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const lx::fuzz::ReceiptParties &p = lx::fuzz::receiptParties();
    // As the program's own envelope: the GOST key transport needs its context
    // at once and must know the content cipher.
    const EVP_CIPHER *cipher = EVP_get_cipherbyname("gost89");
    LX_FUZZ_CHECK(cipher != nullptr);
    CMS_ContentInfo *env = CMS_EnvelopedData_create(cipher);
    LX_FUZZ_CHECK(env != nullptr);
    CMS_RecipientInfo *ri = CMS_add1_recipient_cert(env, p.institution.cert.x509(), CMS_KEY_PARAM);
    EVP_PKEY_CTX *ctx = ri ? CMS_RecipientInfo_get0_pkey_ctx(ri) : nullptr;
    LX_FUZZ_CHECK(ctx != nullptr);
    const int set =
        EVP_PKEY_CTX_ctrl(ctx, -1, -1, EVP_PKEY_CTRL_CIPHER, EVP_CIPHER_get_nid(cipher), nullptr);
    LX_FUZZ_CHECK(set > 0 || set == -2);
    BIO *plain = BIO_new_mem_buf(data, static_cast<int>(size));
    LX_FUZZ_CHECK(CMS_final(env, plain, nullptr, CMS_BINARY) == 1);
    BIO_free(plain);
    unsigned char *der = nullptr;
    const int len = i2d_CMS_ContentInfo(env, &der);
    CMS_ContentInfo_free(env);
    LX_FUZZ_CHECK(len > 0);
    std::FILE *in = fmemopen(der, static_cast<std::size_t>(len), "rb");
    LX_FUZZ_CHECK(in != nullptr);
    lx::fuzz::readReceipt(in);
    std::fclose(in);
    OPENSSL_free(der);
    return 0;
}
