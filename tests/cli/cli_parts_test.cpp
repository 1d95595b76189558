#include <gtest/gtest.h>
#include <unistd.h>

#include <QLocale>
#include <clocale>
#include <string>
#include <vector>

#include "cli_password.h"
#include "cli_progress.h"

namespace zandrel::cli {
namespace {

using namespace std::chrono_literals;

// A comma-decimal locale must not change the line: scripts and logs read it.
class CommaLocale {
public:
    CommaLocale() : saved_(QLocale()) {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // when the system has it
    }
    ~CommaLocale() {
        QLocale::setDefault(saved_);
        std::setlocale(LC_NUMERIC, "C");
    }

private:
    QLocale saved_;
};

TEST(CliProgress, FormatsBytesDurationsAndTheLine) {
    const CommaLocale comma;
    const struct {
        std::int64_t bytes;
        const char* text;
    } bytes[] = {
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1.0 KiB"},
        {1536, "1.5 KiB"},
        {1048524, "1023.9 KiB"},
        {1048575, "1.0 MiB"},  // rounds up into the next unit, never "1024.0 KiB"
        {(std::int64_t(3) << 30) + (std::int64_t(1) << 29), "3.5 GiB"},
        {std::int64_t(5) << 40, "5.0 TiB"},
        {-5, "0 B"},
    };
    for (const auto& c : bytes) EXPECT_EQ(FormatBytes(c.bytes).toStdString(), c.text) << c.bytes;

    const struct {
        std::int64_t seconds;
        const char* text;
    } durations[] = {{0, "0:00"},     {59, "0:59"},      {61, "1:01"},
                     {3599, "59:59"}, {3600, "1:00:00"}, {90061, "25:01:01"}};
    for (const auto& c : durations)
        EXPECT_EQ(FormatDuration(c.seconds).toStdString(), c.text) << c.seconds;

    constexpr std::int64_t MiB = 1 << 20;
    const struct {
        std::int64_t done, total;
        std::chrono::nanoseconds elapsed;
        const char* line;
    } lines[] = {
        {0, 100 * MiB, 0s, "  0%  0 B / 100.0 MiB  --  -- left"},
        {0, 100 * MiB, 2s, "  0%  0 B / 100.0 MiB  --  -- left"},
        {25 * MiB, 100 * MiB, 1s, " 25%  25.0 MiB / 100.0 MiB  25.0 MiB/s  0:03 left"},
        {100 * MiB - 1, 100 * MiB, 1s,
         " 99%  100.0 MiB / 100.0 MiB  100.0 MiB/s  0:01 left"},  // never 100% early
        {100 * MiB, 100 * MiB, 4s, "100%  100.0 MiB / 100.0 MiB  25.0 MiB/s  0:00 left"},
        {3 * MiB, 600 * MiB, 1s, "  0%  3.0 MiB / 600.0 MiB  3.0 MiB/s  3:19 left"},
        {0, 0, 0s, "100%  0 B / 0 B  --  0:00 left"},  // empty input
        {MiB, 4000 * MiB, 1s, "  0%  1.0 MiB / 3.9 GiB  1.0 MiB/s  1:06:39 left"},
    };
    for (const auto& c : lines)
        EXPECT_EQ(FormatProgress(c.done, c.total, c.elapsed).toStdString(), c.line)
            << c.done << "/" << c.total;
}

// A clock the test moves by hand, and a sink that keeps what is written.
struct Harness {
    std::chrono::steady_clock::time_point now{};
    std::vector<std::string> writes;
    std::vector<std::chrono::steady_clock::time_point> when;
    ProgressMeter Make(ProgressMeter::Mode mode) {
        return ProgressMeter(
            mode,
            [this](const QByteArray& text) {
                writes.push_back(text.toStdString());
                when.push_back(now);
            },
            [this] { return now; });
    }
};

TEST(CliProgress, UpdatesAtMostTenTimesASecond) {
    for (const auto mode : {ProgressMeter::Mode::Lines, ProgressMeter::Mode::Terminal}) {
        Harness h;
        ProgressMeter meter = h.Make(mode);
        // A caller that reports every 7 ms for 2 s.
        for (int ms = 0; ms <= 2000; ms += 7) {
            h.now = std::chrono::steady_clock::time_point(std::chrono::milliseconds(ms));
            meter.Update(ms, 4000);
        }
        ASSERT_GE(h.writes.size(), 15u);
        EXPECT_LE(h.writes.size(), 20u);
        for (std::size_t k = 1; k < h.when.size(); ++k)
            EXPECT_GE(h.when[k] - h.when[k - 1], 100ms) << k;
        EXPECT_GE(h.when.front() - std::chrono::steady_clock::time_point{},
                  100ms);  // nothing for a flash
    }
}

TEST(CliProgress, TerminalLineIsRewrittenAndErasedAtTheEnd) {
    Harness h;
    ProgressMeter meter = h.Make(ProgressMeter::Mode::Terminal);
    h.now += 150ms;
    meter.Update(10, 100);
    h.now += 150ms;
    meter.Update(50, 100);
    h.now += 10ms;
    meter.Finish(100, 100);
    ASSERT_EQ(h.writes.size(), 4u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(h.writes[k].front(), '\r') << k;
        EXPECT_EQ(h.writes[k].substr(h.writes[k].size() - 3), "\x1b[K") << k;
        EXPECT_EQ(h.writes[k].find('\n'), std::string::npos) << k;
    }
    EXPECT_NE(h.writes[2].find("100%"), std::string::npos);  // the last state shown is 100%
    EXPECT_EQ(h.writes[3], "\r\x1b[K");                      // then the line is left clean
    meter.Clear();                                           // nothing more to erase
    EXPECT_EQ(h.writes.size(), 4u);
}

TEST(CliProgress, LinesEndAtTheFinalStateOnce) {
    Harness h;
    ProgressMeter meter = h.Make(ProgressMeter::Mode::Lines);
    meter.Finish(7, 7);  // a run quicker than one interval still ends with its line
    ASSERT_EQ(h.writes.size(), 1u);
    EXPECT_EQ(h.writes[0], "100%  7 B / 7 B  --  0:00 left\n");

    Harness g;
    ProgressMeter again = g.Make(ProgressMeter::Mode::Lines);
    g.now += 200ms;
    again.Update(9, 9);
    again.Finish(9, 9);
    EXPECT_EQ(g.writes.size(), 1u);

    Harness off;
    ProgressMeter quiet = off.Make(ProgressMeter::Mode::Off);
    off.now += 1s;
    quiet.Update(1, 2);
    quiet.Finish(2, 2);
    quiet.Clear();
    EXPECT_TRUE(off.writes.empty());
}

TEST(CliPassword, FirstLineKeepsEveryByteAndIsBounded) {
    const struct {
        const char* name;
        QByteArray in;
        LineStatus status;
        QByteArray line;
    } cases[] = {
        {"LF", "pass\nrest", LineStatus::Ok, "pass"},
        {"CR LF", "pass\r\nrest", LineStatus::Ok, "pass"},
        {"no line end", "pass", LineStatus::Ok, "pass"},
        {"NUL inside", QByteArray("a\0b\n", 4), LineStatus::Ok, QByteArray("a\0b", 3)},
        {"lone CR kept", "a\rb\n", LineStatus::Ok, "a\rb"},
        {"empty", "", LineStatus::Ok, ""},
        {"at the limit", QByteArray(16, 'x') + '\n', LineStatus::Ok, QByteArray(16, 'x')},
        {"over the limit", QByteArray(17, 'x') + '\n', LineStatus::TooLong, ""},
        {"never a line end", QByteArray(60000, '\0'), LineStatus::TooLong, ""},
    };
    for (const auto& c : cases) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        ASSERT_EQ(::write(fds[1], c.in.constData(), std::size_t(c.in.size())), c.in.size());
        ::close(fds[1]);
        QByteArray line("old");
        int err = 0;
        EXPECT_EQ(ReadFirstLine(fds[0], line, 16, err), c.status) << c.name;
        EXPECT_EQ(line, c.line) << c.name;
        ::close(fds[0]);
    }
    QByteArray line;
    int err = 0;
    EXPECT_EQ(ReadFirstLine(-1, line, 16, err), LineStatus::Failed);
    EXPECT_EQ(err, EBADF);
}

}  // namespace
}  // namespace zandrel::cli
