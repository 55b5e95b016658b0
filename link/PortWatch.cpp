#include "link/PortWatch.h"

#include <QFileInfo>
#include <QTimer>
#ifdef Q_OS_WIN
#include "link/ComPort.h"
#else
#include <QSerialPortInfo>
#endif

namespace brimora {

namespace {

// Quick enough that logging resumes well within a second of the machine's return.
constexpr int LookIntervalMs = 500;

std::string ToStd(const QString &text) { return text.toUtf8().toStdString(); }

#ifdef Q_OS_WIN
PortDescription Describe(const ComPortInfo &info) {
    return {ToStd(info.Name),        ToStd(info.Name),      ToStd(info.SerialNumber),
            info.HasIds,             info.VendorId,         info.ProductId,
            ToStd(info.Description), ToStd(info.Manufacturer)};
}

std::vector<PortDescription> SystemPorts() {
    std::vector<PortDescription> ports;
    for (const ComPortInfo &info : ListComPorts())
        ports.push_back(Describe(info));
    return ports;
}
#else
PortDescription Describe(const QSerialPortInfo &info) {
    return {ToStd(info.portName()),     ToStd(info.systemLocation()),
            ToStd(info.serialNumber()), info.hasVendorIdentifier() && info.hasProductIdentifier(),
            info.vendorIdentifier(),    info.productIdentifier(),
            ToStd(info.description()),  ToStd(info.manufacturer())};
}

std::vector<PortDescription> SystemPorts() {
    std::vector<PortDescription> ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        ports.push_back(Describe(info));
    return ports;
}
#endif

} // namespace

PortDescription DescribePort(const QString &name) {
    const std::string wanted = ToStd(name);
    for (const PortDescription &port : SystemPorts())
        if (port.Name == wanted || port.Location == wanted)
            return port;
    return {wanted, wanted, std::string(), false, 0, 0, "", ""};
}

std::vector<PortDescription> ListPorts() { return SystemPorts(); }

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
        present = SystemPorts();
#ifdef Q_OS_UNIX
    // Terminals the system does not list (a link to one, a pseudo-terminal) are back when their
    // name leads to a device again.
    const QString location = QString::fromStdString(lost.Location);
    if (QFileInfo::exists(location) ||
        (!location.contains(QLatin1Char('/')) && QFileInfo::exists(QStringLiteral("/dev/") + location)))
        present.push_back({lost.Name, lost.Location, std::string(), false, 0, 0, "", ""});
#endif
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
