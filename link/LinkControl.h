#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace brimora {

// How often lines are handled when nothing asks sooner (the window's receive step, the headless
// logger's drain, the screen's refresh): each line keeps its arrival time, so handling it up to
// this much later changes nothing written.
inline constexpr std::chrono::milliseconds LinePace{100};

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
//
// A streaming line wakes the reader once per receive step and no more: while it waits out the
// step pace, arrivals only raise the flag (no lock, no wake), and the end of a step wakes it only
// when it is already waiting to hand over the next one.
class LinkControl {
public:
    int32_t Get() const;
    void Set(int32_t state);
    // Sets the word only when it holds one of the two expected values; returns whether it did.
    bool SetIf(int32_t expected, int32_t state);
    bool SetIf(int32_t expectedA, int32_t expectedB, int32_t state);

    // Raising the flag is cheap enough for every arrival on the port's reader thread: only the
    // first arrival after a look wakes the reader, and only when it waits for data.
    void SetDataPending(bool pending);
    // The last receive step stopped at its line limit: the next one is handed over at once.
    void SetBacklog(bool backlog);

    // Blocks until there is something to do and no step is still running, and returns the state
    // word then: a key, disconnect or stop request at once (a stop even while a step waits to
    // run); the receiving state with data waiting, but not before `receiveNotBefore` (unless a
    // backlog is waiting), so that a streaming line wakes the window a few dozen times a second
    // instead of once per frame.
    int32_t WaitForWork(std::chrono::steady_clock::time_point receiveNotBefore = {});

    // The hand-over of a step: the reader marks it handed before it queues it, the window thread
    // marks it run. The reader hands nothing more until then.
    void StepHanded();
    void StepRun();

    // The reader's last act, and the window's check of it: the lock is taken on both sides, so
    // everything the reader did happens before the window frees what they shared.
    void MarkReaderExited();
    bool ReaderExited() const;

private:
    enum class ReaderWait { None, Data, Pace, Step };

    mutable std::mutex LinkLock;
    std::condition_variable Changed;
    int32_t LinkState = LinkNotStarted;
    std::atomic<bool> DataPending{false};
    bool Backlog = false;
    bool Stepping = false;
    ReaderWait Waits = ReaderWait::None;
    bool Exited = false;
};

} // namespace brimora
