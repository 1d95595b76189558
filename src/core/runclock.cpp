/*
 * Counts a running time in hours, minutes and seconds. Tick advances it by one second and carries
 * into minutes and hours, CalcTime formats it, and Reset clears both the counters and the text.
 */
#include "runclock.h"

namespace zandrel {
namespace {

// Pads only 0..9 with a zero, so 7 gives "07" and 125 stays "125".
QString TwoDigits(std::int64_t n) {
    return n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
}

}  // namespace

void RunClock::Reset() {
    Seconds = 0;
    Minutes = 0;
    Hours = 0;
    Duration.clear();
}

void RunClock::Tick() {
    if (++Seconds == 60) {
        Seconds = 0;
        ++Minutes;
    }
    if (Minutes == 60) {
        Minutes = 0;
        ++Hours;
    }
}

void RunClock::CalcTime() {
    Duration = TwoDigits(Hours) + u':';
    Duration += TwoDigits(Minutes) + u':';
    Duration += TwoDigits(Seconds);
}

}  // namespace zandrel
