// zandrel-cli on unusual paths: special files, unwritable outputs, chains of links.
// Each refused case must leave every file as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <cstring>

#include "support/bytewise.h"
#include "support/files.h"

namespace zandrel {
namespace {

unsigned Kind(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

class CliPathsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }

    struct Result {
        int status = -1;
        QByteArray err;
    };
    // Runs the tool in the folder; `unprivileged` runs it as the user nobody when
    // the test runs as root, since root may write any file.
    Result Cli(const QStringList& args, bool unprivileged) {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        QString program = QStringLiteral(ZANDREL_CLI);
        QStringList all = args;
        if (unprivileged && test::RunningAsRoot()) {
            all = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                              QStringLiteral("--clear-groups"), program} +
                  args;
            program = QStringLiteral("setpriv");
        }
        p.start(program, all);
        EXPECT_TRUE(p.waitForStarted());
        p.write("pw\n");
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                p.readAllStandardError()};
    }
};

TEST_F(CliPathsTest, OnlyRegularFilesAreReadOrReplaced) {
    // The user nobody must reach the folder and write in it.
    QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
    const QByteArray data(5000, 'd');
    test::WriteAll(Path("in"), data);
    test::MakeFifo(Path("fifo"));
    test::MakeFifo(Path("fifo-out"));
    test::WriteAll(Path("locked"), "keep me");
    QFile::setPermissions(Path("locked"),
                          QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QDir(dir.path()).mkdir(QStringLiteral("shut"));
    QFile::setPermissions(Path("shut"), QFileDevice::Permissions(0x5555));
    test::WriteAll(Path("file"), "old content");
    ASSERT_EQ(::symlink("file", QFile::encodeName(Path("link")).constData()), 0);
    ASSERT_EQ(::symlink("link", QFile::encodeName(Path("chain")).constData()), 0);
    ASSERT_EQ(::symlink("in", QFile::encodeName(Path("in-link")).constData()), 0);
    // Our own device node, never the system's /dev/null.
    const bool device =
        ::mknod(QFile::encodeName(Path("null")).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    for (const char* name : {"in", "file"})
        QFile::setPermissions(Path(name), QFileDevice::Permissions(0x6666));

    // The system's words, in the language the test runs under, as the tool prints them.
    const QByteArray denied = QString::fromLocal8Bit(std::strerror(EACCES)).toUtf8();
    struct Case {
        const char* name;
        QStringList args;
        bool unprivileged;
        const char* mentions;  // empty: success
    };
    std::vector<Case> cases = {
        {"FIFO input", {"crypt", "fifo", "out"}, false, "FIFO"},
        {"device input", {"crypt", "/dev/zero", "out"}, false, "character device"},
        {"proc file input", {"crypt", "/proc/self/status", "out"}, false, "/proc"},
        {"missing input", {"crypt", "nothing", "out"}, false, "does not exist"},
        {"FIFO output", {"crypt", "in", "fifo-out"}, false, "FIFO"},
        {"write-protected output", {"crypt", "in", "locked"}, true, denied.constData()},
        {"output in a folder without write permission",
         {"crypt", "in", "shut/out"},
         true,
         denied.constData()},
        {"same file through links", {"crypt", "in-link", "in"}, false, "same file"},
    };
    if (device)
        cases.push_back({"device output", {"crypt", "in", "null"}, false, "character device"});
    // Last: it changes "file".
    cases.push_back({"output through a chain of links", {"crypt", "in", "chain"}, true, ""});

    for (const Case& c : cases) {
        const QStringList before = test::FolderEntries(dir.path());
        std::vector<unsigned> kinds;
        for (const QString& e : before) kinds.push_back(Kind(Path(e)));
        Result r;
        EXPECT_FALSE(test::BlocksOnFifo(Path("fifo"), [&] { r = Cli(c.args, c.unprivileged); }))
            << c.name;
        if (*c.mentions == '\0') {
            EXPECT_EQ(r.status, 0) << c.name << ": " << r.err.toStdString();
            EXPECT_EQ(test::ReadAll(Path("file")), ByteWiseRc4(data, "pw")) << c.name;
            EXPECT_EQ(Kind(Path("chain")), unsigned(S_IFLNK));
            EXPECT_EQ(Kind(Path("link")), unsigned(S_IFLNK));
            continue;
        }
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_TRUE(r.err.contains(c.mentions)) << c.name << ": " << r.err.toStdString();
        EXPECT_EQ(test::FolderEntries(dir.path()), before) << c.name;
        for (qsizetype k = 0; k < before.size(); ++k)
            EXPECT_EQ(Kind(Path(before[k])), kinds[std::size_t(k)])
                << c.name << " " << before[k].toStdString();
        EXPECT_EQ(test::ReadAll(Path("locked")), QByteArray("keep me")) << c.name;
        EXPECT_EQ(test::ReadAll(Path("file")), QByteArray("old content")) << c.name;
        EXPECT_EQ(test::ReadAll(Path("in")), data) << c.name;
        EXPECT_TRUE(test::FolderEntries(Path("shut")).isEmpty()) << c.name;
    }
    QFile::setPermissions(Path("shut"), QFileDevice::Permissions(0x7777));
}

// kill -9 at any moment of a run: the folder holds what it held before, or, once
// the run has named its output, the whole output. Never a partial or hidden file.
TEST_F(CliPathsTest, KillNineLeavesNoPartialFile) {
    QByteArray data(48 * 1024 * 1024, Qt::Uninitialized);
    for (qsizetype k = 0; k < data.size(); ++k) data[k] = char(k * 7 + (k >> 12));
    test::WriteAll(Path("in"), data);
    test::WriteAll(Path("older"), "older output");
    const QByteArray expected = ByteWiseRc4(data, "pw");
    for (const char* output : {"out", "older"}) {
        for (int delayMs : {0, 5, 30, 80, 200}) {
            const QStringList before = test::FolderEntries(dir.path());
            const QByteArray olderBefore = test::ReadAll(Path("older"));
            QProcess p;
            p.setWorkingDirectory(dir.path());
            p.start(QStringLiteral(ZANDREL_CLI), {"crypt", "in", output});
            ASSERT_TRUE(p.waitForStarted());
            p.write("pw\n");
            p.closeWriteChannel();
            QThread::msleep(static_cast<unsigned long>(delayMs));
            p.kill();  // SIGKILL
            p.waitForFinished(10000);
            const QStringList after = test::FolderEntries(dir.path());
            const bool finished = test::ReadAll(Path(output)) == expected;
            if (finished) {
                QStringList withOutput = before;
                if (!withOutput.contains(output)) withOutput.append(output);
                withOutput.sort();
                EXPECT_EQ(after, withOutput) << output << " " << delayMs;
            } else {
                EXPECT_EQ(after, before) << output << " " << delayMs;
                EXPECT_EQ(test::ReadAll(Path("older")), olderBefore) << output << " " << delayMs;
            }
            QFile::remove(Path("out"));
            test::WriteAll(Path("older"), "older output");
        }
    }
}

}  // namespace
}  // namespace zandrel
