#pragma once

namespace qm {

// SIGTERM, SIGINT and SIGHUP (a logout, a shutdown, a kill from a terminal)
// ask the program to end. A signal handler cannot seal the settings file, so
// each such signal only writes a byte into a pipe; the event loop watches the
// pipe's read end (a QSocketNotifier in the desktop program) and runs the end
// procedure from there, so the settings file is left sealed. A signal that
// was ignored when the program started (nohup, a background job) stays
// ignored.

namespace end_signals {

// Installs the handlers (once per process; later calls return the same pipe)
// and returns the pipe's read end: non-blocking, readable after a signal.
int install();

// Empties the pipe; returns the last signal that arrived, 0 when none did.
int take();

}  // namespace end_signals

}  // namespace qm
