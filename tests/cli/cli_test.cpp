#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>

#include "support/bytewise.h"
#include "support/files.h"

namespace zandrel {
namespace {

struct Result {
    int status = -1;
    QByteArray out, err;
};

class CliTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }

    // A run that does not end within `timeoutMs` is killed and fails the test.
    Result Cli(const QStringList& args, const QByteArray& stdinBytes = {}, int timeoutMs = 60000) {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(QStringLiteral(ZANDREL_CLI), args);
        EXPECT_TRUE(p.waitForStarted());
        p.write(stdinBytes);
        p.closeWriteChannel();
        const bool ended = p.waitForFinished(timeoutMs);
        EXPECT_TRUE(ended) << args.join(u' ').toStdString();
        if (!ended) {
            p.kill();
            p.waitForFinished();
        }
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                p.readAllStandardOutput(), p.readAllStandardError()};
    }
    void Write(const QString& name, const QByteArray& bytes) { test::WriteAll(Path(name), bytes); }
    QByteArray Read(const QString& name) { return test::ReadAll(Path(name)); }
    QStringList Entries() const { return test::FolderEntries(dir.path()); }
    static QByteArray Pattern(int n, int seed) {
        QByteArray b(n, Qt::Uninitialized);
        for (int k = 0; k < n; ++k) b[k] = char(k * seed + seed / 3);
        return b;
    }
};

