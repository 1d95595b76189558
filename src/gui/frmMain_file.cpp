// The File tab's commands: browsing, file runs and Cancel.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "program.h"
#include "filedrop.h"
#include "frmMain.h"
#include "logformat.h"
#include "uicommon.h"
#include "filerun.h"
#include "rc4.h"

namespace zandrel {
namespace {

// Work between two servings of the event loop: well under the 20 ms the window
// may wait, even with a block's read and write on a slow disk.
constexpr std::chrono::milliseconds kRunSlice{5};
// The progress text changes at most this often.
constexpr qint64 kProgressEveryMs = 200;

QString Stamp(const QDateTime& when) { return LogDate(when) + u'\t' + LogTime(when); }

}  // namespace

void frmMain::BuildFileRunParts(QWidget* page) {
    // In the free space between Cancel and Crypt, and a thin bar under the frame.
    lblProgress = new QLabel(page);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblProgress->setGeometry(OnPage(1890, 4110, 915, 405));
    lblProgress->setFont(Verdana(6));
    lblProgress->setAlignment(Qt::AlignCenter);
    lblProgress->hide();
    barProgress = new QProgressBar(page);
    barProgress->setObjectName(QStringLiteral("barProgress"));
    barProgress->setGeometry(OnPage(225, 4045, 6885, 60));
    barProgress->setRange(0, 1000);
    barProgress->setTextVisible(false);
    barProgress->hide();

    FileDropFilter::Install(txtInput);
    FileDropFilter::Install(txtOutput);
    connect(tmrDuration, &QTimer::timeout, this, &frmMain::tmrDuration_Timer);
}

void frmMain::tmrDuration_Timer() { Tick(); }

void frmMain::cmdBrowse_Click(int index) {
    cd.fileName.clear();
    // A cancelled dialog leaves the name empty, and so the box.
    if (index == 0) {
        app_.Dialogs().ShowOpen(this, cd);
        txtInput->setText(cd.fileName);
    } else {
        app_.Dialogs().ShowSave(this, cd);
        txtOutput->setText(cd.fileName);
    }
}

void frmMain::cmdCancel_Click() {
    app_.flags.CancelRun = true;
    AppendLog(QStringLiteral("User Cancelled Crypting") + kCrLf);
}

void frmMain::RunFile(bool decrypt) {
    if (run_) return;  // one run at a time
    if (txtInput->text().isEmpty()) return app_.Message(QStringLiteral("No Input!"));
    if (txtOutput->text().isEmpty()) return app_.Message(QStringLiteral("No Output File Selected!"));
    if (txtFKey->text().isEmpty()) return app_.Message(QStringLiteral("No Key Defined!"));

    // The run reads the boxes once: later edits do not reach it.
    const QString input = txtInput->text();
    const QString output = txtOutput->text();
    const QString password = txtFKey->text();
    QByteArray keyCodes;
    QString error;
    if (!PasswordCodes(password, keyCodes, &error)) return app_.Message(error);

    const QDateTime start = app_.now();
    AppendLog(QStringLiteral("START TIME: ") + Stamp(start) + kCrLf +
              QStringLiteral("INPUT: ") + input + kCrLf +
              QStringLiteral("OUTPUT : ") + output + kCrLf +
              QStringLiteral("PASSWORD: ") + QString::number(password.size()) +
              QStringLiteral(" Characters") + kCrLf +
              (decrypt ? QStringLiteral("OPERATION: Decrypting") : QStringLiteral("OPERATION: Crypting")) +
              kCrLf);
    cmdDecrypt[1]->setEnabled(false);
    cmdCrypt[1]->setEnabled(false);
    Reset();
    tmrDuration->start();

    const RunEnd end = CryptFile(input, output, keyCodes, error);

    tmrDuration->stop();
    if (end == RunEnd::StoppedForExit) return;  // the window is closing; its sequence logs the end
    if (end == RunEnd::Failed) {
        app_.ReportFailure(error, decrypt ? QStringLiteral("Key Error!") : QStringLiteral("Max Key Value = 139"));
    } else {
        CalcTime();
        AppendLog(QStringLiteral("END TIME: ") + Stamp(app_.now()) + kCrLf + kCrLf +
                  QStringLiteral("DURATION: ") + Duration + kCrLf);
    }
    cmdDecrypt[1]->setEnabled(true);
    cmdCrypt[1]->setEnabled(true);
}

frmMain::RunEnd frmMain::CryptFile(const QString& input, const QString& output,
                                   const QByteArray& keyCodes, QString& error) {
    app_.flags.CancelRun = false;
    stopRun_ = false;
    FileRun run(ProgramCipher());
    setCursor(Qt::WaitCursor);
    if (!run.Open(input, output, keyCodes)) {
        unsetCursor();
        error = run.Error();
        return RunEnd::Failed;
    }
    run_ = &run;
    cmdCancel->show();
    cmdBrowse[0]->setEnabled(false);
    cmdBrowse[1]->setEnabled(false);
    barProgress->setValue(0);
    barProgress->show();
    lblProgress->show();
    ShowProgress(0, run.Total(), 0);

    QElapsedTimer elapsed;
    elapsed.start();
    qint64 shownAt = 0;
    FileRun::Step step = FileRun::Step::More;
    for (;;) {
        // Clicks, the clock's ticks and repaints are served between blocks.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (stopRun_ || app_.flags.CancelRun) break;
        step = run.Process(kRunSlice);
        if (step != FileRun::Step::More) break;
        if (elapsed.elapsed() - shownAt >= kProgressEveryMs) {
            shownAt = elapsed.elapsed();
            ShowProgress(run.Done(), run.Total(), double(elapsed.nsecsElapsed()) / 1e9);
        }
    }

    RunEnd end = RunEnd::Completed;
    if (stopRun_) {
        run.Abort();
        end = RunEnd::StoppedForExit;
    } else if (step == FileRun::Step::Failed) {
        error = run.Error();
        end = RunEnd::Failed;
    } else if (app_.flags.CancelRun) {
        run.Abort();  // what the run wrote goes; an older output stays
    } else if (!run.Finish()) {
        error = run.Error();
        end = RunEnd::Failed;
    }
    run_ = nullptr;
    cmdBrowse[0]->setEnabled(true);
    cmdBrowse[1]->setEnabled(true);
    cmdCancel->hide();
    barProgress->hide();
    lblProgress->hide();
    unsetCursor();
    return end;
}

void frmMain::ShowProgress(std::int64_t done, std::int64_t total, double seconds) {
    const int permille = total > 0 ? int(done * 1000 / total) : 0;
    barProgress->setValue(permille);
    // Short enough for the space beside Cancel; the tooltip has the whole story.
    const auto brief = [](std::int64_t bytes) {
        constexpr double kMiB = 1024.0 * 1024.0;
        return bytes < std::int64_t(1) << 30
                   ? QStringLiteral("%1 MiB").arg(double(bytes) / kMiB, 0, 'f', 0)
                   : QStringLiteral("%1 GiB").arg(double(bytes) / (kMiB * 1024.0), 0, 'f', 1);
    };
    const QLocale locale;
    QString text = QStringLiteral("%1% %2").arg(permille / 10).arg(brief(done));
    QString tip = QStringLiteral("%1% - %2 of %3")
                      .arg(permille / 10)
                      .arg(locale.formattedDataSize(done, 1), locale.formattedDataSize(total, 1));
    if (seconds > 0.05) {
        const double perSecond = double(done) / seconds;
        text += QStringLiteral("\n%1 MiB/s").arg(perSecond / (1024.0 * 1024.0), 0, 'f', 0);
        tip += QStringLiteral(" - ") + locale.formattedDataSize(qint64(perSecond), 1) + QStringLiteral("/s");
    }
    lblProgress->setText(text);
    lblProgress->setToolTip(tip);
}

void frmMain::StopRunForExit() {
    if (!run_) return;
    // Files closed and the partial output removed now; the input is only read.
    stopRun_ = true;
    run_->Abort();
    tmrDuration->stop();
}

}  // namespace zandrel
