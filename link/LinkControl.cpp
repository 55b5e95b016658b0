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
    {
        std::lock_guard<std::mutex> lock(LinkLock);
        DataPending = pending;
    }
    if (pending)
        Changed.notify_all();
}

int32_t LinkControl::WaitForWork() {
    std::unique_lock<std::mutex> lock(LinkLock);
    Changed.wait(lock, [this] {
        return LinkState == LinkKeyRequest || LinkState == LinkDisconnectRequest || LinkState == LinkStop ||
               (LinkState == LinkReceiving && DataPending);
    });
    return LinkState;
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
