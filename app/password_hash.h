#pragma once
// Account passwords are stored as salted hashes:
//     "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>"
// made with PBKDF2-HMAC-SHA256 (OpenSSL), 100000 iterations, a 16-byte random
// salt per account and a 32-byte hash. A stored value without that shape is a
// password still kept in clear text from an older database.

#include <string>

namespace lx {

inline constexpr int kPasswordHashIterations = 100000;
inline constexpr const char *kPasswordHashScheme = "pbkdf2-sha256";

// A new hash of the password with a fresh random salt.
std::string HashPassword(const std::string &password);

// The same with a given salt and iteration count (for checks and scripts).
std::string HashPasswordWithSalt(const std::string &password, const std::string &salt,
                                 int iterations = kPasswordHashIterations);

// True when the stored value has the hash shape above.
bool IsPasswordHash(const std::string &stored);

enum class PasswordMatch {
    No,
    Yes,          // matches a hash
    YesPlainText, // matches a clear-text value: it should be replaced by its hash
};

// Compares in constant time (for a given stored value).
PasswordMatch VerifyPassword(const std::string &password, const std::string &stored);

} // namespace lx
