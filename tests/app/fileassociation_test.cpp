#include "FileAssociation.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "fileio.h"

namespace zandrel {
namespace {

TEST(QuoteExecArgument, QuotesOnlyWhatTheDesktopWouldSplitOrInterpret) {
    struct Case {
        QString in;
        QString out;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("/opt/zandrel/zandrel"), QStringLiteral("/opt/zandrel/zandrel")},
        {QStringLiteral("/opt/Z\u00e4ndrel/zandrel"), QStringLiteral("/opt/Z\u00e4ndrel/zandrel")},
        {QStringLiteral("/opt/my apps/zandrel"), QStringLiteral("\"/opt/my apps/zandrel\"")},
        {QStringLiteral("/opt/it's/z"), QStringLiteral("\"/opt/it's/z\"")},
        {QStringLiteral("/opt/a\"b/z"), QStringLiteral("\"/opt/a\\\"b/z\"")},
        {QStringLiteral("/opt/$HOME/z"), QStringLiteral("\"/opt/\\$HOME/z\"")},
        {QStringLiteral("/opt/a`b/z"), QStringLiteral("\"/opt/a\\`b/z\"")},
        {QStringLiteral("/opt/a\\b/z"), QStringLiteral("\"/opt/a\\\\b/z\"")},
        {QStringLiteral("/opt/a;b&c|d/z"), QStringLiteral("\"/opt/a;b&c|d/z\"")},
        // A percent sign would otherwise start a field code.
        {QStringLiteral("/opt/100%/z"), QStringLiteral("/opt/100%%/z")},
        {QStringLiteral("/opt/100% sure/z"), QStringLiteral("\"/opt/100%% sure/z\"")},
    };
    for (const Case& c : cases) EXPECT_EQ(QuoteExecArgument(c.in), c.out) << c.in.toStdString();
}

TEST(DesktopEntry, FileLevelEscapesApplyOnTopOfTheQuoting) {
    const QByteArray entry = DesktopEntry(
        QStringLiteral("Zandrel"), QStringLiteral("Zandrel Utility"),
        OpenCommand(QStringLiteral("/opt/a\\b"), QStringLiteral("/x/zandrel")),
        QStringLiteral("/opt/a\\b/zandrel.png"), QStringLiteral("application/x-zandrel"));
    // One backslash in the path: two for the quoting, four after the file's escaping.
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/a\\\\\\\\b/zandrel\" %f\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("\nIcon=/opt/a\\\\b/zandrel.png\n")) << entry.toStdString();
}

// The written entry passes the freedesktop validator, for plain and awkward paths.
TEST(DesktopEntry, PassesDesktopFileValidate) {
    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty()) GTEST_SKIP() << "desktop-file-validate not installed";
    QTemporaryDir dir;
    const QStringList folders = {QStringLiteral("/opt/zandrel"),
                                 QStringLiteral("/home/u/my apps/Z\u00e4ndrel"),
                                 QStringLiteral("/home/u/it's \"$x\" 100%")};
    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        const QString file = dir.filePath(QStringLiteral("zandrel.desktop"));
        ASSERT_TRUE(ReplaceFile(
            file, DesktopEntry(QStringLiteral("Zandrel"), QStringLiteral("Zandrel Utility"),
                               OpenCommand(folder, folder + QStringLiteral("/zandrel")),
                               folder + QStringLiteral("/zandrel.png"),
                               QStringLiteral("application/x-zandrel"),
                               folder + QStringLiteral("/zandrel"))));
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(validator, {file});
        ASSERT_TRUE(p.waitForFinished(10000));
        const QByteArray said = p.readAll();
        EXPECT_EQ(p.exitCode(), 0) << said.toStdString();
        // Hints are fine; errors and warnings are not.
        EXPECT_FALSE(said.contains("error:")) << said.toStdString();
        EXPECT_FALSE(said.contains("warning:")) << said.toStdString();
    }
}

TEST(RegistrationFile, FailsWithoutTheFolderAndLeavesNothingBehind) {
    QTemporaryDir dir;
    EXPECT_FALSE(ReplaceFile(dir.filePath(QStringLiteral("missing/zandrel.xml")), "x"));
    EXPECT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("a/b/c"))));
    EXPECT_TRUE(ReplaceFile(dir.filePath(QStringLiteral("a/b/c/zandrel.xml")), "data"));
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("a/b/c"))).entryList(QDir::Files),
              QStringList{QStringLiteral("zandrel.xml")});
}

}  // namespace
}  // namespace zandrel
