#pragma once
// Text of the activity log: entries and their time stamps.

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace zandrel {

inline const QString kCrLf = QStringLiteral("\r\n");

// The user's short date.
QString LogDate(const QDateTime& when, const QLocale& locale = QLocale::system());

// The user's long time format without its time-zone part: hours, minutes, seconds.
QString LogTime(const QDateTime& when, const QLocale& locale = QLocale::system());

// One entry: date " - " time CR LF message CR LF.
QString FormatLogEntry(const QDateTime& when, const QString& message,
                       const QLocale& locale = QLocale::system());

}  // namespace zandrel
