#pragma once

#include "link/LineAssembler.h"

#include <QObject>
#include <QString>
#ifdef Q_OS_WIN
#include "link/ComPort.h"
#else
#include <QSerialPort>
#endif

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace brimora {

// The system's port: Qt's where Qt Serial Port reads, our own over the Win32 API on Windows.
#ifdef Q_OS_WIN
using PortDevice = ComPort;
#else
using PortDevice = QSerialPort;
#endif

// The blocking port operations the link is built on, over QSerialPort (ComPort on Windows). Errors are recorded, never
// thrown: an operation that fails leaves its reason in LastErrorText() and HasPortFault() set.
class SerialPort : public QObject {
    Q_OBJECT

public:
    explicit SerialPort(QObject *parent = nullptr);
    ~SerialPort() override;

    // Called each time new bytes reach the input queue, on the thread that read them: the port's
    // own reader thread where there is one, so the hook must be quick and safe on any thread. Set
    // it before Open.
    void SetArrivalHook(std::function<void()> hook) { ArrivalHook = std::move(hook); }

    // Opens the named device ("/dev/ttyUSB0" or "ttyUSB0"), 115200 8N1 without flow control,
    // raises DTR and lowers RTS. Devices without modem lines refuse DTR/RTS; that is accepted.
    bool Open(const QString &name);
    bool IsOpen() const;

    QString LastErrorText() const { return ErrorText; }
    // The user may not open the device (not a port that another program holds).
    bool PermissionDenied() const { return LastPortError == PortDevice::PermissionError && !InUse; }
    // Another program holds the device, under this name or another; the text names it where the
    // system tells ("process 1234, brimora-datalogger").
    bool Busy() const { return InUse; }
    QString HolderText() const { return Holder; }
    // The last operation failed (the device, the system or the port refused it).
    bool HasPortFault() const { return LastErrorCode != 0; }

    // Bytes are read as they arrive, so that a device that vanishes takes nothing unread with it
    // (the system drops what it holds for a port whose device went away). On Linux a thread of the
    // port's own waits for them: a wake there is a context switch, where a round of the caller's
    // event loop per frame costs the window more than the frame's own work. On Windows a thread
    // of its own looks at the driver's queue every millisecond or so and takes what is there
    // (Wine's serial events never reach the waits Qt's port uses). Elsewhere Qt's read
    // notification gathers them on the caller's thread. Either way nothing here waits.
    // HasDataWaiting() tells whether there is anything to take.
    // Moves up to `limit` whole lines that have arrived to the end of `into`, in order, under one
    // take of the lock the reader thread shares, and returns how many; `dropped` takes the bytes
    // dropped for want of a line end since the last look. The caller handles the lines without
    // holding the lock.
    size_t TakeLines(std::deque<ArrivedLine> &into, size_t limit, size_t &dropped);
    // Takes a whole line already received, if there is one; for the last lines of a lost device.
    bool TakeHeldLine(std::string &line, ArrivalTime *at = nullptr);
    // Whether bytes are taken off the line on a thread of the port's own (Linux), rather than by
    // the caller's event loop.
    static bool ReadsOnItsOwnThread();
    // Bytes taken off the line and not yet handed out as lines.
    size_t HeldBytes() const;
    // Takes into the input queue what the system holds for the port, until the line has been
    // quiet for `quietMs` (at most ten times that): at the end of a run, bytes already sent must
    // not be left behind, and the system may still be passing the last of them on.
    void ReadPending(int quietMs = 20);
    // Whether another step would find something to read without waiting.
    bool HasDataWaiting() const;

    // Pushes what is queued for the line; true when nothing is left to write and no write failed
    // (a write that failed earlier is history once this is asked).
    bool ReadyToWrite();
    bool WriteByte(char byte);
    // Drops everything waiting in both directions, partial lines included.
    void Purge();
    void Close();

signals:
    // The device went away (unplugged, other end closed). Emitted once per opening.
    void DeviceLost(const QString &reason);

private:
    // Takes what has arrived into Lines; the count of bytes taken. Held: HeldLock.
    size_t Gather();
    // Gathers until nothing more has come. Held: HeldLock.
    void GatherAll();
    void OnError(PortDevice::SerialPortError error);
    // Called by name from the reader thread too (see HeadlessLogger::DrainSoon).
    Q_INVOKABLE void ReportLost(bool hungUp);
    bool StartReader();
    void StopReader();
    void ReadLoop();
    void Record(PortDevice::SerialPortError error);
    bool DeviceGone(PortDevice::SerialPortError error) const;
    bool HungUp() const;

    PortDevice Port;
    // The lines, shared with the reader thread. Recursive, as a fault met inside a port operation
    // is reported at once, on the same thread, and takes the lines' last bytes.
    void NoteBusy(const QString &name);
    bool InUse = false;
    QString Holder;
    mutable std::recursive_mutex HeldLock;
    LineAssembler Lines;
    std::function<void()> ArrivalHook;
    // The reader thread's own descriptor of the device, and the pipe that stops it.
    int ReadFd = -1;
    int StopPipe[2] = {-1, -1};
    // Windows: the reader thread's stop, and a count of bytes taken that tells a quiet line.
    std::atomic<bool> StopReading{false};
    std::atomic<unsigned long long> BytesTaken{0};
    std::thread Reader;
    int LastErrorCode = 0;
    PortDevice::SerialPortError LastPortError = PortDevice::NoError;
    QString ErrorText;
    bool LostReported = false;
    bool Writing = false;    // inside a write or flush of ours
    bool WriteFault = false; // the last fault was a write that could not complete
};

} // namespace brimora
