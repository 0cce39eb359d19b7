// lanerix-cli settings get KEY NAME
// lanerix-cli settings set [--int|--string] [--] KEY NAME VALUE
// lanerix-cli settings list KEY
// Reads and writes the emulated registry of the current user, for
// administrators and scripts (for instance the gateway's addresses under
// "Software\Vaskor\ZOZ").
#include "cli/cli_common.h"
#include "registry/registry.h"

#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

// On --help the text goes to standard output with status 0; after a wrong
// command line to standard error with status 2.
int usage(bool asked = false)
{
    (asked ? std::cout : std::cerr)
        << "usage: lanerix-cli settings get KEY NAME\n"
           "       lanerix-cli settings set [--int|--string] [--] KEY NAME VALUE\n"
           "       lanerix-cli settings list KEY\n"
           "Reads and writes values of the current user's registry (KEY is a path such as\n"
           "Software\\Vaskor\\ZOZ). get prints the value; list prints NAME, TYPE (string or\n"
           "int) and VALUE, TAB-separated, one value a line. set keeps the type of an existing\n"
           "value and otherwise takes the flag's (string without one); \"--\" ends the options\n"
           "so that a value such as -3 is taken as it is. Exit status 0 on success, 1 when the\n"
           "value is missing or cannot be written (a type that does not fit), 2 for a wrong\n"
           "command line.\n";
    return asked ? 0 : 2;
}

// Accepts only a whole int32 text: "-3" gives -3, while "3.5", "" and "2147483648" give nothing.
std::optional<std::int32_t> parseInt(const std::string &text)
{
    std::int32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return v;
}

} // namespace

int lxcli_settings(const std::vector<std::string> &args)
{
    // No arguments gives the error usage with status 2; --help or -h as the verb gives status 0.
    if (args.empty() || args[0] == "--help" || args[0] == "-h")
        return usage(!args.empty());
    const std::string verb = args[0];
    std::vector<std::string> rest;
    std::optional<lx::reg::ValueType> flag;
    bool options = true;
    // Options are read until "--". --int and --string count only for set, and a later one replaces
    // an earlier one. Any other word of two or more characters starting with '-' is a usage error,
    // while a lone "-" is a positional. After "--", "-3" goes to rest.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (options && a == "--") {
            options = false;
        } else if (options && verb == "set" && a == "--int") {
            flag = lx::reg::ValueType::Integer;
        } else if (options && verb == "set" && a == "--string") {
            flag = lx::reg::ValueType::String;
        } else if (options && a == "--help") {
            return usage(true);
        } else if (options && a.size() > 1 && a[0] == '-') {
            return usage();
        } else {
            rest.push_back(a);
        }
    }

    // The key is opened without being created, so a missing key and a missing value fail the same
    // way.
    if (verb == "get" && rest.size() == 2) {
        auto key = lx::reg::Registry::currentUser()->openKey(rest[0], false);
        const auto value = key ? key->readString(rest[1]) : std::nullopt;
        if (!value)
            return lx::cli::fail("нет значения " + rest[1] + " в разделе " + rest[0]);
        std::cout << *value << '\n';
        return 0;
    }
    // The key is opened without being created; the values of an existing key are printed one a
    // line.
    if (verb == "list" && rest.size() == 1) {
        auto key = lx::reg::Registry::currentUser()->openKey(rest[0], false);
        if (!key)
            return lx::cli::fail("нет раздела " + rest[0]);
        for (const auto &name : key->valueNames()) {
            // Every type other than Integer is printed as "string".
            const bool isInt = key->valueType(name) == lx::reg::ValueType::Integer;
            std::cout << name << '\t' << (isInt ? "int" : "string") << '\t'
                      << key->readString(name).value_or("") << '\n';
        }
        return 0;
    }
    if (verb == "set" && rest.size() == 3) {
        // With true, the key is opened for writing and created if it does not exist.
        auto key = lx::reg::Registry::currentUser()->openKey(rest[0], true);
        const auto existing = key->valueType(rest[1]);
        // A flag that contradicts the stored type is refused. For example, --string on an existing
        // int value fails with status 1.
        if (existing && flag && *existing != *flag)
            return lx::cli::fail("значение " + rest[1] + " имеет другой тип");
        // The existing type wins, then the flag, then string.
        const auto type = existing ? *existing : flag.value_or(lx::reg::ValueType::String);
        if (type == lx::reg::ValueType::Integer) {
            const auto number = parseInt(rest[2]);
            if (!number)
                return lx::cli::fail("не целое число: " + rest[2]);
            key->writeInteger(rest[1], *number);
        } else {
            key->writeString(rest[1], rest[2]);
        }
        return 0;
    }
    // An unknown verb, or a wrong count of arguments for a known one, ends in the usage error.
    return usage();
}
