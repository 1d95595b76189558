#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <random>
#include <unistd.h>

#include "filerun.h"
#include "rc4.h"
#include "support/bytewise.h"
#include "support/files.h"

namespace zandrel {
namespace {

// The descriptor of this process that has `path` open, or -1.
int FindFd(const QString& path) {
    const QString target = QFileInfo(path).canonicalFilePath();
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        if (fd.symLinkTarget() == target) return fd.fileName().toInt();
    }
    return -1;
}

class FileRunTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }

    static void Write(const QString& path, const QByteArray& bytes) { test::WriteAll(path, bytes); }
    static QByteArray Read(const QString& path) { return test::ReadAll(path); }
    static QByteArray Random(qsizetype n, unsigned seed = 1) {
        std::mt19937 rng(seed);
        QByteArray b(n, Qt::Uninitialized);
        for (char& c : b) c = char(rng());
        return b;
    }
    QStringList Entries() const { return test::FolderEntries(dir.path()); }

    // A whole run; returns the error, empty on success.
    QString Run(const QString& in, const QString& out, const QByteArray& key = "password",
                std::size_t block = FileRun::kDefaultBlock, bool writeBehind = false) {
        Rc4 cipher;
        FileRun run(cipher, block);
        run.SetWriteBehind(writeBehind);
        if (!run.Open(in, out, key)) return run.Error();
        FileRun::Step step;
        while ((step = run.Process(std::chrono::nanoseconds(0))) == FileRun::Step::More) {
        }
        if (step == FileRun::Step::Failed) return run.Error();
        if (!run.Finish()) return run.Error();
        return {};
    }
};

TEST_F(FileRunTest, OutputIsTheCipherOfTheInputAcrossBlocks) {
    const QByteArray data = Random(10007);
    Write(Path("in"), data);
    for (bool writeBehind : {false, true}) {
        for (std::size_t block : {std::size_t(1), std::size_t(13), std::size_t(4096), FileRun::kDefaultBlock}) {
            QFile::remove(Path("out"));
            ASSERT_EQ(Run(Path("in"), Path("out"), "password", block, writeBehind), QString()) << block;
            EXPECT_EQ(Read(Path("out")), ByteWiseRc4(data, "password")) << block << " behind " << writeBehind;
        }
    }
    EXPECT_EQ(Entries(), QStringList({"in", "out"}));
}

TEST_F(FileRunTest, ExistingOutputEndsExactlyAsLongAsTheInput) {
    const QByteArray data = Random(5000);
    Write(Path("in"), data);
    for (qsizetype older : {qsizetype(10), qsizetype(20000)}) {
        Write(Path("out"), QByteArray(older, 'x'));
        ASSERT_EQ(Run(Path("in"), Path("out")), QString());
        EXPECT_EQ(Read(Path("out")), ByteWiseRc4(data, "password")) << older;
    }
}

TEST_F(FileRunTest, EmptyInputGivesEmptyOutput) {
    Write(Path("in"), QByteArray());
    ASSERT_EQ(Run(Path("in"), Path("out")), QString());
    EXPECT_TRUE(QFile::exists(Path("out")));
    EXPECT_EQ(QFileInfo(Path("out")).size(), 0);
}

TEST_F(FileRunTest, ReadOnlyInputIsReadAndLeftAlone) {
    const QByteArray data = Random(300);
    Write(Path("in"), data);
    QFile::setPermissions(Path("in"), QFile::ReadOwner);
    ASSERT_EQ(Run(Path("in"), Path("out")), QString());
    EXPECT_EQ(Read(Path("out")), ByteWiseRc4(data, "password"));
    EXPECT_EQ(Read(Path("in")), data);
}