TEST_F(CliTest, CryptWithPasswordFromStdinOrFile) {
    QByteArray data(70000, Qt::Uninitialized);
    for (int k = 0; k < data.size(); ++k) data[k] = char(k * 31 + 7);
    Write("in", data);
    Write("pw", "caf\xc3\xa9 pass\r\nsecond line ignored\n");  // UTF-8 text, CR LF
    const QByteArray key("caf\xe9 pass");                      // its 8-bit codes

    Result r = Cli({"crypt", "in", "out1", "--password-file", "pw"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty());
    EXPECT_EQ(Read("out1"), ByteWiseRc4(data, key));

    r = Cli({"crypt", "in", "out2"}, "caf\xc3\xa9 pass\n");
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(Read("out2"), Read("out1"));

    // Run again on its own output: the input comes back.
    r = Cli({"crypt", "out2", "back", "--password-file=pw"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(Read("back"), data);
}

TEST_F(CliTest, CryptFailuresLeaveNothingBehind) {
    Write("in", QByteArray(1000, 'a'));
    Write("old", "older output");
    Write("empty-pw", "\n");
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    const struct {
        const char* name;
        QStringList args;
        QByteArray stdinBytes;
        int status;
        const char* mentions;
    } cases[] = {
        {"no arguments", {}, {}, 2, "no command"},
        {"unknown command", {"explode"}, {}, 2, "unknown command"},
        {"one path", {"crypt", "in"}, "pw\n", 2, "INPUT and an OUTPUT"},
        {"unknown option", {"crypt", "in", "x", "--password", "pw"}, {}, 2, "unknown option"},
        {"missing input", {"crypt", "nothing", "x"}, "pw\n", 1, "does not exist"},
        {"same file", {"crypt", "in", "./sub/../in"}, "pw\n", 1, "same file"},
        {"output folder missing", {"crypt", "in", "no/such/x"}, "pw\n", 1, "does not exist"},
        {"no password on stdin", {"crypt", "in", "old"}, {}, 1, "no password"},
        {"empty password file",
         {"crypt", "in", "old", "--password-file", "empty-pw"},
         {},
         1,
         "no password"},
        {"missing password file",
         {"crypt", "in", "old", "--password-file", "nope"},
         {},
         1,
         "password file"},
        {"password outside the code page",
         {"crypt", "in", "old"},
         "\xe4\xb8\xad\n",
         1,
         "no 8-bit code"},
        {"password not UTF-8", {"crypt", "in", "old"}, "\xff\xfe\n", 1, "UTF-8"},
        {"empty output", {"crypt", "in", ""}, "pw\n", 2, "OUTPUT is empty"},
        {"empty input", {"crypt", "", "old"}, "pw\n", 2, "INPUT is empty"},
        {"password line without end",
         {"crypt", "in", "old", "--password-file", "/dev/zero"},
         {},
         1,
         "no line end"},
        {"stdin without line end",
         {"crypt", "in", "old"},
         QByteArray(3 << 20, 'x'),
         1,
         "no line end"},
        {"password file is a folder",
         {"crypt", "in", "old", "--password-file", "sub"},
         {},
         1,
         "password file"},
        {"same base name",
         {"crypt", "--out-dir", "o", "in", "sub/../in"},
         "pw\n",
         2,
         "both be written"},
        {"empty out-dir", {"crypt", "--out-dir", "", "in"}, "pw\n", 2, "--out-dir"},
        {"out-dir without files", {"crypt", "--out-dir", "o"}, "pw\n", 2, "at least one FILE"},
        {"jobs not a number", {"crypt", "--out-dir", "o", "-j", "x", "in"}, "pw\n", 2, "-j needs"},
        {"no jobs", {"crypt", "--out-dir", "o", "-j0", "in"}, "pw\n", 2, "-j needs"},
        {"-r without out-dir", {"crypt", "-r", "in", "x"}, "pw\n", 2, "--out-dir"},
        {"progress and quiet", {"crypt", "in", "x", "--progress", "--quiet"}, "pw\n", 2, "exclude"},
        {"out-dir is a file", {"crypt", "--out-dir", "old", "in"}, "pw\n", 1, "not a folder"},
    };
    const QStringList before = Entries();
    for (const auto& c : cases) {
        const Result r = Cli(c.args, c.stdinBytes, 20000);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_TRUE(r.err.contains(c.mentions)) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.name;
        EXPECT_EQ(Entries(), before) << c.name;
        EXPECT_EQ(Read("old"), QByteArray("older output")) << c.name;
    }
}

// The password is the same key wherever it comes from, byte for byte.
TEST_F(CliTest, PasswordFileAndStdinGiveTheSameKey) {
    const QByteArray data = Pattern(20000, 13);
    Write("in", data);
    const struct {
        const char* name;
        QByteArray source;
        QByteArray key;
    } cases[] = {
        {"NUL inside", QByteArray("ab\0cd\n", 6), QByteArray("ab\0cd", 5)},
        {"NUL first", QByteArray("\0x\n", 3), QByteArray("\0x", 2)},
        {"CR LF and a second line", "pass\r\nother\n", "pass"},
        {"no line end", "pass", "pass"},
        {"lone CR kept", "a\rb\n", "a\rb"},
    };
    for (const auto& c : cases) {
        Write("pw", c.source);
        Result r = Cli({"crypt", "in", "via-file", "--password-file", "pw"});
        EXPECT_EQ(r.status, 0) << c.name << ": " << r.err.toStdString();
        r = Cli({"crypt", "in", "via-stdin"}, c.source);
        EXPECT_EQ(r.status, 0) << c.name << ": " << r.err.toStdString();
        EXPECT_EQ(Read("via-file"), ByteWiseRc4(data, c.key)) << c.name;
        EXPECT_EQ(Read("via-stdin"), ByteWiseRc4(data, c.key)) << c.name;
    }
}

// Ends at the prompt, as a user at a terminal would end it: the terminal must echo
// again afterwards, and nothing is written.
TEST_F(CliTest, InterruptedPromptLeavesTheTerminalEchoing) {
    Write("in", "data");
    const QByteArray cli = QByteArrayLiteral(ZANDREL_CLI);
    const QByteArray folder = QFile::encodeName(dir.path());
    const struct {
        const char* name;
        int signal;  // sent by the terminal for Ctrl-C and Ctrl-\, else with kill
        const char* keys;
    } cases[] = {
        {"Ctrl-C", SIGINT, "\x03"},
        {"Ctrl-\\", SIGQUIT, "\x1c"},
        {"SIGTERM", SIGTERM, nullptr},
        {"hang-up", SIGHUP, nullptr},
    };
    for (const auto& c : cases) {
        int master = -1, slave = -1;
        ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child: the pty is its controlling terminal, on all three streams.
            ::setsid();
            ::ioctl(slave, TIOCSCTTY, 0);
            ::dup2(slave, 0);
            ::dup2(slave, 1);
            ::dup2(slave, 2);
            ::close(master);
            if (::chdir(folder.constData()) != 0) ::_exit(120);
            ::execl(cli.constData(), "zandrel-cli", "crypt", "in", "out",
                    static_cast<char*>(nullptr));
            ::_exit(121);
        }
        // Waits until the prompt is up and echo is off, reading what the child shows.
        QByteArray shown;
        termios mode{};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0) {
                char buf[256];
                const ssize_t n = ::read(master, buf, sizeof buf);
                if (n > 0) shown.append(buf, n);
            }
            ASSERT_EQ(::tcgetattr(slave, &mode), 0);
            if (shown.contains("Password: ") && !(mode.c_lflag & ECHO)) break;
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
                FAIL() << c.name << ": no prompt; shown: " << shown.toStdString();
            }
        }
        if (c.keys)
            ASSERT_EQ(::write(master, c.keys, 1), 1);
        else
            ::kill(pid, c.signal);
        int status = 0;
        pid_t ended = 0;
        for (int k = 0; k < 400 && ended == 0; ++k) {
            ended = ::waitpid(pid, &status, WNOHANG);
            if (ended == 0) ::usleep(50000);
        }
        if (ended == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        EXPECT_EQ(ended, pid) << c.name << ": still running";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal)
            << c.name << ": status " << status;
        ASSERT_EQ(::tcgetattr(slave, &mode), 0);
        EXPECT_TRUE(mode.c_lflag & ECHO) << c.name << ": echo left off";
        EXPECT_FALSE(QFile::exists(Path("out"))) << c.name;
        ::close(master);
        ::close(slave);
    }
    EXPECT_EQ(Entries(), QStringList{"in"});
}

