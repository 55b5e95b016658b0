#include "LinkControl.h"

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
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(LinkLock);
        // Only news wakes the reader: more data on data already waiting changes nothing for it.
        wake = pending && !DataPending;
        DataPending = pending;
    }
    if (wake)
        Changed.notify_all();
}

void LinkControl::SetBacklog(bool backlog) {
    std::lock_guard<std::mutex> lock(LinkLock);
    Backlog = backlog;
}

int32_t LinkControl::WaitForWork(std::chrono::steady_clock::time_point receiveNotBefore) {
    std::unique_lock<std::mutex> lock(LinkLock);
    for (;;) {
        if (LinkState == LinkKeyRequest || LinkState == LinkDisconnectRequest || LinkState == LinkStop)
            return LinkState;
        if (LinkState == LinkReceiving && DataPending) {
            if (Backlog || std::chrono::steady_clock::now() >= receiveNotBefore)
                return LinkState;
            Changed.wait_until(lock, receiveNotBefore);
            continue;
        }
        Changed.wait(lock);
    }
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
