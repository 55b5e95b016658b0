#include "PortWatch.h"

#include "PlantMessages.h"

#include <QFileInfo>
#include <QLocale>
#include <QSerialPortInfo>

namespace brimora {

namespace {

std::string ToStd(const QString &text) { return text.toUtf8().toStdString(); }

PortDescription Describe(const QSerialPortInfo &info) {
    return {ToStd(info.portName()),     ToStd(info.systemLocation()),
            ToStd(info.serialNumber()), info.hasVendorIdentifier() && info.hasProductIdentifier(),
            info.vendorIdentifier(),    info.productIdentifier()};
}

// The regional separator between the parts of a short date or time ("/" and ":" on most systems).
QString RegionalSeparator(const QString &format, const QString &fallback) {
    for (const QChar c : format)
        if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('\''))
            return QString(c);
    return fallback;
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

LogClock::LogClock() {
    const QLocale locale = QLocale::system();
    DateSep = ToStd(RegionalSeparator(locale.dateFormat(QLocale::ShortFormat), QStringLiteral("/")));
    TimeSep = ToStd(RegionalSeparator(locale.timeFormat(QLocale::ShortFormat), QStringLiteral(":")));
}

LocalTime LogClock::Local(qint64 utcMs) {
    // The offset changes only at a daylight-saving switch, on the hour: look again every minute.
    if (utcMs / 60000 != OffsetMinute) {
        OffsetMinute = utcMs / 60000;
        OffsetMs = qint64(QDateTime::fromMSecsSinceEpoch(utcMs).offsetFromUtc()) * 1000;
    }
    return LocalTimeFromMs(utcMs + OffsetMs);
}

std::string LogClock::LogTime(qint64 utcMs) { return FormatLogTime(Local(utcMs), DateSep, TimeSep); }

std::string LogClock::IsoTime(qint64 utcMs) {
    const LocalTime local = Local(utcMs);
    return brimora::IsoTime(local, int(OffsetMs / 1000));
}

LocalTime ToLocalTime(const QDateTime &now) {
    const QDate d = now.date();
    const QTime t = now.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()};
}

} // namespace brimora
