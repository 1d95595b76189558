/*
 * Tests the install-kind helpers that choose where the log file lives, decide whether a lock
 * record gets seeded, detect the package marker and check that a folder is writable. The first two
 * are pure functions, and each is checked against a table of named cases. The last two work on a
 * fresh QTemporaryDir per test, and that folder is removed with everything in it when the test
 * ends.
 */
#include "installkind.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/files.h"

namespace zandrel::test {
namespace {

// The program folder is chosen only when the install is not a package and is writable. Otherwise
// the data folder gets a Zandrel subfolder. With no data folder at all, the program folder is used
// even for a package.
TEST(LogDatPath, BesideTheProgramOnlyForAWritablePerUserInstall) {
    const struct {
        const char* name;
        const char* dataHome;
        bool package;
        bool writable;
        const char* expected;
    } cases[] = {
        {"per-user install", "/home/u/.local/share", false, true, "/opt/z/log.dat"},
        {"read-only program folder", "/home/u/.local/share", false, false,
         "/home/u/.local/share/Zandrel/log.dat"},
        {"package install", "/home/u/.local/share", true, false,
         "/home/u/.local/share/Zandrel/log.dat"},
        // root may write /usr/lib/zandrel, but that folder is the package's.
        {"package install run by root", "/root/.local/share", true, true,
         "/root/.local/share/Zandrel/log.dat"},
        {"no data folder", "", true, false, "/opt/z/log.dat"},
    };
    // Each case's name is streamed into the failure message, so a failing row can be told apart
    // from the others.
    for (const auto& c : cases)
        EXPECT_EQ(LogDatPath(QStringLiteral("/opt/z"), QString::fromLatin1(c.dataHome), c.package,
                             c.writable),
                  QString::fromLatin1(c.expected))
            << c.name;
}

// Seeding needs a package install with both First and the access record empty. A non-empty First
// means the store was used, even if the record was later deleted by hand. A per-user install never
// seeds.
TEST(ShouldSeedLockRecord, OnlyAPackageInstallOnANeverUsedStore) {
    const struct {
        const char* name;
        bool package;
        const char* first;
        const char* access;
        bool seed;
    } cases[] = {
        {"package, fresh store", true, "", "", true},
        {"package, record deleted by hand after use", true, "No", "", false},
        {"package, any value in First", true, "x", "", false},
        {"package, record present", true, "", "~yhxynw*", false},
        {"package, password set", true, "", "$argon2id$v=19$...", false},
        {"per-user install, fresh store", false, "", "", false},
        {"per-user install, record deleted", false, "No", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShouldSeedLockRecord(c.package, QString::fromLatin1(c.first),
                                       QString::fromLatin1(c.access)),
                  c.seed)
            << c.name;
}

// An empty path and a folder named like the marker both read as no package. A trailing slash on
// the folder path still finds the marker file.
TEST(IsPackageInstall, OnlyAPlainMarkerFileCounts) {
    QTemporaryDir dir;
    const QString marker = dir.filePath(kPackageMarkerName);
    EXPECT_FALSE(IsPackageInstall(dir.path()));
    EXPECT_FALSE(IsPackageInstall(QString()));
    QDir(dir.path()).mkdir(kPackageMarkerName);  // a folder of that name is not the marker
    EXPECT_FALSE(IsPackageInstall(dir.path()));
    // The folder must be removed before WriteAll can create a file under the same name.
    QDir(dir.path()).rmdir(kPackageMarkerName);
    WriteAll(marker, "");
    EXPECT_TRUE(IsPackageInstall(dir.path()));
    EXPECT_TRUE(IsPackageInstall(dir.path() + u'/'));
}

TEST(IsWritableFolder, FoldersOnly) {
    QTemporaryDir dir;
    EXPECT_TRUE(IsWritableFolder(dir.path()));
    EXPECT_FALSE(IsWritableFolder(dir.filePath(QStringLiteral("missing"))));
    WriteAll(dir.filePath(QStringLiteral("file")), "x");
    EXPECT_FALSE(IsWritableFolder(dir.filePath(QStringLiteral("file"))));
    EXPECT_FALSE(IsWritableFolder(QString()));
    if (!RunningAsRoot()) {  // root writes into any folder
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_FALSE(IsWritableFolder(dir.path()));
        // Write permission is restored, or the temporary folder and the file inside it could not
        // be deleted at the end of the test.
        QFile::setPermissions(
            dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

}  // namespace
}  // namespace zandrel::test
