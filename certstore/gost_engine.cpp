/*
 * Finds OpenSSL's gost engine, first among the built-in engines and then as gost.so through the
 * dynamic engine loader in the engines folder. It initialises the engine, sets its cipher
 * parameter set and makes it the default for every method kind. gostEngine runs that load once per
 * process under std::call_once and keeps the result, an engine or an error text, in a
 * function-local static, so a failure is not retried and every later caller gets the same message.
 * requireGostEngine turns that failure into lx::Error, and lastOpenSslError supplies the OpenSSL
 * text that each message ends with.
 */
#include "certstore/gost_engine.h"

#include "common/errors.h"

#include <openssl/crypto.h>
#include <openssl/engine.h>
#include <openssl/err.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace lx::crypto {

namespace {

std::string enginesFolder()
{
    // A non-empty OPENSSL_ENGINES value takes precedence over the compiled-in folder; an empty
    // value counts as unset.
    if (const char *env = std::getenv("OPENSSL_ENGINES"); env && *env)
        return env;
    // Reads as: ENGINESDIR: "/usr/lib/x86_64-linux-gnu/engines-3"
    std::string text = OpenSSL_version(OPENSSL_ENGINES_DIR);
    // The folder is the text between the first and the last double quote. With fewer than two
    // quotes the result is empty, and the path built later becomes just "gost.so".
    const auto first = text.find('"');
    const auto last = text.rfind('"');
    if (first != std::string::npos && last > first)
        return text.substr(first + 1, last - first - 1);
    return {};
}

ENGINE *loadDynamically()
{
    const std::filesystem::path so = std::filesystem::path(enginesFolder()) / "gost.so";
    ENGINE *e = ENGINE_by_id("dynamic");
    if (!e)
        return nullptr;
    // The dynamic engine needs its library path and expected id before LOAD. Any failed command
    // releases the structural reference that ENGINE_by_id gave.
    if (!ENGINE_ctrl_cmd_string(e, "SO_PATH", so.c_str(), 0) ||
        !ENGINE_ctrl_cmd_string(e, "ID", "gost", 0) ||
        !ENGINE_ctrl_cmd_string(e, "LOAD", nullptr, 0)) {
        ENGINE_free(e);
        return nullptr;
    }
    return e;
}

struct Loaded
{
    ENGINE *engine = nullptr;
    std::string error;
};

Loaded load()
{
    Loaded r;
    ENGINE_load_builtin_engines();
    ENGINE *e = ENGINE_by_id("gost");
    if (!e) {
        // The failed lookup leaves an error on the queue. It is cleared here so that the message
        // built below reports the dynamic load's error, not this one.
        ERR_clear_error();
        e = loadDynamically();
    }
    if (!e) {
        r.error = "GOST engine not found: " + lastOpenSslError();
        return r;
    }
    if (!ENGINE_init(e)) {
        r.error = "GOST engine cannot be initialised: " + lastOpenSslError();
        ENGINE_free(e);
        return r;
    }
    // GOST 28147-89 without named parameters means CryptoPro-A here, the set the
    // fund's software expects with GOST R 34.10-2001 keys; the engine's own
    // default (TC26-Z) is not understood there.
    if (!ENGINE_ctrl_cmd_string(e, "CRYPT_PARAMS", kCipherParamSet, 0)) {
        r.error = "GOST engine refuses its cipher parameters: " + lastOpenSslError();
        // Each failure after a successful ENGINE_init first drops the functional reference with
        // ENGINE_finish and then the structural one with ENGINE_free.
        ENGINE_finish(e);
        ENGINE_free(e);
        return r;
    }
    if (!ENGINE_set_default(e, ENGINE_METHOD_ALL)) {
        r.error = "GOST engine cannot be made the default: " + lastOpenSslError();
        ENGINE_finish(e);
        ENGINE_free(e);
        return r;
    }
    // The structural reference is dropped; the functional one from ENGINE_init
    // keeps the engine loaded for the life of the process.
    ENGINE_free(e);
    ERR_clear_error();
    r.engine = e;
    return r;
}

} // namespace

ENGINE *gostEngine(std::string *error)
{
    static std::once_flag once;
    static Loaded loaded;
    // Concurrent first callers block here until the single load has finished, so none of them sees
    // a half-filled result.
    std::call_once(once, [] { loaded = load(); });
    if (!loaded.engine && error)
        *error = loaded.error;
    return loaded.engine;
}

ENGINE *requireGostEngine()
{
    std::string error;
    ENGINE *e = gostEngine(&error);
    if (!e)
        throw Error(error);
    return e;
}

std::string lastOpenSslError()
{
    const unsigned long code = ERR_peek_last_error();
    if (!code)
        return {};
    char buf[256];
    ERR_error_string_n(code, buf, sizeof buf);
    return buf;
}

} // namespace lx::crypto
