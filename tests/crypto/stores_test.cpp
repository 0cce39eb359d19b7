// The stores as folders: adding, listing, linked keys, all eight together.
#include "gateway/crypto_providers.h"
#include "gateway_fixture.h"

#include <openssl/pkcs12.h>

#include <gmock/gmock.h>

#include <algorithm>

namespace fs = std::filesystem;
using namespace lx;
using namespace lx::testing;
using ::testing::ElementsAre;

namespace {

class Stores : public GatewayFixture
{
};

TEST_F(Stores, StoreNamesAndIndexes)
{
    // Names match without regard to case; an unknown name gives -1, and index 8, one past the
    // eight stores, throws.
    EXPECT_EQ(certs::storeIndex("my"), 0);
    EXPECT_EQ(certs::storeIndex("ADDRESSBOOK"), 7);
    EXPECT_EQ(certs::storeIndex("Root"), 1);
    EXPECT_EQ(certs::storeIndex("Personal"), -1);
    EXPECT_EQ(certs::storesRoot(), dir / "stores");
    EXPECT_THROW(certs::CertStore::open(8), Error);
}

TEST_F(Stores, OpeningCreatesAPrivateFolder)
{
    const auto store = certs::CertStore::open(certs::kStoreMy);
    EXPECT_EQ(store.folder(), dir / "stores" / "My");
    // Masking with perms::all drops the special bits, so the folder must be exactly owner_all
    // (0700).
    EXPECT_EQ(fs::status(store.folder()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(store.certificates().empty());
}

TEST_F(Stores, OpeningMakesTheRootAndTheStoreTheUsersAloneAgain)
{
    // The folders already exist with looser modes, 0755 and 0777; opening the store must tighten
    // both the root and the store folder back to 0700.
    fs::create_directories(dir / "stores" / "My");
    fs::permissions(dir / "stores", fs::perms(0755));
    fs::permissions(dir / "stores" / "My", fs::perms(0777));
    certs::CertStore::open(certs::kStoreMy);
    EXPECT_EQ(fs::status(dir / "stores").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(dir / "stores" / "My").permissions() & fs::perms::all,
              fs::perms::owner_all);
}

// A key file, or the folder that holds it, open to others is refused as ssh does.
struct KeyAccess
{
    const char *name;
    fs::perms file;
    fs::perms folder;
    bool refused;
    friend void PrintTo(const KeyAccess &k, std::ostream *os) { *os << k.name; }
};

class KeyAccessCases : public Stores, public ::testing::WithParamInterface<KeyAccess>
{
};

TEST_P(KeyAccessCases, KeyOpenToOthersIsRefused)
{
    install(certs::kStoreMy, *s_inst, true);
    const auto stored = certs::CertStore::open(certs::kStoreMy).certificates().at(0);
    // The file's mode is set before its folder's, while the folder is still 0700; any group or
    // other bit on either one, read or write, means refusal.
    fs::permissions(stored.keyFile, GetParam().file);
    fs::permissions(stored.keyFile.parent_path(), GetParam().folder);
    if (!GetParam().refused) {
        EXPECT_EQ(EVP_PKEY_eq(certs::loadPrivateKey(stored, messages).get(), s_inst->key.get()), 1);
        return;
    }
    try {
        certs::loadPrivateKey(stored, messages);
        ADD_FAILURE() << "the key was read";
    } catch (const Error &e) {
        EXPECT_THAT(e.what(), ::testing::StartsWith("Закрытый ключ не используется: доступ к \""));
        EXPECT_THAT(e.what(), ::testing::HasSubstr("есть у других пользователей"));
    }
    // A refused key is rejected before any passphrase is asked.
    EXPECT_TRUE(messages.prompts.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyAccessCases,
    ::testing::Values(KeyAccess{"OwnerReadWrite", fs::perms(0600), fs::perms(0700), false},
                      KeyAccess{"OwnerReadOnly", fs::perms(0400), fs::perms(0700), false},
                      KeyAccess{"GroupReadable", fs::perms(0640), fs::perms(0700), true},
                      KeyAccess{"WorldReadable", fs::perms(0644), fs::perms(0700), true},
                      KeyAccess{"GroupWritable", fs::perms(0620), fs::perms(0700), true},
                      KeyAccess{"FolderOpenToOthers", fs::perms(0600), fs::perms(0755), true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Stores, SigningWithAKeyOpenToOthersShowsWhy)
{
    installStandard();
    const auto stored = certs::CertStore::open(certs::kStoreMy).certificates().at(0);
    // 0644 opens the key to others. The refusal is wrapped in the encryption message and names the
    // chmod command.
    fs::permissions(stored.keyFile, fs::perms(0644));
    writeFile(dir / "in.xml", randomBytes(300));
    EXPECT_FALSE(
        ops.SignAndEncryptFile(request((dir / "in.xml").string(), (dir / "out.ef4").string())));
    ASSERT_EQ(status.size(), 1u);
    EXPECT_THAT(status[0],
                ::testing::StartsWith("Ошибка при шифровании (Закрытый ключ не используется"));
    EXPECT_THAT(status[0], ::testing::HasSubstr("(chmod 600)"));
    EXPECT_FALSE(fs::exists(dir / "out.ef4"));
}

TEST_F(Stores, AddingTheSameCertificateAgainReplacesIt)
{
    auto store = certs::CertStore::open(certs::kStoreAddressBook);
    store.add(s_fund->cert);
    // Adding the same certificate twice leaves one file, so the list holds the fund and the
    // institution, 2 entries.
    store.add(s_fund->cert);
    store.add(s_inst->cert);
    const auto list = store.certificates();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FALSE(list[0].hasPrivateKey());
    // Stable order: by file name, the same at every reading.
    EXPECT_LT(list[0].file, list[1].file);
    const auto again = store.certificates();
    EXPECT_EQ(again[0].cert.thumbprint(), list[0].cert.thumbprint());
}

TEST_F(Stores, StrayFilesAreNotCertificates)
{
    auto store = certs::CertStore::open(certs::kStoreCA);
    store.add(s_ca->cert);
    // An unparsable .cer and a .txt file are skipped, but a .pem holding a certificate is listed,
    // so the CA plus the fund make 2.
    writeFile(store.folder() / "broken.cer", "garbage");
    writeFile(store.folder() / "notes.txt", "text");
    writeFile(store.folder() / "extra.pem", pem(s_fund->cert));
    const auto list = store.certificates();
    ASSERT_EQ(list.size(), 2u);
}

TEST_F(Stores, KeyIsLinkedReadableByTheUserAloneAndLoads)
{
    install(certs::kStoreMy, *s_inst, true);
    const auto list = certs::CertStore::open(certs::kStoreMy).certificates();
    ASSERT_EQ(list.size(), 1u);
    ASSERT_TRUE(list[0].hasPrivateKey());
    // The linked key file is exactly 0600, and loading the unencrypted key asks for no passphrase.
    EXPECT_EQ(fs::status(list[0].keyFile).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    const auto key = certs::loadPrivateKey(list[0], messages);
    EXPECT_EQ(EVP_PKEY_eq(key.get(), s_inst->key.get()), 1);
    EXPECT_TRUE(messages.prompts.empty());
}

TEST_F(Stores, KeyOfAnotherCertificateOrNoKeyIsRefused)
{
    writeFile(dir / "other.key", pemKey(s_fund->key.get()));
    // A key that belongs to another certificate, or a file holding no key, makes add throw, and
    // the store stays empty afterwards.
    EXPECT_THROW(certs::CertStore::open(certs::kStoreMy).add(s_inst->cert, dir / "other.key"),
                 Error);
    writeFile(dir / "nokey.key", "just text");
    EXPECT_THROW(certs::CertStore::open(certs::kStoreMy).add(s_inst->cert, dir / "nokey.key"),
                 Error);
    EXPECT_TRUE(certs::CertStore::open(certs::kStoreMy).certificates().empty());
}

TEST_F(Stores, Pkcs12KeyWithPassphrase)
{
    // Zero for the NIDs, iteration count, MAC iterations and key type lets OpenSSL choose its
    // defaults.
    PKCS12 *p12 = PKCS12_create("пароль", "inst", s_inst->key.get(), s_inst->cert.x509(), nullptr,
                                0, 0, 0, 0, 0);
    ASSERT_NE(p12, nullptr);
    unsigned char *der = nullptr;
    // With der null, i2d_PKCS12 allocates the buffer, which must be released with OPENSSL_free.
    const int n = i2d_PKCS12(p12, &der);
    writeFile(dir / "inst.p12", std::string(reinterpret_cast<char *>(der), n));
    OPENSSL_free(der);
    PKCS12_free(p12);

    const auto stored = certs::CertStore::open(certs::kStoreMy).add(s_inst->cert, dir / "inst.p12");
    EXPECT_EQ(stored.keyFile.extension(), ".p12");
    // The key keeps its .p12 extension and needs one prompt; a wrong passphrase makes the load
    // throw.
    messages.secrets = {std::string("пароль")};
    const auto key = certs::loadPrivateKey(stored, messages);
    EXPECT_EQ(EVP_PKEY_eq(key.get(), s_inst->key.get()), 1);
    EXPECT_EQ(messages.prompts.size(), 1u);
    messages.secrets = {std::string("не тот")};
    EXPECT_THROW(certs::loadPrivateKey(stored, messages), Error);
}

TEST_F(Stores, AllEightStoresOpenTogetherAndClose)
{
    gateway::AllStores all;
    std::vector<std::string> shown;
    const auto collection = all.OpenAllStores([&](const std::string &t) { shown.push_back(t); });
    ASSERT_TRUE(collection.has_value());
    // The collection holds the stores in index order 0 to 7, each tracked as open until
    // CloseAllStores; success shows no message.
    ASSERT_EQ(collection->stores().size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(collection->stores()[i].index(), i);
        EXPECT_TRUE(all.isOpen(i));
    }
    all.CloseAllStores();
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(all.isOpen(i));
    EXPECT_TRUE(shown.empty());
}

TEST_F(Stores, AStoreThatCannotBeOpenedClosesTheOthers)
{
    fs::create_directories(dir / "stores");
    // A regular file where the CA folder should be makes that store fail to open. Stores already
    // opened are closed again, and one message is shown.
    writeFile(dir / "stores" / "CA", "a file where the folder should be");
    gateway::AllStores all;
    std::vector<std::string> shown;
    EXPECT_FALSE(all.OpenAllStores([&](const std::string &t) { shown.push_back(t); }).has_value());
    EXPECT_THAT(shown, ElementsAre("Не удалось открыть хранилище."));
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(all.isOpen(i));

    RecordingMessages m;
    std::vector<std::string> status;
    gateway::TCryptoOperations ops2(m, [&](const std::string &t) { status.push_back(t); });
    writeFile(dir / "kvit.p7e", randomBytes(200));
    // The receipt is refused before decryption because the stores cannot open; the store message
    // is followed by a plural one, and there is no decryption message.
    EXPECT_FALSE(ops2.DecryptAndVerifyReceipt((dir / "kvit.p7e").string()));
    EXPECT_THAT(status,
                ElementsAre("Не удалось открыть хранилище.", "Не удалось открыть хранилища."));
}

TEST_F(Stores, OfTwoMatchingCertificatesTheFirstInStoreOrderIsFound)
{
    // Two certificates with the same issuer and serial; store order is the order
    // of their file names, so which one comes first is set by naming the files.
    CertSpec twinSpec = spec("Двойник", {0x7F, 0x02}, "Vaskor");
    const Party twin = makeParty(twinSpec, s_ca.get());
    auto store = certs::CertStore::open(certs::kStoreAddressBook);
    auto collection = gateway::StoreCollection();
    collection.add(certs::CertStore::open(certs::kStoreMy));
    // The collection is filled before the files below are written, yet it finds them, so the
    // folders are read at lookup time; My comes first.
    collection.add(store);
    using Order = std::pair<const Party *, const Party *>;
    for (const auto &[first, second] : {Order{s_fund.get(), &twin}, Order{&twin, s_fund.get()}}) {
        for (const auto &e : fs::directory_iterator(store.folder()))
            fs::remove(e.path());
        writeFile(store.folder() / "a.cer", first->cert.der());
        writeFile(store.folder() / "b.cer", second->cert.der());
        const auto found = gateway::FindCertificate(store, "Тестовый УЦ", "7F02");
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->cert.thumbprint(), first->cert.thumbprint());
        EXPECT_EQ(found->file, store.folder() / "a.cer");
        // Across stores: the first store of the collection first.
        writeFile(dir / "stores" / "My" / "z.cer", second->cert.der());
        const auto inCollection = gateway::FindCertificate(collection, "Тестовый УЦ", "7F02");
        ASSERT_TRUE(inCollection.has_value());
        EXPECT_EQ(inCollection->file, dir / "stores" / "My" / "z.cer");
    }
}

TEST_F(Stores, FindCertificateTakesTheFirstMatchInStoreOrder)
{
    installStandard();
    auto store = certs::CertStore::open(certs::kStoreAddressBook);
    const auto found = gateway::FindCertificate(store, "Тестовый УЦ", "7F02");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->cert.thumbprint(), s_fund->cert.thumbprint());
    // An empty issuer text matches nothing. The attribute form "O=Test CA" matches like the bare
    // name, and the serial "007F02" matches despite its leading zeros.
    EXPECT_FALSE(gateway::FindCertificate(store, "", "7F02").has_value());
    EXPECT_FALSE(gateway::FindCertificate(store, "Другой УЦ", "7F02").has_value());
    EXPECT_TRUE(gateway::FindCertificate(store, "O=Test CA", "007F02").has_value());
}

TEST(Providers, TheGostEngineOffersAllThreeAlgorithms)
{
    const auto all = gateway::enumerateProviders();
    const auto gost = std::find_if(all.begin(), all.end(), [](const auto &p) {
        return p.name == "gost" && p.type == gateway::kProviderEngine;
    });
    ASSERT_NE(gost, all.end());
    // The GOST engine offers all three counted algorithms; the default module offers none.
    EXPECT_EQ(gost->gostAlgorithms, 3);
    // The built-in default module has none of them.
    const auto def = std::find_if(all.begin(), all.end(), [](const auto &p) {
        return p.name == "default" && p.type == gateway::kProviderModule;
    });
    ASSERT_NE(def, all.end());
    EXPECT_EQ(def->gostAlgorithms, 0);
}

TEST(Providers, TheListHoldsOnlyProvidersWithAllThree)
{
    const auto all = gateway::enumerateProviders();
    const auto list = gateway::gostProviders();
    for (const auto &p : all) {
        // Providers are compared by name and type, and a provider is listed exactly when its count
        // is 3.
        const bool listed = std::any_of(list.begin(), list.end(), [&](const auto &q) {
            return q.name == p.name && q.type == p.type;
        });
        EXPECT_EQ(listed, p.gostAlgorithms == 3) << p.name;
    }
}

TEST(Providers, RememberedNameSelectsItsItem)
{
    const auto list = gateway::ListProviders("gost");
    // The remembered name selects its item; an unknown or empty name gives -1.
    ASSERT_GE(list.selected, 0);
    EXPECT_EQ(list.items[list.selected].name, "gost");
    EXPECT_EQ(gateway::ListProviders("Uninstalled GOST CSP").selected, -1);
    EXPECT_EQ(gateway::ListProviders("").selected, -1);
}

TEST(Providers, OpeningByNameAndType)
{
    // Opening needs the matching type; a name with a path component, or type 0, is refused.
    EXPECT_TRUE(gateway::openProvider("gost", gateway::kProviderEngine).has_value());
    EXPECT_FALSE(gateway::openProvider("gost", gateway::kProviderModule).has_value());
    EXPECT_FALSE(gateway::openProvider("no-such-engine", gateway::kProviderEngine).has_value());
    EXPECT_FALSE(gateway::openProvider("../gost", gateway::kProviderEngine).has_value());
    EXPECT_FALSE(gateway::openProvider("gost", 0).has_value());
}

} // namespace
