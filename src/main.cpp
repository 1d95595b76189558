#include <QApplication>

#include "app/appcontext.h"
#include "app/dialogs.h"
#include "app/mLoad.h"
#include "app/termination.h"
#include "app/uicommon.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setApplicationName(QStringLiteral("Zandrel"));
    QApplication::setWindowIcon(zandrel::ProgramIcon());
    // Hidden windows exist while the password prompt is up; the program decides
    // itself when it ends.
    QApplication::setQuitOnLastWindowClosed(false);

    zandrel::QtDialogs dialogs;
    zandrel::AppContext app(dialogs, zandrel::AppEnvironment::FromApplication());
    // From here on SIGTERM, SIGINT and SIGHUP close the program the normal way.
    zandrel::TerminationSignals terminations;
    QObject::connect(&terminations, &zandrel::TerminationSignals::Received, &terminations,
                     [&app] { zandrel::EndOnSignal(app); });
    if (!zandrel::Main(app) || app.Ended()) return 0;  // ended already, perhaps by a signal
    return QApplication::exec();
}
