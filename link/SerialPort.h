#pragma once

#include "LineAssembler.h"

#include <QObject>
#include <QSerialPort>
#include <QString>

#include <string>

namespace brimora {

// The blocking port operations the link is built on, over QSerialPort. Errors are recorded, never
// thrown: every operation leaves its outcome in LastError() (0 = success).
class SerialPort : public QObject {
    Q_OBJECT

public:
    // LastError() after a read that gave up waiting in the middle of a line. It is not a port fault.
    static constexpr int TimeoutCode = 10005;

    explicit SerialPort(QObject *parent = nullptr);
    ~SerialPort() override;

    // Opens the named device ("/dev/ttyUSB0" or "ttyUSB0"), 115200 8N1 without flow control,
    // raises DTR and lowers RTS. Devices without modem lines refuse DTR/RTS; that is accepted.
    bool Open(const QString &name);
    bool IsOpen() const;

    int LastError() const { return LastErrorCode; }
    QString LastErrorText() const { return ErrorText; }
    bool PermissionDenied() const { return LastPortError == QSerialPort::PermissionError; }
    // A fault of the port itself, as opposed to a read timeout.
    bool HasPortFault() const { return LastErrorCode != 0 && LastErrorCode != TimeoutCode; }

    // Reads never wait on the window thread: QSerialPort gathers bytes as the event loop sees
    // them, and the reader hands over a receive step only once the port has reported data (or
    // holds a whole line). Reading the device outside the event loop would leave the loop's read
    // notification stale, and its empty read would pass for an error.
    // The next line without its CR LF, from what has arrived; it never waits. When no whole line
    // is there yet it returns "" with TimeoutCode and keeps the partial line, which begins the
    // next read. HasDataWaiting() tells whether there is anything to take.
    std::string NextLine();
    // Takes a whole line already received, if there is one; for the last lines of a lost device.
    bool TakeHeldLine(std::string &line);
    // Bytes dropped because no line end came within the held-line cap, since the last call.
    size_t TakeDroppedBytes() { return Lines.TakeDropped(); }
    // Takes into the input queue what the system holds for the port now: at the end of a run,
    // bytes already received must not be left behind.
    void ReadPending();
    // Whether another step would find something to read without waiting.
    bool HasDataWaiting() const;

    bool WaitWritable(int timeoutMs);
    bool WriteByte(char byte);
    // Drops everything waiting in both directions, partial lines included.
    void Purge();
    void Close();

signals:
    // New bytes reached the input queue (the port's own buffer: they survive a vanished device).
    void DataArrived();
    // The device went away (unplugged, other end closed). Emitted once per opening.
    void DeviceLost(const QString &reason);

private:
    void Gather();
    void OnError(QSerialPort::SerialPortError error);
    void Record(QSerialPort::SerialPortError error);
    bool DeviceGone(QSerialPort::SerialPortError error) const;
    bool HungUp() const;

    QSerialPort Port;
    LineAssembler Lines;
    int LastErrorCode = 0;
    QSerialPort::SerialPortError LastPortError = QSerialPort::NoError;
    QString ErrorText;
    bool LostReported = false;
    bool Writing = false;    // inside a write or flush of ours
    bool WriteFault = false; // the last fault was a write that could not complete
};

} // namespace brimora
