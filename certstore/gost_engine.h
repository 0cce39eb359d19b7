#pragma once
// The GOST algorithms (R 34.10-2001 signature, R 34.11-94 hash, 28147-89 cipher)
// come from OpenSSL's "gost" engine. It is loaded here by the program itself, so
// nothing depends on an edit of the system's OpenSSL configuration.

#include <string>

typedef struct engine_st ENGINE;

namespace lx::crypto {

// The GOST 28147-89 parameter set of everything encrypted here (1.2.643.2.2.31.1).
inline constexpr const char *kCipherParamSet = "id-Gost28147-89-CryptoPro-A-ParamSet";

// Loads and initialises the engine once per process and makes it the default for
// the algorithms it offers. Returns nullptr when it cannot be loaded; the reason
// goes to *error.
ENGINE *gostEngine(std::string *error = nullptr);

// Like gostEngine(), but a missing engine throws lx::Error.
ENGINE *requireGostEngine();

// The text of the newest OpenSSL error of this thread (empty when none); the
// queue is left as it is.
std::string lastOpenSslError();

} // namespace lx::crypto
