#pragma once
// The boundary between the updater library QVUpdate and the programs that load
// it. Host and library both include this header and nothing else of each other.
//
// What crosses: 8-bit text in code page Windows-1251 (NUL-terminated), 32-bit
// signed integers, 8-bit Booleans and event handlers given as (handler, context)
// pairs. Text passed in is copied by the library. Text handed out belongs to the
// library and stays valid until the list it comes from is rebuilt or the setting
// is changed; a list getter with an index outside its list returns nullptr.
//
// Calling convention: the platform's C convention for the exports and handlers,
// the platform's C++ convention for the interface methods; host and library are
// built with the same compiler family. A method that fails by an error (not by
// its result) throws std::runtime_error whose what() is Windows-1251 text; no
// other exception type leaves the library. OnAfterUpdate's handler may throw a
// std::exception (what() in Windows-1251): the update then counts as failed.

#include <cstdint>

#if defined(_WIN32)
#define QVUPDATE_EXPORT extern "C" __declspec(dllexport)
#else
#define QVUPDATE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

static_assert(sizeof(bool) == 1, "Booleans cross the boundary as 8-bit values");

namespace qv {

struct Guid
{
    std::uint32_t d1;
    std::uint16_t d2, d3;
    std::uint8_t d4[8];
};

inline bool operator==(const Guid &a, const Guid &b)
{
    if (a.d1 != b.d1 || a.d2 != b.d2 || a.d3 != b.d3)
        return false;
    for (int i = 0; i < 8; ++i)
        if (a.d4[i] != b.d4[i])
            return false;
    return true;
}

// Results of QueryInterface.
inline constexpr std::int32_t kOk = 0;
inline constexpr std::int32_t kNoInterface = static_cast<std::int32_t>(0x80004002u);

inline constexpr Guid IID_IUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr Guid IID_IqvUpdateDB = {
    0x999E8A9A, 0x35A5, 0x46F5, {0x8C, 0x31, 0x05, 0x3B, 0xC2, 0x07, 0x10, 0x0D}};

// Event handlers: the context first, then the sender (the library's window or
// script runner, opaque to the host), then the event's arguments.
using TqvCheckMessageEvent = void (*)(void *context, void *sender, const char *text,
                                      std::int32_t code);
using TqvTextEvent = void (*)(void *context, void *sender, const char *text);
using TqvBeforeUpdateEvent = void (*)(void *context, void *sender, std::int32_t beginVersion,
                                      std::int32_t endVersion, bool *cancel);
using TqvVersionsEvent = void (*)(void *context, void *sender, std::int32_t beginVersion,
                                  std::int32_t endVersion);
using TqvBackupErrorEvent = void (*)(void *context, void *sender, bool isFileCopy);
using TqvExecuteErrorEvent = void (*)(void *context, void *sender, const char *error,
                                      const char *sqlText, std::int32_t lineIndex, bool *ignore);
using TqvParseErrorEvent = void (*)(void *context, void *sender, const char *error,
                                    const char *sqlText, std::int32_t lineIndex);

class IUnknownBase
{
public:
    virtual std::int32_t QueryInterface(const Guid &iid, void **object) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    ~IUnknownBase() = default; // destroyed only through Release
};

// The update interface. The slot order is fixed: the host's copy of this
// declaration may end after SetAutoRestore.
class IqvUpdateDB : public IUnknownBase
{
public:
    virtual void SetShowWindow(bool value) = 0;                                   // 1
    virtual void SetCloseConnection(bool value) = 0;                              // 2
    virtual bool PrepareUpdate(std::int32_t index) = 0;                           // 3
    virtual bool CreateSystemTables() = 0;                                        // 4
    virtual bool GetUpdating() = 0;                                               // 5
    virtual bool HasSystemTables() = 0;                                           // 6
    virtual std::int32_t GetDatabaseCount() = 0;                                  // 7
    virtual const char *GetDatabaseName(std::int32_t index) = 0;                  // 8
    virtual std::int32_t GetTaskCount() = 0;                                      // 9
    virtual const char *GetTaskName(std::int32_t index) = 0;                      // 10
    virtual std::int32_t GetUpdateCount(std::int32_t task) = 0;                   // 11
    virtual const char *GetUpdateName(std::int32_t task, std::int32_t index) = 0; // 12
    virtual bool Connect(const char *server, const char *databasePath, const char *userName,
                         const char *password, bool reserved) = 0;                    // 13
    virtual bool CreateFileCopy() = 0;                                                // 14
    virtual bool CreateBackup() = 0;                                                  // 15
    virtual std::int32_t GetTask() = 0;                                               // 16
    virtual void SetTask(std::int32_t value) = 0;                                     // 17
    virtual std::int32_t RunUpdate() = 0;                                             // 18
    virtual std::int32_t RunBatch() = 0;                                              // 19
    virtual std::int32_t GetTaskVersion(std::int32_t task) = 0;                       // 20
    virtual bool CheckVersionSequence() = 0;                                          // 21
    virtual bool SetUpdateFolder(const char *path) = 0;                               // 22
    virtual const char *GetUpdateFolder() = 0;                                        // 23
    virtual void SetLog(bool enabled, bool clearOnConnect, const char *fileName) = 0; // 24
    virtual void AddMacro(const char *name, const char *value) = 0;                   // 25
    virtual std::int32_t GetMacroCount() = 0;                                         // 26
    virtual std::int32_t Execute() = 0;                                               // 27
    virtual void SetHostMode(bool value) = 0;                                         // 28
    virtual void Disconnect() = 0;                                                    // 29
    virtual void SetOnCheckMessage(TqvCheckMessageEvent handler, void *context) = 0;  // 30
    virtual void SetOnFailure(TqvTextEvent handler, void *context) = 0;               // 31
    virtual void SetOnUpdateDone(TqvVersionsEvent handler, void *context) = 0;        // 32
    virtual void SetOnBeforeUpdate(TqvBeforeUpdateEvent handler, void *context) = 0;  // 33
    virtual void SetOnError(TqvTextEvent handler, void *context) = 0;                 // 34
    virtual void SetOnExecuteError(TqvExecuteErrorEvent handler, void *context) = 0;  // 35
    virtual void SetOnParseError(TqvParseErrorEvent handler, void *context) = 0;      // 36
    virtual void SetApplicationName(const char *value) = 0;                           // 37
    virtual void SetPassword(const char *value) = 0;                                  // 38
    virtual void SetCreateFileCopy(bool value) = 0;                                   // 39
    virtual void SetCreateBackup(bool value) = 0;                                     // 40
    virtual void SetBackupFolder(const char *value) = 0;                              // 41
    virtual void SetOnBackupError(TqvBackupErrorEvent handler, void *context) = 0;    // 42
    virtual void SetAutoRestore(bool value) = 0;                                      // 43
    virtual void AddUserLogin(const char *userName, const char *password) = 0;        // 44
    virtual std::int32_t GetUserLoginCount() = 0;                                     // 45
    virtual void SetOnAfterUpdate(TqvVersionsEvent handler, void *context) = 0;       // 46

protected:
    ~IqvUpdateDB() = default;
};

// A second interface of the same object, reached through QueryInterface: the
// host's way to answer the library's message boxes (the question about the
// system tables, the failed mail) itself. Without a handler the library uses
// its own dialogs when it runs inside a window program, and otherwise answers
// No and writes the text to standard error.
//
// kind: 0 question, 1 warning, 2 information, 3 error.
// buttons: 0 OK only, 1 Yes and No. The handler returns 1 for Yes, 0 otherwise.
inline constexpr Guid IID_IqvHostMessages = {
    0x5C0B9E21, 0x7A41, 0x4C8E, {0x9F, 0x13, 0x2D, 0x77, 0x61, 0xA0, 0x3B, 0x55}};

using TqvMessageEvent = std::int32_t (*)(void *context, const char *text, const char *caption,
                                         std::int32_t kind, std::int32_t buttons);

class IqvHostMessages : public IUnknownBase
{
public:
    virtual void SetOnMessage(TqvMessageEvent handler, void *context) = 0;

protected:
    ~IqvHostMessages() = default;
};

// Exported functions and their types for the host's lookup by name.
using TQVUpdate_GetInterface = void (*)(IqvUpdateDB **intf);
using TQVUpdate_RunStandalone = void (*)();
using TQVUpdate_GetVersion = std::int32_t (*)();

inline constexpr const char *kExportGetInterface = "QVUpdate_GetInterface";
inline constexpr const char *kExportRunStandalone = "QVUpdate_RunStandalone";
inline constexpr const char *kExportGetVersion = "QVUpdate_GetVersion";

// The interface version of this library.
inline constexpr std::int32_t kInterfaceVersion = 10;

} // namespace qv
