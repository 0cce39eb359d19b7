// Finding, loading and initialising the updater library.

#include "dbadmin/update_binding.h"

#include "app/ini_values.h"
#include "encoding/encoding.h"
#include "platform/platform.h"
#include "registry/registry.h"

#include <unistd.h>

namespace fs = std::filesystem;

namespace lx {

namespace {

// Only the first "%s" is replaced. For example, "Module %s missing" with "Update" gives "Module
// Update missing", and a format without "%s" comes back unchanged.
std::string Format(const std::string &format, const std::string &caption)
{
    std::string text = format;
    if (size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, caption);
    return text;
}

std::string MakerSite()
{
    TIniValues ini(kMainKey);
    // The site is read from the "UpdateSite" setting under kMainKey, with a built-in default when
    // the setting is absent.
    return ini.ReadString("UpdateSite", "https://quorvant.example/");
}

bool IsFile(const fs::path &p)
{
    // The error_code overload makes an unreadable path count as "not a file" instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

} // namespace

std::string UpdateModuleNotFoundFormat()
{
    // The returned text still contains one "%s", which Format later fills with the module caption.
    return "Приложение \"%s\" не найдено.\rПожалуйста скачайте с сайта " + MakerSite() +
           " программу <Quorvant-Обновление> и установите ее.";
}

std::string UpdateModuleTooOldFormat()
{
    return "Приложение \"%s\" имеет более раннюю версию чем необходимо.\rПожалуйста скачайте с "
           "сайта " +
           MakerSite() + " последнюю версию программу <Quorvant-Обновление> и установите ее.";
}

// --- TqvPlugginModule ------------------------------------------------------------------

TqvPlugginModule::TqvPlugginModule(IMessages &messages, fs::path programFolder)
    : MessageFormat(UpdateModuleNotFoundFormat()), m_messages(messages),
      m_programFolder(std::move(programFolder))
{}

TqvPlugginModule::~TqvPlugginModule()
{
    // The qualified call names the base version explicitly; during a destructor, virtual calls
    // resolve to the class being destroyed anyway.
    TqvPlugginModule::Unload();
}

std::optional<fs::path> TqvPlugginModule::LocateLibrary(const std::string &name) const
{
    std::error_code ec;
    // This changes the process's current folder to the program folder, and it stays that way after
    // return. A failure is ignored, and here is whatever current_path then reports.
    fs::current_path(m_programFolder, ec);
    const fs::path here = fs::current_path(ec);
    // An installed program takes the library it was installed with: its
    // program folder is writable by the whole group, and a library put there
    // would run in every member's program.
    if (platform::runningInstalled() && IsFile(platform::executableFolder() / name))
        return platform::executableFolder();
    if (IsFile(here / name))
        return here;
    // The library the program was built with lies beside its executable; a
    // program folder named by --home or LANERIX_HOME does not carry it.
    if (const fs::path own = platform::executableFolder(); IsFile(own / name))
        return own;

    try {
        if (auto key = reg::Key::open(kQVModulesKey, false)) {
            // An empty InstallPath counts the same as a missing one, and the search goes on.
            if (auto install = key->readString("InstallPath"); install && !install->empty()) {
                if (IsFile(fs::path(*install) / name))
                    return fs::path(*install);
            }
        }
    } catch (const reg::RegistryError &) {
        // An unreadable registry only means the registered path is unknown.
    }

    const fs::path sibling = here / ".." / "QVUpdate";
    if (fs::is_directory(sibling, ec)) {
        // canonical resolves the "..", so the returned folder is absolute with no relative parts.
        const fs::path folder = fs::canonical(sibling, ec);
        if (!ec && IsFile(folder / name))
            return folder;
    }

    // This is the last place searched; the SystemFolder member lets tests point it elsewhere.
    if (IsFile(SystemFolder / name))
        return SystemFolder;
    return std::nullopt;
}

void TqvPlugginModule::Load()
{
    // Calling Load again while loaded is a no-op.
    if (Loaded)
        return;
    const std::string name = GetLibraryName();
    const auto folder = LocateLibrary(name);
    if (!folder)
        throw EUpdateModuleException(Format(MessageFormat, GetModuleCaption()));
    std::string error;
    LibraryHandle = platform::loadLibrary(*folder / name, &error);
    if (!LibraryHandle)
        throw EUpdateModuleException("Ошибка загрузки модуля \"" + GetModuleCaption() + "\".");
    if (!Initialize()) {
        // Initialize may already have unloaded the library and cleared the handle (too-old
        // version), hence the check before unloading again.
        if (LibraryHandle) {
            platform::unloadLibrary(LibraryHandle);
            LibraryHandle = nullptr;
        }
        throw EUpdateModuleException("Ошибка инициализации модуля \"" + GetModuleCaption() + "\".");
    }
    // Loaded is set only after full success, so a Load that threw leaves the module unloaded and a
    // later call tries again from the start.
    Loaded = true;
}

void TqvPlugginModule::Unload()
{
    if (!Loaded)
        return;
    if (LibraryHandle)
        platform::unloadLibrary(LibraryHandle);
    LibraryHandle = nullptr;
    Loaded = false;
}

void TqvPlugginModule::SetActive(bool value)
{
    if (value)
        Load();
    else
        Unload();
}

int TqvPlugginModule::GetVersion()
{
    // Loads on demand, so a failed Load's EUpdateModuleException propagates out of GetVersion.
    if (!Loaded)
        SetActive(true);
    return Version;
}

void TqvPlugginModule::ShowMessageText()
{
    // Uses MessageFormat, so after a too-old library this reports the too-old text instead of the
    // not-found one.
    m_messages.show(Format(MessageFormat, GetModuleCaption()), "Lanerix", MsgIcon::Error);
}

// --- TqvUpdateDatabase -------------------------------------------------------------------

namespace {

std::string In(const char *cp1251)
{
    // A null pointer gives an empty string; any other text is converted from CP1251 to UTF-8.
    return cp1251 ? enc::cp1251ToUtf8(cp1251) : std::string();
}

TqvUpdateDatabase &Module(void *context)
{
    // The context is the TqvUpdateDatabase that Initialize registered as this with every event
    // setter.
    return *static_cast<TqvUpdateDatabase *>(context);
}

void FwdBackupError(void *c, void *, bool)
{
    // Each forwarder checks its handler on every event, so an event with no handler set is simply
    // dropped.
    if (auto &h = Module(c).OnBackupError)
        h(Module(c));
}
void FwdCheckMessage(void *c, void *, const char *text, std::int32_t code)
{
    if (auto &h = Module(c).OnCheckMessage)
        h(Module(c), In(text), code);
}
void FwdUpdateDone(void *c, void *, std::int32_t b, std::int32_t e)
{
    if (auto &h = Module(c).OnUpdateDone)
        h(Module(c), b, e);
}
void FwdBeforeUpdate(void *c, void *, std::int32_t b, std::int32_t e, bool *cancel)
{
    if (auto &h = Module(c).OnBeforeUpdate) {
        // The handler takes a bool&, so the library's flag is copied in and written back. With no
        // handler, *cancel keeps the library's value.
        bool value = *cancel;
        h(Module(c), b, e, value);
        *cancel = value;
    }
}
void FwdError(void *c, void *, const char *)
{
    if (auto &h = Module(c).OnError)
        h(Module(c));
}
void FwdFailure(void *c, void *, const char *)
{
    if (auto &h = Module(c).OnFailure)
        h(Module(c));
}
void FwdExecuteError(void *c, void *, const char *error, const char *sql, std::int32_t line,
                     bool *ignore)
{
    if (auto &h = Module(c).OnExecuteError) {
        bool value = *ignore;
        h(Module(c), In(error), In(sql), line, value);
        *ignore = value;
    }
}
void FwdParseError(void *c, void *, const char *error, const char *sql, std::int32_t line)
{
    if (auto &h = Module(c).OnParseError)
        h(Module(c), In(error), In(sql), line);
}

} // namespace

TqvUpdateDatabase::TqvUpdateDatabase(IMessages &messages, fs::path programFolder)
    : TqvPlugginModule(messages, std::move(programFolder))
{}

TqvUpdateDatabase::~TqvUpdateDatabase()
{
    // This destructor calls its own Unload, because the base destructor would only reach the base
    // version and would skip releasing Intf.
    TqvUpdateDatabase::Unload();
}

std::string TqvUpdateDatabase::GetLibraryName() const
{
    // The platform-specific file name for the base name "QVUpdate".
    return platform::sharedLibraryFileName("QVUpdate");
}

void TqvUpdateDatabase::ClearHandlers()
{
    // The handlers are cleared on unload, so handlers set for one load do not carry over into the
    // next.
    OnBackupError = nullptr;
    OnCheckMessage = nullptr;
    OnUpdateDone = nullptr;
    OnBeforeUpdate = nullptr;
    OnError = nullptr;
    OnFailure = nullptr;
    OnExecuteError = nullptr;
    OnParseError = nullptr;
}

void TqvUpdateDatabase::Unload()
{
    if (!Loaded)
        return;
    // The interface goes before the library that holds its code.
    if (Intf) {
        Intf->Release();
        Intf = nullptr;
    }
    ClearHandlers();
    TqvPlugginModule::Unload();
}

bool TqvUpdateDatabase::Initialize()
{
    RunStandalone = reinterpret_cast<qv::TQVUpdate_RunStandalone>(
        platform::librarySymbol(LibraryHandle, qv::kExportRunStandalone));
    GetVersionEntry = reinterpret_cast<qv::TQVUpdate_GetVersion>(
        platform::librarySymbol(LibraryHandle, qv::kExportGetVersion));
    GetInterface = reinterpret_cast<qv::TQVUpdate_GetInterface>(
        platform::librarySymbol(LibraryHandle, qv::kExportGetInterface));
    // All three exports must resolve. If any is missing, the result is false and Load unloads the
    // library and throws the initialisation error.
    if (!RunStandalone || !GetVersionEntry || !GetInterface)
        return false;
    try {
        Version = GetVersionEntry();
        // For a version below 9, the message becomes the too-old text and the library is unloaded
        // here. The cleared handle makes Load skip its own unload.
        if (Version < 9) {
            MessageFormat = UpdateModuleTooOldFormat();
            platform::unloadLibrary(LibraryHandle);
            LibraryHandle = nullptr;
            return false;
        }
        // The interface is fetched only after the version check has passed.
        GetInterface(&Intf);
        if (!Intf)
            return false;
        // Each registration passes this as the context for the forwarders, so the object must stay
        // at this address while the library is loaded.
        Intf->SetOnBackupError(&FwdBackupError, this);
        Intf->SetOnCheckMessage(&FwdCheckMessage, this);
        Intf->SetOnUpdateDone(&FwdUpdateDone, this);
        Intf->SetOnBeforeUpdate(&FwdBeforeUpdate, this);
        Intf->SetOnError(&FwdError, this);
        Intf->SetOnFailure(&FwdFailure, this);
        Intf->SetOnExecuteError(&FwdExecuteError, this);
        Intf->SetOnParseError(&FwdParseError, this);

        // The library's questions and notices go through the program's own
        // message path when the library offers it.
        void *messages = nullptr;
        // Host messages are optional; if the library does not offer them, it keeps showing its
        // own.
        if (Intf->QueryInterface(qv::IID_IqvHostMessages, &messages) == qv::kOk && messages) {
            auto *host = static_cast<qv::IqvHostMessages *>(messages);
            host->SetOnMessage(
                [](void *c, const char *text, const char *caption, std::int32_t kind,
                   std::int32_t buttons) -> std::int32_t {
                    auto &msgs = *static_cast<IMessages *>(c);
                    // kind 0 maps to Question, 1 to Warning and 3 to Error; any other value, 2
                    // included, maps to Information. buttons 1 gives Yes/No and anything else
                    // gives OK, and the callback returns 1 only for Yes.
                    const MsgIcon icon = kind == 0   ? MsgIcon::Question
                                         : kind == 1 ? MsgIcon::Warning
                                         : kind == 3 ? MsgIcon::Error
                                                     : MsgIcon::Information;
                    const MsgResult r =
                        msgs.show(In(text), In(caption), icon,
                                  buttons == 1 ? MsgButtons::YesNo : MsgButtons::Ok);
                    return r == MsgResult::Yes ? 1 : 0;
                },
                &m_messages);
            // Drops the reference this query returned; the registration above is already done.
            host->Release();
        }
        return true;
    } catch (const std::exception &) {
        // If a call into the library threw, the interface is released and false is returned, so
        // Load unloads the library and throws.
        if (Intf) {
            Intf->Release();
            Intf = nullptr;
        }
        return false;
    }
}

} // namespace lx
