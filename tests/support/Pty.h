#pragma once

#include <functional>
#include <string>

// The machine's end of a serial line: a pseudo-terminal master whose slave the program opens.
class Pty {
public:
    Pty();
    ~Pty();
    Pty(const Pty &) = delete;
    Pty &operator=(const Pty &) = delete;

    const std::string &SlavePath() const { return Slave; }
    // Writes everything; while the line is full, `whileFull` runs (the reading side may be on the
    // calling thread and must go on reading).
    void Write(const std::string &bytes, const std::function<void()> &whileFull = {});
    // Reads what the program wrote, waiting up to the timeout for at least `count` bytes.
    std::string Read(size_t count, int timeoutMs);
    // Closes the machine's end, as an unplugged cable would.
    void Close();

private:
    int Master = -1;
    std::string Slave;
};
