#include "cli_progress.h"

#include <algorithm>

namespace zandrel::cli {

QString FormatBytes(std::int64_t bytes) {
    if (bytes < 0) bytes = 0;
    if (bytes < 1024) return QStringLiteral("%1 B").arg(bytes);
    static const char* const units[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
    // Integer tenths, rounded, so that no locale can change the decimal sign.
    int unit = 0;
    long double scale = 1024.0L;
    auto tenths = std::int64_t(bytes * 10.0L / scale + 0.5L);
    while (tenths >= 10240 && unit < 5) {
        ++unit;
        scale *= 1024.0L;
        tenths = std::int64_t(bytes * 10.0L / scale + 0.5L);
    }
    return QStringLiteral("%1.%2 %3")
        .arg(tenths / 10)
        .arg(tenths % 10)
        .arg(QLatin1String(units[unit]));
}

QString FormatDuration(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    const std::int64_t h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    const QString ss = QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
    if (h > 0) return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(ss);
    return QStringLiteral("%1:%2").arg(m).arg(ss);
}

QString FormatProgress(std::int64_t done, std::int64_t total, std::chrono::nanoseconds elapsed) {
    total = std::max<std::int64_t>(total, 0);
    done = std::clamp<std::int64_t>(done, 0, total);
    // Rounded down, so 100% means every byte is done.
    const int percent = total == 0 ? 100 : int(done * 100.0L / total);
    QString speed = QStringLiteral("--"), left = QStringLiteral("--");
    const long double seconds = elapsed.count() / 1e9L;
    if (done == total) left = FormatDuration(0);
    if (done > 0 && seconds >= 0.001L) {
        speed = FormatBytes(std::int64_t(done / seconds + 0.5L)) + QStringLiteral("/s");
        // At the speed so far, in whole seconds rounded up: "0:00 left" only when
        // nothing is left.
        const auto leftNs = static_cast<unsigned __int128>(total - done) *
                            std::uint64_t(elapsed.count()) / std::uint64_t(done);
        left = FormatDuration(std::int64_t((leftNs + 999999999u) / 1000000000u));
    }
    return QStringLiteral("%1%  %2 / %3  %4  %5 left")
        .arg(percent, 3)
        .arg(FormatBytes(done), FormatBytes(total), speed, left);
}

ProgressMeter::ProgressMeter(Mode mode, Sink sink, Clock clock)
    : mode_(mode), sink_(std::move(sink)), clock_(std::move(clock)) {
    start_ = lastShown_ = clock_();
}

void ProgressMeter::Update(std::int64_t done, std::int64_t total) {
    if (mode_ == Mode::Off) return;
    const auto now = clock_();
    if (now - lastShown_ < kInterval) return;
    Show(done, total, now);
}

void ProgressMeter::Finish(std::int64_t done, std::int64_t total) {
    if (mode_ == Mode::Off) return;
    // A line for this very state is not written twice.
    if (mode_ == Mode::Terminal || done != lastDone_ || total != lastTotal_)
        Show(done, total, clock_());
    Clear();
}

void ProgressMeter::Clear() {
    if (mode_ != Mode::Terminal || !lineShowing_) return;
    sink_(QByteArrayLiteral("\r\x1b[K"));
    lineShowing_ = false;
}

void ProgressMeter::Show(std::int64_t done, std::int64_t total,
                         std::chrono::steady_clock::time_point now) {
    const QByteArray line = FormatProgress(done, total, now - start_).toUtf8();
    if (mode_ == Mode::Terminal) {
        // Back to the line's start, the new text, then the rest of the old one erased.
        sink_("\r" + line + "\x1b[K");
        lineShowing_ = true;
    } else {
        sink_(line + '\n');
    }
    lastShown_ = now;
    lastDone_ = done;
    lastTotal_ = total;
}

}  // namespace zandrel::cli
