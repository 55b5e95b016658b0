/*
 * Plays the device end of a serial line through a pseudo-terminal master. The constructor opens
 * the pair, and the program under test opens the slave by its path. Write and Read then work on
 * the non-blocking master, using poll to wait.
 */
#include "tests/support/Pty.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

Pty::Pty() {
    Master = posix_openpt(O_RDWR | O_NOCTTY);
    if (Master < 0 || grantpt(Master) != 0 || unlockpt(Master) != 0)
        throw std::runtime_error("cannot open a pseudo-terminal");
    Slave = ptsname(Master);
    // Without O_NONBLOCK a full line would block inside write, and whileFull would never get its
    // turn.
    fcntl(Master, F_SETFL, fcntl(Master, F_GETFL) | O_NONBLOCK);
    // Raw on the master side too, so that bytes pass unchanged in both directions.
    termios t{};
    tcgetattr(Master, &t);
    cfmakeraw(&t);
    tcsetattr(Master, TCSANOW, &t);
}

Pty::~Pty() { Close(); }

void Pty::Close() {
    if (Master >= 0)
        ::close(Master);
    Master = -1;
}

void Pty::Write(const std::string &bytes, const std::function<void()> &whileFull) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(Master, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += size_t(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            throw std::runtime_error("write to pseudo-terminal failed");
        } else {
            if (whileFull)
                whileFull();
            // With a callback the wait is 1 ms, so that the reader on this thread runs again soon;
            // otherwise it is 100 ms.
            pollfd p{Master, POLLOUT, 0};
            ::poll(&p, 1, whileFull ? 1 : 100);
        }
    }
}

std::string Pty::Read(size_t count, int timeoutMs) {
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (out.size() < count) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd p{Master, POLLIN, 0};
        // Past the deadline poll still looks once without waiting, so bytes already there are
        // returned even with a timeout of 0.
        if (::poll(&p, 1, int(left > 0 ? left : 0)) <= 0) {
            if (left <= 0)
                break;
            continue;
        }
        char buffer[256];
        // Never takes more than was asked for: a count of 300 reads at most 256, then the
        // remainder, and later bytes stay for the next call.
        const ssize_t n = ::read(Master, buffer, std::min(sizeof buffer, count - out.size()));
        if (n <= 0)
            break;
        out.append(buffer, size_t(n));
    }
    return out;
}
