#include "SerialPort.h"

#ifdef Q_OS_UNIX
#include <poll.h>
#endif

namespace brimora {

SerialPort::SerialPort(QObject *parent) : QObject(parent) {
    // Every arrival is read at once into the port's own buffer: what the system holds for a port
    // is dropped when its device vanishes, what was read is not. Handling the lines is batched by
    // the caller.
    connect(&Port, &QSerialPort::readyRead, this, &SerialPort::DataArrived);
    connect(&Port, &QSerialPort::errorOccurred, this, &SerialPort::OnError);
}

SerialPort::~SerialPort() { Close(); }

void SerialPort::Record(QSerialPort::SerialPortError error) {
    LastPortError = error;
    LastErrorCode = int(error);
    ErrorText = error == QSerialPort::NoError ? QString() : Port.errorString();
}

void SerialPort::OnError(QSerialPort::SerialPortError error) {
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError)
        return;
    // Modem lines that a pseudo-terminal or a bare adapter does not have are not a fault.
    if (error == QSerialPort::UnsupportedOperationError)
        return;
    Record(error);
    if (!DeviceGone(error)) {
        WriteFault = true;
        return;
    }
    // A vanished device shows as a resource error, or as reads that return nothing although the
    // device said it was readable (a hung-up terminal). Either way the port is closed at once:
    // left open, its read notification would fire again and again.
    if (!LostReported) {
        LostReported = true;
        // The system's text of a vanished device may be left over from another fault (a full
        // disk, say): what happened is said plainly.
        ErrorText = HungUp() ? QStringLiteral("the device hung up") : QStringLiteral("the device went away");
        Gather();
        emit DeviceLost(ErrorText);
        QMetaObject::invokeMethod(this, [this] { Port.close(); }, Qt::QueuedConnection);
    }
}

bool SerialPort::DeviceGone(QSerialPort::SerialPortError error) const {
    if (error == QSerialPort::ReadError)
        return true;
    if (error != QSerialPort::ResourceError)
        return false;
    // A machine that stops taking bytes makes a write fail (EAGAIN) with the same code as a device
    // that went away. Only a hang-up, or a fault met outside a write, means the device is gone.
    if (HungUp())
        return true;
    return !Writing && Port.bytesToWrite() == 0;
}

bool SerialPort::HungUp() const {
#ifdef Q_OS_UNIX
    const int fd = int(Port.handle());
    if (fd < 0)
        return true;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) < 0)
        return false;
    return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
#else
    return false;
#endif
}

bool SerialPort::Open(const QString &name) {
    Close();
    LostReported = false;
    Record(QSerialPort::NoError);
    Port.setPortName(name);
    if (!Port.open(QIODevice::ReadWrite)) {
        Record(Port.error());
        return false;
    }
    const bool configured = Port.setBaudRate(QSerialPort::Baud115200) && Port.setDataBits(QSerialPort::Data8) &&
                            Port.setParity(QSerialPort::NoParity) && Port.setStopBits(QSerialPort::OneStop) &&
                            Port.setFlowControl(QSerialPort::NoFlowControl);
    if (!configured) {
        Record(Port.error());
        Port.close();
        return false;
    }
    Port.setDataTerminalReady(true);
    Port.setRequestToSend(false);
    Port.clearError();
    Record(QSerialPort::NoError);
    return true;
}

bool SerialPort::IsOpen() const { return Port.isOpen(); }

void SerialPort::ReadPending() {
    if (!Port.isOpen())
        return;
    for (int i = 0; i < 1000 && Port.waitForReadyRead(0); ++i) {
    }
}

void SerialPort::Gather() {
    if (Port.bytesAvailable() > 0) {
        const QByteArray chunk = Port.readAll();
        Lines.Append(chunk.constData(), size_t(chunk.size()));
    }
}

bool SerialPort::HasDataWaiting() const { return Port.isOpen() && (Lines.HasLine() || Port.bytesAvailable() > 0); }

bool SerialPort::TakeHeldLine(std::string &line) {
    if (Port.isOpen())
        Gather();
    if (!Lines.HasLine())
        return false;
    line = Lines.TakeLine();
    return true;
}

std::string SerialPort::NextLine() {
    if (!Port.isOpen()) {
        Record(QSerialPort::NotOpenError);
        return std::string();
    }
    Gather();
    if (Lines.HasLine()) {
        if (!HasPortFault())
            Record(QSerialPort::NoError);
        return Lines.TakeLine();
    }
    if (!HasPortFault()) {
        LastErrorCode = TimeoutCode;
        ErrorText = QStringLiteral("Timeout");
    }
    return std::string();
}

bool SerialPort::WaitWritable(int) {
    if (!Port.isOpen())
        return false;
    // A write that could not complete earlier is history once the next one is tried.
    if (WriteFault) {
        WriteFault = false;
        Record(QSerialPort::NoError);
    }
    // Pushing what is queued is all the waiting done here; see the note on the read side.
    Writing = true;
    if (Port.bytesToWrite() > 0)
        Port.flush();
    Writing = false;
    return Port.bytesToWrite() == 0 && !WriteFault;
}

bool SerialPort::WriteByte(char byte) {
    if (!Port.isOpen()) {
        Record(QSerialPort::NotOpenError);
        return false;
    }
    Writing = true;
    const bool queued = Port.write(&byte, 1) == 1;
    if (queued)
        Port.flush();
    Writing = false;
    if (!queued && !HasPortFault())
        Record(Port.error());
    if (Port.bytesToWrite() > 0 || WriteFault || !queued) {
        // A key that did not go out is dropped, not sent later at a moment nobody chose.
        Port.clear(QSerialPort::Output);
        if (!HasPortFault())
            Record(QSerialPort::WriteError);
        return false;
    }
    if (!HasPortFault())
        Record(QSerialPort::NoError);
    return !HasPortFault();
}

void SerialPort::Purge() {
    Lines.Clear();
    if (Port.isOpen()) {
        Port.clear(QSerialPort::AllDirections);
        Port.readAll();
    }
}

void SerialPort::Close() {
    if (!Port.isOpen())
        return;
    Purge();
    Port.setRequestToSend(false);
    Port.setDataTerminalReady(false);
    Port.close();
}

} // namespace brimora
