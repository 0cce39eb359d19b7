/*
 * Finds the OpenSSL engines and provider modules that can be loaded here and counts how many of
 * three GOST algorithms each offers. Names come from the engines and modules folders plus the
 * built-in "base" and "default" modules; each is loaded, queried and released at once.
 * gostProviders keeps those offering all three, and ListProviders, ProviderDisplayName and
 * ProviderTechnicalText turn them into the gateway's provider box.
 */
#include "gateway/crypto_providers.h"

#include "certstore/gost_engine.h"

#include <openssl/crypto.h>
#include <openssl/engine.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/provider.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace lx::gateway {

namespace {

// A non-empty environment variable wins; otherwise the folder is the quoted part of OpenSSL's
// version text, e.g. ENGINESDIR: "<dir>" gives <dir>, and text without two quotes gives an empty
// string, which lists nothing.
std::string quotedFolder(int which, const char *env)
{
    if (const char *v = std::getenv(env); v && *v)
        return v;
    const std::string text = OpenSSL_version(which);
    const auto first = text.find('"');
    const auto last = text.rfind('"');
    if (first != std::string::npos && last > first)
        return text.substr(first + 1, last - first - 1);
    return {};
}

std::vector<std::string> moduleNames(const std::string &folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    // Any directory error ends the listing quietly, so a missing or unreadable folder contributes
    // no names.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Only ".so" files count and the stem is the name, e.g. gost.so gives gost.
        if (it->path().extension() == ".so")
            names.push_back(it->path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<ProviderInfo> openEngine(const std::string &id)
{
    // The GOST engine is loaded (and made the default) once for the process;
    // others are loaded for the question and released.
    if (id == "gost")
        crypto::gostEngine();
    // ENGINE_by_id gives a structural reference and ENGINE_init a functional one; both are
    // released below, and an engine that cannot initialise counts as not installed.
    ENGINE *e = ENGINE_by_id(id.c_str());
    if (!e) {
        ERR_clear_error();
        return std::nullopt;
    }
    if (!ENGINE_init(e)) {
        ENGINE_free(e);
        ERR_clear_error();
        return std::nullopt;
    }
    ProviderInfo info{id, kProviderEngine, 0};
    // Each non-null lookup adds one to the count.
    if (ENGINE_get_digest(e, NID_id_GostR3411_94))
        ++info.gostAlgorithms;
    if (ENGINE_get_pkey_meth(e, NID_id_GostR3410_2001))
        ++info.gostAlgorithms;
    if (ENGINE_get_cipher(e, NID_id_Gost28147_89))
        ++info.gostAlgorithms;
    ENGINE_finish(e);
    ENGINE_free(e);
    ERR_clear_error();
    return info;
}

std::optional<ProviderInfo> openModule(const std::string &name)
{
    // A private library context keeps the module out of the process's default context, so probing
    // does not change what other code fetches.
    OSSL_LIB_CTX *ctx = OSSL_LIB_CTX_new();
    if (!ctx)
        return std::nullopt;
    OSSL_PROVIDER *prov = OSSL_PROVIDER_load(ctx, name.c_str());
    if (!prov) {
        OSSL_LIB_CTX_free(ctx);
        ERR_clear_error();
        return std::nullopt;
    }
    ProviderInfo info{name, kProviderModule, 0};
    // Each successful fetch adds one; the fetched object is freed at once, since only its presence
    // matters.
    if (EVP_MD *md = EVP_MD_fetch(ctx, "1.2.643.2.2.9", nullptr)) {
        ++info.gostAlgorithms;
        EVP_MD_free(md);
    }
    if (EVP_SIGNATURE *sig = EVP_SIGNATURE_fetch(ctx, "1.2.643.2.2.19", nullptr)) {
        ++info.gostAlgorithms;
        EVP_SIGNATURE_free(sig);
    }
    if (EVP_CIPHER *c = EVP_CIPHER_fetch(ctx, "1.2.643.2.2.21", nullptr)) {
        ++info.gostAlgorithms;
        EVP_CIPHER_free(c);
    }
    OSSL_PROVIDER_unload(prov);
    OSSL_LIB_CTX_free(ctx);
    ERR_clear_error();
    return info;
}

std::vector<std::string> builtInModules()
{
    return {"base", "default"};
}

} // namespace

std::vector<ProviderInfo> enumerateProviders()
{
    std::vector<ProviderInfo> out;
    for (const auto &id : moduleNames(quotedFolder(OPENSSL_ENGINES_DIR, "OPENSSL_ENGINES")))
        if (auto p = openEngine(id))
            out.push_back(*p);
    auto modules = moduleNames(quotedFolder(OPENSSL_MODULES_DIR, "OPENSSL_MODULES"));
    for (const auto &b : builtInModules())
        modules.push_back(b);
    std::sort(modules.begin(), modules.end());
    // Built-in names are merged with the folder's, sorted and deduplicated, so a built-in module
    // also found on disk is loaded once.
    modules.erase(std::unique(modules.begin(), modules.end()), modules.end());
    for (const auto &name : modules)
        if (auto p = openModule(name))
            out.push_back(*p);
    return out;
}

std::vector<ProviderInfo> gostProviders()
{
    std::vector<ProviderInfo> out;
    for (const auto &p : enumerateProviders())
        if (p.gostAlgorithms == 3)
            out.push_back(p);
    return out;
}

std::optional<ProviderInfo> openProvider(const std::string &name, int type)
{
    // An empty name or one containing '/' is refused, so only a bare name reaches ENGINE_by_id or
    // OSSL_PROVIDER_load; a type other than 1 or 2 also gives none.
    if (name.empty() || name.find('/') != std::string::npos)
        return std::nullopt;
    if (type == kProviderEngine)
        return openEngine(name);
    if (type == kProviderModule)
        return openModule(name);
    return std::nullopt;
}

ProviderList ListProviders(const std::string &rememberedName)
{
    ProviderList list;
    list.items = gostProviders();
    // With duplicate names the last match is selected; no match leaves -1.
    for (std::size_t i = 0; i < list.items.size(); ++i)
        if (list.items[i].name == rememberedName)
            list.selected = static_cast<int>(i);
    return list;
}

std::string ProviderDisplayName(const ProviderInfo &provider)
{
    std::string lower = provider.name;
    // Characters pass through unsigned char so tolower never receives a negative value.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Any name containing "gost" in any case shows as "ГОСТ", e.g. engine "gost" reads "ГОСТ
    // (OpenSSL)" and module "gostprov" reads "ГОСТ (OpenSSL, модуль)".
    const std::string what =
        lower.find("gost") != std::string::npos ? std::string("ГОСТ") : provider.name;
    // An engine and a module of the same algorithms must not read alike.
    return what + (provider.type == kProviderModule ? " (OpenSSL, модуль)" : " (OpenSSL)");
}

std::string ProviderTechnicalText(const ProviderInfo &provider)
{
    // E.g. {"gost", 1} gives Провайдер "gost", тип 1 (движок OpenSSL).
    const char *kind = provider.type == kProviderEngine ? "движок OpenSSL"
                       : provider.type == kProviderModule ? "модуль провайдера OpenSSL"
                                                          : "неизвестный тип";
    return "Провайдер \"" + provider.name + "\", тип " + std::to_string(provider.type) + " (" +
           kind + ")";
}

} // namespace lx::gateway
