#pragma once
// Settings of the updater library itself in the current user's registry.
// Passwords that used to be built into the library are settings with the old
// values as defaults. "DefaultPassword" lives beside the connection registry
// (saving the registry rewrites only its own entries); the others have a key
// of their own.

#include <string>

namespace lx::upd {

inline constexpr const char *kLibraryKey = "Software\\QUORVANT\\RUDivuze";
inline constexpr const char *kLibrarySettingsKey = "Software\\QUORVANT\\QVUpdate";

struct LibrarySettings
{
    std::string DefaultPassword = "pondrelix"; // "DefaultPassword": administrator password
    // Below: values of kLibrarySettingsKey.
    std::string ArchivePassword = "tremok"; // "ArchivePassword": package archives
    std::string SupportMailbox;             // "SupportMailbox": where failure logs go
    std::string SmtpUrl;                    // "SmtpUrl": e.g. smtp://mail.lpu.local:25;
                                            // empty: the desktop's mail program
    std::string MailFrom;                   // "MailFrom": sender of failure mails

    // Reads the key (missing values keep their defaults). With
    // writeMissingPassword, "DefaultPassword" is written when missing.
    static LibrarySettings Load(bool writeMissingPassword);
};

} // namespace lx::upd
