#pragma once
// Termination requests (SIGTERM, SIGINT) turned into something an event loop
// can wait for, so that the program ends in order instead of being cut off.

namespace lx::platform {

// From the first call on, SIGTERM and SIGINT no longer end the process: each
// one writes its signal number as one byte to a pipe, whose non-blocking
// reading end this returns (the same descriptor on every call). -1 when the
// pipe cannot be made; the signals then keep their default action.
//
// Call it before the first database attachment. The embedded Firebird engine
// installs its own handlers at the first attachment; finding the program's
// handler in place, it passes the signals on to it, while without one it
// shuts its attachments down itself and leaves the program running on dead
// connections.
int terminationSignalFd();

// The signal number of the next pending request on the descriptor, or 0 when
// none is pending.
int takeTerminationSignal();

} // namespace lx::platform
