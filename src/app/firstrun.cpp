#include "firstrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "FileAssociation.h"
#include "appcontext.h"
#include "codepage.h"
#include "installkind.h"
#include "lockrecord.h"

namespace zandrel {
namespace {

// A folder name is far shorter; this only bounds what a stray file can cost.
constexpr qint64 kHandOffReadLimit = 64 * 1024;

// The installation folder named by the hand-off file; empty when the file is
// missing, not a plain file, unreadable or empty.
QString ReadHandOff(const QString& file) {
    if (!QFileInfo(file).isFile()) return {};
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return HandOffLine(f.read(kHandOffReadLimit));
}

}  // namespace

QString HandOffLine(const QByteArray& bytes) {
    qsizetype end = 0;
    while (end < bytes.size() && bytes.at(end) != '\r' && bytes.at(end) != '\n') ++end;
    const QByteArray line = bytes.left(end);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(line);
    if (!utf8.hasError()) return text;
    return DecodeCodePage(line);
}

void FirstRunSetup(AppContext& app) {
    if (!app.ReadSetting(Setting::First).isEmpty()) return;
    const AppEnvironment& env = app.Env();

    // A package cannot write into its users' settings as the per-user install step
    // does, so a package install writes the no-password record itself, but only on
    // a store that has never been used: a record deleted later keeps Zandrel disabled.
    if (ShouldSeedLockRecord(IsPackageInstall(env.programDir), app.ReadSetting(Setting::First),
                             app.ReadSetting(Setting::Access)))
        app.WriteSetting(Setting::Access, NoPasswordRecord());

    const QString handOff = env.configDir + u'/' + kHandOffFileName;
    QString folder = ReadHandOff(handOff);
    if (QFileInfo(handOff).isFile()) QFile::remove(handOff);
    // Without a usable hand-off file (every further user of a machine, a removed
    // file) the program's own folder is the installation folder.
    if (folder.isEmpty()) folder = env.programDir;
    app.WriteSetting(Setting::Path, folder);

    QString path = app.ReadSetting(Setting::Path);
    if (path.isEmpty()) path = folder;  // a store that cannot be written
    if (!path.endsWith(u'/')) path += u'/';
    const QString iconPath = path + QStringLiteral("zandrel.png");

    AssociationTarget target;
    target.dataHome = env.dataHome;
    if (!env.configDir.isEmpty()) target.configHome = QFileInfo(env.configDir).path();
    target.programDir = env.programDir;
    target.programFile = env.programFile;
    CreateAssociation(target, QStringLiteral("Zandrel"), QStringLiteral("zdl"),
                      QStringLiteral("Zandrel Utility"), iconPath);

    app.WriteSetting(Setting::First, QStringLiteral("No"));
}

}  // namespace zandrel
