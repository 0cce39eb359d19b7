#pragma once
// The list of database aliases kept under "LPU_ALIAS" of a settings key: one
// entry "[" + name + "]" + "=" + location per alias, and the connection test
// that every alias goes through before it is stored or made current.

#include <string>
#include <vector>

namespace lx {
class TIniValues;
}

namespace lx::dbadmin {

inline constexpr const char *kAliasListName = "LPU_ALIAS";

// The text between the first character and the first "]" (empty without one).
std::string AliasName(const std::string &entry);
// The text after the first "=", cut at the first ";" (empty without "=").
std::string AliasLocation(const std::string &entry);
std::string MakeAliasEntry(const std::string &name, const std::string &location);

std::vector<std::string> ReadAliasList(const TIniValues &settings);
// Stores the list without its empty entries.
void StoreAliasList(TIniValues &settings, const std::vector<std::string> &list);

// The characters an alias location may not hold: they delimit the entry.
bool HasForbiddenAliasCharacters(const std::string &path);
inline constexpr const char *kForbiddenAliasCharactersText =
    "Символы: \"[\", \"]\", \"=\", \";\" - недопустимы в данном поле";
// True when the file name holds ".FDB" in any letter case.
bool HasDatabaseExtension(const std::string &fileName);
inline constexpr const char *kNoDatabaseExtensionText = "Не выбран файл с расширением .FDB !";

// Connects to the database as the alias editor's test does (SYSDBA with the
// given password, role ADMIN, WIN1251, dialect 3) and disconnects. Raises
// fb::Error with the server's message on failure.
void TestAliasConnection(const std::string &database, const std::string &password);

} // namespace lx::dbadmin
