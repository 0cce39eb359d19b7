/*
 * Implements TqvUpdateDB, the reference-counted object behind IqvUpdateDB and IqvHostMessages.
 * Each method forwards to an owned UpdateEngine and converts text between Windows-1251 at the
 * boundary and UTF-8 inside. The constructor creates a window when SetWindowSupport has registered
 * a window factory. It then wires engine events to handler slots that the host fills through the
 * SetOn methods. Throwing methods run inside Boundary, so only std::runtime_error leaves the
 * library. List getters copy converted text into member stores that keep the returned pointers
 * alive. Messages sends each box to the host handler, to the registered dialogs, or to standard
 * error.
 */
#include "updater/qvupdate_db.h"

#include "common/errors.h"
#include "encoding/encoding.h"
#include "updater/connection_registry.h"

#include <cstdio>
#include <stdexcept>

namespace lx::upd {

namespace {

WindowSupport &Support()
{
    // Process-wide state shared by every TqvUpdateDB. A change made by SetWindowSupport affects
    // only objects constructed afterwards.
    static WindowSupport support;
    return support;
}

std::string In(const char *cp1251)
{
    // A null pointer from the host becomes an empty string.
    return cp1251 ? enc::cp1251ToUtf8(cp1251) : std::string();
}
std::string Out(const std::string &utf8)
{
    return enc::utf8ToCp1251(utf8);
}

// Runs a method body; errors leave the library as std::runtime_error with
// Windows-1251 text, the one kind of exception the boundary promises.
template <class F> auto Boundary(F &&f) -> decltype(f())
{
    // decltype(f()) lets the same wrapper serve void bodies such as Disconnect.
    try {
        return f();
    } catch (const std::exception &e) {
        throw std::runtime_error(Out(e.what()));
    }
}

// A host handler may throw (OnAfterUpdate); its text is Windows-1251.
template <class F> void CallHost(F &&f)
{
    // A host exception is turned into an lx::Error with UTF-8 text. The engine then sees it as an
    // ordinary failure of the update.
    try {
        f();
    } catch (const std::exception &e) {
        throw lx::Error(In(e.what()));
    }
}

} // namespace

void SetWindowSupport(const WindowSupport &support)
{
    Support() = support;
}
const WindowSupport &GetWindowSupport()
{
    return Support();
}

// --- messages -------------------------------------------------------------------------

MsgResult TqvUpdateDB::Messages::show(const std::string &text, const std::string &caption,
                                      MsgIcon icon, MsgButtons buttons)
{
    const bool yesNo = buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel;
    // The host handler takes priority, then the registered dialogs, then standard error. A dialog
    // factory that returns null, as when no widgets exist, falls through to standard error.
    if (host.handler) {
        // Information and None are both sent as kind 2.
        int kind = 2;
        switch (icon) {
        case MsgIcon::Question:
            kind = 0;
            break;
        case MsgIcon::Warning:
            kind = 1;
            break;
        case MsgIcon::Error:
            kind = 3;
            break;
        default:
            kind = 2;
            break;
        }
        const int answer = host.handler(host.context, Out(text).c_str(), Out(caption).c_str(), kind,
                                        yesNo ? 1 : 0);
        if (!yesNo)
            return MsgResult::Ok;
        // Only an answer of exactly 1 means Yes. For OK-only boxes the answer is ignored.
        return answer == 1 ? MsgResult::Yes : MsgResult::No;
    }
    if (Support().messages) {
        if (IMessages *own = Support().messages())
            return own->show(text, caption, icon, buttons);
    }
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    // With nobody to ask, a question is answered No.
    return yesNo ? MsgResult::No : MsgResult::Ok;
}

// --- life -----------------------------------------------------------------------------

TqvUpdateDB *TqvUpdateDB::Create(const LibrarySettings &library)
{
    return new TqvUpdateDB(library);
}

TqvUpdateDB *TqvUpdateDB::Create()
{
    // Loading with true may write the missing default password to the registry.
    return Create(LibrarySettings::Load(true));
}

TqvUpdateDB::TqvUpdateDB(const LibrarySettings &library)
{
    UpdateEngine::Options o;
    o.messages = &m_messages;
    o.library = library;
    m_engine = std::make_unique<UpdateEngine>(std::move(o));
    // The window receives the engine by reference, which is why the destructor removes the window
    // before the engine.
    if (Support().createWindow) {
        m_window = Support().createWindow(*m_engine);
        m_engine->SetView(m_window.get());
    }
    WireEvents();
}

TqvUpdateDB::~TqvUpdateDB()
{
    // Handlers first: nothing reaches the host while the context goes away.
    ClearHandlers();
    m_engine->SetView(nullptr);
    m_window.reset();
    m_engine.reset();
}

std::int32_t TqvUpdateDB::QueryInterface(const qv::Guid &iid, void **object)
{
    // A null output pointer is refused without touching anything.
    if (!object)
        return qv::kNoInterface;
    if (iid == qv::IID_IUnknown || iid == qv::IID_IqvUpdateDB) {
        *object = static_cast<qv::IqvUpdateDB *>(this);
    } else if (iid == qv::IID_IqvHostMessages) {
        *object = static_cast<qv::IqvHostMessages *>(this);
    } else {
        *object = nullptr;
        return qv::kNoInterface;
    }
    // Both interfaces share one reference count, so each successful query must be balanced by one
    // Release.
    AddRef();
    return qv::kOk;
}

std::uint32_t TqvUpdateDB::AddRef()
{
    return ++m_refs;
}

std::uint32_t TqvUpdateDB::Release()
{
    // The count is kept in a local variable, so nothing touches members after delete this.
    const std::uint32_t left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

void TqvUpdateDB::ClearHandlers()
{
    m_onCheckMessage = {};
    m_onSectionError = {};
    m_onError = {};
    m_onBeforeUpdate = {};
    m_onUpdateDone = {};
    m_onAfterUpdate = {};
    m_onBackupError = {};
    m_onExecuteError = {};
    m_onParseError = {};
    m_messages.host = {};
    // Clearing the engine's events stops lambdas that capture this from running after destruction
    // begins.
    if (m_engine)
        m_engine->Events.Clear();
}

void *TqvUpdateDB::Sender()
{
    // The window's sender is used when a window exists, otherwise the object itself. Host handlers
    // receive this value as an opaque sender.
    return m_window ? m_window->Sender() : this;
}

void TqvUpdateDB::WireEvents()
{
    UpdateEvents &ev = m_engine->Events;
    ev.OnCheckMessage = [this](const std::string &text, int code) {
        // The slot is copied before the call, so a handler that resets its own slot does not
        // disturb the pair in use.
        if (auto p = m_onCheckMessage; p.handler)
            p.handler(p.context, Sender(), Out(text).c_str(), code);
    };
    ev.OnSectionError = [this](const std::string &text) {
        if (auto p = m_onSectionError; p.handler)
            p.handler(p.context, Sender(), Out(text).c_str());
    };
    ev.OnError = [this](const std::string &text) {
        if (auto p = m_onError; p.handler)
            p.handler(p.context, Sender(), Out(text).c_str());
    };
    ev.OnBeforeUpdate = [this](int b, int e, bool &cancel) {
        if (auto p = m_onBeforeUpdate; p.handler) {
            // The handler sees the engine's current value through a plain bool*, and whatever it
            // writes there is copied back.
            bool c = cancel;
            p.handler(p.context, Sender(), b, e, &c);
            cancel = c;
        }
    };
    ev.OnUpdateDone = [this](int b, int e) {
        if (auto p = m_onUpdateDone; p.handler)
            p.handler(p.context, Sender(), b, e);
    };
    ev.OnAfterUpdate = [this](int b, int e) {
        if (auto p = m_onAfterUpdate; p.handler)
            CallHost([&] { p.handler(p.context, Sender(), b, e); });
    };
    ev.OnBackupError = [this](bool isFileCopy) {
        if (auto p = m_onBackupError; p.handler)
            p.handler(p.context, Sender(), isFileCopy);
    };
    ev.OnExecuteError = [this](const std::string &error, const std::string &sql, int line,
                               bool &ignore) {
        if (auto p = m_onExecuteError; p.handler) {
            bool i = ignore;
            p.handler(p.context, RunnerSender(), Out(error).c_str(), Out(sql).c_str(), line, &i);
            ignore = i;
        }
    };
    ev.OnParseError = [this](const std::string &error, const std::string &sql, int line) {
        if (auto p = m_onParseError; p.handler)
            p.handler(p.context, RunnerSender(), Out(error).c_str(), Out(sql).c_str(), line);
    };
}

const char *TqvUpdateDB::Keep(std::vector<std::string> &store, const std::vector<std::string> &utf8,
                              std::int32_t index)
{
    store.clear();
    for (const auto &s : utf8)
        store.push_back(Out(s));
    // The store is rebuilt even when the index is out of range. For example, with three names,
    // index 3 returns nullptr, and a pointer from an earlier call becomes invalid.
    if (index < 0 || index >= static_cast<std::int32_t>(store.size()))
        return nullptr;
    return store[static_cast<size_t>(index)].c_str();
}

// --- methods, in slot order ------------------------------------------------------------------

void TqvUpdateDB::SetShowWindow(bool value)
{
    m_engine->Settings.ShowWindow = value;
    if (m_window)
        m_window->SetShowInHost(value);
}

void TqvUpdateDB::SetCloseConnection(bool value)
{
    m_engine->Settings.CloseConnection = value;
}

bool TqvUpdateDB::PrepareUpdate(std::int32_t index)
{
    // The second argument is always true on this path.
    return Boundary([&] { return m_engine->PrepareUpdate(index, true); });
}

bool TqvUpdateDB::CreateSystemTables()
{
    // Unlike the other methods, this one swallows every error and reports false instead of
    // throwing.
    try {
        return m_engine->IsConnected() && m_engine->CreateSystemTables();
    } catch (const std::exception &) {
        return false;
    }
}

bool TqvUpdateDB::GetUpdating()
{
    return m_engine->Updating;
}

bool TqvUpdateDB::HasSystemTables()
{
    return Boundary([&] { return m_engine->HasSystemTables(); });
}

std::int32_t TqvUpdateDB::GetDatabaseCount()
{
    // The connection registry is read again on each call, so the count can change between calls.
    return Boundary(
        [&] { return static_cast<std::int32_t>(ConnectionRegistry::Load().Databases.size()); });
}

const char *TqvUpdateDB::GetDatabaseName(std::int32_t index)
{
    return Boundary([&] {
        std::vector<std::string> captions;
        for (const auto &db : ConnectionRegistry::Load().Databases)
            captions.push_back(db.Caption);
        return Keep(m_databaseNames, captions, index);
    });
}

std::int32_t TqvUpdateDB::GetTaskCount()
{
    return Boundary([&] {
        // The task list is reloaded on every call, so a count and the names read afterwards can
        // disagree if the tasks changed in between.
        m_engine->ReloadTasks();
        return static_cast<std::int32_t>(m_engine->Tasks.size());
    });
}

const char *TqvUpdateDB::GetTaskName(std::int32_t index)
{
    return Boundary([&] {
        m_engine->ReloadTasks();
        std::vector<std::string> names;
        for (const auto &t : m_engine->Tasks)
            names.push_back(t.DisplayName);
        return Keep(m_taskNames, names, index);
    });
}

std::int32_t TqvUpdateDB::GetUpdateCount(std::int32_t task)
{
    return Boundary([&] { return static_cast<std::int32_t>(m_engine->BuildUpdateNames(task)); });
}

const char *TqvUpdateDB::GetUpdateName(std::int32_t task, std::int32_t index)
{
    return Boundary([&] {
        // The name list is rebuilt for the given task before indexing, so index is read against
        // that task's updates.
        m_engine->BuildUpdateNames(task);
        return Keep(m_updateNames, m_engine->UpdateNames, index);
    });
}

bool TqvUpdateDB::Connect(const char *server, const char *databasePath, const char *userName,
                          const char *, bool)
{
    return Boundary([&] { return m_engine->Connect(In(server), In(databasePath), In(userName)); });
}

bool TqvUpdateDB::CreateFileCopy()
{
    return Boundary([&] { return m_engine->IsConnected() && m_engine->CreateFileCopy(); });
}

bool TqvUpdateDB::CreateBackup()
{
    return Boundary([&] {
        if (!m_engine->IsConnected())
            return false;
        // The result is stored on the engine as well as returned to the host.
        m_engine->BackupDone = m_engine->CreateBackup();
        return m_engine->BackupDone;
    });
}

std::int32_t TqvUpdateDB::GetTask()
{
    return m_engine->Settings.Task;
}

void TqvUpdateDB::SetTask(std::int32_t value)
{
    m_engine->Settings.Task = value;
}

std::int32_t TqvUpdateDB::RunUpdate()
{
    return Boundary([&] {
        m_engine->Settings.BatchRun = false;
        // When BlockingMessages reports true, the update is not run and 1 is returned.
        if (m_engine->BlockingMessages())
            return 1;
        return m_engine->RunUpdate();
    });
}

std::int32_t TqvUpdateDB::RunBatch()
{
    return Boundary([&] {
        m_engine->Settings.BatchRun = true;
        return m_engine->RunBatch();
    });
}

std::int32_t TqvUpdateDB::GetTaskVersion(std::int32_t task)
{
    return Boundary([&] { return m_engine->IsConnected() ? m_engine->TaskVersion(task) : 0; });
}

bool TqvUpdateDB::CheckVersionSequence()
{
    // Checks the engine's current update list as it stands; the list is not rebuilt first.
    return lx::upd::CheckVersionSequence(m_engine->Updates);
}

bool TqvUpdateDB::SetUpdateFolder(const char *path)
{
    return Boundary([&] { return m_engine->SetUpdateFolder(In(path)); });
}

const char *TqvUpdateDB::GetUpdateFolder()
{
    // The copy stays valid until the next call to this getter.
    m_updateFolder = Out(m_engine->Settings.UpdateFolder.string());
    return m_updateFolder.c_str();
}

void TqvUpdateDB::SetLog(bool enabled, bool clearOnConnect, const char *fileName)
{
    m_engine->Log.Enabled = enabled;
    m_engine->Settings.ClearLogOnConnect = clearOnConnect;
    m_engine->Log.FileName = In(fileName);
}

void TqvUpdateDB::AddMacro(const char *name, const char *value)
{
    m_engine->AddMacro(In(name), In(value));
}

std::int32_t TqvUpdateDB::GetMacroCount()
{
    return static_cast<std::int32_t>(m_engine->Settings.Macros.size());
}

std::int32_t TqvUpdateDB::Execute()
{
    // Without a window nothing runs and the result is 0.
    return Boundary([&] { return m_window ? m_window->ExecModal() : 0; });
}

void TqvUpdateDB::SetHostMode(bool value)
{
    // Host mode and automatic running are always switched together.
    Flags().HostMode = value;
    Flags().AutoRun = value;
}

void TqvUpdateDB::Disconnect()
{
    Boundary([&] { m_engine->Disconnect(); });
}

void TqvUpdateDB::SetOnCheckMessage(qv::TqvCheckMessageEvent handler, void *context)
{
    // A null handler also drops its context, so a cleared slot never keeps a stale context. Every
    // SetOn method follows the same rule.
    m_onCheckMessage = {handler, handler ? context : nullptr};
}

// Position 31 installs the handler of failed sections (no other position
// reaches that event); position 34 installs the connection error handler.
void TqvUpdateDB::SetOnFailure(qv::TqvTextEvent handler, void *context)
{
    m_onSectionError = {handler, handler ? context : nullptr};
}

void TqvUpdateDB::SetOnUpdateDone(qv::TqvVersionsEvent handler, void *context)
{
    m_onUpdateDone = {handler, handler ? context : nullptr};
}

void TqvUpdateDB::SetOnBeforeUpdate(qv::TqvBeforeUpdateEvent handler, void *context)
{
    m_onBeforeUpdate = {handler, handler ? context : nullptr};
}

void TqvUpdateDB::SetOnError(qv::TqvTextEvent handler, void *context)
{
    m_onError = {handler, handler ? context : nullptr};
}

void TqvUpdateDB::SetOnExecuteError(qv::TqvExecuteErrorEvent handler, void *context)
{
    m_onExecuteError = {handler, handler ? context : nullptr};
}

void TqvUpdateDB::SetOnParseError(qv::TqvParseErrorEvent handler, void *context)
{
    m_onParseError = {handler, handler ? context : nullptr};
}

void TqvUpdateDB::SetApplicationName(const char *value)
{
    m_engine->Settings.ApplicationName = In(value);
}

void TqvUpdateDB::SetPassword(const char *value)
{
    m_engine->Settings.Password = In(value);
}

void TqvUpdateDB::SetCreateFileCopy(bool value)
{
    m_engine->Settings.CreateFileCopy = value;
}

void TqvUpdateDB::SetCreateBackup(bool value)
{
    m_engine->Settings.CreateBackup = value;
}

void TqvUpdateDB::SetBackupFolder(const char *value)
{
    m_engine->Settings.BackupFolder = In(value);
}

void TqvUpdateDB::SetOnBackupError(qv::TqvBackupErrorEvent handler, void *context)
{
    m_onBackupError = {handler, handler ? context : nullptr};
}

void TqvUpdateDB::SetAutoRestore(bool value)
{
    m_engine->Settings.AutoRestore = value;
}

void TqvUpdateDB::AddUserLogin(const char *userName, const char *password)
{
    m_engine->AddUserLogin(In(userName), In(password));
}

std::int32_t TqvUpdateDB::GetUserLoginCount()
{
    return static_cast<std::int32_t>(m_engine->Settings.Logins.size());
}

void TqvUpdateDB::SetOnAfterUpdate(qv::TqvVersionsEvent handler, void *context)
{
    m_onAfterUpdate = {handler, handler ? context : nullptr};
}

void TqvUpdateDB::SetOnMessage(qv::TqvMessageEvent handler, void *context)
{
    // The same rule applies here. A null handler returns Messages::show to the dialog and
    // standard-error paths.
    m_messages.host = {handler, handler ? context : nullptr};
}

} // namespace lx::upd
