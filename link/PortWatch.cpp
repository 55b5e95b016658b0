#include "PortWatch.h"

#include <QFileInfo>
#include <QSerialPortInfo>
#include <QTimer>

namespace brimora {

namespace {

// Quick enough that logging resumes well within a second of the machine's return.
constexpr int LookIntervalMs = 500;

std::string ToStd(const QString &text) { return text.toUtf8().toStdString(); }

PortDescription Describe(const QSerialPortInfo &info) {
    return {ToStd(info.portName()),     ToStd(info.systemLocation()),
            ToStd(info.serialNumber()), info.hasVendorIdentifier() && info.hasProductIdentifier(),
            info.vendorIdentifier(),    info.productIdentifier(),
            ToStd(info.description()),  ToStd(info.manufacturer())};
}

} // namespace

PortDescription DescribePort(const QString &name) {
    PortDescription port{ToStd(name), ToStd(name), std::string(), false, 0, 0, "", ""};
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        if (info.portName() == name || info.systemLocation() == name) {
            port = Describe(info);
            break;
        }
    return port;
}

std::vector<PortDescription> ListPorts() {
    std::vector<PortDescription> ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        ports.push_back(Describe(info));
    return ports;
}

bool NeedsPortList(const PortDescription &lost) {
#ifdef Q_OS_UNIX
    return !lost.SerialNumber.empty() || lost.HasIds;
#else
    (void)lost;
    return true; // a COM port is known by the list only
#endif
}

QString FindReturnedPort(const PortDescription &lost, bool listPorts) {
    std::vector<PortDescription> present;
    if (listPorts)
        for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
            present.push_back(Describe(info));
    // Terminals the system does not list (a link to one, a pseudo-terminal) are back when their
    // name leads to a device again.
    const QString location = QString::fromStdString(lost.Location);
    if (QFileInfo::exists(location) ||
        (!location.contains(QLatin1Char('/')) && QFileInfo::exists(QStringLiteral("/dev/") + location)))
        present.push_back({lost.Name, lost.Location, std::string(), false, 0, 0, "", ""});
    return QString::fromStdString(ChooseReconnectPort(lost, present));
}

MachineWatch::MachineWatch(QObject *parent) : QObject(parent), Timer(new QTimer(this)) {
    Timer->setInterval(LookIntervalMs);
    connect(Timer, &QTimer::timeout, this, &MachineWatch::Look);
}

void MachineWatch::Remember(const QString &port) { Lost = DescribePort(port); }

void MachineWatch::Start() { Timer->start(); }

void MachineWatch::Stop() { Timer->stop(); }

bool MachineWatch::Active() const { return Timer->isActive(); }

void MachineWatch::Look() {
    // Listing the system's ports takes milliseconds: it is only needed to follow a USB adapter
    // that comes back under another name, and once a second is enough for that.
    const QString choice = FindReturnedPort(Lost, NeedsPortList(Lost) && ++Looks % 2 == 0);
    if (!choice.isEmpty())
        emit Found(choice);
}

} // namespace brimora

// The meta-object code in this file's unit: compiled with the headers already read here.
#include "moc_PortWatch.cpp"
