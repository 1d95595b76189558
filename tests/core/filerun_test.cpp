
/*
 * Tests FileRun, which enciphers an input file into an output file with Rc4, one block at a time.
 * A caller opens the run, calls Process with a time budget until it returns Done or Failed, and
 * then calls Finish. Abort or destruction ends the run instead. The output is built in a file with
 * no name in the output folder, held only by a descriptor, and gets its name only at Finish. Every
 * refusal or failure must leave the folder's entries, their file types and the input bytes as they
 * were. Each expected output comes from ByteWiseRc4.
 */
#include "filerun.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <random>
#include <thread>

#include "rc4.h"
#include "support/bytewise.h"
#include "support/files.h"

namespace zandrel {
namespace {

// The descriptor of this process that holds an unnamed file in `folder`, or -1.
int FindUnnamedFd(const QString& folder) {
    // The match uses the canonical folder so that a temporary path that passes through symbolic
    // links still matches the link targets shown in /proc.
    const QString prefix = QFileInfo(folder).canonicalFilePath() + QStringLiteral("/#");
    for (const QFileInfo& fd :
         QDir(QStringLiteral("/proc/self/fd"))
             .entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        // Each entry in /proc/self/fd is named by its descriptor number, so the file name converts
        // directly to the descriptor.
        if (fd.symLinkTarget().startsWith(prefix)) return fd.fileName().toInt();
    }
    return -1;
}

// The system's description of an error, in the language the tests run under
// ("No space left on device").
QString SystemWords(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The file type of a path, links not followed.
unsigned Kind(const QString& path) {
    struct stat st {};
    // S_IFMT keeps only the type bits. A failed lstat gives 0, so a path that disappears differs
    // from any real type.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// Each test gets a fresh temporary folder, which is deleted with the fixture.
class FileRunTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }

    static void Write(const QString& path, const QByteArray& bytes) { test::WriteAll(path, bytes); }
    static QByteArray Read(const QString& path) { return test::ReadAll(path); }
    static QByteArray Random(qsizetype n, unsigned seed = 1) {
        // A fixed seed gives the same bytes on every run, so a failure can be reproduced.
        std::mt19937 rng(seed);
        QByteArray b(n, Qt::Uninitialized);
        for (char& c : b) c = char(rng());
        return b;
    }
    QStringList Entries() const { return test::FolderEntries(dir.path()); }

    // A whole run; returns the error, empty on success.
    QString Run(const QString& in, const QString& out, const QByteArray& key = "password",
                std::size_t block = FileRun::kDefaultBlock) {
        Rc4 cipher;
        FileRun run(cipher, block);
        if (!run.Open(in, out, key)) return run.Error();
        FileRun::Step step;
        // With a zero budget each Process call does at most one block, so this loop steps through
        // the whole file one block at a time.
        while ((step = run.Process(std::chrono::nanoseconds(0))) == FileRun::Step::More) {
        }
        // The first failing stage, Open, Process or Finish, decides which error is returned.
        if (step == FileRun::Step::Failed) return run.Error();
        if (!run.Finish()) return run.Error();
        return {};
    }
};

TEST_F(FileRunTest, OutputIsTheCipherOfTheInputAcrossBlocks) {
    const QByteArray data = Random(10007);
    Write(Path("in"), data);
    // 10007 is prime, so no block size here divides it. With 13 the run takes 769 full blocks and
    // a last block of 10 bytes. With 4096 it takes two full blocks and a last block of 1815 bytes.
    for (std::size_t block :
         {std::size_t(1), std::size_t(13), std::size_t(4096), FileRun::kDefaultBlock}) {
        // Each block size starts with no output, so each pass shows that the output is created
        // rather than reused.
        QFile::remove(Path("out"));
        ASSERT_EQ(Run(Path("in"), Path("out"), "password", block), QString()) << block;
        EXPECT_EQ(Read(Path("out")), ByteWiseRc4(data, "password")) << block;
    }
    // No leftover temporary file may appear beside the two names.
    EXPECT_EQ(Entries(), QStringList({"in", "out"}));
}

TEST_F(FileRunTest, ExistingOutputEndsExactlyAsLongAsTheInput) {
    const QByteArray data = Random(5000);
    Write(Path("in"), data);
    // An older output of 10 bytes is shorter than the new one, and one of 20000 bytes is longer.
    // The longer one fails unless the replaced output is cut to exactly 5000 bytes.
    for (qsizetype older : {qsizetype(10), qsizetype(20000)}) {
        Write(Path("out"), QByteArray(older, 'x'));
        ASSERT_EQ(Run(Path("in"), Path("out")), QString());
        EXPECT_EQ(Read(Path("out")), ByteWiseRc4(data, "password")) << older;
    }
}

TEST_F(FileRunTest, EmptyInputGivesEmptyOutput) {
    Write(Path("in"), QByteArray());
    ASSERT_EQ(Run(Path("in"), Path("out")), QString());
    // The output is still created, even though no block is ever processed.
    EXPECT_TRUE(QFile::exists(Path("out")));
    EXPECT_EQ(QFileInfo(Path("out")).size(), 0);
}

TEST_F(FileRunTest, ReadOnlyInputIsReadAndLeftAlone) {
    const QByteArray data = Random(300);
    Write(Path("in"), data);
    // The input is readable by its owner only, so the run succeeds only if it opens the input for
    // reading alone.
    QFile::setPermissions(Path("in"), QFile::ReadOwner);
    ASSERT_EQ(Run(Path("in"), Path("out")), QString());
    EXPECT_EQ(Read(Path("out")), ByteWiseRc4(data, "password"));
    EXPECT_EQ(Read(Path("in")), data);
}

TEST_F(FileRunTest, RefusedRunsLeaveNothingBehind) {
    Write(Path("in"), Random(100));
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    ASSERT_TRUE(QFile::link(Path("in"), Path("link")));
    ASSERT_EQ(::link(QFile::encodeName(Path("in")).constData(),
                     QFile::encodeName(Path("hard")).constData()),
              0);
    const struct {
        const char* name;
        QString in, out;
        QByteArray key;
        const char* mentions;
    } cases[] = {
        {"missing input", Path("nothing"), Path("out"), "k", "does not exist"},
        {"input is a folder", Path("folder"), Path("out"), "k", "folder"},
        {"same file", Path("in"), Path("in"), "k", "same file"},
        {"same file through a symbolic link", Path("in"), Path("link"), "k", "same file"},
        {"same file through a hard link", Path("hard"), Path("in"), "k", "same file"},
        {"same file, another spelling", Path("in"), dir.path() + "/folder/../in", "k", "same file"},
        {"output folder missing", Path("in"), Path("no/such/out"), "k", "does not exist"},
        {"output is a folder", Path("in"), Path("folder"), "k", "folder"},
        {"empty key", Path("in"), Path("out"), "", "password"},
    };
    // This snapshot is taken once, so every case must leave the folder exactly as it was before
    // any case ran.
    const QStringList before = Entries();
    const QByteArray input = Read(Path("in"));
    for (const auto& c : cases) {
        const QString error = Run(c.in, c.out, c.key);
        EXPECT_TRUE(error.contains(QLatin1String(c.mentions)))
            << c.name << ": " << error.toStdString();
        EXPECT_EQ(Entries(), before) << c.name;
        EXPECT_EQ(Read(Path("in")), input) << c.name;
    }
}

TEST_F(FileRunTest, AbortKeepsAnOlderOutputAndRemovesThePartOne) {
    Write(Path("in"), Random(100000));
    Write(Path("out"), "older output");
    Rc4 cipher;
    FileRun run(cipher, 1000);
    ASSERT_TRUE(run.Open(Path("in"), Path("out"), "key"));
    // A zero budget enciphers one block at most.
    while (run.Done() == 0)
        EXPECT_EQ(run.Process(std::chrono::nanoseconds(0)), FileRun::Step::More);
    // Done and Total count bytes: one block of 1000 out of the 100000 taken at Open.
    EXPECT_EQ(run.Done(), 1000);
    EXPECT_EQ(run.Total(), 100000);
    // The part written so far has no name: a kill now would leave nothing behind.
    EXPECT_EQ(Entries(), QStringList({"in", "out"}));
    // A descriptor for the unnamed part exists while the run is open.
    EXPECT_GE(FindUnnamedFd(dir.path()), 0);
    // Abort closes that descriptor, keeps the older output and leaves the run closed, so any later
    // Process call fails.
    run.Abort();
    EXPECT_EQ(FindUnnamedFd(dir.path()), -1);
    EXPECT_FALSE(run.IsOpen());
    EXPECT_EQ(Read(Path("out")), QByteArray("older output"));
    EXPECT_EQ(Entries(), QStringList({"in", "out"}));
    EXPECT_EQ(run.Process(std::chrono::nanoseconds(0)), FileRun::Step::Failed);
}

TEST_F(FileRunTest, DestroyingAnUnfinishedRunRemovesItsOutput) {
    Write(Path("in"), Random(5000));
    {
        Rc4 cipher;
        FileRun run(cipher, 100);
        ASSERT_TRUE(run.Open(Path("in"), Path("out"), "key"));
        run.Process(std::chrono::nanoseconds(0));
        run.Process(std::chrono::nanoseconds(0));
    }
    EXPECT_EQ(Entries(), QStringList({"in"}));
}

TEST_F(FileRunTest, WriteFailureIsReportedAndNothingRemains) {
    // A full device: every write fails.
    if (!QFile::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full";
    Write(Path("in"), Random(5000));
    Rc4 cipher;
    FileRun run(cipher, 1000);
    ASSERT_TRUE(run.Open(Path("in"), Path("out"), "key"));
    // The run's temporary file descriptor is pointed at the full device.
    QFile full(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full.open(QIODevice::WriteOnly));
    const int tempFd = FindUnnamedFd(dir.path());
    ASSERT_GE(tempFd, 0);
    // dup2 points the run's own descriptor number at /dev/full, so every later write to it fails
    // with ENOSPC.
    ASSERT_GE(::dup2(full.handle(), tempFd), 0);
    FileRun::Step step;
    bool finished = true;
    while ((step = run.Process(std::chrono::nanoseconds(0))) == FileRun::Step::More) {
    }
    // The failure may surface in Process or only in Finish, so either outcome is accepted as long
    // as the run does not fully succeed.
    if (step == FileRun::Step::Done) finished = run.Finish();
    EXPECT_FALSE(step == FileRun::Step::Done && finished);
    // The system's own description, not a generic one.
    EXPECT_EQ(run.Error(),
              QStringLiteral("Writing the output file failed: ") + SystemWords(ENOSPC));
    EXPECT_EQ(Entries(), QStringList({"in"}));
}

TEST_F(FileRunTest, ReplacedOutputKeepsItsPermissionsAndLinksAreFollowed) {
    const QByteArray data = Random(64);
    Write(Path("in"), data);
    Write(Path("target"), "old");
    QFile::setPermissions(Path("target"), QFile::ReadOwner | QFile::WriteOwner);
    // The output path is a link to target. The run must write through it and leave the link a
    // link.
    ASSERT_TRUE(QFile::link(Path("target"), Path("out-link")));
    ASSERT_EQ(Run(Path("in"), Path("out-link")), QString());
    EXPECT_TRUE(QFileInfo(Path("out-link")).isSymLink());
    EXPECT_EQ(Read(Path("target")), ByteWiseRc4(data, "password"));
    // Removing the 0x0F00 user bits, which mirror the owner's for the current user, leaves only
    // the owner bits. These must still be read and write, as set before the run.
    EXPECT_EQ(int(QFile::permissions(Path("target"))) & ~0x0F00,
              int(QFile::ReadOwner | QFile::WriteOwner));
}

TEST_F(FileRunTest, InputThatShrinksDuringTheRunFails) {
    Write(Path("in"), Random(10000));
    Rc4 cipher;
    FileRun run(cipher, 1000);
    ASSERT_TRUE(run.Open(Path("in"), Path("out"), "key"));
    // One block of 1000 is done before the input is cut to 1500 bytes. The run still expects the
    // 10000 bytes it saw at Open, so it runs out of input.
    run.Process(std::chrono::nanoseconds(0));
    QFile::resize(Path("in"), 1500);
    FileRun::Step step;
    while ((step = run.Process(std::chrono::nanoseconds(0))) == FileRun::Step::More) {
    }
    EXPECT_EQ(step, FileRun::Step::Failed);
    EXPECT_TRUE(run.Error().contains(QStringLiteral("shorter")));
    EXPECT_EQ(Entries(), QStringList({"in"}));
}

// What each kind of path gives, and that nothing is touched when it is refused.
TEST_F(FileRunTest, PathsAreReadAndReplacedOnlyWhenTheyAreRegularFiles) {
    const QByteArray data = Random(3000);
    Write(Path("in"), data);
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    // Reading a FIFO waits for a writer. test::BlocksOnFifo reports such a wait on "fifo", so a
    // run that opens it before checking the type shows up as blocked.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("fifo")).constData(), 0644), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("fifo-out")).constData(), 0644), 0);
    // A socket beside the files.
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray sockPath = QFile::encodeName(Path("sock"));
    // The address is zero-filled, so keeping the path shorter than sun_path leaves room for its
    // terminating zero. Because of that, memcpy need not copy one.
    ASSERT_LT(std::size_t(sockPath.size()), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, sockPath.constData(), std::size_t(sockPath.size()));
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // A device node of our own (a copy of /dev/null) where we may make one; the
    // system's own is never used as an output here.
    const bool device =
        ::mknod(QFile::encodeName(Path("null")).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    // chain -> link -> file, with a relative middle step.
    Write(Path("file"), "old content");
    ASSERT_TRUE(QFile::link(Path("file"), Path("link")));
    // "link" is relative, so it resolves against the folder that holds chain.
    ASSERT_EQ(::symlink("link", QFile::encodeName(Path("chain")).constData()), 0);
    // made-by-link does not exist. A successful run must create it through the dangling link.
    ASSERT_EQ(::symlink("made-by-link", QFile::encodeName(Path("dangling")).constData()), 0);
    // Two links that point at each other make resolution fail with ELOOP.
    ASSERT_EQ(::symlink("loop-b", QFile::encodeName(Path("loop-a")).constData()), 0);
    ASSERT_EQ(::symlink("loop-a", QFile::encodeName(Path("loop-b")).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(Path("in")).constData(),
                        QFile::encodeName(Path("in-link")).constData()),
              0);
    ASSERT_EQ(::symlink("in-link", QFile::encodeName(Path("in-chain")).constData()), 0);

    // This byte array must outlive cases, because Case keeps only a pointer into its text.
    const QByteArray loopWords = SystemWords(ELOOP).toUtf8();
    struct Case {
        const char* name;
        QString in, out;
        const char* mentions;  // empty: the run succeeds
        QString written;       // on success: the file that gets the cipher
    };
    std::vector<Case> cases = {
        {"FIFO input", Path("fifo"), Path("out"), "FIFO", {}},
        {"character device input",
         QStringLiteral("/dev/zero"),
         Path("out"),
         "character device",
         {}},
        {"proc file input", QStringLiteral("/proc/self/status"), Path("out"), "/proc", {}},
        {"sys file input",
         QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"),
         Path("out"),
         "/sys",
         {}},
        {"socket input", Path("sock"), Path("out"), "socket", {}},
        {"folder input", Path("folder"), Path("out"), "folder", {}},
        {"missing input", Path("nothing"), Path("out"), "does not exist", {}},
        {"FIFO output", Path("in"), Path("fifo-out"), "FIFO", {}},
        {"socket output", Path("in"), Path("sock"), "socket", {}},
        {"folder output", Path("in"), Path("folder"), "folder", {}},
        {"empty output", Path("in"), QString(), "No output", {}},
        {"links that loop", Path("in"), Path("loop-a"), loopWords.constData(), {}},
        {"same file through a chain of links", Path("in-chain"), Path("in-link"), "same file", {}},
        {"output through a chain of links", Path("in"), Path("chain"), "", Path("file")},
        {"output through a dangling link", Path("in"), Path("dangling"), "", Path("made-by-link")},
        {"input through a chain of links", Path("in-chain"), Path("plain-out"), "",
         Path("plain-out")},
    };
    if (device)
        cases.push_back(
            {"character device output", Path("in"), Path("null"), "character device", {}});
    // Index 3 is the /sys input case, dropped on systems without that file. Adding cases before it
    // would drop the wrong one.
    if (!QFileInfo::exists(cases[3].in)) cases.erase(cases.begin() + 3);

    for (const Case& c : cases) {
        const QStringList before = Entries();
        std::vector<unsigned> kinds;
        // File types are recorded too, so a FIFO, socket or link replaced by a regular file of the
        // same name is caught.
        for (const QString& e : before) kinds.push_back(Kind(Path(e)));
        const QByteArray fileBefore = Read(Path("file"));
        QString error;
        const bool blocked = test::BlocksOnFifo(Path("fifo"), [&] { error = Run(c.in, c.out); });
        EXPECT_FALSE(blocked) << c.name << ": waited for a writer";
        // An empty mentions string marks a case that must succeed.
        if (*c.mentions == '\0') {
            EXPECT_EQ(error, QString()) << c.name;
            EXPECT_EQ(Read(c.written), ByteWiseRc4(data, "password")) << c.name;
            // Every link stays a link.
            for (const char* link : {"chain", "link", "dangling", "in-link", "in-chain"})
                EXPECT_EQ(Kind(Path(link)), unsigned(S_IFLNK)) << c.name << " " << link;
            // Files made by success cases are removed and file is restored, so every later case
            // starts from the same folder.
            QFile::remove(Path("plain-out"));
            QFile::remove(Path("made-by-link"));
            Write(Path("file"), "old content");
            continue;
        }
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.mentions)))
            << c.name << ": " << error.toStdString();
        // A refused case must leave the same names with the same types, file's bytes and the input
        // unchanged.
        EXPECT_EQ(Entries(), before) << c.name;
        for (qsizetype k = 0; k < before.size(); ++k)
            EXPECT_EQ(Kind(Path(before[k])), kinds[std::size_t(k)]) << c.name;
        EXPECT_EQ(Read(Path("file")), fileBefore) << c.name;
        EXPECT_EQ(Read(Path("in")), data) << c.name;
    }
    ::close(sock);
}

// Permission checks do not hold for root; this part needs an ordinary user.
TEST_F(FileRunTest, OutputTheUserMayNotWriteIsRefusedAndLeftAlone) {
    if (test::RunningAsRoot())
        GTEST_SKIP()
            << "running as root, which may write anything: the unwritable-output cases run as an "
               "unprivileged user in the command-line path tests instead";
    Write(Path("in"), Random(100));
    Write(Path("locked"), "keep me");
    // The file is read-only for everyone, and shut lacks write permission, so nothing can be
    // created inside it.
    QFile::setPermissions(Path("locked"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QDir(dir.path()).mkdir(QStringLiteral("shut"));
    QFile::setPermissions(Path("shut"), QFile::ReadOwner | QFile::ExeOwner);
    for (const QString& out : {Path("locked"), Path("shut/out")}) {
        // The message must contain the system's own EACCES text for both a file that cannot be
        // written and a folder that cannot be written.
        EXPECT_TRUE(Run(Path("in"), out).contains(SystemWords(EACCES))) << out.toStdString();
    }
    EXPECT_EQ(Read(Path("locked")), QByteArray("keep me"));
    // The 0x0777 mask keeps the user, group and other bits and drops the owner bits. 0x0444 is
    // read for each, as set above.
    EXPECT_EQ(int(QFile::permissions(Path("locked"))) & 0x0777, 0x0444);
    EXPECT_TRUE(test::FolderEntries(Path("shut")).isEmpty());
    // Write permission is given back so the temporary folder can delete shut at teardown.
    QFile::setPermissions(Path("shut"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The length is taken at the start: what is appended later is not processed, and a
// file that ends early fails the run. Read-ahead holds a few blocks, so the change
// comes while most of the file is still to be read.
TEST_F(FileRunTest, InputThatGrowsOrShrinksDuringTheRun) {
    const QByteArray data = Random(1 << 20);
    for (bool grows : {true, false}) {
        Write(Path("in"), data);
        Rc4 cipher;
        // 1 MiB in blocks of 4096 is 256 blocks, so the change comes early in the run.
        FileRun run(cipher, 4096);
        ASSERT_TRUE(run.Open(Path("in"), Path("out"), "key"));
        if (grows) {
            QFile f(Path("in"));
            ASSERT_TRUE(f.open(QIODevice::Append));
            // 100000 bytes are appended after Open. The output must still be the cipher of the
            // original 1 MiB alone.
            f.write(QByteArray(100000, 'g'));
        } else {
            // 8192 bytes is two blocks. The run ends short of the 1 MiB taken at Open.
            QFile::resize(Path("in"), 8192);
        }
        FileRun::Step step;
        while ((step = run.Process(std::chrono::milliseconds(1))) == FileRun::Step::More) {
        }
        if (grows) {
            ASSERT_EQ(step, FileRun::Step::Done);
            ASSERT_TRUE(run.Finish()) << run.Error().toStdString();
            EXPECT_EQ(Read(Path("out")), ByteWiseRc4(data, "key"));
            QFile::remove(Path("out"));
        } else {
            EXPECT_EQ(step, FileRun::Step::Failed);
            EXPECT_TRUE(run.Error().contains(QStringLiteral("shorter")))
                << run.Error().toStdString();
            EXPECT_EQ(Entries(), QStringList({"in"}));
        }
    }
}

// The run never gives the output a name before it is complete.
TEST_F(FileRunTest, NothingIsNamedInTheOutputFolderBeforeTheEnd) {
    Write(Path("in"), Random(50000));
    Rc4 cipher;
    FileRun run(cipher, 1000);
    ASSERT_TRUE(run.Open(Path("in"), Path("out"), "key"));
    FileRun::Step step;
    // With a 1 ms budget, each pass checks that the output folder shows only the input while the
    // run is in progress.
    while ((step = run.Process(std::chrono::milliseconds(1))) == FileRun::Step::More)
        ASSERT_EQ(Entries(), QStringList({"in"}));
    ASSERT_EQ(step, FileRun::Step::Done);
    // Even with all bytes done, the output stays unnamed until Finish.
    ASSERT_EQ(Entries(), QStringList({"in"}));
    ASSERT_TRUE(run.Finish());
    EXPECT_EQ(Entries(), QStringList({"in", "out"}));
}

}  // namespace
}  // namespace zandrel
