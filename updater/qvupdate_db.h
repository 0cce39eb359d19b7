/*
 * Declares the object a host drives through the update-database and host-message interfaces, with
 * all work passed to one owned engine and window. Each host callback is stored as a Pair of a
 * function pointer and an opaque context, so every setter is a plain store. The nested Messages
 * object decides how the library's message boxes reach the user. Objects are made only through
 * Create and are ended through Release, because the destructor is private.
 */
#pragma once
// TqvUpdateDB: the reference-counted object behind the library's interface.
// It owns one update context (engine and window), converts text between the
// boundary's Windows-1251 and UTF-8, keeps the host's event handlers as
// (handler, context) pairs and clears them before it goes away.

#include "updater/qvupdate_api.h"
#include "updater/update_engine.h"
#include "updater/update_window.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace lx::upd {

class TqvUpdateDB final : public qv::IqvUpdateDB, public qv::IqvHostMessages
{
public:
    // Creates the object with no reference; the creator takes the first one.
    // library: settings read from the registry (tests pass their own).
    static TqvUpdateDB *Create(const LibrarySettings &library);
    static TqvUpdateDB *Create();

    // IUnknown
    std::int32_t QueryInterface(const qv::Guid &iid, void **object) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;

    // IqvUpdateDB
    void SetShowWindow(bool value) override;
    void SetCloseConnection(bool value) override;
    bool PrepareUpdate(std::int32_t index) override;
    bool CreateSystemTables() override;
    bool GetUpdating() override;
    bool HasSystemTables() override;
    std::int32_t GetDatabaseCount() override;
    const char *GetDatabaseName(std::int32_t index) override;
    std::int32_t GetTaskCount() override;
    const char *GetTaskName(std::int32_t index) override;
    std::int32_t GetUpdateCount(std::int32_t task) override;
    const char *GetUpdateName(std::int32_t task, std::int32_t index) override;
    bool Connect(const char *server, const char *databasePath, const char *userName,
                 const char *password, bool reserved) override;
    bool CreateFileCopy() override;
    bool CreateBackup() override;
    std::int32_t GetTask() override;
    void SetTask(std::int32_t value) override;
    std::int32_t RunUpdate() override;
    std::int32_t RunBatch() override;
    std::int32_t GetTaskVersion(std::int32_t task) override;
    bool CheckVersionSequence() override;
    bool SetUpdateFolder(const char *path) override;
    const char *GetUpdateFolder() override;
    void SetLog(bool enabled, bool clearOnConnect, const char *fileName) override;
    void AddMacro(const char *name, const char *value) override;
    std::int32_t GetMacroCount() override;
    std::int32_t Execute() override;
    void SetHostMode(bool value) override;
    void Disconnect() override;
    void SetOnCheckMessage(qv::TqvCheckMessageEvent handler, void *context) override;
    void SetOnFailure(qv::TqvTextEvent handler, void *context) override;
    void SetOnUpdateDone(qv::TqvVersionsEvent handler, void *context) override;
    void SetOnBeforeUpdate(qv::TqvBeforeUpdateEvent handler, void *context) override;
    void SetOnError(qv::TqvTextEvent handler, void *context) override;
    void SetOnExecuteError(qv::TqvExecuteErrorEvent handler, void *context) override;
    void SetOnParseError(qv::TqvParseErrorEvent handler, void *context) override;
    void SetApplicationName(const char *value) override;
    void SetPassword(const char *value) override;
    void SetCreateFileCopy(bool value) override;
    void SetCreateBackup(bool value) override;
    void SetBackupFolder(const char *value) override;
    void SetOnBackupError(qv::TqvBackupErrorEvent handler, void *context) override;
    void SetAutoRestore(bool value) override;
    void AddUserLogin(const char *userName, const char *password) override;
    std::int32_t GetUserLoginCount() override;
    void SetOnAfterUpdate(qv::TqvVersionsEvent handler, void *context) override;

    // IqvHostMessages
    void SetOnMessage(qv::TqvMessageEvent handler, void *context) override;

    // Dereferences m_engine without a check, so it relies on the engine having been created with
    // the object.
    UpdateEngine &Engine() { return *m_engine; }

private:
    explicit TqvUpdateDB(const LibrarySettings &library);
    // Private, so no outside code can delete or stack-allocate the object; Release is the only way
    // it ends.
    ~TqvUpdateDB();

    // Both members start null, so a handler that was never set reads as a null function with a
    // null context.
    template <class H> struct Pair
    {
        H handler = nullptr;
        void *context = nullptr;
    };

    // The message boxes of the library: the host's handler, else the
    // library's own dialogs, else standard error (questions answered No).
    class Messages : public IMessages
    {
    public:
        MsgResult show(const std::string &text, const std::string &caption, MsgIcon icon,
                       MsgButtons buttons) override;
        // Never supplies a secret: every request gets an empty optional, whatever the prompt and
        // caption.
        std::optional<std::string> askSecret(const std::string &, const std::string &) override
        {
            return std::nullopt;
        }
        // The host's own message handler, tried before the library's dialogs and standard error.
        Pair<qv::TqvMessageEvent> host;
    };

    void ClearHandlers();
    void WireEvents();
    void *Sender();
    // The address of m_runnerTag gives a sender value that differs from this object's own address
    // and stays fixed for the object's lifetime; the int's value plays no part.
    void *RunnerSender() { return &m_runnerTag; }
    const char *Keep(std::vector<std::string> &store, const std::vector<std::string> &utf8,
                     std::int32_t index);

    // Atomic so that AddRef and Release can be called from more than one thread; it starts at
    // zero, as Create's comment requires.
    std::atomic<std::uint32_t> m_refs{0};
    Messages m_messages;
    // Members are destroyed in reverse order of declaration, so m_window goes before m_engine and
    // both go before m_messages; reordering these lines changes that order.
    std::unique_ptr<UpdateEngine> m_engine;
    std::unique_ptr<IUpdateWindow> m_window;
    // Only its address is used, as the runner's sender.
    int m_runnerTag = 0;

    Pair<qv::TqvCheckMessageEvent> m_onCheckMessage;
    Pair<qv::TqvTextEvent> m_onSectionError;
    Pair<qv::TqvTextEvent> m_onError;
    Pair<qv::TqvBeforeUpdateEvent> m_onBeforeUpdate;
    Pair<qv::TqvVersionsEvent> m_onUpdateDone;
    Pair<qv::TqvVersionsEvent> m_onAfterUpdate;
    Pair<qv::TqvBackupErrorEvent> m_onBackupError;
    Pair<qv::TqvExecuteErrorEvent> m_onExecuteError;
    Pair<qv::TqvParseErrorEvent> m_onParseError;

    std::vector<std::string> m_databaseNames, m_taskNames, m_updateNames;
    std::string m_updateFolder;
};

} // namespace lx::upd
