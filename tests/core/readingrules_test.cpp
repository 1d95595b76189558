#include <gtest/gtest.h>

#include "readingrules.h"

namespace zandrel {
namespace {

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
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorValue(QString::fromLatin1(c.text), fallback), c.colour) << c.text;
}

}  // namespace
}  // namespace zandrel
