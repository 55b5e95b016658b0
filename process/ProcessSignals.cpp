#include "process/ProcessSignals.h"

#include <QObject>
#include <QSocketNotifier>

#include <csignal>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <QMetaObject>
#include <QPointer>

#include <thread>
#include <windows.h>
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

#ifdef Q_OS_WIN
QPointer<QObject> EndContext;
std::function<void(int)> EndCall;

void PostEnd(int signal) {
    QObject *context = EndContext.data();
    if (context)
        QMetaObject::invokeMethod(context, [signal] { EndCall(signal); }, Qt::QueuedConnection);
}

// Windows ends the process as soon as the handler of a closed console, a logout or a shutdown
// returns: it waits here (on the system's thread) while the program's own thread saves and ends,
// which ends this thread with the process.
[[noreturn]] void HoldUntilTheEnd() {
    for (;;)
        Sleep(INFINITE);
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        PostEnd(SIGINT);
        return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        PostEnd(SIGTERM);
        HoldUntilTheEnd();
    default:
        return FALSE;
    }
}

// A program with windows (Qt's own hidden one among them) hears of a logout or a shutdown by the
// messages to its top-level windows, not by console events: a hidden window of its own, on a
// thread of its own, so that the reply can wait while the program's thread saves. It also takes
// the request to close that `taskkill` sends.
LRESULT CALLBACK OnSessionMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_QUERYENDSESSION)
        return TRUE;
    // What `taskkill` without /F asks of a program: to end, by its own path.
    if (message == WM_CLOSE) {
        PostEnd(SIGTERM);
        return 0;
    }
    if (message == WM_ENDSESSION) {
        if (wParam) {
            ShutdownBlockReasonCreate(window, L"Saving the log");
            PostEnd(SIGTERM);
            HoldUntilTheEnd();
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void WatchSessionEnd() {
    std::thread([] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = OnSessionMessage;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"BrimoraSessionEnd";
        RegisterClassW(&windowClass);
        HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr,
                                      windowClass.hInstance, nullptr);
        if (!window)
            return;
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }).detach();
}
#endif

} // namespace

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
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaction(signal, &action, nullptr);
#elif defined(Q_OS_WIN)
    const bool first = EndCall == nullptr;
    EndContext = context;
    EndCall = std::move(ending);
    if (first) {
        SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
        WatchSessionEnd();
    }
#else
    (void)context;
    (void)ending;
#endif
}

} // namespace brimora
