#pragma once

#include <functional>

class QObject;

namespace brimora {

// Signals that should end the program through its own path, every row saved: SIGINT, SIGTERM,
// SIGHUP (a closed terminal or session) and SIGQUIT (Ctrl+\ in a terminal, which would otherwise
// end it at once with a core dump and every unsaved row lost). `ending` runs on `context`'s thread, from the event
// loop, once per signal received. Signals that would end the program in the middle of a write are ignored, so that the
// write fails and is said: SIGXFSZ (a file-size limit) and SIGPIPE (a reader of standard error that went away).
// On Windows the same ends come as console events (Ctrl+C, Ctrl+Break, the console window closed)
// and as the end of the session (a logout, a shutdown), which count as SIGINT and SIGTERM; the
// system is held back from ending the process until the program has come to its end.
void HandleProcessSignals(QObject *context, std::function<void(int signal)> ending);

// Only the second half: for programs that end by their own path anyway.
void IgnoreWriteSignals();

} // namespace brimora
