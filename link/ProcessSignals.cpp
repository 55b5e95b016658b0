/*
 * Turns termination signals into event-loop calls: the handler writes the signal's number into a
 * socket pair, and a notifier on the other end reads it and calls `ending`.
 */
#include "ProcessSignals.h"

#include <QObject>
#include <QSocketNotifier>

#include <csignal>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace brimora {

namespace {

#ifdef Q_OS_UNIX
int SignalPipe[2] = {-1, -1};

void OnSignal(int signal) {
    const auto byte = static_cast<unsigned char>(signal);
    // Only async-signal-safe work here: the event loop reads the byte.
    [[maybe_unused]] const ssize_t written = ::write(SignalPipe[0], &byte, 1);
}
#endif

} // namespace

// A write past the file size limit or to a closed pipe then fails with EFBIG or EPIPE instead of
// ending the process.
void IgnoreWriteSignals() {
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

void HandleProcessSignals(QObject *context, std::function<void(int)> ending) {
    IgnoreWriteSignals();
#ifdef Q_OS_UNIX
    // Made before the handlers are installed, so OnSignal has a descriptor to write to; on failure
    // the signals keep their earlier action.
    if (SignalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, SignalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(SignalPipe[1], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [ending] {
        unsigned char byte = 0;
        if (::read(SignalPipe[1], &byte, 1) == 1)
            ending(int(byte));
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // System calls that can restart do so after the handler, instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaction(signal, &action, nullptr);
#else
    (void)context;
    (void)ending;
#endif
}

} // namespace brimora
