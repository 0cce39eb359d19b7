// A stand-in for the updater library that reports an interface version
// chosen at build time and hands out no interface.

#include "updater/qvupdate_api.h"

QVUPDATE_EXPORT void QVUpdate_GetInterface(qv::IqvUpdateDB **intf)
{
    if (intf)
        *intf = nullptr;
}

QVUPDATE_EXPORT void QVUpdate_RunStandalone() {}

QVUPDATE_EXPORT std::int32_t QVUpdate_GetVersion()
{
    return FAKE_QVUPDATE_VERSION;
}
