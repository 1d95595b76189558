/*
 * Checks the log entry layout across German, US English and C locales. An entry is the locale's
 * date, " - ", the locale's time, CRLF, the message and a closing CRLF.
 */
#include "logformat.h"

#include <gtest/gtest.h>

namespace zandrel {
namespace {

TEST(LogFormat, EntryIsDateTimeLineThenMessageLine) {
    const QDateTime when(QDate(2026, 3, 14), QTime(15, 9, 26));
    const QLocale locales[] = {QLocale(QLocale::German, QLocale::Germany),
                               QLocale(QLocale::English, QLocale::UnitedStates), QLocale::c()};
    for (const QLocale& locale : locales) {
        const QString entry = FormatLogEntry(when, QStringLiteral("Hello"), locale);
        // The date and the time follow the locale; the time carries no zone.
        EXPECT_EQ(entry, QString(LogDate(when, locale) + QStringLiteral(" - ") +
                                 LogTime(when, locale) + QStringLiteral("\r\nHello\r\n")));
        // Every locale must show 09:26, so minutes and seconds stay two-digit, and no zone name
        // such as UTC may appear.
        EXPECT_TRUE(LogTime(when, locale).contains(QStringLiteral("09:26")));
        EXPECT_FALSE(LogTime(when, locale).contains(QStringLiteral("UTC")));
    }
    // The German case pins the exact text: day, month and two-digit year with dots, then 24-hour
    // time.
    EXPECT_EQ(
        FormatLogEntry(when, QStringLiteral("Hello"), QLocale(QLocale::German, QLocale::Germany)),
        QStringLiteral("14.03.26 - 15:09:26\r\nHello\r\n"));
}

TEST(LogFormat, MultiLineMessageKeepsItsBreaks) {
    const QDateTime when(QDate(2026, 1, 2), QTime(3, 4, 5));
    const QString entry = FormatLogEntry(when, QStringLiteral("a\r\nb"), QLocale::c());
    // A message's own CRLF is kept as it is. Only one CRLF is appended after the message.
    EXPECT_TRUE(entry.endsWith(QStringLiteral(" - 03:04:05\r\na\r\nb\r\n"))) << entry.toStdString();
}

}  // namespace
}  // namespace zandrel
