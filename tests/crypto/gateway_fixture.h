#pragma once
// Stores in a temporary folder with a test authority, the institution (its key in
// "My") and the fund (in "AddressBook"), and the operations writing to a status list.

#include "certstore/cert_store.h"
#include "common/errors.h"
#include "common/messages.h"
#include "gateway/certificate_lookup.h"
#include "gateway/crypto_operations.h"
#include "test_pki.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace lx::testing {

inline CertSpec spec(const std::string &cn, std::vector<unsigned char> serial,
                     const std::string &org = "ГБУЗ Больница")
{
    CertSpec s;
    s.subject = {{"CN", cn}, {"O", org}};
    s.serial = std::move(serial);
    return s;
}

class GatewayFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        CertSpec caSpec = spec("Тестовый УЦ", {0x10}, "Test CA");
        caSpec.ca = true;
        s_ca = std::make_unique<Party>(makeParty(caSpec, nullptr));
        s_inst =
            std::make_unique<Party>(makeParty(spec("Иванов И.И.", {0x00, 0xA1, 0x05}), s_ca.get()));
        s_fund = std::make_unique<Party>(
            makeParty(spec("Уполномоченное лицо", {0x7F, 0x02}, "Vaskor"), s_ca.get()));
    }
    static void TearDownTestSuite()
    {
        s_ca.reset();
        s_inst.reset();
        s_fund.reset();
    }

    void SetUp() override { setenv("LANERIX_CERTSTORE_DIR", (dir / "stores").c_str(), 1); }

    // Puts the party's certificate (and key) into a store; returns the reference to it.
    gateway::CertificateReference install(int store, const Party &p, bool withKey,
                                          const std::string &passphrase = {})
    {
        std::optional<std::filesystem::path> keyFile;
        if (withKey) {
            keyFile = dir / ("key-" + p.cert.thumbprint() + ".pem");
            writeFile(*keyFile, pemKey(p.key.get(), passphrase));
        }
        certs::CertStore::open(store).add(p.cert, keyFile);
        auto ref = gateway::ReadCertificateIdentity(p.cert);
        ref.store = store;
        return ref;
    }

    void installStandard()
    {
        installRoot();
        priv = install(certs::kStoreMy, *s_inst, true);
        pub = install(certs::kStoreAddressBook, *s_fund, false);
    }
    void installRoot() { install(certs::kStoreRoot, *s_ca, false); }

    gateway::SignEncryptRequest request(const std::string &in, const std::string &out) const
    {
        return {in, out, "gost", 1, priv, pub};
    }

    // Writes the party's certificate and key where `openssl` can read them.
    void exportParty(const Party &p, const std::string &stem)
    {
        writeFile(dir / (stem + ".pem"), pem(p.cert));
        writeFile(dir / (stem + ".key"), pemKey(p.key.get()));
    }

    TempDir dir;
    RecordingMessages messages;
    std::vector<std::string> status;
    gateway::TCryptoOperations ops{messages, [this](const std::string &t) { status.push_back(t); }};
    gateway::CertificateReference priv, pub;

    static inline std::unique_ptr<Party> s_ca, s_inst, s_fund;
};

} // namespace lx::testing
