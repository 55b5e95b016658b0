#pragma once

// A COM port over the Win32 communications API, with the few operations of QSerialPort the link
// uses, under the same names and error codes, so that SerialPort reads alike on both systems.
// Reading is not here: SerialPort's reader thread calls Read(), which never waits.

#include <QIODevice>
#include <QObject>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace brimora {

class ComPort : public QObject {
    Q_OBJECT

public:
    // QSerialPort's codes, by value: they are what SerialPort records.
    enum SerialPortError {
        NoError = 0,
        DeviceNotFoundError = 1,
        PermissionError = 2,
        OpenError = 3,
        WriteError = 7,
        ReadError = 8,
        ResourceError = 9,
        UnsupportedOperationError = 10,
        UnknownError = 11,
        TimeoutError = 12,
        NotOpenError = 13,
    };
    enum Direction { Input = 1, Output = 2, AllDirections = 3 };
    enum BaudRate { Baud115200 = 115200 };
    enum DataBits { Data8 = 8 };
    enum Parity { NoParity = 0 };
    enum StopBits { OneStop = 1 };
    enum FlowControl { NoFlowControl = 0 };

    explicit ComPort(QObject *parent = nullptr);
    ~ComPort() override;

    // "COM3", or a device path ("\\.\COM3").
    void setPortName(const QString &name) { Name = name; }
    bool open(QIODevice::OpenMode mode);
    bool isOpen() const;
    void close();

    bool setBaudRate(qint32 rate);
    bool setDataBits(DataBits bits);
    bool setParity(Parity parity);
    bool setStopBits(StopBits bits);
    bool setFlowControl(FlowControl flow);
    bool setDataTerminalReady(bool on);
    bool setRequestToSend(bool on);

    SerialPortError error() const { return Error; }
    QString errorString() const { return ErrorText; }
    void clearError() { SetError(NoError, QString()); }
    // The Win32 handle, as an integer.
    qintptr handle() const;

    // Writes go out at once and wait for the driver (a short timeout): nothing is ever queued here.
    qint64 write(const char *data, qint64 size);
    qint64 bytesToWrite() const { return 0; }
    bool flush() { return true; }
    bool clear(Direction directions = AllDirections);

    // What the driver holds, taken without waiting: the count of bytes put into `into` (at most
    // `size`), 0 when nothing is there, -1 when the device is gone (the reader reports it).
    long Read(char *into, long size);

signals:
    void errorOccurred(ComPort::SerialPortError error);

private:
    bool Apply();
    bool Escape(unsigned long function);
    void SetError(SerialPortError error, const QString &text);
    void SetSystemError(SerialPortError error, unsigned long code);

    QString Name;
    void *Handle = nullptr;
    qint32 Rate = 115200;
    SerialPortError Error = NoError;
    QString ErrorText;
};

// A COM port as the system's device list describes it.
struct ComPortInfo {
    QString Name;         // "COM3"
    QString Description;  // "USB Serial Port", the device's friendly name without "(COM3)"
    QString Manufacturer; // "FTDI"
    QString SerialNumber; // from a USB device's instance id
    bool HasIds = false;
    uint16_t VendorId = 0;
    uint16_t ProductId = 0;
};

// Every COM port the system has: those of its device list (with what it knows of them), then
// any others it maps (a port of Wine's, say) by name only.
std::vector<ComPortInfo> ListComPorts();

} // namespace brimora
