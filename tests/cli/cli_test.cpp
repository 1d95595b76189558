#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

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

    Result Cli(const QStringList& args, const QByteArray& stdinBytes = {}) {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(QStringLiteral(ZANDREL_CLI), args);
        EXPECT_TRUE(p.waitForStarted());
        p.write(stdinBytes);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
                p.readAllStandardError()};
    }
    void Write(const QString& name, const QByteArray& bytes) { test::WriteAll(Path(name), bytes); }
    QByteArray Read(const QString& name) { return test::ReadAll(Path(name)); }
    QStringList Entries() const { return test::FolderEntries(dir.path()); }
};

TEST_F(CliTest, CryptWithPasswordFromStdinOrFile) {
    QByteArray data(70000, Qt::Uninitialized);
    for (int k = 0; k < data.size(); ++k) data[k] = char(k * 31 + 7);
    Write("in", data);
    Write("pw", "caf\xc3\xa9 pass\r\nsecond line ignored\n");  // UTF-8 text, CR LF
    const QByteArray key("caf\xe9 pass");  // its 8-bit codes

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
        {"empty password file", {"crypt", "in", "old", "--password-file", "empty-pw"}, {}, 1, "no password"},
        {"missing password file", {"crypt", "in", "old", "--password-file", "nope"}, {}, 1, "password file"},
        {"password outside the code page", {"crypt", "in", "old"}, "\xe4\xb8\xad\n", 1, "no 8-bit code"},
        {"password not UTF-8", {"crypt", "in", "old"}, "\xff\xfe\n", 1, "UTF-8"},
    };
    const QStringList before = Entries();
    for (const auto& c : cases) {
        const Result r = Cli(c.args, c.stdinBytes);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_TRUE(r.err.contains(c.mentions)) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.name;
        EXPECT_EQ(Entries(), before) << c.name;
        EXPECT_EQ(Read("old"), QByteArray("older output")) << c.name;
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
    EXPECT_TRUE(r.out.contains("zandrel-cli shift KEY"));
}

}  // namespace
}  // namespace zandrel
