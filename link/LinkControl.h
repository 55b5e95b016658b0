#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace brimora {

// Values of the state word shared by the window and the reader thread.
enum : int32_t {
    LinkNotStarted = 0,
    LinkIdle = 1,
    LinkReceiving = 2,
    LinkKeyRequest = 3,
    LinkDisconnectRequest = 4,
    LinkStop = 5,
};

// LinkState and the flag that the port holds data, both guarded by LinkLock. The reader sleeps on
// the condition until there is work, so a connected link with a silent machine costs no CPU, and
// every change of the word wakes it at once.
class LinkControl {
public:
    int32_t Get() const;
    void Set(int32_t state);
    // Sets the word only when it holds one of the two expected values; returns whether it did.
    bool SetIf(int32_t expected, int32_t state);
    bool SetIf(int32_t expectedA, int32_t expectedB, int32_t state);

    void SetDataPending(bool pending);
    // The last receive step stopped at its line limit: the next one is handed over at once.
    void SetBacklog(bool backlog);

    // Blocks until there is something to do and returns the state word then: a key, disconnect or
    // stop request at once; the receiving state with data waiting, but not before `receiveNotBefore`
    // (unless a backlog is waiting), so that a streaming line wakes the window a few dozen times
    // a second instead of once per frame.
    int32_t WaitForWork(std::chrono::steady_clock::time_point receiveNotBefore = {});

    // The reader's last act, and the window's check of it: the lock is taken on both sides, so
    // everything the reader did happens before the window frees what they shared.
    void MarkReaderExited();
    bool ReaderExited() const;

private:
    mutable std::mutex LinkLock;
    std::condition_variable Changed;
    int32_t LinkState = LinkNotStarted;
    bool DataPending = false;
    bool Backlog = false;
    bool Exited = false;
};

} // namespace brimora
