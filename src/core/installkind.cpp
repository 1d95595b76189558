#include "installkind.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zandrel {

bool IsPackageInstall(const QString& programDir) {
    if (programDir.isEmpty()) return false;
    return QFileInfo(QDir(programDir).filePath(kPackageMarkerName)).isFile();
}

bool IsWritableFolder(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return false;
    // access() asks with the real user's rights, which is who writes log.dat.
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

QString LogDatPath(const QString& programDir, const QString& dataHome, bool packageInstall,
                   bool programDirWritable) {
    static const QString name = QStringLiteral("log.dat");
    if (!packageInstall && programDirWritable) return QDir(programDir).filePath(name);
    QString home = dataHome;
    // Without a data folder ($HOME unset and the like) the program folder is the
    // only place left; the exit save then fails as it would have anyway.
    if (home.isEmpty()) return QDir(programDir).filePath(name);
    return QDir(home).filePath(QStringLiteral("Zandrel/") + name);
}

bool ShouldSeedLockRecord(bool packageInstall, const QString& first, const QString& access) {
    return packageInstall && first.isEmpty() && access.isEmpty();
}

}  // namespace zandrel
