#pragma once
// TQvFBPath: the alias list object the login window goes through. It carries
// the settings key and the caption of the list and shows the alias editor.

#include <filesystem>
#include <memory>
#include <string>

class QWidget;

namespace lx {
class IMessages;
}

namespace lx::ui {

class TQvFBPath
{
public:
    // The one object, created with these values at the first call; later
    // calls return it unchanged.
    static TQvFBPath &Instance(const std::string &registryKey, const std::string &rootCaption,
                               bool showAddressDb);
    static void ReleaseInstance();

    const std::string RegistryKey;
    const std::string RootCaption;
    const bool ShowAddressDb;

    // The editor, modally. On return the settings may hold a new BDAlias and BDPath.
    void ShowEditor(IMessages &messages, const std::string &password,
                    const std::filesystem::path &programFolder, QWidget *parent = nullptr);

private:
    TQvFBPath(std::string key, std::string caption, bool showAddress);
    static std::unique_ptr<TQvFBPath> &slot();
};

inline constexpr const char *kAliasListCaption = "Lanerix. Перечень доступных БД";

} // namespace lx::ui
