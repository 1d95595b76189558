#include <QApplication>

#include "appcontext.h"
#include "dialogs.h"
#include "mLoad.h"
#include "termination.h"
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
    // From here on SIGTERM, SIGINT and SIGHUP close the program the normal way.
    zandrel::TerminationSignals terminations;
    QObject::connect(&terminations, &zandrel::TerminationSignals::Received, &terminations,
                     [&app] { zandrel::EndOnSignal(app); });
    if (!zandrel::Main(app) || app.Ended()) return 0;  // ended already, perhaps by a signal
    return QApplication::exec();
}
