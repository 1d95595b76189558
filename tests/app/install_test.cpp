// The install script, run against this build into a temporary prefix with a
// temporary home, config and data folder.
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "firstrun.h"
#include "startgate.h"
#include "store.h"
#include "support/appfixture.h"

namespace zandrel::test {
namespace {

class InstallTest : public AppFixture {
protected:
    InstallTest() {
        home = tmp.filePath(QStringLiteral("home"));
        configHome = home + QStringLiteral("/.config");
        dataHome = home + QStringLiteral("/.local/share");
        storeFile = configHome + QStringLiteral("/Zandrel/Zandrel.conf");
        handOff = configHome + QStringLiteral("/Zandrel/ZandrelTemp.dat");
        prefix = tmp.filePath(QStringLiteral("my apps/Z\u00e4ndrel"));
        QDir().mkpath(configHome + QStringLiteral("/Zandrel"));
    }

    // Runs scripts/install.sh with the given arguments; returns its exit code.
    int RunScript(const QStringList& args) {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("HOME"), home);
        e.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
        e.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        p.setProcessEnvironment(e);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("bash"),
                QStringList{QStringLiteral(ZANDREL_SOURCE_DIR "/scripts/install.sh")} + args);
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "install.sh did not finish";
            return -1;
        }
        output = QString::fromUtf8(p.readAll());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    int Install() {
        return RunScript({QStringLiteral("--prefix"), prefix, QStringLiteral("--build-dir"),
                          QStringLiteral(ZANDREL_BUILD_DIR)});
    }
    int Uninstall() {
        return RunScript({QStringLiteral("--uninstall"), QStringLiteral("--prefix"), prefix});
    }

    QString home, configHome, dataHome, storeFile, handOff, prefix, output;
};

TEST_F(InstallTest, InstallsSeedsTheStoreHandsOverAndUninstalls) {
    ASSERT_EQ(Install(), 0) << output.toStdString();
    for (const char* name : {"zandrel", "help.htm", "zandrel.png", "zandrel.svg"})
        EXPECT_TRUE(QFileInfo(prefix + u'/' + QString::fromLatin1(name)).isFile()) << name;
    EXPECT_TRUE(QFileInfo(prefix + QStringLiteral("/zandrel")).isExecutable());
    EXPECT_GT(QFileInfo(prefix + QStringLiteral("/help.htm")).size(), 1000);

    EXPECT_EQ(ReadAll(handOff), (prefix + QStringLiteral("\r\n")).toUtf8());
    EXPECT_EQ(SettingsStore(storeFile).ReadSetting(QStringLiteral("Access")),
              QStringLiteral("~yhxynw*"));
    EXPECT_EQ(NoPasswordRecord(), QStringLiteral("~yhxynw*"));

    // The first start of the installed program reads what the install left.
    env.programDir = prefix;
    env.programFile = prefix + QStringLiteral("/zandrel");
    env.settingsFile = storeFile;
    env.configDir = configHome + QStringLiteral("/Zandrel");
    env.dataHome = dataHome;
    FirstRunSetup(App());
    EXPECT_EQ(App().ReadSetting(Setting::Path), prefix);
    const QString entry = dataHome + QStringLiteral("/applications/zandrel.desktop");
    const QString package = dataHome + QStringLiteral("/mime/packages/zandrel.xml");
    ASSERT_TRUE(QFileInfo::exists(entry));
    ASSERT_TRUE(QFileInfo::exists(package));
    WriteAll(prefix + QStringLiteral("/log.dat"), "kept\r\n");

    ASSERT_EQ(Uninstall(), 0) << output.toStdString();
    EXPECT_EQ(QDir(prefix).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("log.dat")});
    EXPECT_FALSE(QFileInfo::exists(entry));
    EXPECT_FALSE(QFileInfo::exists(package));
    // The user's settings stay.
    EXPECT_EQ(SettingsStore(storeFile).ReadSetting(QStringLiteral("Access")),
              QStringLiteral("~yhxynw*"));

    QFile::remove(prefix + QStringLiteral("/log.dat"));
    ASSERT_EQ(Install(), 0) << output.toStdString();
    ASSERT_EQ(Uninstall(), 0) << output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(prefix));
}

// The store is edited, never rewritten: every other line stays; Access is added only
// when there is none, and "First" goes so the next start registers this installation.
TEST_F(InstallTest, SeedsTheLockRecordOnlyWhenTheStoreHasNone) {
    struct Case {
        const char* name;
        QByteArray before;  // empty: no store file
        QString access;
    };
    const QString hash = QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA");
    const std::vector<Case> cases = {
        {"no store", "", QStringLiteral("~yhxynw*")},
        {"other sections only", "[General]\nfoo=bar\n\n[Other]\nAccess=zzz\n",
         QStringLiteral("~yhxynw*")},
        {"settings without access", "[Settings]\nLog=1\nFirst=No\nI-Color=255\n",
         QStringLiteral("~yhxynw*")},
        {"empty access", "[Settings]\nAccess=\nLog=1\n", QStringLiteral("~yhxynw*")},
        // As the store writes a text with commas: in quotes.
        {"password set", "[Settings]\nLog=1\nAccess=\"" + hash.toUtf8() + "\"\nFirst=No\n", hash},
        {"crlf lines", "[Settings]\r\nLog=1\r\nAccess=abc\r\n", QStringLiteral("abc")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(storeFile);
        if (!c.before.isEmpty()) WriteAll(storeFile, c.before);
        ASSERT_EQ(Install(), 0) << output.toStdString();
        SettingsStore store(storeFile);
        EXPECT_EQ(store.ReadSetting(QStringLiteral("Access")), c.access);
        EXPECT_TRUE(store.ReadSetting(QStringLiteral("First")).isEmpty());
        if (c.before.contains("Log=1")) {
            EXPECT_EQ(store.ReadSetting(QStringLiteral("Log")), QStringLiteral("1"));
        }
        if (c.before.contains("I-Color")) {
            EXPECT_EQ(store.ReadSetting(QStringLiteral("I-Color")), QStringLiteral("255"));
        }
        const QByteArray after = ReadAll(storeFile);
        if (c.before.contains("foo=bar")) {
            EXPECT_TRUE(after.contains("[General]\nfoo=bar\n")) << after.toStdString();
            EXPECT_TRUE(after.contains("[Other]\nAccess=zzz\n")) << after.toStdString();
        }
    }
}

}  // namespace
}  // namespace zandrel::test
