/*
 * Builds LibrarySettings from the current user's registry. It starts from the struct's defaults
 * and can first write the default password into the connection key. It then overwrites each field
 * only where the registry holds a value.
 */
#include "updater/library_settings.h"

#include "registry/registry.h"

namespace lx::upd {

LibrarySettings LibrarySettings::Load(bool writeMissingPassword)
{
    LibrarySettings s;
    try {
        // A key that did not open (null) or a value that is absent leaves the target's default
        // untouched.
        auto read = [](const std::unique_ptr<reg::Key> &key, const char *name,
                       std::string &target) {
            if (key)
                if (auto v = key->readString(name))
                    target = *v;
        };
        // The key is opened writable only when the missing password may be written.
        auto key = reg::Key::open(kLibraryKey, writeMissingPassword);
        if (key && writeMissingPassword && !key->valueExists("DefaultPassword"))
            key->writeString("DefaultPassword", s.DefaultPassword);
        read(key, "DefaultPassword", s.DefaultPassword);
        // The settings key is opened read-only every time, so Load never creates it.
        auto own = reg::Key::open(kLibrarySettingsKey, false);
        read(own, "ArchivePassword", s.ArchivePassword);
        read(own, "SupportMailbox", s.SupportMailbox);
        read(own, "SmtpUrl", s.SmtpUrl);
        read(own, "MailFrom", s.MailFrom);
    } catch (const reg::RegistryError &) {
        // A damaged or unwritable registry leaves the defaults in force.
    }
    return s;
}

} // namespace lx::upd
