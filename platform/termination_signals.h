#pragma once
// Termination requests (SIGTERM, SIGINT) turned into something an event loop
// can wait for, so that the program ends in order instead of being cut off.

namespace lx::platform {

// From the first call on, SIGTERM and SIGINT no longer end the process: each
// one writes its signal number as one byte to a pipe, whose non-blocking
// reading end this returns (the same descriptor on every call). -1 when the
// pipe cannot be made; the signals then keep their default action.
//
// Call it before the first database attachment (see keepTerminationSignals).
int terminationSignalFd();

// Puts the program's handler back on SIGTERM and SIGINT when something else
// took them; does nothing before terminationSignalFd was first called. The
// embedded Firebird engine installs its own handler at its first use: it
// calls the program's, but also wakes a thread of the engine that shuts every
// attachment down, while the main thread is rolling back and detaching the
// same attachments in its orderly end; now and then that killed the program
// with SIGSEGV. The database layer calls this after each attachment.
void keepTerminationSignals();

// The signal number of the next pending request on the descriptor, or 0 when
// none is pending.
int takeTerminationSignal();

} // namespace lx::platform
