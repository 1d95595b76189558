/*
 * Tests ShiftCodes, which adds a key to every character's 8-bit code and returns ok, the new text,
 * an error and a log message. A text key is read with a point, and each code plus key is rounded
 * half to even. A whole-number overload also exists. A key of zero or more logs Encrypted; a
 * negative key logs Decrypted. A result outside 0 to 255, a character without an 8-bit code, an
 * unreadable key or an overflowing sum fails with an empty text. As in numbertext_test, a first
 * test confirms the comma-decimal run.
 */
#include "shifttext.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>

#include "codepage.h"

namespace zandrel {
namespace {

// Builds text from code-page codes, so expected values can be written as numbers.
QString Codes(std::initializer_list<int> codes) {
    QString s;
    for (int c : codes) s += CodeToChar(std::uint8_t(c));
    return s;
}

// The comma-decimal run of this executable must really run under such a locale,
// or its cases prove nothing.
TEST(ShiftText, RunsUnderTheLocaleItWasGiven) {
    if (qEnvironmentVariableIsEmpty("ZANDREL_TEST_DECIMAL_COMMA"))
        GTEST_SKIP() << "not the comma-decimal run";
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(QLocale::system().decimalPoint(), QStringLiteral(","));
}

// Rounding applies to each sum, not to the key. With 0.5, 65.5 becomes 66 and 66.5 becomes 66.
// With 1.5, 66.5 becomes 66 and 67.5 becomes 68. CR 13 plus 3 gives 16, and LF 10 plus 3 gives 13.
// An empty text succeeds even with a key that is not a number.
TEST(ShiftText, Cases) {
    const struct {
        const char* name;
        QString text;
        QString key;
        QString expected;
        QString message;
    } cases[] = {
        {"A and z up by 5", QStringLiteral("Az"), QStringLiteral("5"), Codes({70, 127}),
         QStringLiteral("Successfully Encrypted 2 characters.")},
        {"and back down", Codes({70, 127}), QStringLiteral("-5"), QStringLiteral("Az"),
         QStringLiteral("Successfully Decrypted 2 characters.")},
        {"zero keeps the text", QStringLiteral("Hello"), QStringLiteral("0"),
         QStringLiteral("Hello"), QStringLiteral("Successfully Encrypted 5 characters.")},
        {"half rounds to even", Codes({65, 66}), QStringLiteral("0.5"), Codes({66, 66}),
         QStringLiteral("Successfully Encrypted 2 characters.")},
        {"one and a half", Codes({65, 66}), QStringLiteral("1.5"), Codes({66, 68}),
         QStringLiteral("Successfully Encrypted 2 characters.")},
        {"and back down with the point", Codes({66, 68}), QStringLiteral("-1.5"), Codes({64, 66}),
         QStringLiteral("Successfully Decrypted 2 characters.")},
        {"CR and LF shift too", QStringLiteral("a\r\nb"), QStringLiteral("3"),
         Codes({100, 16, 13, 101}), QStringLiteral("Successfully Encrypted 4 characters.")},
        {"a leading minus shifts down", QStringLiteral("B"), QStringLiteral("-1"),
         QStringLiteral("A"), QStringLiteral("Successfully Decrypted 1 characters.")},
        {"explicit plus sign", QStringLiteral("A"), QStringLiteral("+1"), QStringLiteral("B"),
         QStringLiteral("Successfully Encrypted 1 characters.")},
        {"code 255 stays in range", Codes({250}), QStringLiteral("5"), Codes({255}),
         QStringLiteral("Successfully Encrypted 1 characters.")},
        {"code 0 stays in range", Codes({5}), QStringLiteral("-5"), Codes({0}),
         QStringLiteral("Successfully Decrypted 1 characters.")},
        {"empty text, any key", QString(), QStringLiteral("xyz"), QString(),
         QStringLiteral("Successfully Encrypted 0 characters.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ShiftResult r = ShiftCodes(c.text, c.key);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.text, c.expected);
        EXPECT_EQ(r.logMessage, c.message);
    }
}

// Positions are 1-based. Code 56 plus 200 is 256 at position 2, and A (65) minus 66 is -1. 400
// nines read as infinity, so they count as a number that overflows rather than as "not a number".
TEST(ShiftText, Failures) {
    const struct {
        const char* name;
        QString text;
        QString key;
        QString mustSay;
    } cases[] = {
        {"letters", QStringLiteral("abc"), QStringLiteral("abc"), QStringLiteral("not a number")},
        {"two signs", QStringLiteral("abc"), QStringLiteral("--5"), QStringLiteral("not a number")},
        {"sign alone", QStringLiteral("abc"), QStringLiteral("-"), QStringLiteral("not a number")},
        {"200 on code 56", QStringLiteral("\x37\x38"), QStringLiteral("200"),
         QStringLiteral("position 2 would be 256")},
        {"below zero", QStringLiteral("A"), QStringLiteral("-66"),
         QStringLiteral("position 1 would be -1")},
        {"sum beyond 32 bits", QStringLiteral("A"), QStringLiteral("99999999999"),
         QStringLiteral("Overflow")},
        {"a key too large for a double is still a number", QStringLiteral("A"), QString(400, u'9'),
         QStringLiteral("Overflow")},
        {"a comma is no decimal point", QStringLiteral("A"), QStringLiteral("1,5"),
         QStringLiteral("not a number")},
        {"no 8-bit code", QStringLiteral("ab\u4E2D"), QStringLiteral("1"),
         QStringLiteral("position 3 has no 8-bit code")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ShiftResult r = ShiftCodes(c.text, c.key);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.text.isEmpty());
        EXPECT_TRUE(r.error.contains(c.mustSay)) << r.error.toStdString();
    }
}

// A whole-number key is used without text parsing. 5 minus 10 goes below zero and fails.
TEST(ShiftText, WholeNumberKeys) {
    EXPECT_EQ(ShiftCodes(QStringLiteral("up_open!"), 10).logMessage,
              QStringLiteral("Successfully Encrypted 8 characters."));
    const ShiftResult down = ShiftCodes(QStringLiteral("K"), -10);
    ASSERT_TRUE(down.ok);
    EXPECT_EQ(down.text, QStringLiteral("A"));
    EXPECT_EQ(down.logMessage, QStringLiteral("Successfully Decrypted 1 characters."));
    EXPECT_FALSE(ShiftCodes(QStringLiteral("\x05"), -10).ok);
}

TEST(ShiftText, LongTextsRoundTrip) {
    // Far beyond the 32,767 characters of a 16-bit counter.
    QString text;
    // Codes run from 32 to 231, so adding 20 stays within 255 and the round trip must be exact.
    for (int i = 0; i < 100000; ++i) text += CodeToChar(std::uint8_t(32 + i % 200));
    const ShiftResult up = ShiftCodes(text, QStringLiteral("20"));
    ASSERT_TRUE(up.ok);
    EXPECT_EQ(up.logMessage, QStringLiteral("Successfully Encrypted 100000 characters."));
    const ShiftResult down = ShiftCodes(up.text, QStringLiteral("-20"));
    ASSERT_TRUE(down.ok);
    EXPECT_EQ(down.text, text);
}

}  // namespace
}  // namespace zandrel
