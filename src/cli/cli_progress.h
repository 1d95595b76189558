#pragma once
// The progress line of zandrel-cli: its text, and a meter that writes it at most
// about ten times a second, so that showing it costs no measurable speed.

#include <QByteArray>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>

namespace zandrel::cli {

// A byte count in binary units, with one decimal above 1023 bytes: "512 B",
// "1.5 KiB", "3.0 GiB". Always with a decimal point, whatever the locale.
QString FormatBytes(std::int64_t bytes);

// A duration of whole seconds as "M:SS", or "H:MM:SS" from one hour on.
QString FormatDuration(std::int64_t seconds);

// "  42%  1.2 GiB / 3.0 GiB  512.0 MiB/s  0:04 left". Speed and time left come from
// the bytes done in the elapsed time; "--" stands for them while nothing is known.
QString FormatProgress(std::int64_t done, std::int64_t total, std::chrono::nanoseconds elapsed);

class ProgressMeter {
public:
    // Terminal: one line rewritten in place. Lines: one line per update, for logs.
    enum class Mode { Off, Terminal, Lines };
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Sink = std::function<void(const QByteArray&)>;
    static constexpr std::chrono::milliseconds kInterval{100};

    ProgressMeter(Mode mode, Sink sink, Clock clock = &std::chrono::steady_clock::now);

    // Shows the state when the last update shown is at least kInterval old.
    void Update(std::int64_t done, std::int64_t total);

    // Shows the final state (100% after a complete run); a terminal line is then
    // erased, so the terminal is left as it was.
    void Finish(std::int64_t done, std::int64_t total);

    // Erases a terminal line that is showing, so that a message can follow.
    void Clear();

private:
    void Show(std::int64_t done, std::int64_t total, std::chrono::steady_clock::time_point now);

    Mode mode_;
    Sink sink_;
    Clock clock_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastShown_;
    bool lineShowing_ = false;
    std::int64_t lastDone_ = -1;
    std::int64_t lastTotal_ = -1;
};

}  // namespace zandrel::cli
