/*
 * Runs a child program by fork and exec, and offers two helpers for loopback ports. Status stays
 * -1 until the child's end has been collected, which happens in Running alone. Signal, Wait and
 * the destructor all go through Running, so they share that one view of the child.
 */
#include "tests/support/ChildProcess.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

ChildProcess::~ChildProcess() {
    if (Running()) {
        // The wait after the kill collects the child, so that no zombie stays behind.
        Signal(SIGKILL);
        Wait(5000);
    }
}

bool ChildProcess::Start(const std::vector<std::string> &arguments, const std::string &directory,
                         const std::string &log) {
    // The pointers refer to the caller's strings, and the list is complete before the fork, so the
    // child allocates nothing.
    std::vector<char *> argv;
    for (const std::string &a : arguments)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    Status = -1;
    Child = fork();
    if (Child < 0)
        return false;
    if (Child == 0) {
        // Opened before the chdir, so a relative log path counts from the parent's directory.
        // Appending keeps the text of an earlier start.
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        // Nothing of the test's own: a pseudo-terminal's master held open here would keep its
        // slave from ever hanging up.
        for (int other = 3; other < 1024; ++other)
            ::close(other);
        if (!directory.empty() && chdir(directory.c_str()) != 0)
            _exit(126);
        execv(argv[0], argv.data());
        // Reached when execv fails; the parent's Start has returned true by then, and Wait reports
        // 127.
        _exit(127);
    }
    return true;
}

bool ChildProcess::Running() {
    if (Child <= 0 || Status != -1)
        return false;
    int status = 0;
    const pid_t done = waitpid(Child, &status, WNOHANG);
    if (done == Child) {
        // A child ended by SIGKILL, signal 9, gives 128 + 9 = 137.
        Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return true;
}

void ChildProcess::Signal(int signal) {
    // A collected child's number may be reused by the system, so it must not be signalled.
    if (Running())
        kill(Child, signal);
}

int ChildProcess::Wait(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Running()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return Status;
}

int FreeLocalPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose, and getsockname tells which port it took.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = -1;
    if (bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(s);
    return port;
}

bool PortAccepts(int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    const bool ok = connect(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    close(s);
    return ok;
}
