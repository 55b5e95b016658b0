#pragma once

#include <string>
#include <vector>

// A program of ours or a server, started for a test, with its standard error kept in a file; a
// child that is still running at the end is killed.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    // Starts `arguments` (the program first) in `directory`, standard output and error going to
    // `log`. False when it could not be started.
    bool Start(const std::vector<std::string> &arguments, const std::string &directory, const std::string &log);
    bool Running();
    void Signal(int signal);
    // The exit code, or -1 (still running after the timeout) or 128 + signal (ended by a signal).
    int Wait(int timeoutMs);
    int Pid() const { return Child; }

private:
    int Child = -1;
    int Status = -1;
};

// A TCP port on the loopback that was free a moment ago.
int FreeLocalPort();
// Whether something listens on the loopback port.
bool PortAccepts(int port);
