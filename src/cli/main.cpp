// zandrel-cli: the file runs and the character shift of Zandrel, for scripts.
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>

#include "cli_batch.h"
#include "cli_password.h"
#include "cli_progress.h"
#include "codepage.h"
#include "errors.h"
#include "rc4.h"
#include "shifttext.h"

namespace {

using namespace zandrel;

constexpr int kFailure = 1;
constexpr int kUsage = 2;

volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int) {
    interrupted = 1;
}

const char kHelp[] =
    "Usage:\n"
    "  zandrel-cli crypt INPUT OUTPUT [--password-file FILE] [--progress | --quiet]\n"
    "  zandrel-cli crypt --out-dir DIR [-j N] [-r] FILE... [--password-file FILE]\n"
    "                    [--progress | --quiet]\n"
    "  zandrel-cli shift KEY\n"
    "  zandrel-cli --help | --version\n"
    "\n"
    "crypt   Encrypts or decrypts INPUT into OUTPUT with the RC4 stream cipher (the same\n"
    "        operation both ways, as the File tab of Zandrel does). The password is the\n"
    "        first line of FILE, or else the first line of standard input; it is never\n"
    "        taken from the command line. It is read as UTF-8 text and keyed with the\n"
    "        Windows-1252 codes of its characters; every byte of the line counts, a NUL\n"
    "        too, and a line longer than 1 MiB is refused. OUTPUT is replaced only when\n"
    "        the run succeeds, and is exactly as long as INPUT.\n"
    "        With --out-dir, each FILE goes into DIR under its own name (DIR is created\n"
    "        when missing), with one password for all. Each file is a run of its own,\n"
    "        with the same checks; one that fails does not stop the others, and a\n"
    "        summary at the end names each failure. Two inputs that would be written\n"
    "        to the same output are refused before anything runs.\n"
    "  --out-dir DIR    write each FILE into DIR\n"
    "  -j, --jobs N     run up to N files at once (default: the number of cores)\n"
    "  -r, --recursive  a FILE that is a folder gives every regular file below it,\n"
    "                   written to DIR/<folder's name>/<the same path>; links and\n"
    "                   special files in it are skipped and named\n"
    "  --progress       show progress even when standard error is not a terminal\n"
    "                   (one line per update)\n"
    "  -q, --quiet      show no progress\n"
    "        At a terminal, standard error shows one progress line (percent, bytes\n"
    "        done and total, speed, time left; in a batch across all files), updated\n"
    "        up to ten times a second and erased at the end.\n"
    "shift   Shifts the 8-bit code of every byte of standard input by the number KEY and\n"
    "        writes the result to standard output, as the Text tab's Crypt does; a KEY\n"
    "        that begins with \"-\" shifts down. On failure nothing is written.\n"
    "\n"
    "Exit status: 0 on success, 1 on failure (in a batch: if any file failed), 2 on\n"
    "wrong usage, 130 when interrupted.\n";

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

// Takes an option's value: "--name VALUE" or "--name=VALUE" (and "-xVALUE" for a
// short name). Returns false when the option is not this one.
bool OptionValue(const QStringList& args, qsizetype& k, const QString& name,
                 const QString& shortName, QString& value, bool& missing) {
    const QString& a = args[k];
    missing = false;
    if (a == name || (!shortName.isEmpty() && a == shortName)) {
        if (k + 1 >= args.size()) {
            missing = true;
            return true;
        }
        value = args[++k];
        return true;
    }
    if (a.startsWith(name + u'=')) {
        value = a.mid(name.size() + 1);
        return true;
    }
    if (!shortName.isEmpty() && a.startsWith(shortName) && a.size() > shortName.size()) {
        value = a.mid(shortName.size());
        return true;
    }
    return false;
}

