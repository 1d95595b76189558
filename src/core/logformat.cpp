#include "logformat.h"

#include <QRegularExpression>

namespace zandrel {

QString LogDate(const QDateTime& when, const QLocale& locale) {
    return locale.toString(when.date(), QLocale::ShortFormat);
}

QString LogTime(const QDateTime& when, const QLocale& locale) {
    // Long formats carry the zone ("t"); the log shows the wall clock only.
    QString format = locale.timeFormat(QLocale::LongFormat);
    static const QRegularExpression zone(QStringLiteral("\\s*\\(?t+\\)?"));
    format.remove(zone);
    return locale.toString(when.time(), format.trimmed());
}

QString FormatLogEntry(const QDateTime& when, const QString& message, const QLocale& locale) {
    return LogDate(when, locale) + QStringLiteral(" - ") + LogTime(when, locale) + kCrLf + message +
           kCrLf;
}

}  // namespace zandrel
