/*
 * Tests reading decimals that always use a point, whatever the process locale. The executable is
 * also run with ZANDREL_TEST_DECIMAL_COMMA set under a comma-decimal locale, and the first test
 * confirms that run really has one. ReadDecimal reads a prefix and reports where it stopped.
 * ReadWholeDecimal demands that the whole trimmed text be a number.
 */
#include "numbertext.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>
#include <cmath>

namespace zandrel {
namespace {

// 400 digits go past the largest double, so reading gives infinity instead of failing.
const QString k400Nines(400, u'9');

// The comma-decimal run of this executable must really run under such a locale,
// or its cases prove nothing.
TEST(NumberText, RunsUnderTheLocaleItWasGiven) {
    if (qEnvironmentVariableIsEmpty("ZANDREL_TEST_DECIMAL_COMMA"))
        GTEST_SKIP() << "not the comma-decimal run";
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(QLocale::system().decimalPoint(), QStringLiteral(","));
}

TEST(NumberText, ReadsWithAPointUnderEveryLocale) {
    const double inf = HUGE_VAL;
    const struct {
        QString text;
        bool ok;
        double value;
        qsizetype end;  // where reading stopped
    } cases[] = {
        {QStringLiteral("1.5"), true, 1.5, 3},
        {QStringLiteral("-0.25x"), true, -0.25, 5},
        {QStringLiteral("+7"), true, 7, 2},
        {QStringLiteral(".5"), true, 0.5, 2},
        {QStringLiteral("2."), true, 2, 2},
        {QStringLiteral("1,5"), true, 1, 1},  // a comma is never a decimal point
        {QStringLiteral("1.2.3"), true, 1.2, 3},
        {QStringLiteral("99999999999999999999999"), true, 1e23, 23},
        {k400Nines, true, inf, 400},
        {QStringLiteral("-") + k400Nines, true, -inf, 401},
        {QStringLiteral("0.") + QString(400, u'0') + QStringLiteral("1"), true, 0, 403},
        {QStringLiteral("."), false, 0, 0},
        {QStringLiteral("-"), false, 0, 0},
        {QStringLiteral("x1"), false, 0, 0},
        {QString(), false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.left(20).toStdString());
        // pos starts at 0 and is moved past what was read. On failure, the table expects both pos
        // and value to stay at 0.
        qsizetype pos = 0;
        double value = 0;
        EXPECT_EQ(ReadDecimal(c.text, pos, value), c.ok);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(pos, c.end);
    }
}

TEST(NumberText, WholeTexts) {
    double v = 0;
    EXPECT_TRUE(ReadWholeDecimal(QStringLiteral(" 1.5 "), v));
    EXPECT_EQ(v, 1.5);
    // Surrounding spaces are accepted, but leftover characters, an inner space, an exponent or an
    // empty text make it fail.
    for (const char* bad : {"1,5", "1.5x", "1 5", "", " ", "--1", "1e3"})
        EXPECT_FALSE(ReadWholeDecimal(QString::fromLatin1(bad), v)) << bad;
}

}  // namespace
}  // namespace zandrel
