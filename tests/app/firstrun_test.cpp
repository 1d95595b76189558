#include "firstrun.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "frmMain.h"
#include "lockrecord.h"
#include "mLoad.h"
#include "support/appfixture.h"

namespace zandrel::test {
namespace {

class FirstRunTest : public AppFixture {
protected:
    QString HandOff() const { return env.configDir + QStringLiteral("/ZandrelTemp.dat"); }
    QString EntryFile() const {
        return env.dataHome + QStringLiteral("/applications/zandrel.desktop");
    }
    QString PackageFile() const {
        return env.dataHome + QStringLiteral("/mime/packages/zandrel.xml");
    }
    QString Setting(const char* key) { return Store().ReadSetting(QString::fromLatin1(key)); }

    // The value of one key of the written desktop entry, as written in the file.
    QString EntryValue(const QString& key) const {
        const QStringList lines = QString::fromUtf8(ReadAll(EntryFile())).split(u'\n');
        for (const QString& line : lines)
            if (line.startsWith(key + u'=')) return line.mid(key.size() + 1);
        return QStringLiteral("<absent>");
    }
};

TEST_F(FirstRunTest, RecordsTheFolderAndRegistersTheExportType) {
    WriteAll(HandOff(), "/opt/zandrel-inst\r\n");
    frmMain& main = StartProgram();

    EXPECT_EQ(Setting("First"), QStringLiteral("No"));
    EXPECT_EQ(Setting("Path"), QStringLiteral("/opt/zandrel-inst"));
    EXPECT_FALSE(QFileInfo::exists(HandOff()));

    const QString package = QString::fromUtf8(ReadAll(PackageFile()));
    EXPECT_TRUE(package.contains(QStringLiteral("type=\"application/x-zandrel\"")));
    EXPECT_TRUE(package.contains(QStringLiteral("<glob pattern=\"*.zdl\"/>")));
    EXPECT_TRUE(package.contains(QStringLiteral("<comment>Zandrel Utility</comment>")));

    EXPECT_EQ(EntryValue(QStringLiteral("Name")), QStringLiteral("Zandrel"));
    EXPECT_EQ(EntryValue(QStringLiteral("Exec")), env.programDir + QStringLiteral("/zandrel %f"));
    // Hidden from menus once the program is gone (a removed package).
    EXPECT_EQ(EntryValue(QStringLiteral("TryExec")), env.programDir + QStringLiteral("/zandrel"));
    EXPECT_EQ(EntryValue(QStringLiteral("Icon")), QStringLiteral("/opt/zandrel-inst/zandrel.png"));
    EXPECT_EQ(EntryValue(QStringLiteral("MimeType")), QStringLiteral("application/x-zandrel;"));

    // Nothing shown, nothing logged: the log holds the start entry alone.
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(main.LogText().count(QStringLiteral("\r\n")), 2) << main.LogText().toStdString();
}

TEST_F(FirstRunTest, CommandNamesTheRunningProgramWhateverItsName) {
    env.programFile = env.programDir + QStringLiteral("/z2");
    WriteAll(HandOff(), "/opt/zandrel-inst");
    FirstRunSetup(App());
    EXPECT_EQ(EntryValue(QStringLiteral("Exec")), env.programDir + QStringLiteral("/z2 %f"));
    EXPECT_EQ(EntryValue(QStringLiteral("Icon")), QStringLiteral("/opt/zandrel-inst/zandrel.png"));
}

TEST_F(FirstRunTest, SecondStartDoesNothing) {
    WriteAll(HandOff(), "/opt/first");
    FirstRunSetup(App());
    ASSERT_EQ(Setting("First"), QStringLiteral("No"));
    QFile::remove(EntryFile());
    WriteAll(HandOff(), "/opt/second");

    FirstRunSetup(App());
    EXPECT_EQ(Setting("Path"), QStringLiteral("/opt/first"));
    EXPECT_TRUE(QFileInfo::exists(HandOff()));
    EXPECT_FALSE(QFileInfo::exists(EntryFile()));
}

TEST_F(FirstRunTest, AnyNonEmptyFirstSkipsTheStage) {
    for (const char* first : {"No", "yes", "0", "x"}) {
        SCOPED_TRACE(first);
        Store().WriteSetting(QStringLiteral("First"), QString::fromLatin1(first));
        WriteAll(HandOff(), "/opt/zandrel");
        FirstRunSetup(App());
        EXPECT_EQ(Setting("First"), QString::fromLatin1(first));
        EXPECT_TRUE(Setting("Path").isEmpty());
        EXPECT_TRUE(QFileInfo::exists(HandOff()));
        EXPECT_FALSE(QFileInfo::exists(EntryFile()));
    }
}

// Without a usable hand-off file the program's own folder becomes "Path", and the
// registration and "First" go on as usual.
TEST_F(FirstRunTest, UnusableHandOffFileTakesTheProgramFolder) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
    };
    const std::vector<Case> cases = {
        {"missing", [](const QString&) {}},
        {"empty", [](const QString& f) { WriteAll(f, ""); }},
        {"empty first line", [](const QString& f) { WriteAll(f, "\r\n/opt/second\r\n"); }},
        {"directory", [](const QString& f) { QDir().mkpath(f); }},
        {"unreadable",
         [](const QString& f) {
             WriteAll(f, "/opt/zandrel\r\n");
             QFile::setPermissions(f, QFileDevice::WriteOwner);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Root reads any file; that case says nothing there.
        if (std::string(c.name) == "unreadable" && geteuid() == 0) continue;
        QDir(env.configDir).removeRecursively();
        QDir().mkpath(env.configDir);
        QFile::remove(env.settingsFile);
        QFile::remove(EntryFile());
        c.make(HandOff());

        FirstRunSetup(App());
        EXPECT_EQ(Setting("Path"), env.programDir);
        EXPECT_EQ(Setting("First"), QStringLiteral("No"));
        EXPECT_EQ(EntryValue(QStringLiteral("Icon")),
                  env.programDir + QStringLiteral("/zandrel.png"));
        if (!QFileInfo(HandOff()).isDir()) {
            EXPECT_FALSE(QFileInfo::exists(HandOff()));
        }
    }
}

TEST_F(FirstRunTest, OnlyTheFirstLineIsTheFolder) {
    struct Case {
        QByteArray bytes;
        QString path;
    };
    const std::vector<Case> cases = {
        {"/opt/a\r\n/opt/b\r\n", QStringLiteral("/opt/a")},
        {"/opt/a\r/opt/b", QStringLiteral("/opt/a")},
        {"/opt/a\n/opt/b\n", QStringLiteral("/opt/a")},
        {"/opt/a", QStringLiteral("/opt/a")},
        {"/opt/my apps/Z\xc3\xa4ndrel \xe6\x97\xa5\r\n",
         QStringLiteral("/opt/my apps/Z\u00e4ndrel \u65e5")},
        // Not UTF-8: read through the 8-bit code page.
        {"/opt/Z\xfcrich\x80\r\n", QStringLiteral("/opt/Z\u00fcrich\u20ac")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        Store().WriteSetting(QStringLiteral("First"), QString());
        WriteAll(HandOff(), c.bytes);
        FirstRunSetup(App());
        EXPECT_EQ(Setting("Path"), c.path);
        EXPECT_FALSE(QFileInfo::exists(HandOff()));
        EXPECT_EQ(EntryValue(QStringLiteral("Icon")), c.path + QStringLiteral("/zandrel.png"));
    }
}

TEST_F(FirstRunTest, ExistingRegistrationFilesAreReplaced) {
    QDir().mkpath(QFileInfo(EntryFile()).path());
    QDir().mkpath(QFileInfo(PackageFile()).path());
    WriteAll(EntryFile(), QByteArray(5000, '#'));
    WriteAll(PackageFile(), QByteArray(5000, '#'));
    WriteAll(HandOff(), "/opt/zandrel");

    FirstRunSetup(App());
    EXPECT_FALSE(ReadAll(EntryFile()).contains('#'));
    EXPECT_TRUE(ReadAll(EntryFile()).startsWith("[Desktop Entry]\n"));
    EXPECT_FALSE(ReadAll(PackageFile()).contains('#'));
    EXPECT_TRUE(ReadAll(PackageFile()).startsWith("<?xml"));
}

TEST_F(FirstRunTest, FoldersWithBlanksAndNonAsciiCharacters) {
    const QString progDir = tmp.filePath(QStringLiteral("my progs/Z\u00e4ndrel $1"));
    QDir().mkpath(progDir);
    env.programDir = progDir;
    env.programFile = progDir + QStringLiteral("/zandrel");
    WriteAll(HandOff(), "/opt/Z\xc3\xa4n drel\r\n");

    FirstRunSetup(App());
    EXPECT_EQ(Setting("Path"), QStringLiteral("/opt/Z\u00e4n drel"));
    // Quoted as one argument, "$" escaped inside the quotes and the backslash doubled
    // by the file's own escaping.
    EXPECT_EQ(EntryValue(QStringLiteral("Exec")),
              QStringLiteral("\"") + tmp.path() +
                  QStringLiteral("/my progs/Z\u00e4ndrel \\\\$1/zandrel\" %f"));
    EXPECT_EQ(EntryValue(QStringLiteral("Icon")), QStringLiteral("/opt/Z\u00e4n drel/zandrel.png"));
}

TEST_F(FirstRunTest, UnwritableDataFolderNeverStopsTheStart) {
    // A plain file where the data folder should be: nothing can be created below it.
    WriteAll(env.dataHome + QStringLiteral(".file"), "x");
    env.dataHome += QStringLiteral(".file");
    WriteAll(HandOff(), "/opt/zandrel");

    frmMain& main = StartProgram();
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(Setting("First"), QStringLiteral("No"));
    EXPECT_EQ(Setting("Path"), QStringLiteral("/opt/zandrel"));
    EXPECT_TRUE(dialogs.messages.empty());
}

// With the desktop's tools installed, the registration is live in the user's own
// folders: the MIME database knows the extension and the default program is set.
TEST_F(FirstRunTest, DesktopDatabasesArePointedAtTheUsersFolders) {
    if (QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
        GTEST_SKIP() << "update-mime-database or xdg-mime not installed";
    WriteAll(HandOff(), "/opt/zandrel");
    FirstRunSetup(App());

    EXPECT_TRUE(ReadAll(env.dataHome + QStringLiteral("/mime/globs2"))
                    .contains("application/x-zandrel:*.zdl"));
    const QString configHome = QFileInfo(env.configDir).path();
    EXPECT_TRUE(ReadAll(configHome + QStringLiteral("/mimeapps.list"))
                    .contains("application/x-zandrel=zandrel.desktop"));
}

// A package cannot write into its users' settings, so the first start of a package
// install writes the no-password record itself; nothing else ever creates it.
TEST_F(FirstRunTest, OnlyAPackageInstallsFirstStartWritesTheLockRecord) {
    const QString disabled = QStringLiteral("Registry Has Been Edited! Zandrel Is Now Disabled!");
    const QString oldPassword = QStringLiteral("jvtkv");  // any other record holds a password
    const struct {
        const char* name;
        bool package;
        const char* first;      // nullptr: absent
        const QString* access;  // nullptr: absent
        const char* expectedAccess;
        bool mainShown;
        bool refused;
    } cases[] = {
        {"package, never used", true, nullptr, nullptr, "~yhxynw*", true, false},
        {"package, record deleted after use", true, "No", nullptr, "", false, true},
        {"package, password kept", true, nullptr, &oldPassword, "jvtkv", false, false},
        {"per-user install without install step", false, nullptr, nullptr, "", false, true},
    };
    for (const auto& c : cases) {
        QTemporaryDir root;
        AppEnvironment e = env;
        e.programDir = root.filePath(QStringLiteral("prog"));
        e.configDir = root.filePath(QStringLiteral("config/Zandrel"));
        e.settingsFile = e.configDir + QStringLiteral("/Zandrel.conf");
        e.dataHome = root.filePath(QStringLiteral("data"));
        QDir(root.path()).mkpath(QStringLiteral("prog"));
        if (c.package) WriteAll(e.programDir + QStringLiteral("/installed-by-package"), "");
        SettingsStore store(e.settingsFile);
        if (c.first) store.WriteSetting(QStringLiteral("First"), QString::fromLatin1(c.first));
        if (c.access) store.WriteSetting(QStringLiteral("Access"), *c.access);
        dialogs.messages.clear();

        AppContext app(dialogs, e);
        app.now = &FixedNow;
        const bool running = Main(app);
        EXPECT_EQ(store.ReadSetting(QStringLiteral("Access")),
                  QString::fromLatin1(c.expectedAccess))
            << c.name;
        EXPECT_EQ(running, !c.refused) << c.name;
        EXPECT_EQ(app.MainIfExists() && app.MainIfExists()->isVisible(), c.mainShown) << c.name;
        EXPECT_EQ(dialogs.messages, c.refused ? QStringList{disabled} : QStringList{}) << c.name;
        // No hand-off file from a package: the program's own folder is the installation.
        if (!c.first) {
            EXPECT_EQ(store.ReadSetting(QStringLiteral("Path")), e.programDir) << c.name;
        }
    }
}

TEST_F(FirstRunTest, PackageRecordDeletedByHandDisablesTheNextStart) {
    WriteAll(env.programDir + QStringLiteral("/installed-by-package"), "");
    {
        AppContext app(dialogs, env);
        ASSERT_TRUE(Main(app));
    }
    ASSERT_EQ(Setting("Access"), NoPasswordRecord());
    Store().WriteSetting(QStringLiteral("Access"), QString());  // emptied by hand

    AppContext app(dialogs, env);
    EXPECT_FALSE(Main(app));
    EXPECT_EQ(app.MainIfExists(), nullptr);
    EXPECT_EQ(dialogs.messages,
              QStringList{QStringLiteral("Registry Has Been Edited! Zandrel Is Now Disabled!")});
    EXPECT_EQ(Setting("Access"), QString());
}

}  // namespace
}  // namespace zandrel::test
