#pragma once
// Settings store over one key of the emulated HKEY_CURRENT_USER registry.
// Values are strings or 32-bit integers; a list N is stored as the integer
// N_COUNT plus the strings N_0 … N_{count-1}.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lx::reg {
class Key;
}

namespace lx {

class TIniValues
{
public:
    // Opens or creates the key below HKEY_CURRENT_USER; an empty path selects
    // "\Software\QUORVANT". Backslashes separate subkeys.
    explicit TIniValues(const std::string &keyPath);
    ~TIniValues();
    TIniValues(const TIniValues &) = delete;
    TIniValues &operator=(const TIniValues &) = delete;

    void WriteString(const std::string &name, const std::string &text);
    void WriteInteger(const std::string &name, std::int32_t number);
    // The stored value when it exists, else the default. A value of the other
    // type is read as reg::Key reads it: a number as its text, a text that
    // spells no number as missing. A damaged file throws reg::RegistryError.
    std::string ReadString(const std::string &name, const std::string &def) const;
    std::int32_t ReadInteger(const std::string &name, std::int32_t def) const;
    void WriteList(const std::string &name, const std::vector<std::string> &list);
    void ReadList(const std::string &name, std::vector<std::string> &list) const;

    bool ValueExists(const std::string &name) const;
    void DeleteValue(const std::string &name);
    const std::string &KeyPath() const;
    // The open key, for what the store itself does not offer (subkeys, a
    // unit of several changes through registry().transaction()).
    reg::Key &RegistryKey() const;

private:
    std::string m_path;
    std::unique_ptr<reg::Key> m_key;
};

// The program's main key.
inline constexpr const char *kMainKey = "Software\\VaskorRF\\LANERIX";

} // namespace lx
