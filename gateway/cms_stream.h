#pragma once
// The two messages of the gateway, made and read in one pass over the data:
//  - an enveloped-data message (GOST 28147-89 content encryption, the content key
//    transported to one recipient) whose content is the DER of a signed-data
//    message with one signer (GOST R 34.11-94 digest, GOST R 34.10-2001 signature,
//    the signer's certificate only, no attributes) around the input bytes;
//  - the same kind of message from the fund, decrypted, its signature checked and
//    its content written out as it is read.
// The output is DER with definite lengths: the lengths follow from the input size,
// which is known before the first byte is read, so nothing is held in memory.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;
typedef struct CMS_ContentInfo_st CMS_ContentInfo;
typedef struct CMS_SignerInfo_st CMS_SignerInfo;

namespace lx::gateway {

enum class StreamStage {
    ReadInput,   // the input file could not be read
    OpenOutput,  // the output file could not be created
    WriteOutput, // the output file could not be written
    Encrypt,     // signing or encryption failed
    Decrypt,     // the message is not an enveloped message for any key at hand
    FindSigner,  // no signed message inside, or its signer's certificate is not found
    Verify,      // the signer is not trusted or the signature does not hold
};

struct StreamFailure : std::runtime_error
{
    StreamFailure(StreamStage s, const std::string &systemText)
        : std::runtime_error(systemText), stage(s)
    {}
    StreamStage stage;
};

struct SignEncryptJob
{
    std::FILE *input = nullptr;
    std::uint64_t inputSize = 0;
    X509 *signer = nullptr;
    EVP_PKEY *key = nullptr;
    X509 *recipient = nullptr;
    // Called once, after everything that can fail without output has been done;
    // returns the file to write or nullptr (OpenOutput).
    std::function<std::FILE *()> openOutput;
};

// Throws StreamFailure. The output file is left to the caller to close or remove.
void signAndEncrypt(const SignEncryptJob &job);

struct ReceiptJob
{
    std::FILE *input = nullptr;
    // Given the enveloped message (content not yet read), sets the key of one of
    // its recipients (CMS_decrypt_set1_pkey_and_peer); false when none is at hand.
    std::function<bool(CMS_ContentInfo *)> unlock;
    // The signer's certificate for the signer information, or nullptr.
    std::function<X509 *(CMS_SignerInfo *)> findSigner;
    // Empty when the signer of the signer information is trusted; otherwise why not.
    std::function<std::string(X509 *signer, CMS_SignerInfo *si)> trust;
    std::function<std::FILE *()> openOutput;
};

// Throws StreamFailure; on success the signed content has been written to the output.
void decryptAndVerify(const ReceiptJob &job);

} // namespace lx::gateway