TEST_F(CliTest, BatchOutputsEqualSingleRuns) {
    QDir(dir.path()).mkpath(QStringLiteral("a/b"));
    const QStringList names = {"one", "a/two", "a/b/three", "a/empty"};
    for (int k = 0; k < names.size(); ++k)
        Write(names[k], k == 3 ? QByteArray() : Pattern(70001 * (k + 1), 7 + k));
    Write("pw", "batch pass\n");
    for (const char* jobs : {"1", "2", "8"}) {
        const QString out = QStringLiteral("out-j%1").arg(jobs);
        const Result r = Cli({"crypt", "--out-dir", out, "-j", jobs, "--password-file", "pw", "one",
                              "a/two", "a/b/three", "a/empty"});
        EXPECT_EQ(r.status, 0) << jobs << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();  // no terminal, no --progress: silent
        for (const QString& name : names) {
            const QString base = QFileInfo(name).fileName();
            ASSERT_EQ(Cli({"crypt", name, "single", "--password-file", "pw"}).status, 0);
            EXPECT_EQ(Read(out + u'/' + base), Read("single")) << jobs << " " << base.toStdString();
            EXPECT_EQ(Read(out + u'/' + base), ByteWiseRc4(Read(name), "batch pass"))
                << base.toStdString();
        }
        EXPECT_EQ(test::FolderEntries(Path(out)), (QStringList{"empty", "one", "three", "two"}));
    }
}

