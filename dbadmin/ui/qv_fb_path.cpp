/*
 * Keeps one process-wide TQvFBPath in a function-local unique_ptr and opens the alias editor with
 * that object's settings key, caption and address flag. Instance creates the object on first use,
 * ReleaseInstance destroys it, and the next Instance call builds a fresh one from its own
 * arguments.
 */
#include "dbadmin/ui/qv_fb_path.h"

#include "app/ini_values.h"
#include "dbadmin/ui/alias_editor.h"

namespace lx::ui {

TQvFBPath::TQvFBPath(std::string key, std::string caption, bool showAddress)
    : RegistryKey(std::move(key)), RootCaption(std::move(caption)), ShowAddressDb(showAddress)
{}

std::unique_ptr<TQvFBPath> &TQvFBPath::slot()
{
    static std::unique_ptr<TQvFBPath> instance;
    return instance;
}

TQvFBPath &TQvFBPath::Instance(const std::string &registryKey, const std::string &rootCaption,
                               bool showAddressDb)
{
    auto &s = slot();
    if (!s)
        s.reset(new TQvFBPath(registryKey, rootCaption, showAddressDb));
    return *s;
}

void TQvFBPath::ReleaseInstance()
{
    slot().reset();
}

void TQvFBPath::ShowEditor(IMessages &messages, const std::string &password,
                           const std::filesystem::path &programFolder, QWidget *parent)
{
    // The settings are opened under the stored key on every call, so each editor session starts
    // from their current values.
    TIniValues settings(RegistryKey);
    TfrmDBAlias editor(messages, settings, RootCaption, ShowAddressDb, password, programFolder,
                       parent);
    editor.exec();
}

} // namespace lx::ui