int Crypt(const QStringList& args) {
    QStringList paths;
    QString passwordFile, outDir, jobsText;
    bool haveOutDir = false, haveJobs = false, recursive = false, forceProgress = false,
         quiet = false;
    for (qsizetype k = 0; k < args.size(); ++k) {
        const QString& a = args[k];
        QString value;
        bool missing = false;
        if (OptionValue(args, k, QStringLiteral("--password-file"), QString(), value, missing)) {
            if (missing) return Usage(QStringLiteral("--password-file needs a file name"));
            passwordFile = value;
        } else if (OptionValue(args, k, QStringLiteral("--out-dir"), QString(), value, missing)) {
            if (missing) return Usage(QStringLiteral("--out-dir needs a folder"));
            outDir = value;
            haveOutDir = true;
        } else if (OptionValue(args, k, QStringLiteral("--jobs"), QStringLiteral("-j"), value,
                               missing)) {
            if (missing) return Usage(QStringLiteral("-j needs a number"));
            jobsText = value;
            haveJobs = true;
        } else if (a == QLatin1String("-r") || a == QLatin1String("--recursive")) {
            recursive = true;
        } else if (a == QLatin1String("--progress")) {
            forceProgress = true;
        } else if (a == QLatin1String("-q") || a == QLatin1String("--quiet")) {
            quiet = true;
        } else if (a == QLatin1String("--")) {
            paths += args.mid(k + 1);
            break;
        } else if (a.startsWith(QLatin1String("--"))) {
            return Usage(QStringLiteral("unknown option %1").arg(a));
        } else {
            paths << a;
        }
    }
    if (forceProgress && quiet)
        return Usage(QStringLiteral("--progress and --quiet exclude each other"));
    if (!haveOutDir && (haveJobs || recursive))
        return Usage(QStringLiteral("-j and -r go with --out-dir"));
    int threads = int(std::max(1u, std::thread::hardware_concurrency()));
    if (haveJobs) {
        bool ok = false;
        threads = jobsText.toInt(&ok);
        if (!ok || threads < 1 || threads > 1024)
            return Usage(
                QStringLiteral("-j needs a number from 1 to 1024, not \"%1\"").arg(jobsText));
    }
    // Paths are checked before the password is read or anything is opened.
    if (haveOutDir) {
        if (outDir.isEmpty())
            return Usage(QStringLiteral("--out-dir needs a folder, not an empty name"));
        if (paths.isEmpty())
            return Usage(QStringLiteral("crypt --out-dir needs at least one FILE"));
        if (paths.contains(QString())) return Usage(QStringLiteral("a FILE is empty"));
    } else {
        if (paths.size() != 2)
            return Usage(QStringLiteral("crypt needs an INPUT and an OUTPUT file"));
        if (paths[0].isEmpty())
            return Usage(QStringLiteral("INPUT is empty: name the file to read"));
        if (paths[1].isEmpty())
            return Usage(QStringLiteral("OUTPUT is empty: name the file to write"));
    }

    std::vector<cli::Job> jobs;
    std::vector<cli::Failure> failures;
    if (haveOutDir) {
        cli::BatchPlan plan = cli::PlanBatch(paths, outDir, recursive);
        if (!plan.error.isEmpty()) return Usage(plan.error + QStringLiteral("; nothing was run"));
        const QFileInfo dirInfo(outDir);
        if (dirInfo.exists() && !dirInfo.isDir()) {
            PrintError(
                QStringLiteral("the output folder %1 is not a folder").arg(QuotedPath(outDir)));
            return kFailure;
        }
        for (const QString& path : plan.skipped)
            PrintError(QStringLiteral("skipped %1: not a regular file").arg(QuotedPath(path)));
        jobs = std::move(plan.jobs);
        failures = std::move(plan.failures);
    } else {
        jobs.push_back({paths[0], paths[1]});
    }

    QString password, error;
    if (!cli::ReadPassword(passwordFile, password, error)) {
        PrintError(error);
        return kFailure;
    }
    QByteArray codes;
    if (!PasswordCodes(password, codes, &error)) {
        PrintError(error);
        return kFailure;
    }
    if (haveOutDir && !QDir().mkpath(outDir)) {
        PrintError(QStringLiteral("cannot create the output folder %1").arg(QuotedPath(outDir)));
        return kFailure;
    }

    // An interrupted run removes its temporary output instead of leaving it behind.
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    std::signal(SIGHUP, OnInterrupt);
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    using Meter = cli::ProgressMeter;
    Meter meter(quiet           ? Meter::Mode::Off
                : terminal      ? Meter::Mode::Terminal
                : forceProgress ? Meter::Mode::Lines
                                : Meter::Mode::Off,
                [](const QByteArray& text) {
                    std::fwrite(text.constData(), 1, std::size_t(text.size()), stderr);
                    std::fflush(stderr);
                });
    const cli::RunOutcome outcome = cli::RunJobs(
        jobs, codes, threads, interrupted,
        [&](std::int64_t done, std::int64_t total) { meter.Update(done, total); }, haveOutDir);
    if (outcome.interrupted) {
        meter.Clear();
        if (haveOutDir)
            PrintError(
                QStringLiteral(
                    "interrupted; %1 of %2 files were written, the files in progress were not")
                    .arg(outcome.completed)
                    .arg(jobs.size()));
        else
            PrintError(QStringLiteral("interrupted; the output was not written"));
        return 130;
    }
    if (outcome.completed > 0)
        meter.Finish(outcome.done, outcome.total);
    else
        meter.Clear();  // no 100% when nothing was written
    const std::size_t attempted =
        jobs.size() + failures.size();  // a folder that could not be read counts too
    failures.insert(failures.end(), outcome.failures.begin(), outcome.failures.end());
    if (failures.empty()) return 0;
    if (!haveOutDir) {
        PrintError(failures.front().error);
        return kFailure;
    }
    PrintError(QStringLiteral("%1 of %2 files failed:").arg(failures.size()).arg(attempted));
    for (const cli::Failure& f : failures) {
        const QByteArray line = QStringLiteral("  %1: %2\n").arg(f.input, f.error).toLocal8Bit();
        std::fwrite(line.constData(), 1, std::size_t(line.size()), stderr);
    }
    return kFailure;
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
    if (std::fwrite(out.constData(), 1, std::size_t(out.size()), stdout) !=
            std::size_t(out.size()) ||
        std::fflush(stdout) != 0) {
        PrintError(QStringLiteral("cannot write standard output: %1").arg(SystemError(errno)));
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