TEST_F(CliTest, BatchFailureDoesNotStopTheOthers) {
    Write("good1", Pattern(5000, 3));
    Write("good2", Pattern(6000, 5));
    QDir(dir.path()).mkpath(QStringLiteral("folder"));
    QDir(dir.path()).mkpath(QStringLiteral("o"));
    Write("o/good2", "older output");
    for (const char* jobs : {"1", "2"}) {
        const Result r = Cli(
            {"crypt", "--out-dir", "o", "-j", jobs, "good1", "missing", "folder", "good2"}, "pw\n");
        EXPECT_EQ(r.status, 1) << jobs;
        EXPECT_EQ(Read("o/good1"), ByteWiseRc4(Read("good1"), "pw")) << jobs;
        EXPECT_EQ(Read("o/good2"), ByteWiseRc4(Read("good2"), "pw")) << jobs;
        // The summary names each failure, and only those.
        EXPECT_TRUE(r.err.contains("2 of 4 files failed:")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("  missing: ")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("  folder: ")) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("good")) << r.err.toStdString();
        EXPECT_EQ(test::FolderEntries(Path("o")), (QStringList{"good1", "good2"}));
    }

    // The output of an input in the output folder would be the input itself.
    Write("o/selfish", "mine");
    const Result self = Cli({"crypt", "--out-dir", "o", "o/selfish", "good2"}, "pw\n");
    EXPECT_EQ(self.status, 1);
    EXPECT_TRUE(self.err.contains("same file")) << self.err.toStdString();
    EXPECT_EQ(Read("o/selfish"), QByteArray("mine"));
    EXPECT_EQ(Read("o/good2"), ByteWiseRc4(Read("good2"), "pw"));
    EXPECT_EQ(test::FolderEntries(Path("o")),
              (QStringList{"good1", "good2", "selfish"}));  // no temporary left
}

TEST_F(CliTest, BatchRefusesCollidingNamesBeforeAnything) {
    QDir(dir.path()).mkpath(QStringLiteral("x"));
    QDir(dir.path()).mkpath(QStringLiteral("y/x"));
    Write("x/f", "1");
    Write("y/x/f", "2");
    Write("f", "3");
    QDir(dir.path()).mkpath(QStringLiteral("z"));
    Write("z/x", "4");
    const struct {
        const char* name;
        QStringList args;
    } cases[] = {
        {"same base name", {"f", "x/f"}},
        {"the same file twice", {"f", "./f"}},
        {"two folders of one name", {"-r", "x", "y/x"}},
        {"a file where a folder goes", {"-r", "x", "z/x"}},  // out/x as a file, and out/x/f
    };
    for (const auto& c : cases) {
        const Result r = Cli(QStringList{"crypt", "--out-dir", "out"} + c.args, "pw\n");
        EXPECT_EQ(r.status, 2) << c.name;
        EXPECT_TRUE(r.err.contains("both be written")) << c.name << ": " << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Path("out"))) << c.name;
    }
}

TEST_F(CliTest, RecursiveBatchMirrorsTheTree) {
    QDir(dir.path()).mkpath(QStringLiteral("tree/sub/deeper"));
    QDir(dir.path()).mkpath(QStringLiteral("tree/empty-folder"));
    Write("tree/top", Pattern(3000, 11));
    Write("tree/.hidden", Pattern(10, 5));
    Write("tree/sub/mid", Pattern(70000, 3));
    Write("tree/sub/deeper/low", Pattern(1, 9));
    Write("loose", Pattern(100, 4));
    ASSERT_TRUE(QFile::link(QStringLiteral("top"), Path("tree/link")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("tree/sub/fifo")).constData(), 0600), 0);
    // Older outputs inside the tree are not taken as inputs.
    QDir(dir.path()).mkpath(QStringLiteral("tree/enc"));
    Write("tree/enc/old", "older");

    const Result r =
        Cli({"crypt", "-r", "--out-dir", "tree/enc", "tree", "loose", "--progress"}, "pw\n");
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    for (const char* file : {"top", ".hidden", "sub/mid", "sub/deeper/low"})
        EXPECT_EQ(Read(QStringLiteral("tree/enc/tree/") + file),
                  ByteWiseRc4(Read(QStringLiteral("tree/") + file), "pw"))
            << file;
    EXPECT_EQ(Read("tree/enc/loose"), ByteWiseRc4(Read("loose"), "pw"));
    EXPECT_EQ(test::FolderEntries(Path("tree/enc")), (QStringList{"loose", "old", "tree"}));
    EXPECT_EQ(test::FolderEntries(Path("tree/enc/tree")), (QStringList{".hidden", "sub", "top"}));
    EXPECT_EQ(test::FolderEntries(Path("tree/enc/tree/sub")), (QStringList{"deeper", "mid"}));
    // Links and special files are named, not followed or read.
    EXPECT_TRUE(r.err.contains("skipped \"tree/link\"")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("skipped \"tree/sub/fifo\"")) << r.err.toStdString();
    // The progress counts every file: 3000 + 10 + 70000 + 1 + 100 bytes in all.
    const QList<QByteArray> lines = r.err.trimmed().split('\n');
    EXPECT_TRUE(lines.last().startsWith("100%  71.4 KiB / 71.4 KiB  ")) << r.err.toStdString();
    EXPECT_TRUE(lines.last().endsWith("0:00 left")) << r.err.toStdString();

    // A folder named on the command line through a link is walked under the link's name.
    ASSERT_TRUE(QFile::link(QStringLiteral("tree/sub"), Path("sublink")));
    const Result viaLink = Cli({"crypt", "-r", "--out-dir", "enc2", "sublink"}, "pw\n");
    EXPECT_EQ(viaLink.status, 0) << viaLink.err.toStdString();
    EXPECT_EQ(Read("enc2/sublink/deeper/low"), ByteWiseRc4(Read("tree/sub/deeper/low"), "pw"));
    EXPECT_EQ(Read("enc2/sublink/mid"), ByteWiseRc4(Read("tree/sub/mid"), "pw"));
}

