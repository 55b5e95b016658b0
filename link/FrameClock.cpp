/*
 * Turns the time a frame arrived into local log text and, when asked, ISO text, written with the
 * system's regional separators. At normally adds a cached UTC offset to the arrival time. When
 * Override is set, it supplies the wall-clock time instead, and FileStamp follows it too.
 */
#include "link/FrameClock.h"

#include "core/PlantMessages.h"

#include <QLocale>

namespace brimora {

namespace {

// The regional separator between the parts of a short date or time ("/" and ":" on most systems).
std::string RegionalSeparator(const QString &format, const char *fallback) {
    // Takes the first character that is not a letter, space or quote: "dd.MM.yyyy" gives ".". A
    // format without one gives the fallback.
    for (const QChar c : format)
        if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('\''))
            return QString(c).toUtf8().toStdString();
    return fallback;
}

} // namespace

FrameClock::FrameClock() {
    const QLocale locale = QLocale::system();
    DateSep = RegionalSeparator(locale.dateFormat(QLocale::ShortFormat), "/");
    TimeSep = RegionalSeparator(locale.timeFormat(QLocale::ShortFormat), ":");
}

LocalTime FrameClock::Local(qint64 utcMs) {
    // The offset changes only at a daylight-saving switch, on the hour: look again every minute.
    if (utcMs / 60000 != OffsetMinute) {
        // Times from 120000 to 179999 ms all fall in minute 2 and share one lookup.
        OffsetMinute = utcMs / 60000;
        OffsetMs = qint64(QDateTime::fromMSecsSinceEpoch(utcMs).offsetFromUtc()) * 1000;
    }
    return LocalTimeFromMs(utcMs + OffsetMs);
}

Instant FrameClock::At(const ArrivalTime &arrival, bool withIsoTime) {
    Instant at;
    // The steady time is the arrival's even under Override, which replaces only the wall-clock
    // texts.
    at.SteadyMs = arrival.SteadyMs;
    if (Override) {
        const QDateTime now = Override();
        const LocalTime local = ToLocalTime(now);
        at.LogTime = FormatLogTime(local, DateSep, TimeSep);
        if (withIsoTime)
            at.IsoTime = IsoTime(local, now.offsetFromUtc());
        return at;
    }
    // Must come before the ISO text: Local refreshes OffsetMs, which is then passed in seconds,
    // 7200000 ms as 7200.
    const LocalTime local = Local(arrival.UtcMs);
    at.LogTime = FormatLogTime(local, DateSep, TimeSep);
    if (withIsoTime)
        at.IsoTime = IsoTime(local, int(OffsetMs / 1000));
    return at;
}

std::string FrameClock::FileStamp() {
    return FormatFileStamp(ToLocalTime(Override ? Override() : QDateTime::currentDateTime()));
}

LocalTime ToLocalTime(const QDateTime &now) {
    const QDate d = now.date();
    const QTime t = now.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()};
}

} // namespace brimora
