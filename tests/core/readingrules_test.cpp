/*
 * Tests lenient readings of settings text. LeadingNumber takes the number at the start of the
 * text, either a decimal with a point or an &H hex value. IsOn is true only when that number is 1.
 * CheckState maps the number to 0, 1 or 2. ColorValue maps it to a colour up to 16777215, or to
 * the fallback.
 */
#include "readingrules.h"

#include <gtest/gtest.h>

namespace zandrel {
namespace {

// The CheckState results match rounding half to even and keeping only 0, 1 or 2: 1.5 and 2.5 both
// give 2, 0.5 gives 0, and -1 and 3 give 0. A comma stops reading, so "0,9" is 0.
TEST(ReadingRules, LeadingNumberOnOffAndCheckState) {
    const struct {
        const char* text;
        double number;
        bool on;
        int check;
    } cases[] = {
        {"1", 1, true, 1},
        {"01", 1, true, 1},
        {" 1", 1, true, 1},
        {"2", 2, false, 2},
        {"0", 0, false, 0},
        {"", 0, false, 0},
        {"yes", 0, false, 0},
        {"1.5", 1.5, false, 2},
        {"2.5", 2.5, false, 2},
        {"0.5", 0.5, false, 0},
        {"-1", -1, false, 0},
        {"3", 3, false, 0},
        {"1abc", 1, true, 1},
        {"+1", 1, true, 1},
        {"&H1&", 1, true, 1},
        {"&H00C0FFC0&", 12648384, false, 0},
        {"&H00800000&", 8388608, false, 0},
        {"&hff", 255, false, 0},
        {"12648384", 12648384, false, 0},
        {"99999999999999999999999", 1e23, false, 0},
        {"1.5 under a comma locale too", 1.5, false, 2},
        {"0,9", 0, false, 0},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_DOUBLE_EQ(LeadingNumber(text), c.number) << c.text;
        EXPECT_EQ(IsOn(text), c.on) << c.text;
        EXPECT_EQ(CheckState(text), c.check) << c.text;
    }
}

TEST(ReadingRules, Colours) {
    const std::uint32_t fallback = 0x00C0FFC0;
    const struct {
        const char* text;
        std::uint32_t colour;
    } cases[] = {
        {"255", 255},
        {"&H000000FF&", 255},
        {"&H00C0FFC0&", 12648384},
        {"16777215", 16777215},
        {"16777216", fallback},
        {"-1", fallback},
        {"&HFFFFFFFF&", fallback},
        {"red", 0},
        {"", 0},
        {"254.5", 254},
        {"255.5", 256},
        {"254.5 under a comma locale too", 254},
        {"99999999999999999999999", fallback},
        {"&H1000000&", fallback},
    };
    // 254.5 gives 254 and 255.5 gives 256, both rounded half to even. Text with no leading number
    // reads as 0, not the fallback. Values that are negative or above 16777215 give the fallback.
    for (const auto& c : cases)
        EXPECT_EQ(ColorValue(QString::fromLatin1(c.text), fallback), c.colour) << c.text;
}

// Numbers of any length stay out of range: the colour falls back, the check box
// reads unchecked, and nothing reads as on.
TEST(ReadingRules, HugeNumbersOfAnyLength) {
    const std::uint32_t fallback = 0x00800000;
    // 309 and more nines go past the double range. Each length is also tried signed and as an
    // all-F hex value of the same length.
    for (const QString& digits :
         {QString(23, u'9'), QString(309, u'9'), QString(400, u'9'), QString(5000, u'1')}) {
        for (const QString& text : {digits, u'-' + digits, u'+' + digits,
                                    QStringLiteral("&H") + QString(digits.size(), u'F')}) {
            SCOPED_TRACE(text.left(12).toStdString() + " of " + std::to_string(text.size()));
            EXPECT_EQ(ColorValue(text, fallback), fallback);
            EXPECT_EQ(CheckState(text), 0);
            EXPECT_FALSE(IsOn(text));
        }
    }
}

}  // namespace
}  // namespace zandrel
