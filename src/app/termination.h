#pragma once
// SIGTERM, SIGINT and SIGHUP as ordinary events: the handler only writes the
// signal's number into a socket pair, and the event loop reads it, so the program
// ends through its normal closing sequence instead of dying mid-run.

#include <QObject>
#include <array>
#include <csignal>

class QSocketNotifier;

namespace zandrel {

class AppContext;

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; the ones before come back when this object goes.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    bool Installed() const { return installed_; }

signals:
    void Received(int signalNumber);

private:
    void ReadPending();

    bool installed_ = false;
    QSocketNotifier* notifier_ = nullptr;
    std::array<struct sigaction, 3> previous_{};
};

// Ends the program as closing its main window does: a run in progress is stopped
// and its partial output removed, the end is logged and the log saved. Before the
// main window exists there is nothing to close, and the program simply ends.
void EndOnSignal(AppContext& app);

}  // namespace zandrel
