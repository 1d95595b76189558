// Runs the File tab's Crypt offscreen on a given file, as a user's click would,
// and reports the run's time, the largest gap between two servings of the event
// loop, and how long a Cancel takes to end a run.
//
//   bench_gui_run INPUT OUTPUT PASSWORD [cancel-after-ms]
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "appcontext.h"
#include "frmMain.h"

namespace {

class SilentDialogs : public zandrel::UserDialogs {
public:
    void Message(QWidget*, const QString& text) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    bool ShowOpen(QWidget*, zandrel::FileDialogState&) override { return false; }
    bool ShowSave(QWidget*, zandrel::FileDialogState&) override { return false; }
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: bench_gui_run INPUT OUTPUT PASSWORD [cancel-after-ms]\n");
        return 2;
    }
    const int cancelAfter = args.size() > 4 ? args[4].toInt() : -1;

    QTemporaryDir home;
    zandrel::AppEnvironment env;
    env.programDir = home.path();
    env.programFile = home.filePath(QStringLiteral("zandrel"));
    env.settingsFile = home.filePath(QStringLiteral("Zandrel.conf"));
    env.configDir = home.path();
    env.dataHome = home.path();
    SilentDialogs dialogs;
    zandrel::AppContext app(dialogs, env);
    zandrel::frmMain& m = app.MainForm();
    m.show();
    m.txtInput->setText(args[1]);
    m.txtOutput->setText(args[2]);
    m.txtFKey->setText(args[3]);

    // A zero-interval timer fires at every serving of the event loop.
    QElapsedTimer clock;
    qint64 last = -1, maxGap = 0, servings = 0, cancelledAt = -1;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0) maxGap = std::max(maxGap, now - last);
        last = now;
        ++servings;
        if (cancelAfter >= 0 && cancelledAt < 0 && now >= qint64(cancelAfter) * 1000000) {
            cancelledAt = clock.nsecsElapsed();
            m.cmdCancel->click();
        }
    });
    probe.start(0);
    clock.start();
    m.cmdCrypt[1]->click();
    const qint64 total = clock.nsecsElapsed();
    probe.stop();

    std::printf("run_seconds %.3f\n", double(total) / 1e9);
    std::printf("servings %lld\n", servings);
    std::printf("max_gap_ms %.2f\n", double(maxGap) / 1e6);
    if (cancelledAt >= 0) std::printf("cancel_latency_ms %.2f\n", double(total - cancelledAt) / 1e6);
    return app.flags.CancelRun == (cancelledAt >= 0) ? 0 : 1;
}
