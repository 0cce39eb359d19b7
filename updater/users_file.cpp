/*
 * Converts the users file between its on-disk form and a UserList. Base32Encode and Base32Decode
 * handle the password field. ReadUsersFile refuses a file that the group or others can access,
 * splits each line at its first "=", and decodes the password from Base32 and cp1251.
 * WriteUsersFile builds the same format and writes it through writeFileDurably.
 */
#include "updater/users_file.h"

#include "common/errors.h"
#include "encoding/encoding.h"
#include "platform/durable_file.h"
#include "updater/update_package.h"

#include <cstring>
#include <sys/stat.h>

namespace lx::upd {

static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

std::string Base32Encode(const std::string &data)
{
    std::string out;
    // Only the low `bits` bits of buffer are pending. Older bits shift out of the unsigned value
    // or are masked off by & 31. For example, "f" (0x66) gives 01100 = 12 ('M') and leaves 3 bits.
    unsigned buffer = 0;
    int bits = 0;
    for (unsigned char c : data) {
        buffer = (buffer << 8) | c;
        bits += 8;
        while (bits >= 5) {
            out += kAlphabet[(buffer >> (bits - 5)) & 31];
            bits -= 5;
        }
    }
    // Leftover bits are left-aligned with zero fill. In the "f" example, 110 becomes 11000 = 24
    // ('Y'), which is padded to "MY======".
    if (bits > 0)
        out += kAlphabet[(buffer << (5 - bits)) & 31];
    while (out.size() % 8 != 0)
        out += '=';
    return out;
}

std::optional<std::string> Base32Decode(const std::string &text)
{
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    // "=" may only appear as trailing padding, so any other character after the first "=" rejects
    // the text.
    size_t end = text.find('=');
    if (end == std::string::npos)
        end = text.size();
    for (size_t i = end; i < text.size(); ++i)
        if (text[i] != '=')
            return std::nullopt;
    for (size_t i = 0; i < end; ++i) {
        const char c = text[i];
        int v;
        // Lowercase letters are rejected.
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= '2' && c <= '7')
            v = c - '2' + 26;
        else
            return std::nullopt;
        buffer = (buffer << 5) | static_cast<unsigned>(v);
        bits += 5;
        // A tail of fewer than 8 bits at the end is dropped without being checked.
        if (bits >= 8) {
            out += static_cast<char>((buffer >> (bits - 8)) & 0xFF);
            bits -= 8;
        }
    }
    return out;
}

UserList ReadUsersFile(const std::filesystem::path &file)
{
    UserList users;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return users;
    struct stat st
    {
    };
    // Mask 077 covers every group and other permission bit. If stat fails, the check is skipped.
    if (::stat(file.c_str(), &st) == 0 && (st.st_mode & 077) != 0)
        throw lx::Error("Файл пользователей \"" + file.string() +
                        "\" доступен другим пользователям и не прочитан: пароли в нем не "
                        "защищены. Разрешите доступ к нему только владельцу (chmod 600).");
    for (const auto &line : LoadLines(file)) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        auto password = Base32Decode(Trim(line.substr(eq + 1)));
        // Invalid Base32 keeps the user with an empty password.
        users.emplace_back(line.substr(0, eq), enc::cp1251ToUtf8(password.value_or(std::string())));
    }
    return users;
}

void WriteUsersFile(const std::filesystem::path &file, const UserList &users)
{
    std::string text;
    for (const auto &[name, password] : users)
        text += enc::utf8ToCp1251(name) + '=' + Base32Encode(enc::utf8ToCp1251(password)) + "\r\n";

    if (const int error = platform::writeFileDurably(file, text); error != 0)
        throw lx::Error("Не удается записать файл \"" + file.string() +
                        "\": " + std::strerror(error));
}

} // namespace lx::upd