TEST_F(FileRunTest, RefusedRunsLeaveNothingBehind) {
    Write(Path("in"), Random(100));
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    ASSERT_TRUE(QFile::link(Path("in"), Path("link")));
    ASSERT_EQ(::link(QFile::encodeName(Path("in")).constData(), QFile::encodeName(Path("hard")).constData()), 0);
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
    const QStringList before = Entries();
    const QByteArray input = Read(Path("in"));
    for (const auto& c : cases) {
        const QString error = Run(c.in, c.out, c.key);
        EXPECT_TRUE(error.contains(QLatin1String(c.mentions))) << c.name << ": " << error.toStdString();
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
    EXPECT_EQ(run.Process(std::chrono::nanoseconds(0)), FileRun::Step::More);
    EXPECT_EQ(run.Done(), 1000);
    EXPECT_EQ(run.Total(), 100000);
    EXPECT_EQ(Entries().size(), 3);  // in, out and the run's temporary file
    run.Abort();
    EXPECT_FALSE(run.IsOpen());
    EXPECT_EQ(Read(Path("out")), QByteArray("older output"));
    EXPECT_EQ(Entries(), QStringList({"in", "out"}));
    EXPECT_EQ(run.Process(std::chrono::nanoseconds(0)), FileRun::Step::Failed);
}

TEST_F(FileRunTest, DestroyingAnUnfinishedRunRemovesItsOutput) {
    Write(Path("in"), Random(5000));
    for (bool writeBehind : {false, true}) {
        {
            Rc4 cipher;
            FileRun run(cipher, 100);
            run.SetWriteBehind(writeBehind);
            ASSERT_TRUE(run.Open(Path("in"), Path("out"), "key"));
            run.Process(std::chrono::nanoseconds(0));
            run.Process(std::chrono::nanoseconds(0));
        }
        EXPECT_EQ(Entries(), QStringList({"in"})) << writeBehind;
    }
}

TEST_F(FileRunTest, WriteFailureIsReportedAndNothingRemains) {
    // A full device: every write fails.
    if (!QFile::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full";
    Write(Path("in"), Random(5000));
    for (bool writeBehind : {false, true}) {
        Rc4 cipher;
        FileRun run(cipher, 1000);
        run.SetWriteBehind(writeBehind);
        ASSERT_TRUE(run.Open(Path("in"), Path("out"), "key"));
        // The run's temporary file descriptor is pointed at the full device.
        QFile full(QStringLiteral("/dev/full"));
        ASSERT_TRUE(full.open(QIODevice::WriteOnly));
        const QStringList entries = Entries();
        QString temp;
        for (const QString& e : entries) {
            if (e.endsWith(QLatin1String(".part"))) temp = e;
        }
        ASSERT_FALSE(temp.isEmpty());
        const int tempFd = FindFd(Path(temp));
        ASSERT_GE(tempFd, 0);
        ASSERT_GE(::dup2(full.handle(), tempFd), 0);
        FileRun::Step step;
        bool finished = true;
        while ((step = run.Process(std::chrono::nanoseconds(0))) == FileRun::Step::More) {
        }
        if (step == FileRun::Step::Done) finished = run.Finish();
        EXPECT_FALSE(step == FileRun::Step::Done && finished) << writeBehind;
        EXPECT_TRUE(run.Error().contains(QStringLiteral("Writing the output file failed"))) << run.Error().toStdString();
        EXPECT_EQ(Entries(), QStringList({"in"})) << writeBehind;
    }
}

TEST_F(FileRunTest, ReplacedOutputKeepsItsPermissionsAndLinksAreFollowed) {
    const QByteArray data = Random(64);
    Write(Path("in"), data);
    Write(Path("target"), "old");
    QFile::setPermissions(Path("target"), QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(QFile::link(Path("target"), Path("out-link")));
    ASSERT_EQ(Run(Path("in"), Path("out-link")), QString());
    EXPECT_TRUE(QFileInfo(Path("out-link")).isSymLink());
    EXPECT_EQ(Read(Path("target")), ByteWiseRc4(data, "password"));
    EXPECT_EQ(int(QFile::permissions(Path("target"))) & ~0x0F00, int(QFile::ReadOwner | QFile::WriteOwner));
}

TEST_F(FileRunTest, InputThatShrinksDuringTheRunFails) {
    Write(Path("in"), Random(10000));
    Rc4 cipher;
    FileRun run(cipher, 1000);
    ASSERT_TRUE(run.Open(Path("in"), Path("out"), "key"));
    run.Process(std::chrono::nanoseconds(0));
    QFile::resize(Path("in"), 1500);
    FileRun::Step step;
    while ((step = run.Process(std::chrono::nanoseconds(0))) == FileRun::Step::More) {
    }
    EXPECT_EQ(step, FileRun::Step::Failed);
    EXPECT_TRUE(run.Error().contains(QStringLiteral("shorter")));
    EXPECT_EQ(Entries(), QStringList({"in"}));
}

}  // namespace
}  // namespace zandrel
