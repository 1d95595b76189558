#include "logfiles.h"

#include <QDir>
#include <QFileInfo>

#include "fileio.h"
#include "frmMain.h"
#include "installkind.h"
#include "program.h"
#include "textrules.h"

namespace zandrel {

void SaveLog(Program& app) {
    frmMain& main = app.MainForm();
    main.cd.fileName.clear();
    if (!app.Dialogs().ShowSave(&main, main.cd)) return;
    const QString path = main.cd.fileName;
    if (path.isEmpty()) return;

    QString error;
    if (!ReplaceFile(path, LogFileBytes(main.LogText()), &error)) {
        app.ReportFailure(error);
        return;
    }
    app.AddLog(QStringLiteral("Saved Log To ") + path);
}

bool AppendLogBlock(const QString& path, const QByteArray& block, const LogFileWriter& write) {
    if (write(path, block, false)) return true;
    // Recovery: start the file again from one empty line, then try once more.
    if (!write(path, QByteArrayLiteral("\r\n"), true)) return false;
    return write(path, block, false);
}

QString LogDatPath(Program& app) {
    const AppEnvironment& env = app.Env();
    return LogDatPath(env.programDir, env.dataHome, IsPackageInstall(env.programDir),
                      IsWritableFolder(env.programDir));
}

void SaveLogAtExit(Program& app) {
    frmMain* main = app.MainIfExists();
    if (!main) return;
    const QString path = LogDatPath(app);
    // The user's data folder may not exist yet; beside the program it always does.
    QDir().mkpath(QFileInfo(path).path());
    // Nobody is left to tell at exit: when even the recovery fails the log is lost
    // and the program ends all the same.
    AppendLogBlock(path, LogFileBytes(main->LogText()),
                   [](const QString& p, const QByteArray& bytes, bool recreate) {
                       return recreate ? RecreateFile(p, bytes) : AppendToFile(p, bytes);
                   });
}

}  // namespace zandrel