TEST_F(CliTest, ProgressOnlyWhenAskedForOffATerminal) {
    Write("in", Pattern(300000, 3));
    Result r = Cli({"crypt", "in", "out", "--progress"}, "pw\n");
    EXPECT_EQ(r.status, 0);
    const QList<QByteArray> lines = r.err.split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines.last().isEmpty());  // every update is a whole line
    EXPECT_TRUE(lines[lines.size() - 2].startsWith("100%  293.0 KiB / 293.0 KiB  "))
        << r.err.toStdString();
    EXPECT_FALSE(r.err.contains('\r'));
    EXPECT_FALSE(r.err.contains('\x1b'));
    for (const QStringList& quiet : {QStringList{}, QStringList{"--quiet"}, QStringList{"-q"}}) {
        r = Cli(QStringList{"crypt", "in", "out"} + quiet, "pw\n");
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
}

TEST_F(CliTest, ShiftLikeTheTextTab) {
    const struct {
        const char* name;
        QByteArray in;
        QString key;
        int status;
        QByteArray out;
    } cases[] = {
        {"up", "Az", "5", 0, "F\x7f"},
        {"a key with a minus shifts down", "F\x7f", "-5", 0, "Az"},
        {"every byte is a code", QByteArray("\x00\xfe", 2), "1", 0, QByteArray("\x01\xff", 2)},
        {"empty input", "", "3", 0, ""},
        {"past 255 fails", "a\xff", "1", 1, ""},
        {"below 0 fails", "A", "-66", 1, ""},
        {"a key that is no number", "A", "x", 1, ""},
        {"a fraction takes the point under every locale", "AB", "1.5", 0, "BD"},
        {"a comma is no decimal point", "AB", "1,5", 1, ""},
        {"a key of any length is a number that overflows", "A", QString(400, u'9'), 1, ""},
    };
    for (const auto& c : cases) {
        const Result r = Cli({"shift", c.key}, c.in);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.out, c.out) << c.name;
        if (c.status != 0) {
            EXPECT_FALSE(r.err.isEmpty()) << c.name;
        }
    }
    EXPECT_EQ(Cli({"shift"}).status, 2);
    EXPECT_EQ(Cli({"shift", "1", "2"}).status, 2);
}

TEST_F(CliTest, HelpAndVersion) {
    Result r = Cli({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, QByteArray("zandrel-cli 1.2\n"));
    r = Cli({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.contains("zandrel-cli crypt INPUT OUTPUT [--password-file FILE]"));
    for (const char* option :
         {"--out-dir DIR", "-j, --jobs N", "-r, --recursive", "--progress", "-q, --quiet"})
        EXPECT_TRUE(r.out.contains(option)) << option;
    EXPECT_TRUE(r.out.contains("zandrel-cli shift KEY"));
}

}  // namespace
}  // namespace zandrel
