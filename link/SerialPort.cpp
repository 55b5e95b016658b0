#include "link/SerialPort.h"

#include "core/Decimal.h"

#ifdef Q_OS_UNIX
#include <poll.h>
#endif
// BRIMORA_QT_READS builds the other systems' way on Linux too, to try it here.
#ifdef Q_OS_LINUX
#include <dirent.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#if defined(Q_OS_LINUX) && !defined(BRIMORA_QT_READS)
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <unistd.h>
#define BRIMORA_READER_THREAD 1
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#define BRIMORA_READER_THREAD 1
#endif

namespace brimora {

SerialPort::SerialPort(QObject *parent) : QObject(parent) {
#ifndef BRIMORA_READER_THREAD
    // Every arrival is read at once into the lines: what the system holds for a port is dropped
    // when its device vanishes, what was read is not. Handling the lines is batched by the caller.
    connect(&Port, &PortDevice::readyRead, this, [this] {
        {
            std::lock_guard<std::recursive_mutex> lock(HeldLock);
            Gather();
        }
        if (ArrivalHook)
            ArrivalHook();
    });
#endif
    connect(&Port, &PortDevice::errorOccurred, this, &SerialPort::OnError);
}

SerialPort::~SerialPort() { Close(); }

void SerialPort::Record(PortDevice::SerialPortError error) {
    LastPortError = error;
    LastErrorCode = int(error);
    ErrorText = error == PortDevice::NoError ? QString() : Port.errorString();
}

void SerialPort::OnError(PortDevice::SerialPortError error) {
    if (error == PortDevice::NoError || error == PortDevice::TimeoutError)
        return;
    // Modem lines that a pseudo-terminal or a bare adapter does not have are not a fault.
    if (error == PortDevice::UnsupportedOperationError)
        return;
    Record(error);
    if (!DeviceGone(error)) {
        WriteFault = true;
        return;
    }
    ReportLost(HungUp());
}

// A vanished device shows as a resource error, as reads that return nothing although the device
// said it was readable (a hung-up terminal), or as a hang-up seen by the reader thread. Either way
// the port is closed at once: left open, its read notification would fire again and again.
void SerialPort::ReportLost(bool hungUp) {
    if (LostReported || !Port.isOpen())
        return;
    LostReported = true;
    Record(PortDevice::ResourceError);
    // The system's text of a vanished device may be left over from another fault (a full disk,
    // say): what happened is said plainly.
    ErrorText = hungUp ? QStringLiteral("the device hung up") : QStringLiteral("the device went away");
    {
        std::lock_guard<std::recursive_mutex> lock(HeldLock);
        Gather();
    }
    emit DeviceLost(ErrorText);
    QMetaObject::invokeMethod(
        this,
        [this] {
            StopReader();
            Port.close();
        },
        Qt::QueuedConnection);
}

bool SerialPort::DeviceGone(PortDevice::SerialPortError error) const {
    if (error == PortDevice::ReadError)
        return true;
    if (error != PortDevice::ResourceError)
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

#ifdef Q_OS_LINUX
namespace {

// The processes that hold the character device `device` open, as /proc shows them to this user.
QString HoldersOf(dev_t device) {
    QStringList holders;
    DIR *processes = ::opendir("/proc");
    if (!processes)
        return QString();
    while (const dirent *entry = ::readdir(processes)) {
        const std::string pid = entry->d_name;
        int64_t number = 0;
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos || !ParseWhole(pid, number) ||
            number == ::getpid())
            continue;
        const std::string fds = "/proc/" + pid + "/fd";
        DIR *open = ::opendir(fds.c_str());
        if (!open)
            continue;
        bool holds = false;
        while (const dirent *fd = ::readdir(open)) {
            struct stat target {};
            if (fd->d_name[0] != '.' && ::stat((fds + "/" + fd->d_name).c_str(), &target) == 0 &&
                S_ISCHR(target.st_mode) && target.st_rdev == device) {
                holds = true;
                break;
            }
        }
        ::closedir(open);
        if (!holds)
            continue;
        std::string command;
        if (FILE *comm = std::fopen(("/proc/" + pid + "/comm").c_str(), "r")) {
            char text[64] = {};
            if (std::fgets(text, sizeof text, comm))
                command = text;
            std::fclose(comm);
        }
        while (!command.empty() && (command.back() == '\n' || command.back() == ' '))
            command.pop_back();
        holders << (command.empty() ? QStringLiteral("process %1").arg(QString::fromStdString(pid))
                                    : QStringLiteral("process %1, %2")
                                          .arg(QString::fromStdString(pid), QString::fromStdString(command)));
    }
    ::closedir(processes);
    return holders.join(QStringLiteral("; "));
}

// The device behind a port's name ("ttyUSB0" is /dev/ttyUSB0), or 0.
dev_t DeviceOf(const QString &name) {
    const QString path = name.startsWith(QLatin1Char('/')) ? name : QStringLiteral("/dev/") + name;
    struct stat info {};
    return ::stat(path.toLocal8Bit().constData(), &info) == 0 && S_ISCHR(info.st_mode) ? info.st_rdev : 0;
}

} // namespace
#endif

void SerialPort::NoteBusy(const QString &name) {
    InUse = true;
    LastPortError = PortDevice::PermissionError;
    LastErrorCode = int(PortDevice::PermissionError);
#ifdef Q_OS_LINUX
    Holder = HoldersOf(DeviceOf(name));
#else
    Q_UNUSED(name);
#endif
    ErrorText = Holder.isEmpty() ? QStringLiteral("the port is in use by another program")
                                 : QStringLiteral("the port is in use by another program (%1)").arg(Holder);
}

bool SerialPort::Open(const QString &name) {
    Close();
    LostReported = false;
    InUse = false;
    Holder.clear();
    Record(PortDevice::NoError);
    Port.setPortName(name);
#ifdef BRIMORA_READER_THREAD
    // Qt's port only writes: were it to read as well, its notification and the reader thread would
    // take turns at the bytes.
    const QIODevice::OpenMode mode = QIODevice::WriteOnly;
#else
    const QIODevice::OpenMode mode = QIODevice::ReadWrite;
#endif
    if (!Port.open(mode)) {
        Record(Port.error());
#ifdef Q_OS_WIN
        // Windows refuses a port another program holds, and nothing else, with "access denied".
        if (Port.error() == PortDevice::PermissionError)
            NoteBusy(name);
#endif
#ifdef Q_OS_UNIX
        // Refused although the user may open the device: another program has it.
        if (Port.error() == PortDevice::PermissionError) {
            const QString path = name.startsWith(QLatin1Char('/')) ? name : QStringLiteral("/dev/") + name;
            if (::access(path.toLocal8Bit().constData(), R_OK | W_OK) == 0)
                NoteBusy(name);
        }
#endif
        return false;
    }
#ifdef Q_OS_LINUX
    // One device under two names (a /dev/serial/by-id link and ttyUSB0), which the port's own
    // lock does not see, and root, whom the exclusive mode does not stop: a lock on the device
    // itself, which every logger takes.
    if (::flock(int(Port.handle()), LOCK_EX | LOCK_NB) != 0) {
        Port.close();
        NoteBusy(name);
        return false;
    }
#endif
    const bool configured = Port.setBaudRate(PortDevice::Baud115200) && Port.setDataBits(PortDevice::Data8) &&
                            Port.setParity(PortDevice::NoParity) && Port.setStopBits(PortDevice::OneStop) &&
                            Port.setFlowControl(PortDevice::NoFlowControl);
    if (!configured) {
        Record(Port.error());
        Port.close();
        return false;
    }
    Port.setDataTerminalReady(true);
    Port.setRequestToSend(false);
    Port.clearError();
    Record(PortDevice::NoError);
    if (!StartReader()) {
        Port.close();
        return false;
    }
    return true;
}

#if defined(BRIMORA_READER_THREAD) && defined(Q_OS_WIN)
bool SerialPort::StartReader() {
    StopReading = false;
    Reader = std::thread([this] { ReadLoop(); });
    return true;
}

void SerialPort::StopReader() {
    StopReading = true;
    if (Reader.joinable())
        Reader.join();
}

// Takes what the driver holds as it comes, until stopped or the device is gone. The driver is
// looked at every millisecond or so (the system's timer may make it longer): its queue holds far
// more than the line brings meanwhile.
void SerialPort::ReadLoop() {
    timeBeginPeriod(1);
    while (!StopReading) {
        bool full = false;
        bool arrived = false;
        bool gone = false;
        {
            std::lock_guard<std::recursive_mutex> lock(HeldLock);
            full = Lines.Full();
            if (!full) {
                char chunk[16384];
                const long got = Port.Read(chunk, long(sizeof chunk));
                gone = got < 0;
                if (got > 0) {
                    Lines.Append(chunk, size_t(got), ArrivalTime::Now());
                    BytesTaken += size_t(got);
                    arrived = true;
                }
            }
        }
        if (gone) {
            QMetaObject::invokeMethod(this, "ReportLost", Qt::QueuedConnection, Q_ARG(bool, false));
            break;
        }
        if (arrived) {
            if (ArrivalHook)
                ArrivalHook();
            continue; // more may be there already
        }
        Sleep(full ? 2 : 1);
    }
    timeEndPeriod(1);
}
#elif defined(BRIMORA_READER_THREAD)
bool SerialPort::StartReader() {
    // The same device again, read-only, whatever name it was opened by. Qt's port holds it
    // exclusively, which shuts out every other opening but root's: that is lifted for this one.
    const int writeFd = int(Port.handle());
    ::ioctl(writeFd, TIOCNXCL);
    ReadFd = ::open(("/proc/self/fd/" + std::to_string(writeFd)).c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    const int openError = errno;
    ::ioctl(writeFd, TIOCEXCL);
    if (ReadFd < 0 || ::pipe2(StopPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        const int error = ReadFd < 0 ? openError : errno;
        StopReader();
        Record(error == EACCES || error == EPERM || error == EBUSY ? PortDevice::PermissionError
                                                                   : PortDevice::OpenError);
        ErrorText = QString::fromLocal8Bit(std::strerror(error));
        return false;
    }
    Reader = std::thread([this] { ReadLoop(); });
    return true;
}

void SerialPort::StopReader() {
    if (Reader.joinable()) {
        const char stop = 0;
        while (::write(StopPipe[1], &stop, 1) < 0 && errno == EINTR) {
        }
        Reader.join();
    }
    for (int *fd : {&ReadFd, &StopPipe[0], &StopPipe[1]}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

// Waits for bytes and takes them into the lines as they come, until stopped or the device is gone.
void SerialPort::ReadLoop() {
    pthread_setname_np(pthread_self(), "PortReader"); // as top and the figures show it
    int emptyReads = 0;
    for (;;) {
        bool full = false;
        {
            std::lock_guard<std::recursive_mutex> lock(HeldLock);
            full = Lines.Full();
        }
        if (full) {
            // Behind the line by the backlog's bound: the lines held are taken first, what comes
            // meanwhile waits in the system's buffer.
            pollfd stop{StopPipe[0], POLLIN, 0};
            if (::poll(&stop, 1, 2) > 0)
                return;
            continue;
        }
        pollfd watched[2] = {{ReadFd, POLLIN, 0}, {StopPipe[0], POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (watched[1].revents != 0)
            return;
        bool arrived = false;
        {
            std::lock_guard<std::recursive_mutex> lock(HeldLock);
            arrived = Gather() > 0;
        }
        if (arrived && ArrivalHook)
            ArrivalHook();
        // A hung-up terminal says it is readable and then reads empty; so, now and then, does a
        // port whose bytes a purge took in between. Only the first keeps on.
        emptyReads = arrived ? 0 : emptyReads + 1;
        const short hangUp = POLLHUP | POLLERR | POLLNVAL;
        if ((watched[0].revents & hangUp) != 0 || emptyReads >= 100) {
            QMetaObject::invokeMethod(this, "ReportLost", Qt::QueuedConnection,
                                      Q_ARG(bool, (watched[0].revents & POLLHUP) != 0));
            return;
        }
    }
}
#else
bool SerialPort::StartReader() { return true; }
void SerialPort::StopReader() {}
void SerialPort::ReadLoop() {}
#endif

bool SerialPort::IsOpen() const { return Port.isOpen(); }

void SerialPort::ReadPending(int quietMs) {
    if (!Port.isOpen())
        return;
#if defined(BRIMORA_READER_THREAD) && defined(Q_OS_WIN)
    for (int round = 0; round < 10; ++round) {
        const unsigned long long before = BytesTaken;
        {
            std::lock_guard<std::recursive_mutex> lock(HeldLock);
            GatherAll();
        }
        Sleep(DWORD(quietMs));
        std::lock_guard<std::recursive_mutex> lock(HeldLock);
        GatherAll();
        if (BytesTaken == before)
            break;
    }
#elif defined(BRIMORA_READER_THREAD)
    for (int round = 0; round < 10; ++round) {
        {
            // Under the lock the reads of both threads keep their order.
            std::lock_guard<std::recursive_mutex> lock(HeldLock);
            GatherAll();
        }
        // Whatever comes meanwhile is taken by this thread or by the reader, into the lines
        // either way.
        pollfd watched{ReadFd, POLLIN, 0};
        int ready = 0;
        do
            ready = ::poll(&watched, 1, quietMs);
        while (ready < 0 && errno == EINTR);
        if (ready <= 0 || (watched.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
            break;
    }
    std::lock_guard<std::recursive_mutex> lock(HeldLock);
    GatherAll();
#else
    for (int i = 0; i < 10 && Port.waitForReadyRead(i == 0 ? 0 : quietMs); ++i) {
    }
#endif
}

size_t SerialPort::Gather() {
    if (Lines.Full())
        return 0; // taken once the consumer has caught up
#if defined(BRIMORA_READER_THREAD) && defined(Q_OS_WIN)
    char chunk[16384];
    const long got = Port.Read(chunk, long(sizeof chunk));
    if (got <= 0)
        return 0;
    Lines.Append(chunk, size_t(got), ArrivalTime::Now());
    BytesTaken += size_t(got);
    return size_t(got);
#elif defined(BRIMORA_READER_THREAD)
    if (ReadFd < 0)
        return 0;
    char chunk[16384];
    ssize_t got = 0;
    do
        got = ::read(ReadFd, chunk, sizeof chunk);
    while (got < 0 && errno == EINTR);
    if (got <= 0)
        return 0;
    Lines.Append(chunk, size_t(got), ArrivalTime::Now());
    return size_t(got);
#else
    if (!Port.isOpen() || Port.bytesAvailable() <= 0)
        return 0;
    const QByteArray chunk = Port.readAll();
    Lines.Append(chunk.constData(), size_t(chunk.size()), ArrivalTime::Now());
    return size_t(chunk.size());
#endif
}

void SerialPort::GatherAll() {
    for (int i = 0; i < 1000 && Gather() > 0; ++i) {
    }
}

bool SerialPort::HasDataWaiting() const {
    if (!Port.isOpen())
        return false;
    std::lock_guard<std::recursive_mutex> lock(HeldLock);
    // Bytes dropped for want of a line end are news too. What the system still holds is taken as
    // it comes (which calls the hook), by the reader thread or by Qt's read notification.
    return Lines.HasLine() || Lines.HasDropped();
}

bool SerialPort::ReadsOnItsOwnThread() {
#ifdef BRIMORA_READER_THREAD
    return true;
#else
    return false;
#endif
}

size_t SerialPort::HeldBytes() const {
    std::lock_guard<std::recursive_mutex> lock(HeldLock);
    return Lines.Pending();
}

bool SerialPort::TakeHeldLine(std::string &line, ArrivalTime *at) {
    std::lock_guard<std::recursive_mutex> lock(HeldLock);
    if (Port.isOpen())
        Gather();
    if (!Lines.HasLine())
        return false;
    line = Lines.TakeLine(at);
    return true;
}

size_t SerialPort::TakeLines(std::deque<ArrivedLine> &into, size_t limit, size_t &dropped) {
    dropped = 0;
    if (!Port.isOpen()) {
        Record(PortDevice::NotOpenError);
        return 0;
    }
    std::lock_guard<std::recursive_mutex> lock(HeldLock);
#ifndef BRIMORA_READER_THREAD
    Gather();
#endif
    size_t taken = 0;
    for (; taken < limit && Lines.HasLine(); ++taken) {
        into.emplace_back();
        into.back().Text = Lines.TakeLine(&into.back().At);
    }
    dropped = Lines.TakeDropped();
    return taken;
}

bool SerialPort::ReadyToWrite() {
    if (!Port.isOpen())
        return false;
    // A write that could not complete earlier is history once the next one is tried.
    if (WriteFault) {
        WriteFault = false;
        Record(PortDevice::NoError);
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
        Record(PortDevice::NotOpenError);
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
        Port.clear(PortDevice::Output);
        if (!HasPortFault())
            Record(PortDevice::WriteError);
        return false;
    }
    if (!HasPortFault())
        Record(PortDevice::NoError);
    return !HasPortFault();
}

void SerialPort::Purge() {
    if (Port.isOpen())
        Port.clear(PortDevice::AllDirections);
    // What was about to be taken goes too.
    std::lock_guard<std::recursive_mutex> lock(HeldLock);
    GatherAll();
    Lines.Clear();
}

void SerialPort::Close() {
    if (!Port.isOpen()) {
        StopReader();
        return;
    }
    Purge();
    Port.setRequestToSend(false);
    Port.setDataTerminalReady(false);
    StopReader();
    Port.close();
}

} // namespace brimora

// The meta-object code in this file's unit: compiled with the headers already read here.
#include "moc_SerialPort.cpp"
