/*
 * Hashes and checks account passwords with OpenSSL PBKDF2-HMAC-SHA256, storing the scheme name,
 * iteration count, hex salt and hex hash joined by '$'. HashPassword draws a random salt and hands
 * it to HashPasswordWithSalt, which derives the hash and formats the stored text. IsPasswordHash
 * and VerifyPassword both go through parse, which splits the stored text and decodes its hex
 * fields. A value parse rejects is treated by VerifyPassword as a clear-text password.
 */
#include "app/password_hash.h"

#include "common/errors.h"
#include "common/hex.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <vector>

namespace lx {

namespace {

constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
// A stored iteration count above this is refused rather than run (a damaged or
// hostile value must not stall the login).
constexpr long kMaxIterations = 10'000'000;

bool fromHex(const std::string &hex, std::vector<unsigned char> &out)
{
    // An empty or odd-length string is refused, so an empty salt or hash field makes the whole
    // stored value unparsable.
    if (hex.empty() || hex.size() % 2)
        return false;
    out.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        unsigned v = 0;
        // Reads exactly two characters as one byte; the end-pointer check rejects a pair such as
        // "a_" where only the first character was consumed.
        auto [p, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, v, 16);
        if (ec != std::errc() || p != hex.data() + i + 2)
            return false;
        out.push_back(static_cast<unsigned char>(v));
    }
    return true;
}

std::vector<unsigned char> derive(const std::string &password, const unsigned char *salt,
                                  std::size_t saltLen, int iterations, std::size_t len)
{
    std::vector<unsigned char> out(len);
    // PBKDF2 takes int lengths, hence the casts; a failing call becomes an Error instead of
    // returning the zero-filled buffer.
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt,
                          static_cast<int>(saltLen), iterations, EVP_sha256(),
                          static_cast<int>(len), out.data()) != 1)
        throw Error("Ошибка вычисления хеша пароля");
    return out;
}

struct Parsed
{
    int iterations = 0;
    std::vector<unsigned char> salt;
    std::vector<unsigned char> hash;
};

bool parse(const std::string &stored, Parsed &p)
{
    const std::string prefix = std::string(kPasswordHashScheme) + "$";
    if (stored.compare(0, prefix.size(), prefix) != 0)
        return false;
    const auto a = prefix.size();
    // a..b holds the iteration count, b+1..c the salt hex and everything after c the hash hex; for
    // "pbkdf2-sha256$100000$0a1b$..." that gives 100000 and salt bytes 0x0a, 0x1b.
    const auto b = stored.find('$', a);
    if (b == std::string::npos)
        return false;
    const auto c = stored.find('$', b + 1);
    if (c == std::string::npos)
        return false;
    long iterations = 0;
    auto [end, ec] = std::from_chars(stored.data() + a, stored.data() + b, iterations);
    // The bounds 1..kMaxIterations keep the int cast below exact and keep derive from running a
    // zero or huge count.
    if (ec != std::errc() || end != stored.data() + b || iterations < 1 ||
        iterations > kMaxIterations)
        return false;
    p.iterations = static_cast<int>(iterations);
    // A hash field holding a further '$' fails fromHex, since '$' is no hex digit.
    return fromHex(stored.substr(b + 1, c - b - 1), p.salt) &&
           fromHex(stored.substr(c + 1), p.hash);
}

} // namespace

std::string HashPasswordWithSalt(const std::string &password, const std::string &salt,
                                 int iterations)
{
    const auto *s = reinterpret_cast<const unsigned char *>(salt.data());
    const auto hash = derive(password, s, salt.size(), iterations, kHashBytes);
    return std::string(kPasswordHashScheme) + "$" + std::to_string(iterations) + "$" +
           toHex(s, salt.size()) + "$" + toHex(hash.data(), hash.size());
}

std::string HashPassword(const std::string &password)
{
    unsigned char salt[kSaltBytes];
    // A failed random draw throws rather than hashing with an unfilled salt.
    if (RAND_bytes(salt, sizeof salt) != 1)
        throw Error("Ошибка генерации соли пароля");
    return HashPasswordWithSalt(password, std::string(reinterpret_cast<char *>(salt), sizeof salt));
}

bool IsPasswordHash(const std::string &stored)
{
    Parsed p;
    return parse(stored, p);
}

PasswordMatch VerifyPassword(const std::string &password, const std::string &stored)
{
    Parsed p;
    if (parse(stored, p)) {
        const auto got =
            derive(password, p.salt.data(), p.salt.size(), p.iterations, p.hash.size());
        // CRYPTO_memcmp takes the same time wherever the bytes differ.
        return CRYPTO_memcmp(got.data(), p.hash.data(), got.size()) == 0 ? PasswordMatch::Yes
                                                                         : PasswordMatch::No;
    }
    // Clear text: compare digests of equal length so the time does not depend on
    // where the texts differ or on their lengths.
    unsigned char a[EVP_MAX_MD_SIZE], b[EVP_MAX_MD_SIZE];
    unsigned int la = 0, lb = 0;
    if (EVP_Digest(password.data(), password.size(), a, &la, EVP_sha256(), nullptr) != 1 ||
        EVP_Digest(stored.data(), stored.size(), b, &lb, EVP_sha256(), nullptr) != 1)
        throw Error("Ошибка вычисления хеша пароля");
    // Both SHA-256 digests are 32 bytes, so la equals lb and comparing la bytes covers both.
    return CRYPTO_memcmp(a, b, la) == 0 ? PasswordMatch::YesPlainText : PasswordMatch::No;
}

} // namespace lx
