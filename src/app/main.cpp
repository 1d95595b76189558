#include <QApplication>

#include "appcontext.h"
#include "dialogs.h"
#include "mLoad.h"
#include "uicommon.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setApplicationName(QStringLiteral("Zandrel"));
    QApplication::setWindowIcon(zandrel::ProgramIcon());
    // Hidden windows exist while the password prompt is up; the program decides
    // itself when it ends.
    QApplication::setQuitOnLastWindowClosed(false);

    zandrel::QtDialogs dialogs;
    zandrel::AppContext app(dialogs, zandrel::EnvironmentFromApplication());
    if (!zandrel::Main(app)) return 0;
    return QApplication::exec();
}
