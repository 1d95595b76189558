/*
 * Tests RunClock, a seconds counter. Tick adds one second, carrying into minutes and hours.
 * CalcTime writes Duration as hours:minutes:seconds, with at least two digits of hours and no
 * upper limit. Reset clears the counters and Duration, which stays empty until the next CalcTime.
 */
#include "runclock.h"

#include <gtest/gtest.h>

namespace zandrel {
namespace {

TEST(RunClock, TicksAndTheirText) {
    const struct {
        std::int64_t ticks;
        const char* text;
    } cases[] = {
        {0, "00:00:00"},       {59, "00:00:59"},   {60, "00:01:00"},
        {3599, "00:59:59"},    {3600, "01:00:00"}, {36000, "10:00:00"},
        {360000, "100:00:00"}, {3661, "01:01:01"}, {86399, "23:59:59"},
    };
    for (const auto& c : cases) {
        RunClock clock;
        // One tick is one second, so 3661 ticks give 01:01:01.
        for (std::int64_t k = 0; k < c.ticks; ++k) clock.Tick();
        clock.CalcTime();
        EXPECT_EQ(clock.Duration, QString::fromLatin1(c.text)) << c.ticks;
        EXPECT_LT(clock.Minutes, 60);
        EXPECT_LT(clock.Seconds, 60);
    }
}

TEST(RunClock, HoursPastTheOldLimitKeepAllDigits) {
    RunClock clock;
    clock.Hours = 40000;  // beyond a signed 16-bit counter
    clock.Minutes = 59;
    clock.Seconds = 59;
    // A tick at 59:59 carries through both fields into the hours, giving 40001.
    clock.Tick();
    clock.CalcTime();
    EXPECT_EQ(clock.Duration, QStringLiteral("40001:00:00"));
}

TEST(RunClock, ResetStartsAgain) {
    RunClock clock;
    for (int k = 0; k < 125; ++k) clock.Tick();
    clock.CalcTime();
    EXPECT_EQ(clock.Duration, QStringLiteral("00:02:05"));
    clock.Reset();
    EXPECT_TRUE(clock.Duration.isEmpty());
    EXPECT_EQ(clock.Hours, 0);
    EXPECT_EQ(clock.Minutes, 0);
    EXPECT_EQ(clock.Seconds, 0);
    // After Reset, CalcTime gives zeros again, not the empty text.
    clock.CalcTime();
    EXPECT_EQ(clock.Duration, QStringLiteral("00:00:00"));
}

}  // namespace
}  // namespace zandrel
