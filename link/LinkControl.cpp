#include "link/LinkControl.h"

namespace brimora {

int32_t LinkControl::Get() const {
    std::lock_guard<std::mutex> lock(LinkLock);
    return LinkState;
}

void LinkControl::Set(int32_t state) {
    {
        std::lock_guard<std::mutex> lock(LinkLock);
        LinkState = state;
    }
    Changed.notify_all();
}

bool LinkControl::SetIf(int32_t expected, int32_t state) { return SetIf(expected, expected, state); }

bool LinkControl::SetIf(int32_t expectedA, int32_t expectedB, int32_t state) {
    {
        std::lock_guard<std::mutex> lock(LinkLock);
        if (LinkState != expectedA && LinkState != expectedB)
            return false;
        LinkState = state;
    }
    Changed.notify_all();
    return true;
}

void LinkControl::SetDataPending(bool pending) {
    if (!pending) {
        DataPending.store(false);
        return;
    }
    // Only news wakes the reader: more data on data already waiting changes nothing for it.
    if (DataPending.exchange(true))
        return;
    // Taken so that a reader that found no data is either not yet asleep (and sees the flag when it
    // looks again under the lock) or asleep and woken here.
    std::lock_guard<std::mutex> lock(LinkLock);
    if (Waits == ReaderWait::Data)
        Changed.notify_all();
}

void LinkControl::SetBacklog(bool backlog) {
    std::lock_guard<std::mutex> lock(LinkLock);
    Backlog = backlog;
}

int32_t LinkControl::WaitForWork(std::chrono::steady_clock::time_point receiveNotBefore) {
    std::unique_lock<std::mutex> lock(LinkLock);
    auto sleep = [&](ReaderWait why) {
        Waits = why;
        if (why == ReaderWait::Pace)
            Changed.wait_until(lock, receiveNotBefore);
        else
            Changed.wait(lock);
        Waits = ReaderWait::None;
    };
    for (;;) {
        if (LinkState == LinkStop)
            return LinkState;
        const bool request = LinkState == LinkKeyRequest || LinkState == LinkDisconnectRequest;
        const bool receiving = LinkState == LinkReceiving;
        const bool paced = receiving && !Backlog && std::chrono::steady_clock::now() < receiveNotBefore;
        if (request || (receiving && !paced && DataPending.load())) {
            if (!Stepping)
                return LinkState;
            sleep(ReaderWait::Step); // the last step has not run yet
        } else if (paced) {
            sleep(ReaderWait::Pace); // arrivals meanwhile do not wake it
        } else {
            sleep(ReaderWait::Data);
        }
    }
}

void LinkControl::StepHanded() {
    std::lock_guard<std::mutex> lock(LinkLock);
    Stepping = true;
}

void LinkControl::StepRun() {
    std::lock_guard<std::mutex> lock(LinkLock);
    Stepping = false;
    // A reader in its pace or waiting for data looks again by itself; only one held up by this
    // step needs the wake.
    if (Waits == ReaderWait::Step)
        Changed.notify_all();
}

void LinkControl::MarkReaderExited() {
    std::lock_guard<std::mutex> lock(LinkLock);
    Exited = true;
}

bool LinkControl::ReaderExited() const {
    std::lock_guard<std::mutex> lock(LinkLock);
    return Exited;
}

} // namespace brimora
