#pragma once
// The run clock: counts the ticks of a one-second timer as hours, minutes and
// seconds and writes them as a duration text.

#include <QString>
#include <cstdint>

namespace zandrel {

struct RunClock {
    std::int64_t Hours = 0;  // no carry of its own: a run of any length keeps every digit
    int Minutes = 0;
    int Seconds = 0;
    QString Duration;

    // Seconds, Minutes and Hours to 0, Duration to the empty text.
    void Reset();
    // One tick: a second more, carried into minutes and hours.
    void Tick();
    // Duration from the counters: "hh:mm:ss", hours with as many digits as they need.
    void CalcTime();
};

}  // namespace zandrel
