#include "cli_password.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <QFile>
#include <QStringDecoder>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "errors.h"

namespace zandrel::cli {
namespace {

// The terminal mode to put back when a signal ends the prompt.
termios savedMode;
volatile std::sig_atomic_t modeSaved = 0;
const int kPromptSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void RestoreAndDie(int sig) {
    // Only async-signal-safe calls: put the echo back, then die of the signal as
    // if it had not been caught.
    if (modeSaved) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &savedMode);
        const ssize_t ignored = ::write(STDERR_FILENO, "\n", 1);
        (void)ignored;
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Echo off on the terminal while it lives; signals that end the program meanwhile
// put the echo back first.
class HiddenTyping {
public:
    HiddenTyping() {
        if (::isatty(STDIN_FILENO) != 1 || ::tcgetattr(STDIN_FILENO, &savedMode) != 0) return;
        active_ = true;
        struct sigaction action {};
        action.sa_handler = RestoreAndDie;
        sigemptyset(&action.sa_mask);
        for (std::size_t k = 0; k < std::size(kPromptSignals); ++k)
            ::sigaction(kPromptSignals[k], &action, &previous_[k]);
        modeSaved = 1;
        termios quiet = savedMode;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        std::fputs("Password: ", stderr);
        std::fflush(stderr);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    ~HiddenTyping() {
        if (!active_) return;
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedMode);
        modeSaved = 0;
        for (std::size_t k = 0; k < std::size(kPromptSignals); ++k)
            ::sigaction(kPromptSignals[k], &previous_[k], nullptr);
        std::fputs("\n", stderr);
    }
    HiddenTyping(const HiddenTyping&) = delete;
    HiddenTyping& operator=(const HiddenTyping&) = delete;

private:
    bool active_ = false;
    struct sigaction previous_[std::size(kPromptSignals)]{};
};

}  // namespace

LineStatus ReadFirstLine(int fd, QByteArray& line, std::size_t limit, int& errorNumber) {
    line.clear();
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            errorNumber = errno;
            return LineStatus::Failed;
        }
        if (n == 0) break;
        const void* end = std::memchr(chunk, '\n', std::size_t(n));
        line.append(chunk, end ? static_cast<const char*>(end) - chunk : qsizetype(n));
        if (std::size_t(line.size()) > limit) {
            line.clear();
            return LineStatus::TooLong;
        }
        if (end) break;
    }
    if (line.endsWith('\r')) line.chop(1);
    return LineStatus::Ok;
}

bool ReadPassword(const QString& passwordFile, QString& password, QString& error) {
    const bool fromFile = !passwordFile.isEmpty();
    const QString source = fromFile ? QStringLiteral("the password file \"%1\"").arg(passwordFile)
                                    : QStringLiteral("standard input");
    QByteArray line;
    int errorNumber = 0;
    LineStatus status;
    if (fromFile) {
        const int fd = ::open(QFile::encodeName(passwordFile).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            error = QStringLiteral("cannot read %1: %2").arg(source, SystemError(errno));
            return false;
        }
        status = ReadFirstLine(fd, line, kMaxPasswordLine, errorNumber);
        ::close(fd);
    } else {
        HiddenTyping prompt;
        status = ReadFirstLine(STDIN_FILENO, line, kMaxPasswordLine, errorNumber);
    }
    if (status == LineStatus::Failed) {
        error = QStringLiteral("cannot read %1: %2").arg(source, SystemError(errorNumber));
        return false;
    }
    if (status == LineStatus::TooLong) {
        error = QStringLiteral("no password line in %1: no line end in its first %2 bytes")
                    .arg(source)
                    .arg(kMaxPasswordLine);
        return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    password = utf8.decode(line);
    if (utf8.hasError()) {
        error = QStringLiteral("the password is not valid UTF-8 text");
        return false;
    }
    if (password.isEmpty()) {
        error = QStringLiteral("no password given: the first line of the password %1 is empty")
                    .arg(fromFile ? QStringLiteral("file") : QStringLiteral("input"));
        return false;
    }
    return true;
}

}  // namespace zandrel::cli
