// zandrel-cli: the file runs and the character shift of Zandrel, for scripts.
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <termios.h>
#include <unistd.h>

#include "codepage.h"
#include "filerun.h"
#include "rc4.h"
#include "shifttext.h"

namespace {

using namespace zandrel;

constexpr int kFailure = 1;
constexpr int kUsage = 2;

volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int) { interrupted = 1; }

const char kHelp[] =
    "Usage:\n"
    "  zandrel-cli crypt INPUT OUTPUT [--password-file FILE]\n"
    "  zandrel-cli shift KEY\n"
    "  zandrel-cli --help | --version\n"
    "\n"
    "crypt   Encrypts or decrypts INPUT into OUTPUT with the RC4 stream cipher (the same\n"
    "        operation both ways, as the File tab of Zandrel does). The password is the\n"
    "        first line of FILE, or else the first line of standard input; it is never\n"
    "        taken from the command line. It is read as UTF-8 text and keyed with the\n"
    "        Windows-1252 codes of its characters. OUTPUT is replaced only when the run\n"
    "        succeeds, and is exactly as long as INPUT.\n"
    "shift   Shifts the 8-bit code of every byte of standard input by the number KEY and\n"
    "        writes the result to standard output, as the Text tab's Crypt does; a KEY\n"
    "        that begins with \"-\" shifts down. On failure nothing is written.\n"
    "\n"
    "Exit status: 0 on success, 1 on failure, 2 on wrong usage.\n";

void PrintError(const QString& message) {
    const QByteArray text = QStringLiteral("zandrel-cli: %1\n").arg(message).toLocal8Bit();
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stderr);
}

int Usage(const QString& message) {
    PrintError(message);
    std::fputs("Try 'zandrel-cli --help'.\n", stderr);
    return kUsage;
}

// Everything from a stream until its end; false on a read error.
bool ReadAllFrom(std::FILE* stream, QByteArray& out) {
    char chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, stream)) > 0) out.append(chunk, qsizetype(n));
    return !std::ferror(stream);
}

// The first line of some bytes, without its line end (LF or CR LF).
QByteArray FirstLine(const QByteArray& bytes) {
    QByteArray line = bytes.left(bytes.indexOf('\n') < 0 ? bytes.size() : bytes.indexOf('\n'));
    if (line.endsWith('\r')) line.chop(1);
    return line;
}

bool ReadPassword(const QString& passwordFile, QString& password, QString& error) {
    QByteArray raw;
    if (!passwordFile.isEmpty()) {
        QFile f(passwordFile);
        if (!f.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("cannot read the password file \"%1\": %2").arg(passwordFile, f.errorString());
            return false;
        }
        raw = f.readLine();
        if (f.error() != QFileDevice::NoError) {
            error = QStringLiteral("cannot read the password file \"%1\": %2").arg(passwordFile, f.errorString());
            return false;
        }
    } else {
        // Typed at a terminal: asked for, and not shown.
        termios saved{};
        const bool terminal = ::isatty(STDIN_FILENO) == 1 && ::tcgetattr(STDIN_FILENO, &saved) == 0;
        if (terminal) {
            termios quiet = saved;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            std::fputs("Password: ", stderr);
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        }
        struct Restore {
            bool on;
            termios mode;
            ~Restore() {
                if (on) {
                    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &mode);
                    std::fputs("\n", stderr);
                }
            }
        } restore{terminal, saved};
        char chunk[4096];
        while (std::fgets(chunk, sizeof chunk, stdin)) {
            raw.append(chunk);
            if (raw.endsWith('\n')) break;
        }
        if (std::ferror(stdin)) {
            error = QStringLiteral("cannot read the password from standard input");
            return false;
        }
    }
    const QByteArray line = FirstLine(raw);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    password = utf8.decode(line);
    if (utf8.hasError()) {
        error = QStringLiteral("the password is not valid UTF-8 text");
        return false;
    }
    if (password.isEmpty()) {
        error = QStringLiteral("no password given: the first line of the password %1 is empty")
                    .arg(passwordFile.isEmpty() ? QStringLiteral("input") : QStringLiteral("file"));
        return false;
    }
    return true;
}

int Crypt(const QStringList& args) {
    QStringList paths;
    QString passwordFile;
    for (qsizetype k = 0; k < args.size(); ++k) {
        const QString& a = args[k];
        if (a == QLatin1String("--password-file")) {
            if (k + 1 >= args.size()) return Usage(QStringLiteral("--password-file needs a file name"));
            passwordFile = args[++k];
        } else if (a.startsWith(QLatin1String("--password-file="))) {
            passwordFile = a.mid(16);
        } else if (a == QLatin1String("--")) {
            paths += args.mid(k + 1);
            break;
        } else if (a.startsWith(QLatin1String("--"))) {
            return Usage(QStringLiteral("unknown option %1").arg(a));
        } else {
            paths << a;
        }
    }
    if (paths.size() != 2) return Usage(QStringLiteral("crypt needs an INPUT and an OUTPUT file"));

    QString password, error;
    if (!ReadPassword(passwordFile, password, error)) {
        PrintError(error);
        return kFailure;
    }
    QByteArray codes;
    if (!PasswordCodes(password, codes, &error)) {
        PrintError(error);
        return kFailure;
    }

    // An interrupted run removes its temporary output instead of leaving it behind.
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    std::signal(SIGHUP, OnInterrupt);
    Rc4& cipher = ProgramCipher();
    FileRun run(cipher);
    run.SetWriteBehind(true);  // no event loop to serve: write while the next block is enciphered
    if (!run.Open(paths[0], paths[1], codes)) {
        PrintError(run.Error());
        return kFailure;
    }
    for (;;) {
        if (interrupted) {
            run.Abort();
            PrintError(QStringLiteral("interrupted; the output was not written"));
            return 130;
        }
        const FileRun::Step step = run.Process(std::chrono::milliseconds(100));
        if (step == FileRun::Step::Failed) {
            PrintError(run.Error());
            return kFailure;
        }
        if (step == FileRun::Step::Done) break;
    }
    if (!run.Finish()) {
        PrintError(run.Error());
        return kFailure;
    }
    return 0;
}

int Shift(const QStringList& args) {
    if (args.size() != 1) return Usage(QStringLiteral("shift needs exactly one KEY"));
    QByteArray input;
    if (!ReadAllFrom(stdin, input)) {
        PrintError(QStringLiteral("cannot read standard input"));
        return kFailure;
    }
    const ShiftResult r = ShiftCodes(DecodeCodePage(input), args[0]);
    if (!r.ok) {
        PrintError(r.error);
        return kFailure;
    }
    QByteArray out;
    if (!EncodeCodePage(r.text, out)) {  // every shifted code is 0..255: cannot happen
        PrintError(QStringLiteral("the shifted text has no 8-bit form"));
        return kFailure;
    }
    if (std::fwrite(out.constData(), 1, std::size_t(out.size()), stdout) != std::size_t(out.size()) ||
        std::fflush(stdout) != 0) {
        PrintError(QStringLiteral("cannot write standard output: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        return kFailure;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) return Usage(QStringLiteral("no command given"));
    const QString command = args.takeFirst();
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (command == QLatin1String("--version")) {
        std::printf("zandrel-cli %s\n", ZANDREL_VERSION);
        return 0;
    }
    if (command == QLatin1String("crypt")) return Crypt(args);
    if (command == QLatin1String("shift")) return Shift(args);
    return Usage(QStringLiteral("unknown command %1").arg(command));
}
