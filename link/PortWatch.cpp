#include "PortWatch.h"

#include <QFileInfo>
#include <QSerialPortInfo>

namespace brimora {

namespace {

std::string ToStd(const QString &text) { return text.toUtf8().toStdString(); }

PortDescription Describe(const QSerialPortInfo &info) {
    return {ToStd(info.portName()),     ToStd(info.systemLocation()),
            ToStd(info.serialNumber()), info.hasVendorIdentifier() && info.hasProductIdentifier(),
            info.vendorIdentifier(),    info.productIdentifier()};
}

} // namespace

PortDescription DescribePort(const QString &name) {
    PortDescription port{ToStd(name), ToStd(name), std::string(), false, 0, 0};
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        if (info.portName() == name || info.systemLocation() == name) {
            port = Describe(info);
            break;
        }
    return port;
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
        present.push_back({lost.Name, lost.Location, std::string(), false, 0, 0});
    return QString::fromStdString(ChooseReconnectPort(lost, present));
}

} // namespace brimora
